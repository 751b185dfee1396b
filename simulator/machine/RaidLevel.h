#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Simulator {

// The RAID levels the emulated controllers build, with the controller's fault-tolerance
// code of each and the drive counts it accepts.
struct RaidLevel {
    const char* name;            // as the machine file writes it: "0", "1", "1+0", "5", "6"
    std::uint16_t faultTolerance; // LOGICAL_DRIVE_CONFIG.wFaultToleranceMode
    unsigned minimumDrives;
    bool evenDrives;
    unsigned parityDrives;        // drives' worth of capacity spent on parity
    bool mirrored;                // half the drives hold copies
};

std::optional<RaidLevel> raidLevelNamed(const std::string& name);
// The level a configuration record describes: its fault-tolerance code and drive count.
std::optional<RaidLevel> raidLevelOf(std::uint16_t faultTolerance, unsigned driveCount);
// Drives whose capacity holds data.
unsigned dataDrives(const RaidLevel& level, unsigned driveCount);
// Whether the level can be built on that many drives.
bool suitsDriveCount(const RaidLevel& level, unsigned driveCount);
// The text listing the drive counts a level accepts, for messages.
std::string driveCountRule(const RaidLevel& level);

} // namespace Simulator
