#include "simulator/devices/controllers/DriveGroupReplies.h"

#include <optional>

#include "simulator/devices/controllers/ReplyMapPlaces.h"
#include "simulator/machine/MachineConsistency.h"
#include "simulator/machine/RaidLevel.h"

namespace Simulator {

namespace {

constexpr unsigned TWO_COPIES = 2;

// The entry of the data drive at `place` of the array's `count` drives: its partner's place
// for two copies, its mirror set for three, its parity group for a grouped level; none for
// the other levels.
std::optional<unsigned> entryAt(const RaidLevel& level, unsigned groups, unsigned place, unsigned count, bool& isPlace)
{
    isPlace = false;
    if (level.copies == TWO_COPIES) {
        const unsigned half = count / 2;
        isPlace = true;
        return half == 0 ? std::nullopt : std::optional<unsigned>((place + half) % (2 * half));
    }
    if (level.copies > TWO_COPIES)
        return place % (count / level.copies);
    if (level.parityGroups)
        return place / (count / groups);
    return std::nullopt;
}

} // namespace

void describeDriveGroups(ExtendedReply& reply, const ControllerDescription& controller, const LogicalDriveAt& at)
{
    const std::optional<RaidLevel> level = raidLevelNamed(at.drive->raid);
    const std::vector<std::string>& drives = at.array->drives;
    const auto count = static_cast<unsigned>(drives.size());
    for (unsigned place = 0; level && place < count; ++place) {
        bool isPlace = false;
        const std::optional<unsigned> entry = entryAt(*level, parityGroupsOf(*at.drive), place, count, isPlace);
        const std::optional<unsigned> drive = driveNumberAt(controller, drives[place]);
        if (!entry || !drive)
            continue;
        const std::optional<unsigned> value = isPlace ? driveNumberAt(controller, drives[*entry]) : entry;
        if (value)
            reply.setEntry(ReplyMaps::PAIRED_DRIVES, *drive, *value);
    }
}

} // namespace Simulator
