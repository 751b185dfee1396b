/*
 * Gives the controller handlers of modify, and runSetCache, empty bodies. A handler here returns
 * at once: it takes no parameter from the run, touches no device and leaves the failed flag as it
 * was. The dispatch table still yields a non-null handler for their names.
 */
#include "cli/modify/ModifyControllerHandlers.h"

#include "cli/StorageCLI.h"

namespace Modify {

void handleRebuildPriority(ModifyRun&) {}
void handleElevatorSort(ModifyRun&) {}
void handleDegradedPerformanceOptimization(ModifyRun&) {}
void handleInconsistencyRepairPolicy(ModifyRun&) {}
void handleWaitForCacheRoom(ModifyRun&) {}
void handleSurfaceAnalysisEventNotify(ModifyRun&) {}
void handleRaid1WriteBuffering(ModifyRun&) {}
void handleMnpDelay(ModifyRun&) {}
void handleQueueDepth(ModifyRun&) {}
void handlePostPromptTimeout(ModifyRun&) {}
void handleConfigurationMode(ModifyRun&) {}
void handleSepZoning(ModifyRun&) {}
void handleExpandPriority(ModifyRun&) {}
void handleSurfaceScan(ModifyRun&) {}
void handleCacheRatio(ModifyRun&) {}
void handleDriveWriteCache(ModifyRun&) {}
void handleNoBatteryWriteCache(ModifyRun&) {}
void handleReadCache(ModifyRun&) {}

void runSetCache(StorageCLI&) {}

} // namespace Modify
