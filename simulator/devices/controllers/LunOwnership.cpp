/*
 * Translates between the chassis slot stored on each logical drive and bitmaps indexed by
 * logical-drive number. One function sets the bits of a reply, while the other two handle a write:
 * lunOwnershipIn decodes and bounds-checks the map, and applyLunOwnership stores it in the
 * description.
 */
#include "simulator/devices/controllers/LunOwnership.h"

#include <cstddef>

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/devices/controllers/ReplyMapPlaces.h"

namespace Simulator {

namespace {

constexpr unsigned SECOND_SLOT = 2;
constexpr unsigned FIRST_SLOT = 1;

// Bits count from the lowest of each byte: n = 10 is bit 2 of byte 1.
bool bitOf(const std::uint8_t* map, unsigned n) { return (map[n / 8] >> (n % 8) & 1) != 0; }

} // namespace

void describeLunOwnership(ExtendedReply& reply, const ControllerDescription& controller)
{
    for (const ArrayDescription& array : controller.arrays) {
        for (const LogicalDriveDescription& drive : array.logicalDrives) {
            // Only slot 2 is marked; a clear bit stands for slot 1 or for a number without a
            // logical drive.
            if (drive.preferredChassisSlot != SECOND_SLOT)
                continue;
            reply.setBit(ReplyMaps::CURRENT_OWNERSHIP, drive.number);
            reply.setBit(ReplyMaps::PREFERRED_OWNERSHIP, drive.number);
        }
    }
}

std::optional<LunOwnership> lunOwnershipIn(const LegacyCommand& command, unsigned logicalDriveLimit)
{
    if (command.data == nullptr || command.length < sizeof(REDUNDANT_CONTROLLER_PARAMETERS))
        return std::nullopt;
    std::size_t place = offsetof(REDUNDANT_CONTROLLER_PARAMETERS, dwPreferedLunOwnership);
    std::size_t bytes = sizeof(REDUNDANT_CONTROLLER_PARAMETERS::dwPreferedLunOwnership);
    if (logicalDriveLimit > DIRECT_LOGICAL_DRIVES) {
        const std::uint8_t* field = command.data + offsetof(REDUNDANT_CONTROLLER_PARAMETERS, wOffsetToExtendedPreferedLunOwnership);
        place = static_cast<std::size_t>(field[0] | field[1] << 8);
        // Rounded up to whole bytes: a limit of 100 takes 13. An offset of zero names no area and
        // is refused, as is an area that passes the end of the data.
        bytes = (logicalDriveLimit + 7) / 8;
        if (place == 0 || place + bytes > command.length)
            return std::nullopt;
    }
    // The size is a multiple of eight, so it can exceed the limit by a few spare bits.
    LunOwnership ownership(bytes * 8);
    for (unsigned n = 0; n < ownership.size(); ++n)
        ownership[n] = bitOf(command.data + place, n);
    return ownership;
}

bool applyLunOwnership(ControllerDescription& controller, const LunOwnership& ownership)
{
    bool changed = false;
    for (ArrayDescription& array : controller.arrays) {
        for (LogicalDriveDescription& drive : array.logicalDrives) {
            // A drive whose number lies beyond the map goes to slot 1, the same as one whose bit
            // is clear.
            const unsigned slot = drive.number < ownership.size() && ownership[drive.number] ? SECOND_SLOT : FIRST_SLOT;
            if (drive.preferredChassisSlot != slot) {
                drive.preferredChassisSlot = slot;
                changed = true;
            }
        }
    }
    return changed;
}

} // namespace Simulator
