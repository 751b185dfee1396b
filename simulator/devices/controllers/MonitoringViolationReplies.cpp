/*
 * Builds the reply that reports monitoring violations for a controller's drives. The flag area is
 * laid out by the controller's drive limit, but no entry is ever set, so the reply depends on the
 * model's limits and not on the state of its drives.
 */
#include "simulator/devices/controllers/MonitoringViolationReplies.h"

#include <cstddef>

#include "payload_layouts/MonitoringLayouts.h"
#include "simulator/devices/ByteFields.h"
#include "simulator/devices/controllers/ExtendedReply.h"
#include "simulator/machine/ModelLimits.h"

namespace Simulator {

namespace {

constexpr MapPlaces THRESHOLD_VIOLATION_FLAGS =
    map2(MapIndex::physicalDrive, 1, 1, static_cast<std::uint32_t>(offsetof(SENSE_MNP_VIOLATIONS, pbThresholdViolationFlags)),
         sizeof(SENSE_MNP_VIOLATIONS::pbThresholdViolationFlags),
         static_cast<std::uint32_t>(offsetof(SENSE_MNP_VIOLATIONS, wOffsetToExtendedThresholdViolationFlags)), 2);

} // namespace

CommandOutcome senseMonitoringViolations(const ControllerDescription& controller, const LegacyCommand& command)
{
    const ModelLimits& limits = limitsOf(controller);
    // Zeroed at the start, which is what leaves the flags in the fixed structure clear.
    SENSE_MNP_VIOLATIONS reply{};
    reply.wMaximumPhysicalDevicesSupported = static_cast<std::uint16_t>(limits.physicalDrives);
    reply.dwFixedStructureLength = sizeof reply;
    ExtendedReply extended(reply, limits, static_cast<std::uint32_t>(offsetof(SENSE_MNP_VIOLATIONS, reserved)));
    // Registers the flag area before finish assembles the reply, although no entry follows.
    extended.add(THRESHOLD_VIOLATION_FLAGS);
    CommandOutcome outcome;
    outcome.transferred = Bytes::deliver(
        extended.finish(static_cast<std::uint32_t>(offsetof(SENSE_MNP_VIOLATIONS, dwTotalStructureLength))),
        command.data, command.length);
    return outcome;
}

} // namespace Simulator
