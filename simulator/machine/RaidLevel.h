#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Simulator {

// The RAID levels the emulated controllers build, with the controller's fault-tolerance
// code and data distribution mode of each and the drive counts it accepts.
struct RaidLevel {
    const char* name;              // as the machine file writes it: "0", "1", "1+0", "5", "6", "50", ...
    std::uint16_t faultTolerance;  // LOGICAL_DRIVE_CONFIG.wFaultToleranceMode
    std::uint8_t distributionMode; // LOGICAL_DRIVE_CONFIG.bDataDistributionMode
    unsigned minimumDrives;        // of each parity group where the level has parity groups
    unsigned driveMultiple;        // the drive count is a multiple of it; 0: exactly the minimum
    unsigned parityDrives;         // drives' worth of capacity spent on parity, in each parity group
    unsigned copies;               // 1, or the drives that hold each block of a mirrored level
    bool parityGroups;             // striped over two or more parity groups (RAID 50, 60)
};

// Data distribution modes of the configuration record.
inline constexpr std::uint8_t SINGLE_GROUP_DISTRIBUTION = 2;
inline constexpr std::uint8_t PARITY_GROUP_DISTRIBUTION = 7;

std::optional<RaidLevel> raidLevelNamed(const std::string& name);
// The level a configuration record describes: its fault-tolerance code, distribution mode
// and drive count.
std::optional<RaidLevel> raidLevelOf(std::uint16_t faultTolerance, std::uint8_t distributionMode, unsigned driveCount);
// The levels, and their names as a machine file may write them.
std::span<const RaidLevel> raidLevels();
std::string raidLevelNames();
// Drives whose capacity holds data; `groups` counts the parity groups of a level that has them.
unsigned dataDrives(const RaidLevel& level, unsigned driveCount, unsigned groups = 1);
// Whether the level can be built on that many drives in that many parity groups.
bool suitsDriveCount(const RaidLevel& level, unsigned driveCount, unsigned groups = 1);
// The text listing the drive counts a level accepts, for messages.
std::string driveCountRule(const RaidLevel& level);

} // namespace Simulator
