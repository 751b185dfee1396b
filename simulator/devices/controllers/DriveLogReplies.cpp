/*
 * Answers two commands about a single physical drive with fixed replies, so nothing is read from
 * the drive itself. Both handlers first work out the drive number and refuse one at or past the
 * end of the controller's drive list. They then hand a zeroed layout to the shared delivery
 * helper, which records the transferred count.
 */
#include "simulator/devices/controllers/DriveLogReplies.h"

#include "payload_layouts/MonitoringLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "simulator/devices/ByteFields.h"

namespace Simulator {

namespace {

// The older family numbers its drives in seven bits.
constexpr unsigned LEGACY_NUMBER_BITS = 0x7F;
constexpr std::uint8_t ERROR_LOG_ENTRY_SIZE = sizeof(PHYSICAL_DRIVE_ERROR_LOG_ENTRY);

// The drive number in the top byte of the address word and the high byte of the unit field.
unsigned driveOf(const ControllerDescription& controller, const LegacyCommand& command)
{
    // The address byte becomes bits 0-7 and the unit's high byte stays in bits 8-15: address
    // 0x05000000 with unit 0x0100 gives 0x105, drive 261. On the older family the mask drops bit 7
    // and above, so 0x85 means drive 5.
    const unsigned number = (command.address >> 24) | (command.unit & 0xFF00);
    return controller.isSas() ? number : (number & LEGACY_NUMBER_BITS);
}

template <class Reply>
CommandOutcome delivered(const Reply& reply, const LegacyCommand& command)
{
    CommandOutcome outcome;
    outcome.transferred = Bytes::deliver(reply, command.data, command.length);
    return outcome;
}

} // namespace

CommandOutcome mnpParameterControl(const ControllerDescription& controller, const LegacyCommand& command)
{
    if (driveOf(controller, command) >= controller.drives.size())
        return invalidCommand();
    return delivered(MNP_PARAMETER_CONTROL{}, command);
}

CommandOutcome physicalDriveErrorLog(const ControllerDescription& controller, const LegacyCommand& command)
{
    if (driveOf(controller, command) >= controller.drives.size())
        return invalidCommand();
    if (controller.isSas()) {
        SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG reply{};
        reply.bEntrySize = ERROR_LOG_ENTRY_SIZE;
        return delivered(reply, command);
    }
    PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG reply{};
    reply.bEntrySize = ERROR_LOG_ENTRY_SIZE;
    return delivered(reply, command);
}

} // namespace Simulator
