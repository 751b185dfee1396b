#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What a machine file says about the condition of its controllers and drives beyond their
// configuration: the states and figures the information reads decode (temperatures, wear,
// error counters, erase, rebuild and expansion progress, parity initialization, surface
// scan). Every field is optional; without it a device reports the healthy, idle state.
namespace Simulator {

// An erase queued or running on a drive: "queued", "erasing", "completed", "failed" or
// "aborted"; the pattern 1 to 4 and the percentage done. An erase the controller was asked for
// runs on the machine's clock: from its start for its time, then it has completed; a percent
// given with it holds it there.
struct EraseDescription {
    std::string state;
    unsigned pattern = 1;
    unsigned percent = 0;
    bool percentGiven = false;
    // Seconds since 1970 on the machine's clock when the erase was asked for; none: it stands
    // where the state and percent say.
    std::optional<std::uint64_t> startedAt;
    std::uint64_t seconds = 1;

    bool present() const { return !state.empty(); }
    bool operator==(const EraseDescription&) const = default;
};

// Degrees Celsius; 0: not reported.
struct TemperatureDescription {
    unsigned current = 0;
    unsigned threshold = 0;
    unsigned maximum = 0;
    bool operator==(const TemperatureDescription&) const = default;
};

// The wear a solid-state drive reports: power-on hours and hundredths of a percent of its
// endurance used.
struct WearDescription {
    bool present = false;
    unsigned powerOnHours = 0;
    unsigned usedHundredths = 0;
    bool logFull = false;
    bool tripped = false;
    unsigned powerCycles = 0;
    bool operator==(const WearDescription&) const = default;
};

struct DriveHealth {
    std::string firmware; // empty: the emulated drives' usual revision
    TemperatureDescription temperature;
    WearDescription wear;
    EraseDescription erase;
    // Monitoring and performance counters by name; a counter not named is 0.
    std::map<std::string, std::uint64_t> counters;
    // The same counters since they were last reset; none: never reset, the same as counters.
    std::optional<std::map<std::string, std::uint64_t>> countersSinceReset;
    bool operator==(const DriveHealth&) const = default;
};

// "completed", "in progress", "not started" or "failed".
struct ParityInitializationDescription {
    std::string state = "completed";
    unsigned percent = 0;
    bool operator==(const ParityInitializationDescription&) const = default;
};

// The figures of the last surface-analysis pass over a logical drive.
struct SurfacePassDescription {
    unsigned passes = 0;
    unsigned seconds = 0;
    unsigned blocksReassigned = 0;
    bool operator==(const SurfacePassDescription&) const = default;
};

struct VolumeHealth {
    // Percent done of the rebuild, expansion or rapid parity initialization of the status.
    unsigned progress = 0;
    // The drive being rebuilt, by location; empty: none named.
    std::string rebuildingDrive;
    EraseDescription erase;
    ParityInitializationDescription parityInitialization;
    SurfacePassDescription surfaceScan;
    bool operator==(const VolumeHealth&) const = default;
};

struct ControllerHealth {
    // Features the controller reports in its identify data (see machines/README.md).
    std::vector<std::string> features;
    unsigned controllerTemperature = 0;
    unsigned cacheTemperature = 0;
    unsigned capacitorTemperature = 0;
    // Seconds of idle time before surface analysis starts; aggressive: it runs at once.
    unsigned surfaceScanDelay = 3;
    bool aggressiveSurfaceScan = false;

    bool has(const std::string& feature) const;
    bool operator==(const ControllerHealth&) const = default;
};

} // namespace Simulator
