/*
 * Splits a mirrored logical drive into a primary and a backup volume, and carries the marks of
 * such pairs to and from configuration records. joinSplitLogicalDrive checks the payload size,
 * copies the record and hands joins and roll-backs to joinLogicalDrive; a split runs inside
 * writeThrough. The two volumes find each other by signatures stored crosswise in their
 * splitMirror roles, and those signatures also lead a later split to the backup array made by the
 * first one.
 */
#include "simulator/devices/controllers/SplitMirrorCommands.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "simulator/devices/ByteFields.h"
#include "simulator/devices/WriteThrough.h"
#include "simulator/devices/controllers/ReplyMapPlaces.h"
#include "simulator/devices/controllers/SplitMirrorJoin.h"
#include "simulator/devices/controllers/VolumeRecordReplies.h"
#include "simulator/machine/MachineConsistency.h"
#include "simulator/machine/ModelLimits.h"
#include "simulator/machine/RaidLevel.h"
#include "simulator/machine/TextEncoding.h"

namespace Simulator {

namespace {

constexpr std::uint8_t SPLIT_REQUEST = 1;
// The two masks below share a value but apply to different record fields: this one to
// bBIOSDisableFlag, the next to bLogicalDriveProperty.
constexpr std::uint8_t HIDDEN_VOLUME = 0x02;
constexpr std::uint8_t SPLIT_MIRROR_BACKUP = 0x02;

// The mirrored levels: how many copies each keeps, and what one copy fewer is on a given
// number of drives.
struct MirrorLevel {
    const char* name;
    unsigned copies;
};
constexpr MirrorLevel MIRROR_LEVELS[] = {{"1", 2}, {"1+0", 2}, {"1adm", 3}, {"1+0adm", 3}};

// Gives nullopt for a level without mirroring, which makes splitArrayDrives refuse the array.
std::optional<unsigned> copiesOf(const std::string& raid)
{
    for (const MirrorLevel& level : MIRROR_LEVELS) {
        if (raid == level.name)
            return level.copies;
    }
    return std::nullopt;
}

// Takes the number of drives that stay: a three-copy array of 3 drives keeps 2 and becomes RAID 1,
// one of 6 keeps 4 and becomes RAID 1+0.
std::string oneCopyFewer(unsigned copies, std::size_t drives)
{
    if (copies == 2)
        return "0";
    return drives == 2 ? "1" : "1+0";
}

// A volume that was never split has no stored signature and answers with its default one, so both
// kinds can be compared.
std::uint32_t signatureOf(const LogicalDriveDescription& drive)
{
    return drive.roles.splitMirror ? drive.roles.splitMirror->signature : defaultSignature(drive);
}

// The drives of the record's data map by location; none when a drive is not the controller's
// or the map's extended area lies outside the record.
std::optional<std::vector<std::string>> namedDrives(const ControllerDescription& controller, const LegacyCommand& command)
{
    const std::optional<PayloadMap> place =
        mapInPayload(command.data, command.length, ReplyMaps::DATA_DRIVES, limitsOf(controller));
    if (!place)
        return std::nullopt;
    const std::uint8_t* bits = command.data + place->offset;
    std::vector<std::string> drives;
    for (unsigned n = 0; n < place->count; ++n) {
        if (!Bytes::mapBit(bits, n))
            continue;
        // Bit n stands for the drive at index n of controller.drives, so a set bit past the end
        // names no drive and voids the whole map. Clear bits past the end do no harm.
        if (n >= controller.drives.size())
            return std::nullopt;
        drives.push_back(controller.drives[n].location());
    }
    return drives;
}

bool numberInUse(const ControllerDescription& controller, unsigned number) { return logicalDriveNumbered(controller, number).has_value(); }

std::string unusedArrayName(const ControllerDescription& controller)
{
    for (char name = 'A'; name <= 'Z'; ++name) {
        const std::string candidate(1, name);
        if (std::none_of(controller.arrays.begin(), controller.arrays.end(), [&](const ArrayDescription& a) { return a.name == candidate; }))
            return candidate;
    }
    return "A" + std::to_string(controller.arrays.size());
}

ArrayDescription* arrayNamed(ControllerDescription& controller, const std::string& name)
{
    for (ArrayDescription& array : controller.arrays) {
        if (array.name == name)
            return &array;
    }
    return nullptr;
}

// The array that holds the backups of an array already split: the one whose volumes pair
// with the split volumes of the array.
ArrayDescription* backupArrayOf(ControllerDescription& controller, const ArrayDescription& primary)
{
    for (const LogicalDriveDescription& drive : primary.logicalDrives) {
        // An unsplit volume has no partner signature to follow, so the search moves on to the
        // array's next one.
        if (!drive.roles.splitMirror)
            continue;
        for (ArrayDescription& array : controller.arrays) {
            for (const LogicalDriveDescription& other : array.logicalDrives) {
                if (&array != &primary && signatureOf(other) == drive.roles.splitMirror->otherSignature)
                    return &array;
            }
        }
    }
    return nullptr;
}

// Splits the drives of a mirrored array: it keeps the named drives at one copy fewer, a new
// array takes the rest. False when the named drives are not one copy fewer of its own.
bool splitArrayDrives(ControllerDescription& controller, ArrayDescription& array, const std::vector<std::string>& kept,
                      std::string& backupArray)
{
    // The drives are divided once for the whole array, so its logical drives must agree on the
    // number of copies. An array without logical drives leaves this unset and is refused below.
    std::optional<unsigned> copies;
    for (const LogicalDriveDescription& drive : array.logicalDrives) {
        const std::optional<unsigned> own = copiesOf(drive.raid);
        if (!own || (copies && *copies != *own))
            return false;
        copies = own;
    }
    const std::size_t total = array.drives.size();
    // Kept drives must be (copies - 1) / copies of the total, multiplied out to avoid rounding:
    // with three copies on 6 drives, 4 kept gives 4 * 3 == 6 * 2.
    if (!copies || kept.size() * *copies != total * (*copies - 1))
        return false;
    std::vector<std::string> rest;
    for (const std::string& location : array.drives) {
        if (std::find(kept.begin(), kept.end(), location) == kept.end())
            rest.push_back(location);
    }
    // A kept drive that belongs to another array removes nothing from the rest, so the sum comes
    // out above the total.
    if (rest.size() + kept.size() != total)
        return false;
    // The refusals are all above this point; from here on the controller changes.
    for (LogicalDriveDescription& drive : array.logicalDrives)
        drive.raid = oneCopyFewer(*copies, kept.size());
    array.drives = kept;
    ArrayDescription backups;
    backups.name = unusedArrayName(controller);
    backups.drives = rest;
    backupArray = backups.name;
    // Adding an array can move the others in memory, so `array` and pointers the caller holds into
    // controller.arrays must not be used afterwards.
    controller.arrays.push_back(backups);
    return true;
}

// Each refusal comes before the first change to the controller, so false means it is unaltered.
bool split(ControllerDescription& controller, const LegacyCommand& command, const LOGICAL_DRIVE_CONFIG& record)
{
    const unsigned number = command.unit & 0xFFFF;
    const unsigned backupNumber = record.wOtherVolumeDriveNumber;
    LogicalDriveDescription* drive = logicalDriveToChange(controller, number);
    const std::optional<std::vector<std::string>> kept = namedDrives(controller, command);
    if (drive == nullptr || drive->roles.splitMirror || !kept || kept->size() != record.wAssignedDrives ||
        backupNumber >= limitsOf(controller).logicalDrives || numberInUse(controller, backupNumber))
        return false;
    ArrayDescription* array = nullptr;
    for (ArrayDescription& candidate : controller.arrays) {
        if (logicalDriveNumbered(controller, number)->array == &candidate)
            array = &candidate;
    }
    std::string backupName;
    if (ArrayDescription* existing = backupArrayOf(controller, *array)) {
        // A backup array already exists, so the drives were divided by an earlier split. The
        // record must now name exactly the drives the array has left, in any order.
        if (std::set<std::string>(kept->begin(), kept->end()) != std::set<std::string>(array->drives.begin(), array->drives.end()))
            return false;
        backupName = existing->name;
    } else if (!splitArrayDrives(controller, *array, *kept, backupName)) {
        return false;
    }
    // Looked up again because splitArrayDrives may have moved the arrays and left the earlier
    // pointer dangling.
    drive = logicalDriveToChange(controller, number);
    // Copying carries over the fields not reset below; what identifies the original or ties it to
    // the host is cleared so that the two volumes don't share it.
    LogicalDriveDescription backup = *drive;
    backup.number = backupNumber;
    backup.raid = "0";
    backup.uniqueId.clear();
    backup.label.clear();
    backup.visible = false;
    backup.mountPoint.clear();
    backup.partitions.clear();
    backup.roles = {};
    // Own signature first, partner's second; the primary gets the same two in reverse below.
    // splitPartners relies on this crosswise match when the pair is joined.
    backup.roles.splitMirror = SplitMirrorDescription{record.dwOtherVolumeSignature, signatureOf(*drive), (record.bBIOSDisableFlag & HIDDEN_VOLUME) != 0};
    // Derived only after the backup's new number and role are in place, since it is computed from
    // the backup's description.
    backup.uniqueId = toHex(logicalDriveIdentifier(controller, backup));
    drive->roles.splitMirror = SplitMirrorDescription{signatureOf(*drive), record.dwOtherVolumeSignature};
    arrayNamed(controller, backupName)->logicalDrives.push_back(backup);
    return true;
}

} // namespace

std::optional<std::vector<std::string>> recordDataDrives(const ControllerDescription& controller, const LegacyCommand& command)
{
    return namedDrives(controller, command);
}

void describeSplitMirror(LOGICAL_DRIVE_CONFIG& reply, const LogicalDriveDescription& drive)
{
    // A volume without the role leaves the reply's fields as the caller filled them.
    if (!drive.roles.splitMirror)
        return;
    const SplitMirrorDescription& split = *drive.roles.splitMirror;
    reply.dwSignature = split.signature;
    reply.dwOtherVolumeSignature = split.otherSignature;
    if (split.hidden)
        reply.bBIOSDisableFlag |= HIDDEN_VOLUME;
    if (split.backup)
        reply.bLogicalDriveProperty |= SPLIT_MIRROR_BACKUP;
    reply.dwBackupTimestamp = split.backupTimestamp;
}

void takeSplitMirrorMarks(LogicalDriveDescription& drive, const LOGICAL_DRIVE_CONFIG& record)
{
    // Marks are only updated here, never created: a volume gets the role from a split.
    if (!drive.roles.splitMirror)
        return;
    drive.roles.splitMirror->backup = (record.bLogicalDriveProperty & SPLIT_MIRROR_BACKUP) != 0;
    drive.roles.splitMirror->backupTimestamp = record.dwBackupTimestamp;
    // An activated backup drops its link to the partner and shows itself to the host.
    if (record.dwOtherVolumeSignature == 0) {
        drive.roles.splitMirror->otherSignature = 0;
        drive.roles.splitMirror->hidden = (record.bBIOSDisableFlag & HIDDEN_VOLUME) != 0;
    }
}

CommandOutcome joinSplitLogicalDrive(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    // The size test must precede the copy, which reads a full record from the payload.
    if (command.length < sizeof(LOGICAL_DRIVE_CONFIG))
        return invalidCommand();
    LOGICAL_DRIVE_CONFIG record;
    std::memcpy(&record, command.data, sizeof record);
    if (record.bBreakUpFlags == JOIN_REQUEST || record.bBreakUpFlags == ROLL_BACK_REQUEST)
        return joinLogicalDrive(store, path, command, record);
    if (record.bBreakUpFlags != SPLIT_REQUEST)
        return invalidCommand();
    const auto change = [&](ControllerDescription& controller) { return acceptedIf(split(controller, command, record)); };
    return writeThrough(store, path, change, dataTaken(command.length));
}

} // namespace Simulator
