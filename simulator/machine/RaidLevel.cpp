#include "simulator/machine/RaidLevel.h"

#include <array>

namespace Simulator {

namespace {

constexpr std::array<RaidLevel, 5> levels = {{
    {"0", 0, 1, false, 0, false},
    {"1", 2, 2, false, 0, true},
    {"1+0", 2, 4, true, 0, true},
    {"5", 3, 3, false, 1, false},
    {"6", 5, 4, false, 2, false},
}};

} // namespace

std::optional<RaidLevel> raidLevelNamed(const std::string& name)
{
    for (const RaidLevel& level : levels) {
        if (name == level.name)
            return level;
    }
    return std::nullopt;
}

std::optional<RaidLevel> raidLevelOf(std::uint16_t faultTolerance, unsigned driveCount)
{
    for (const RaidLevel& level : levels) {
        if (level.faultTolerance == faultTolerance && suitsDriveCount(level, driveCount))
            return level;
    }
    return std::nullopt;
}

unsigned dataDrives(const RaidLevel& level, unsigned driveCount)
{
    if (level.mirrored)
        return driveCount / 2;
    return driveCount > level.parityDrives ? driveCount - level.parityDrives : 0;
}

bool suitsDriveCount(const RaidLevel& level, unsigned driveCount)
{
    if (driveCount < level.minimumDrives)
        return false;
    if (level.mirrored && !level.evenDrives)
        return driveCount == level.minimumDrives;
    return !level.evenDrives || driveCount % 2 == 0;
}

std::string driveCountRule(const RaidLevel& level)
{
    if (level.mirrored && !level.evenDrives)
        return "exactly " + std::to_string(level.minimumDrives) + " drives";
    std::string rule = "at least " + std::to_string(level.minimumDrives);
    return rule + (level.evenDrives ? ", an even number of drives" : " drives");
}

} // namespace Simulator
