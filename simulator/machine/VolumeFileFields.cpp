#include "simulator/machine/VolumeFileFields.h"

#include <optional>

#include "simulator/machine/RaidLevel.h"

namespace Simulator {

namespace {

constexpr unsigned DEFAULT_PARITY_GROUPS = 2;
constexpr unsigned LARGEST_PARITY_GROUPS = 32;

bool hasParityGroups(const LogicalDriveDescription& drive)
{
    const std::optional<RaidLevel> level = raidLevelNamed(drive.raid);
    return level && level->parityGroups;
}

void readParityGroups(JsonFields& fields, LogicalDriveDescription& drive)
{
    if (!hasParityGroups(drive)) {
        if (fields.has("parityGroups"))
            fields.problem().report(fields.pathOf("parityGroups"), "only RAID 50 and 60 have parity groups");
        return;
    }
    drive.roles.parityGroups = DEFAULT_PARITY_GROUPS;
    fields.number("parityGroups", drive.roles.parityGroups, false, LARGEST_PARITY_GROUPS);
}

} // namespace

void readVolumeRoles(JsonFields& fields, LogicalDriveDescription& drive)
{
    readParityGroups(fields, drive);
}

void writeVolumeRoles(nlohmann::ordered_json& value, const LogicalDriveDescription& drive)
{
    if (drive.roles.parityGroups != 0)
        value["parityGroups"] = drive.roles.parityGroups;
}

} // namespace Simulator
