#pragma once

#include "cli/modify/ModifyRun.h"

// The handlers of the physical-drive and logical-drive settings of modify, one per row of
// the modify dispatch (ModifyDispatch.cpp).
namespace Modify {

// failpd, disablepd
void handleFailPhysicalDrive(ModifyRun& run);
void handleLed(ModifyRun& run);
void handleLogicalDriveLabel(ModifyRun& run);
void handleLogicalDriveNumber(ModifyRun& run);
// raid, numberparitygroups, stripesize, stripsize
void handleLogicalDriveMigration(ModifyRun& run);
void handleLogicalDriveSize(ModifyRun& run);
// arrayaccelerator, caching
void handleLogicalDriveAcceleration(ModifyRun& run);
void handleStopErase(ModifyRun& run);
void handleEnableErasedDrive(ModifyRun& run);
void handleErase(ModifyRun& run);
void handleReenable(ModifyRun& run);
void handleLogicalDriveRefresh(ModifyRun& run);

} // namespace Modify
