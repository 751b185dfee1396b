/*
 * Answers questions about RAID levels from one constant table: which level a name or a
 * controller's codes mean, which drive counts suit it and how many drives hold data. Levels with
 * parity groups are judged per group, a drive multiple of 0 demands an exact count, and the others
 * need a minimum and a multiple. driveCountRule puts into words what suitsDriveCount tests, so the
 * two must change together.
 */
#include "simulator/machine/RaidLevel.h"

#include <array>

namespace Simulator {

namespace {

constexpr std::uint8_t SINGLE = SINGLE_GROUP_DISTRIBUTION;
constexpr std::uint8_t GROUPED = PARITY_GROUP_DISTRIBUTION;

constexpr std::array<RaidLevel, 9> levels = {{
    {"0", 0, SINGLE, 1, 1, 0, 1, false},
    {"1", 2, SINGLE, 2, 0, 0, 2, false},
    {"1+0", 2, SINGLE, 4, 2, 0, 2, false},
    {"5", 3, SINGLE, 3, 1, 1, 1, false},
    {"6", 5, SINGLE, 4, 1, 2, 1, false},
    {"1adm", 6, SINGLE, 3, 0, 0, 3, false},
    {"1+0adm", 6, SINGLE, 6, 3, 0, 3, false},
    {"50", 3, GROUPED, 3, 1, 1, 1, true},
    {"60", 5, GROUPED, 4, 1, 2, 1, true},
}};

constexpr unsigned MINIMUM_PARITY_GROUPS = 2;

} // namespace

std::span<const RaidLevel> raidLevels()
{
    return levels;
}

std::optional<RaidLevel> raidLevelNamed(const std::string& name)
{
    for (const RaidLevel& level : levels) {
        if (name == level.name)
            return level;
    }
    return std::nullopt;
}

// Levels 1 and 1+0 share fault tolerance 2, so the drive count decides: 2 drives give 1, 4 give
// 1+0, 3 give nothing. Levels with parity groups are matched without the count, as the number of
// groups is not passed in.
std::optional<RaidLevel> raidLevelOf(std::uint16_t faultTolerance, std::uint8_t distributionMode, unsigned driveCount)
{
    for (const RaidLevel& level : levels) {
        if (level.faultTolerance == faultTolerance && level.parityGroups == (distributionMode == GROUPED) &&
            (level.parityGroups || suitsDriveCount(level, driveCount)))
            return level;
    }
    return std::nullopt;
}

std::string raidLevelNames()
{
    std::string names;
    for (const RaidLevel& level : levels)
        names += std::string(names.empty() ? "" : ", ") + "\"" + level.name + "\"";
    return names;
}

// Mirrored levels divide by their copies: 6 drives in three copies leave 2. The others subtract
// parity, once per group where there are groups: level 60 with 8 drives in 2 groups leaves 4. Too
// few drives give 0 instead of wrapping below zero.
unsigned dataDrives(const RaidLevel& level, unsigned driveCount, unsigned groups)
{
    if (level.copies > 1)
        return driveCount / level.copies;
    const unsigned parity = level.parityDrives * (level.parityGroups ? groups : 1);
    return driveCount > parity ? driveCount - parity : 0;
}

bool suitsDriveCount(const RaidLevel& level, unsigned driveCount, unsigned groups)
{
    // The group minimum is tested first, which also keeps 0 groups from reaching the division.
    if (level.parityGroups)
        return groups >= MINIMUM_PARITY_GROUPS && driveCount % groups == 0 && driveCount / groups >= level.minimumDrives;
    if (level.driveMultiple == 0)
        return driveCount == level.minimumDrives;
    return driveCount >= level.minimumDrives && driveCount % level.driveMultiple == 0;
}

std::string driveCountRule(const RaidLevel& level)
{
    const std::string minimum = std::to_string(level.minimumDrives);
    if (level.parityGroups)
        return std::to_string(MINIMUM_PARITY_GROUPS) + " or more parity groups of at least " + minimum +
               " drives each, the same number in every group";
    if (level.driveMultiple == 0)
        return "exactly " + minimum + " drives";
    const std::string rule = "at least " + minimum;
    if (level.driveMultiple == 1)
        return rule + " drives";
    return rule + ", a multiple of " + std::to_string(level.driveMultiple) + " drives";
}

} // namespace Simulator
