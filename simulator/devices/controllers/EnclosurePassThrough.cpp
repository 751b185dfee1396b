/*
 * Unwraps a command for an enclosure's processor and answers it from the machine description or
 * from generated firmware bytes. The entry point checks the wrapper, the controller and the
 * enclosure, then dispatches on the inner operation code and memory region. Chassis writes go
 * through the machine store, while a firmware request only sets an offset for the next firmware
 * read. That offset is a single variable shared by all enclosures and controllers.
 */
#include "simulator/devices/controllers/EnclosurePassThrough.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "simulator/devices/WriteThrough.h"

namespace Simulator {

namespace {

constexpr unsigned WRAPPER_BYTES = 16;
constexpr std::size_t WRAPPED_OFFSET = 3;
constexpr std::uint8_t READ_6 = 0x08;
constexpr std::uint8_t WRITE_6 = 0x0A;
constexpr std::size_t REGION_BYTE = 3;
constexpr std::uint8_t CHASSIS_REGION = 0x93;
constexpr std::uint8_t FIRMWARE_REGION = 0x90;

constexpr std::size_t RECORD_BYTES = 32;
constexpr std::size_t SERIAL_OFFSET = 2;
constexpr std::size_t SERIAL_BYTES = 24;
constexpr std::array<std::uint8_t, 2> RECORD_HEAD{0x01, 0x20};
constexpr std::array<std::uint8_t, 6> RECORD_TAIL{0x4B, 0x45, 0x4C, 0x00, 0x00, 0x01};

constexpr std::array<std::uint8_t, 3> REQUEST_HEADER{0x90, 0x02, 0xAC};
constexpr std::size_t FIRMWARE_BYTES = 256;
constexpr std::size_t STEP_BYTES = 4;
constexpr std::size_t READ_REPLY_BYTES = 8;
constexpr std::size_t REVISION_MARK_AT = 0x40;
constexpr std::uint8_t REVISION_MARK = 's';
constexpr std::size_t REVISION_DISTANCE = 3;
constexpr std::uint8_t AUTO_REVISION = 2;

// The offset the last request block chose; the processor keeps it only while it runs.
std::size_t requestedOffset = 0;

std::string chassisRecord(const EnclosureDescription& enclosure)
{
    // The parts add up to the record: 2 head bytes, 24 for the serial number and 6 tail bytes. A
    // longer serial number is cut at 24 characters; a shorter one is followed by the zeros set
    // here, so ten characters fill bytes 2-11 and leave 12-25 zero.
    std::string record(RECORD_BYTES, '\0');
    std::copy(RECORD_HEAD.begin(), RECORD_HEAD.end(), record.begin());
    std::copy_n(enclosure.serialNumber.begin(), std::min(enclosure.serialNumber.size(), SERIAL_BYTES), record.begin() + SERIAL_OFFSET);
    std::copy(RECORD_TAIL.begin(), RECORD_TAIL.end(), record.begin() + SERIAL_OFFSET + SERIAL_BYTES);
    return record;
}

// The data are computed, not stored: 's' at 0x40, the revision at 0x43 and zero elsewhere.
std::uint8_t firmwareByte(std::size_t at)
{
    if (at == REVISION_MARK_AT)
        return REVISION_MARK;
    return at == REVISION_MARK_AT + REVISION_DISTANCE ? AUTO_REVISION : 0;
}

CommandOutcome delivered(const std::string& reply, const ScsiCommand& command)
{
    CommandOutcome outcome;
    // The count is reported even when there is no buffer to copy into.
    outcome.transferred = static_cast<std::uint32_t>(std::min<std::size_t>(reply.size(), command.length));
    if (command.data != nullptr)
        std::memcpy(command.data, reply.data(), outcome.transferred);
    return outcome;
}

CommandOutcome readFirmware(const ScsiCommand& command)
{
    std::string reply(REQUEST_HEADER.begin(), REQUEST_HEADER.end());
    // Offset 0x40 gives 90 02 AC 73 00 00 02, and the resize below adds one zero byte to make
    // eight. Reading does not move the offset, so a repeated read returns the same bytes.
    for (std::size_t i = 0; i < STEP_BYTES; ++i)
        reply += static_cast<char>(firmwareByte(requestedOffset + i));
    reply.resize(READ_REPLY_BYTES, '\0');
    return delivered(reply, command);
}

CommandOutcome requestFirmware(const ScsiCommand& command)
{
    // The order matters: pointer and length are tested before the header and the offset byte
    // behind it are read. The largest offset is 252, so that a four-byte read ends at byte 255. A
    // refused request leaves the earlier offset in force.
    if (command.data == nullptr || command.length <= REQUEST_HEADER.size() ||
        !std::equal(REQUEST_HEADER.begin(), REQUEST_HEADER.end(), command.data) ||
        command.data[REQUEST_HEADER.size()] > FIRMWARE_BYTES - STEP_BYTES)
        return invalidField();
    requestedOffset = command.data[REQUEST_HEADER.size()];
    CommandOutcome outcome;
    outcome.transferred = command.length;
    return outcome;
}

CommandOutcome writeChassisRecord(MachineStore& store, const ControllerPath& path, unsigned index, const ScsiCommand& command)
{
    // Only a whole record is taken. Its head and tail bytes are ignored, and later reads show the
    // fixed ones again.
    if (command.data == nullptr || command.length != RECORD_BYTES)
        return invalidField();
    const char* text = reinterpret_cast<const char*>(command.data + SERIAL_OFFSET);
    // The bounded length lets a serial number fill all 24 bytes without a terminating zero.
    const std::string serialNumber(text, strnlen(text, SERIAL_BYTES));
    const auto change = [&](Machine& changed) {
        // The controller is looked up again in the machine passed to the change, because that is
        // the object to modify. A controller or enclosure not found there, or a serial number
        // equal to the present one, counts as no change.
        ControllerDescription* holder = controllerAt(changed, path);
        if (holder == nullptr || index >= holder->enclosures.size() || holder->enclosures[index].serialNumber == serialNumber)
            return Write::unchanged;
        holder->enclosures[index].serialNumber = serialNumber;
        return Write::changed;
    };
    return writeThrough(store, change, dataTaken(command.length));
}

} // namespace

std::optional<CommandOutcome> answerEnclosurePassThrough(MachineStore& store, const ControllerPath& path,
                                                         const ScsiCommand& command)
{
    // Returning nothing here leaves the command to other handlers; after this point each failure
    // is an invalid field. Sixteen bytes also cover the wrapped bytes read below.
    if (command.cdbLength < WRAPPER_BYTES || command.cdb[0] != ENCLOSURE_PASS_THROUGH)
        return std::nullopt;
    const ControllerDescription* controller = controllerAt(store.machine(), path);
    // The low four bits are ignored: 0x20 and 0x2F both name enclosure 2.
    const unsigned index = command.cdb[1] >> 4;
    if (controller == nullptr || controller->driver != "fibre" || index >= controller->enclosures.size())
        return invalidField();
    const std::uint8_t* wrapped = command.cdb + WRAPPED_OFFSET;
    // Counted from the wrapped command, so this is byte 6 of the whole block.
    const std::uint8_t region = wrapped[REGION_BYTE];
    if (wrapped[0] == READ_6 && region == CHASSIS_REGION)
        return delivered(chassisRecord(controller->enclosures[index]), command);
    if (wrapped[0] == WRITE_6 && region == CHASSIS_REGION)
        return writeChassisRecord(store, path, index, command);
    if (wrapped[0] == READ_6 && region == FIRMWARE_REGION)
        return readFirmware(command);
    if (wrapped[0] == WRITE_6 && region == FIRMWARE_REGION)
        return requestFirmware(command);
    return invalidField();
}

} // namespace Simulator
