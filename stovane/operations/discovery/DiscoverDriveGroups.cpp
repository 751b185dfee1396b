/*
 * Splits the data drives of a logical drive's array into mirror or parity groups and publishes
 * each group on the logical drive. Both visits check the RAID level first, so that other drives
 * cost no command, and then get their input from pairEntries. The 16-bit entry of a drive means
 * something different in each case: its partner's number for two-way mirrors, its set number for
 * three-way mirrors, and its group number for parity. A visit returns the default result even when
 * no groups could be built.
 */
#include "operations/discovery/DiscoverDriveGroups.h"

#include <array>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

#include "commands/LogicalDriveCommand.h"
#include "commands/TolkTraits.h"
#include "core/DeviceFinder.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/InformationReads.h"
#include "operations/topology/CommandRecord.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/MirrorGroup.h"
#include "schema/OwningController.h"
#include "schema/ParityGroup.h"

namespace Operations {

namespace {

namespace LogicalDriveNames = Interface::StorageMod::LogicalDrive;

// The pair table holds one 16-bit entry for each of this many drive numbers.
constexpr std::uint32_t PAIR_TABLE_ENTRIES = 256;
// Bounds the set numbers taken from a reply and sizes the table they index. At most 256 entries
// are read, so there can be no more than 85 full sets of three, which fits.
constexpr unsigned MIRROR_SETS = 96;
constexpr unsigned THREE_WAY = 3;
// The entries used here take up the first 512 bytes: 256 entries of 2 bytes.
constexpr std::uint32_t PAIR_INFO_SIZE = 1024;

using DriveList = Schema::DeviceNumberList;

bool hasRaid(const Core::Device& drive, std::initializer_list<const char*> levels)
{
    for (const char* level : levels) {
        if (drive.HasAttributeAndIs(LogicalDriveNames::ATTR_NAME_RAID, level)) {
            return true;
        }
    }
    return false;
}

// The data drives of the logical drive's array with their entries of the controller's
// mirror drive pair information; nothing when the controller, the array or the information
// cannot be had. Information not read whole is marked on the logical drive.
std::optional<std::vector<std::pair<std::uint16_t, std::uint16_t>>> pairEntries(Schema::LogicalDrive& logicalDrive)
{
    const Common::shared_ptr<Core::Device> self = logicalDrive.GetSharedPtr();
    const auto* controller = dynamic_cast<const Schema::ArrayController*>(
        findFirstOfType(Schema::findOwningController(self), Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                        Core::DeviceFinder::DIRECTION_DOWN)
            .get());
    const Common::shared_ptr<Core::Device> arrayDevice =
        findFirstOfType(self, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, Core::DeviceFinder::DIRECTION_UP);
    const auto* array = dynamic_cast<const Schema::Array*>(arrayDevice.get());
    // These cases return without a mark on the logical drive, since no command was sent; only a
    // failed read below leaves one.
    if (controller == nullptr || array == nullptr || !controller->isMirrorDrivePairInfoSupported()) {
        return std::nullopt;
    }
    SenseLogicalDriveCommand<MirrorDrivePairInfoTrait> command(PAIR_INFO_SIZE);
    command.setLogicalDriveNumber(logicalDrive.getDriveNumber());
    if (const std::optional<ReadFault> fault = wholeReadFault(command, logicalDrive)) {
        markUnread(logicalDrive, MirrorDrivePairInfoTrait::OPCODE, *fault);
        return std::nullopt;
    }
    const ReplyView reply = replyOf(command);
    const PhysicalDriveMap& data = array->getDataDriveMap();
    std::vector<std::pair<std::uint16_t, std::uint16_t>> entries;
    // The loop stops at the smaller of the map's size and the table's, so neither is read past its
    // end. Entries come out in ascending drive order, which the group builders rely on. Drive 5,
    // for example, has its entry at byte 10.
    for (std::uint32_t drive = 0; drive < std::min(data.getMaxDrives(), PAIR_TABLE_ENTRIES); ++drive) {
        if (data.isDriveSet(drive)) {
            entries.emplace_back(static_cast<std::uint16_t>(drive), reply.word(2 * drive));
        }
    }
    return entries;
}

template <class Group>
void handGroup(Schema::LogicalDrive& logicalDrive, std::uint8_t number, const DriveList& drives)
{
    logicalDrive.PublishDevice(Common::shared_ptr<Core::Device>(new Group(number, drives)));
}

bool contains(const DriveList& drives, std::uint16_t drive)
{
    for (std::uint16_t present : drives) {
        if (present == drive) {
            return true;
        }
    }
    return false;
}

// The lower-numbered drive of a pair is met first and becomes the primary; its partner is then
// skipped when its own entry comes up. Entries (0,2), (1,3), (2,0), (3,1) give primaries 0, 1 and
// partners 2, 3. Both lists grow together, so the same position in each names the two drives of
// one pair.
void buildTwoWayGroups(Schema::LogicalDrive& logicalDrive, const std::vector<std::pair<std::uint16_t, std::uint16_t>>& entries)
{
    DriveList primaries;
    DriveList partners;
    for (const auto& [drive, partner] : entries) {
        if (!contains(partners, drive)) {
            primaries.push_back(drive);
            partners.push_back(partner);
        }
    }
    handGroup<Schema::MirrorGroup>(logicalDrive, 0, primaries);
    handGroup<Schema::MirrorGroup>(logicalDrive, 1, partners);
}

// Three drives per set, sets 0 to count / 3 - 1 each full: any other reply is unusable.
void buildThreeWayGroups(Schema::LogicalDrive& logicalDrive,
                         const std::vector<std::pair<std::uint16_t, std::uint16_t>>& entries)
{
    std::array<DriveList, MIRROR_SETS> sets;
    for (const auto& [drive, set] : entries) {
        // The set number comes from the reply and indexes a fixed array, so it must be checked
        // before use.
        if (set >= MIRROR_SETS) {
            return;
        }
        sets[set].push_back(drive);
    }
    if (entries.size() % THREE_WAY != 0) {
        return;
    }
    const std::size_t setCount = entries.size() / THREE_WAY;
    std::array<DriveList, THREE_WAY> groups;
    for (std::size_t set = 0; set < MIRROR_SETS; ++set) {
        // With 6 entries, sets 0 and 1 must hold three drives each and sets 2 to 95 none. Nothing
        // is published until every set has passed, so a bad reply leaves no partial groups.
        if (sets[set].size() != (set < setCount ? THREE_WAY : 0)) {
            return;
        }
        if (set >= setCount) {
            continue;
        }
        auto drive = sets[set].begin();
        // Counts down from group 2 to group 0, so the lowest drive of a set goes to the last
        // group: a set of drives 0, 2, 4 puts 0 in group 2, 2 in group 1 and 4 in group 0.
        for (unsigned group = THREE_WAY; group-- > 0; ++drive) {
            groups[group].push_back(*drive);
        }
    }
    for (unsigned group = 0; group < THREE_WAY; ++group) {
        handGroup<Schema::MirrorGroup>(logicalDrive, static_cast<std::uint8_t>(group), groups[group]);
    }
}

}  // namespace

Core::OperationReturn DiscoverMirrorGroup::visit(Schema::LogicalDrive& logicalDrive)
{
    const bool threeWay = hasRaid(logicalDrive, {LogicalDriveNames::ATTR_VALUE_RAID_1ADM, LogicalDriveNames::ATTR_VALUE_RAID_10ADM});
    if (!threeWay && !hasRaid(logicalDrive, {LogicalDriveNames::ATTR_VALUE_RAID_1, LogicalDriveNames::ATTR_VALUE_RAID_10})) {
        return Core::OperationReturn();
    }
    const auto entries = pairEntries(logicalDrive);
    if (entries && threeWay) {
        buildThreeWayGroups(logicalDrive, *entries);
    } else if (entries) {
        buildTwoWayGroups(logicalDrive, *entries);
    }
    return Core::OperationReturn();
}

Core::OperationReturn DiscoverParityGroup::visit(Schema::LogicalDrive& logicalDrive)
{
    if (!hasRaid(logicalDrive, {LogicalDriveNames::ATTR_VALUE_RAID_50, LogicalDriveNames::ATTR_VALUE_RAID_60})) {
        return Core::OperationReturn();
    }
    const auto entries = pairEntries(logicalDrive);
    if (!entries) {
        return Core::OperationReturn();
    }
    std::map<std::uint8_t, DriveList> groups;
    for (const auto& [drive, entry] : *entries) {
        // Only the low byte is the group number: an entry of 0x0102 puts its drive in group 2. The
        // map then hands the groups over in ascending number order.
        groups[static_cast<std::uint8_t>(entry & 0xFF)].push_back(drive);
    }
    for (const auto& [number, drives] : groups) {
        handGroup<Schema::ParityGroup>(logicalDrive, number, drives);
    }
    return Core::OperationReturn();
}

}  // namespace Operations
