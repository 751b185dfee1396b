/*
 * Answers a volume profile request with a zero-filled record once the addressed logical drive is
 * known to exist.
 */
#include "simulator/devices/controllers/VolumeProfileReplies.h"

#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/devices/ByteFields.h"
#include "simulator/devices/controllers/ControllerView.h"

namespace Simulator {

CommandOutcome readVolumeProfile(const ControllerDescription& controller, const LegacyCommand& command)
{
    // The logical drive number is the low 16 bits of the unit; higher bits are ignored.
    if (!logicalDriveNumbered(controller, command.unit & 0xFFFF))
        return invalidCommand();
    const VOLUME_PROFILE_DATA_TOTAL reply{};
    CommandOutcome outcome;
    outcome.transferred = Bytes::deliver(reply, command.data, command.length);
    return outcome;
}

} // namespace Simulator
