/*
 * Gives the drive handlers empty bodies that leave the run unchanged. handleErase and handleLed,
 * among others, are also defined in ModifyErase.cpp and ModifyLed.cpp, and a program can link only
 * one definition of each.
 */
#include "cli/modify/ModifyDriveHandlers.h"

#include "cli/StorageCLI.h"

namespace Modify {

void handleFailPhysicalDrive(ModifyRun&) {}
void handleLed(ModifyRun&) {}
void handleLogicalDriveLabel(ModifyRun&) {}
void handleLogicalDriveNumber(ModifyRun&) {}
void handleLogicalDriveMigration(ModifyRun&) {}
void handleLogicalDriveSize(ModifyRun&) {}
void handleLogicalDriveAcceleration(ModifyRun&) {}
void handleStopErase(ModifyRun&) {}
void handleEnableErasedDrive(ModifyRun&) {}
void handleErase(ModifyRun&) {}
void handleReenable(ModifyRun&) {}
void handleLogicalDriveRefresh(ModifyRun&) {}

} // namespace Modify
