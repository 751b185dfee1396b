#pragma once

#include <string>

// What a machine file says about a controller's remaining settings and state that its
// controller parameters and cache configuration report: the forced transfer mode and width of
// its parallel SCSI buses, automatic drive slamming, the device path selection method, the
// configuration utility's password and how the controller loaded its NVRAM. Without the
// `settings` object every one has its factory value. The drives' write cache, which files of
// earlier versions also give here, is kept with the tuning (ControllerTuning.h).
namespace Simulator {

struct ControllerSettings {
    bool present = false;
    unsigned forcedTransferMode = 0; // the mode code, 0 to 10; 0 and 2: automatic detection
    std::string forcedTransferWidth = "automatic"; // or "narrow"
    bool automaticDriveSlamming = false;
    // "automatic", "standby shortest path", "standby load balanced", "standby longest path",
    // "active load balanced"
    std::string pathSelection = "automatic";
    std::string utilityPassword; // at most 4 printable characters; empty: none
    std::string nvramLoad = "ok"; // or "checksum error" or "failed"
    bool operator==(const ControllerSettings&) const = default;
};

} // namespace Simulator
