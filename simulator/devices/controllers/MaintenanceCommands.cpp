/*
 * Converts between the maintenance state, which lists drive locations under each activity, and the
 * command payload, which has one flag byte per drive. Sensing builds the bytes from the lists and
 * setting rebuilds the lists from the bytes. Both use the same FLAG_BITS table, entryOf numbering
 * and MAINTENANCE_FLAGS places, so what is written reads back the same way.
 */
#include "simulator/devices/controllers/MaintenanceCommands.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "payload_layouts/MonitoringLayouts.h"
#include "simulator/devices/ByteFields.h"
#include "simulator/devices/WriteThrough.h"
#include "simulator/devices/controllers/ExtendedReply.h"

namespace Simulator {

namespace {

// Describes both places for the flags: the array in the fixed structure, and the field that holds
// the offset of the extended area.
constexpr MapPlaces MAINTENANCE_FLAGS =
    map2(MapIndex::physicalDrive, 1, 1, static_cast<std::uint32_t>(offsetof(MAINTENANCE_OPERATION, pbMaintenanceFlags)),
         sizeof(MAINTENANCE_OPERATION::pbMaintenanceFlags),
         static_cast<std::uint32_t>(offsetof(MAINTENANCE_OPERATION, wOffsetToExtendedMaintenanceFlags)), 2);

// The older family knows its drives by their number + 128, in maintenance flags as elsewhere.
constexpr unsigned LEGACY_ENTRY_BASE = 128;

// Ties a payload bit to the list it stands for through a member pointer, so that reading and
// writing share one loop; a new flag needs only a new row below.
struct FlagBit {
    std::uint8_t bit;
    std::vector<std::string> MaintenanceState::*drives;
};

constexpr FlagBit FLAG_BITS[] = {
    {0x01, &MaintenanceState::blinking},
    {0x02, &MaintenanceState::loadTestA},
    {0x04, &MaintenanceState::loadTestB},
};

unsigned entryOf(const ControllerDescription& controller, unsigned drive)
{
    // Drive 3 is entry 3 on the SAS family and entry 131 on the older one.
    return controller.isSas() ? drive : drive + LEGACY_ENTRY_BASE;
}

// A location in several lists collects several bits: one in blinking and loadTestB gives 0x05.
std::uint8_t flagsOf(const MaintenanceState& state, const std::string& location)
{
    std::uint8_t flags = 0;
    for (const FlagBit& flag : FLAG_BITS) {
        const std::vector<std::string>& drives = state.*flag.drives;
        if (std::find(drives.begin(), drives.end(), location) != drives.end())
            flags |= flag.bit;
    }
    return flags;
}

std::optional<MaintenanceState> stateOf(const ControllerDescription& controller, const LegacyCommand& command)
{
    // The flag entries, with room for every drive of the controller.
    const std::optional<PayloadMap> area = mapInPayload(command.data, command.length, MAINTENANCE_FLAGS, limitsOf(controller));
    if (!area)
        return std::nullopt;
    // The caller must already have made sure that the data holds a whole fixed structure, since
    // that many bytes are copied.
    MAINTENANCE_OPERATION payload;
    std::memcpy(&payload, command.data, sizeof payload);
    // Starts empty, so the payload replaces the former state as a whole: a drive whose bits are
    // all clear is in none of the lists afterwards.
    MaintenanceState state;
    state.duration = payload.dwDuration;
    state.elapsed = payload.dwElapsed;
    const unsigned entries = area->count;
    for (unsigned n = 0; n < controller.drives.size(); ++n) {
        const unsigned entry = entryOf(controller, n);
        // A drive whose entry lies past the area has no flag byte to read and is left out of the
        // lists.
        if (entry >= entries)
            continue;
        const std::uint8_t flags = command.data[area->offset + entry];
        for (const FlagBit& flag : FLAG_BITS) {
            if ((flags & flag.bit) != 0)
                (state.*flag.drives).push_back(controller.drives[n].location());
        }
    }
    return state;
}

} // namespace

CommandOutcome senseMaintenance(const ControllerDescription& controller, const LegacyCommand& command)
{
    MAINTENANCE_OPERATION reply{};
    const MaintenanceState& state = controller.maintenance;
    reply.dwDuration = state.duration;
    reply.dwElapsed = state.elapsed;
    const ModelLimits& limits = limitsOf(controller);
    reply.wMaximumPhysicalDevicesSupported = static_cast<std::uint16_t>(limits.physicalDrives);
    reply.dwFixedStructureLength = sizeof reply;
    ExtendedReply extended(reply, limits, offsetof(MAINTENANCE_OPERATION, reserved));
    extended.add(MAINTENANCE_FLAGS);
    for (unsigned n = 0; n < controller.drives.size(); ++n) {
        const std::uint8_t flags = flagsOf(state, controller.drives[n].location());
        // Entries not set here keep the value the reply started with, so only drives with a flag
        // need a call.
        if (flags != 0)
            extended.setEntry(MAINTENANCE_FLAGS, entryOf(controller, n), flags);
    }
    CommandOutcome outcome;
    outcome.transferred =
        Bytes::deliver(extended.finish(offsetof(MAINTENANCE_OPERATION, dwTotalStructureLength)), command.data, command.length);
    return outcome;
}

CommandOutcome setMaintenance(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    // Guards the copy of the fixed structure in stateOf, and refuses before the store is involved.
    if (command.length < sizeof(MAINTENANCE_OPERATION))
        return invalidCommand();
    const auto change = [&](ControllerDescription& controller) {
        const std::optional<MaintenanceState> state = stateOf(controller, command);
        // The stored state is replaced only after the whole payload has been decoded, so a refusal
        // cannot leave it half changed.
        if (state)
            controller.maintenance = *state;
        return acceptedIf(state.has_value());
    };
    return writeThrough(store, path, change, dataTaken(command.length));
}

} // namespace Simulator
