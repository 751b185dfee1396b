#pragma once

#include <string>

// What a machine file says about a controller's performance and behaviour settings: the
// priorities of rebuild and expansion, the boot prompt's time-out and, when the file gives the
// `tuning` object, the tuning options the controller then reports it supports (queue depth,
// elevator sort, monitor and performance delay, degraded performance optimization,
// inconsistency repair, waiting for cache room, inconsistency notification, RAID 1 write
// buffering). Without the object, or with its `options` false, a controller reports no tuning
// options; without the object it has the factory settings.
namespace Simulator {

struct ControllerTuning {
    // The controller reports the tuning options.
    bool present = false;
    std::string rebuildPriority = "low"; // "low", "medium" or "high"
    std::string expandPriority = "low";
    unsigned postPromptTimeout = 0;      // seconds
    unsigned queueDepth = 0;             // 2, 4, 8, 16 or 32; 0: automatic
    bool elevatorSort = true;
    unsigned monitorDelay = 60;          // minutes of the monitor and performance delay; 0: off
    bool degradedPerformanceOptimization = false;
    bool inconsistencyRepair = false;
    bool waitForCacheRoom = false;
    bool inconsistencyNotification = false;
    bool raid1WriteBuffering = false;
    // The physical drives' own write cache is on (a controller parameter, kept with the tuning).
    bool driveWriteCache = false;
    bool requestCoalescing = true;       // the firmware coalesces requests
    bool failDrivesWithReravErrors = false;
    bool operator==(const ControllerTuning&) const = default;
};

} // namespace Simulator
