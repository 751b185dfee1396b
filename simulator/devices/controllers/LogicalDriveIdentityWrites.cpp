/*
 * Renumbers and labels logical drives in the stored machine on behalf of two controller commands.
 * Each command's payload is decoded and checked in full before anything is altered, either into a
 * number map or into a label. The change then runs inside writeThrough on every controller of the
 * storage system, so that the members keep agreeing with each other. Renumbering first pins the
 * identity a drive derives from its old number, then moves the number, then moves the references
 * to it.
 */
#include "simulator/devices/controllers/LogicalDriveIdentityWrites.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/devices/WriteThrough.h"
#include "simulator/devices/controllers/StorageSystemSettingWrites.h"
#include "simulator/devices/controllers/VolumeRecordReplies.h"
#include "simulator/machine/ModelLimits.h"
#include "simulator/machine/PrintableText.h"
#include "simulator/machine/TextEncoding.h"

namespace Simulator {

namespace {

constexpr std::uint32_t VOLUME_IDENTIFIER_MARK = 0x10000;
constexpr std::size_t LEGACY_ENTRIES = sizeof(REORDER_LOGICAL_DRIVES::pbUnitNumber);
constexpr std::size_t FIXED_LENGTH = offsetof(REORDER_LOGICAL_DRIVES, reserved);
constexpr std::size_t LABEL = offsetof(LABEL_LOGICAL_DRIVE, pbLogicalDriveLabel);
constexpr std::size_t LABEL_BYTES = sizeof(LABEL_LOGICAL_DRIVE::pbLogicalDriveLabel);
constexpr unsigned char FIRST_NON_ASCII = 0x80;

// Assembles the value byte by byte, so neither the alignment of the payload nor the host's byte
// order matters: bytes 34 12 with width 2 give 0x1234. The result holds at most four bytes.
std::uint32_t little(const std::uint8_t* at, unsigned width)
{
    std::uint32_t value = 0;
    for (unsigned i = 0; i < width; ++i)
        value |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return value;
}

using NumberMap = std::vector<unsigned>;

std::optional<NumberMap> unitNumberMap(const LegacyCommand& command, unsigned limit)
{
    // This covers the direct entries and the offset and limit fields read below, all of which lie
    // before FIXED_LENGTH.
    if (command.data == nullptr || command.length < FIXED_LENGTH)
        return std::nullopt;
    NumberMap map(limit);
    if (limit <= LEGACY_ENTRIES) {
        for (unsigned i = 0; i < limit; ++i)
            map[i] = command.data[i];
    } else {
        const std::uint32_t offset = little(command.data + offsetof(REORDER_LOGICAL_DRIVES, wOffsetToExtendedUnitNumber), 2);
        const std::uint32_t stated = little(command.data + offsetof(REORDER_LOGICAL_DRIVES, wMaximumLogicalDevicesSupported), 2);
        // The offset may not point back into the fixed fields, and the sum is taken in 64 bits so
        // that it cannot wrap. With a limit of 64, the area needs 128 bytes inside the data.
        if (stated != limit || offset < FIXED_LENGTH || offset + 2ULL * limit > command.length)
            return std::nullopt;
        for (unsigned i = 0; i < limit; ++i)
            map[i] = little(command.data + offset + 2 * i, 2);
    }
    // A permutation sorts to 0, 1, 2 and so on. For three drives, 2 0 1 passes, while 1 1 0 sorts
    // to 0 1 1 and fails at index 2; a number beyond the limit fails likewise. Without this check
    // two drives could end up with one number.
    NumberMap sorted = map;
    std::sort(sorted.begin(), sorted.end());
    for (unsigned i = 0; i < limit; ++i) {
        if (sorted[i] != i)
            return std::nullopt;
    }
    return map;
}

// An unset reference stays unset, and a number outside the map is left as it is.
void follow(std::optional<unsigned>& number, const NumberMap& map)
{
    if (number && *number < map.size())
        number = map[*number];
}

// The identity a drive reported under its number stays with it under the new one.
void keepIdentity(const ControllerDescription& controller, LogicalDriveDescription& drive)
{
    // An identifier already stored is kept, so a second renumbering does not replace the first
    // identity.
    if (drive.uniqueId.empty())
        drive.uniqueId = toHex(logicalDriveIdentifier(controller, drive));
    if (!drive.record.signature && !drive.roles.splitMirror)
        drive.record.signature = defaultSignature(drive);
}

bool renumber(ControllerDescription& controller, const NumberMap& map)
{
    bool changed = false;
    for (ArrayDescription& array : controller.arrays) {
        for (LogicalDriveDescription& drive : array.logicalDrives) {
            if (drive.number >= map.size() || map[drive.number] == drive.number)
                continue;
            // Must come before the number changes, because the identifier and signature are worked
            // out from the drive as it stands.
            keepIdentity(controller, drive);
            drive.number = map[drive.number];
            changed = true;
        }
    }
    if (!changed)
        return false;
    // References are mapped in their own pass, once each. With 0 and 1 swapped, a cache logical
    // drive pointing at 0 now points at 1, wherever its primary sits among the arrays.
    for (ArrayDescription& array : controller.arrays) {
        for (LogicalDriveDescription& drive : array.logicalDrives)
            follow(drive.roles.caching.primary, map);
    }
    follow(controller.roles.primaryBootVolume, map);
    follow(controller.roles.secondaryBootVolume, map);
    for (PresentedInitiatorDescription& initiator : controller.presentation.initiators) {
        for (unsigned& number : initiator.logicalDrives) {
            if (number < map.size())
                number = map[number];
        }
    }
    return true;
}

std::optional<std::string> labelIn(const LegacyCommand& command)
{
    if (command.data == nullptr || command.length < LABEL + LABEL_BYTES)
        return std::nullopt;
    const auto* field = reinterpret_cast<const char*>(command.data + LABEL);
    // A field without a zero byte yields all of its bytes, so the label needs no terminator.
    const std::string label(field, std::find(field, field + LABEL_BYTES, '\0'));
    // The cast matters where char is signed: a byte such as 0xC3 would otherwise be negative and
    // pass as ASCII.
    const bool ascii = std::all_of(label.begin(), label.end(), [](char c) { return static_cast<unsigned char>(c) < FIRST_NON_ASCII; });
    if (!ascii || hasControlCharacter(label))
        return std::nullopt;
    return label;
}

} // namespace

// Logical drive 5 reports 0x10005. The identifier follows the number, so it changes when the drive
// is renumbered.
std::uint32_t volumeIdentifierOf(const LogicalDriveDescription& drive) { return VOLUME_IDENTIFIER_MARK + drive.number; }

CommandOutcome reorderLogicalDrives(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    const auto change = [&](Machine& machine) {
        ControllerDescription* controller = controllerAt(machine, path);
        const std::optional<NumberMap> map = controller != nullptr ? unitNumberMap(command, limitsOf(*controller).logicalDrives) : std::nullopt;
        if (!map)
            return Write::refused;
        bool changed = false;
        // Calling renumber on the left of the || makes it run for each member; the other way
        // round, members after the first changed one would be skipped.
        forEachOfStorageSystem(machine, *controller, [&](ControllerDescription& member) { changed = renumber(member, *map) || changed; });
        return changedIf(changed);
    };
    return writeThrough(store, change, dataTaken(command.length));
}

CommandOutcome labelLogicalDrive(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    const std::optional<std::string> label = labelIn(command);
    const auto change = [&](Machine& machine) {
        ControllerDescription* controller = controllerAt(machine, path);
        const LogicalDriveDescription* drive = controller != nullptr ? logicalDriveToChange(*controller, command.unit) : nullptr;
        // The order of the tests guards the read: a label is present only when the data is there
        // and long enough for the identifier.
        if (!label || drive == nullptr || little(command.data, 4) != volumeIdentifierOf(*drive))
            return Write::refused;
        bool changed = false;
        forEachOfStorageSystem(machine, *controller, [&](ControllerDescription& member) {
            // Each member is looked up afresh, since each holds its own copy of the drive; a
            // member without it is passed over.
            LogicalDriveDescription* copy = logicalDriveToChange(member, command.unit);
            if (copy != nullptr && copy->label != *label) {
                copy->label = *label;
                changed = true;
            }
        });
        return changedIf(changed);
    };
    return writeThrough(store, change, dataTaken(command.length));
}

} // namespace Simulator
