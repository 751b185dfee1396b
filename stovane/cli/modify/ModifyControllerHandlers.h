#pragma once

#include "cli/modify/ModifyRun.h"

class StorageCLI;

// The handlers of the controller, SEP and storage-system settings of modify, one per row of
// the modify dispatch (ModifyDispatch.cpp), and the setcache command.
namespace Modify {

void handleRebuildPriority(ModifyRun& run);
void handleElevatorSort(ModifyRun& run);
void handleDegradedPerformanceOptimization(ModifyRun& run);
void handleInconsistencyRepairPolicy(ModifyRun& run);
void handleWaitForCacheRoom(ModifyRun& run);
void handleSurfaceAnalysisEventNotify(ModifyRun& run);
void handleRaid1WriteBuffering(ModifyRun& run);
void handleMnpDelay(ModifyRun& run);
void handleQueueDepth(ModifyRun& run);
void handlePostPromptTimeout(ModifyRun& run);
void handleConfigurationMode(ModifyRun& run);
void handleSepZoning(ModifyRun& run);
void handleExpandPriority(ModifyRun& run);
// surfacescanpriority, surfacescandelay, surfacescanschedule, surfacescanmode
void handleSurfaceScan(ModifyRun& run);
void handleCacheRatio(ModifyRun& run);
void handleDriveWriteCache(ModifyRun& run);
void handleRedundantController(ModifyRun& run);
void handlePreferredPathMode(ModifyRun& run);
void handleChassisName(ModifyRun& run);
void handleNoBatteryWriteCache(ModifyRun& run);
void handleBootController(ModifyRun& run);
void handleReadCache(ModifyRun& run);
void handlePhysicalDriveRescan(ModifyRun& run);
// maxlureadcmds, maxluwritecmds
void handleCachingLunLimits(ModifyRun& run);

// The setcache command's handler (installed with the modify command).
void runSetCache(StorageCLI& session);

} // namespace Modify
