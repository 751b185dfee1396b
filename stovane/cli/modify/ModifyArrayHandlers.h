#pragma once

#include "cli/modify/ModifyRun.h"

// The handlers of the array layout, spare, presentation, host and boot-volume settings of
// modify, one per row of the modify dispatch (ModifyDispatch.cpp).
namespace Modify {

// drives, drivetype
void handleArrayDrives(ModifyRun& run);
void handleSpareActivationMode(ModifyRun& run);
void handleSpares(ModifyRun& run);
void handleSelectivePresentation(ModifyRun& run);
// mask, unmask
void handleMask(ModifyRun& run);
void handleChassisSlot(ModifyRun& run);
// adapterid, connectionname, hostmode
void handleHostParameters(ModifyRun& run);
void handleBootVolume(ModifyRun& run);
void handleNewArray(ModifyRun& run);
void handleConsolidateSpace(ModifyRun& run);
void handleSpareType(ModifyRun& run);

} // namespace Modify
