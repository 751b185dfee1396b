#include "cli/modify/ModifyArrayHandlers.h"

#include "cli/StorageCLI.h"

namespace Modify {

void handleArrayDrives(ModifyRun&) {}
void handleSpareActivationMode(ModifyRun&) {}
void handleSpares(ModifyRun&) {}
void handleSelectivePresentation(ModifyRun&) {}
void handleMask(ModifyRun&) {}
void handleChassisSlot(ModifyRun&) {}
void handleHostParameters(ModifyRun&) {}
void handleNewArray(ModifyRun&) {}
void handleConsolidateSpace(ModifyRun&) {}
void handleSpareType(ModifyRun&) {}

} // namespace Modify
