/*
 * Answers a SCSI READ BUFFER for the serial output by building the whole buffer in memory and
 * delivering as much of it as the host allows. answerSerialOutputRead recognises the command and
 * works out the limit, serialOutputBuffer lays out the header and appends the ring, and putWord
 * stores one header number in the byte order that `marker` selects.
 */
#include "simulator/devices/controllers/SerialOutputReplies.h"

#include <algorithm>
#include <cstdint>

#include "simulator/devices/ByteFields.h"

namespace Simulator {

namespace {

constexpr std::uint8_t READ_BUFFER = 0x3C;
constexpr std::uint8_t MODE_BITS = 0x1F;
constexpr std::uint8_t SERIAL_OUTPUT_MODE = 0x05;

constexpr std::uint32_t HEADER_BYTES = 1024;
constexpr std::uint32_t VERSION = 2;
constexpr std::uint8_t MARKER[] = {0xA5, 0xA5, 0x5A, 0x5A};
constexpr std::size_t MARKER_OFFSET = 4;

// Shifting the bytes out one by one keeps the result independent of the host's own byte order: 2
// becomes 00 00 00 02 big-endian and 02 00 00 00 little-endian.
void putWord(std::string& buffer, std::size_t word, std::uint32_t value, bool bigEndian)
{
    auto* at = reinterpret_cast<std::uint8_t*>(buffer.data()) + 4 * word;
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (bigEndian ? 24 - 8 * i : 8 * i));
}

} // namespace

std::string serialOutputBuffer(const SerialOutputDescription& output)
{
    const std::string ring = output.ring();
    std::string buffer(HEADER_BYTES, '\0');
    const auto length = static_cast<std::uint32_t>(HEADER_BYTES + ring.size());
    putWord(buffer, 0, VERSION, output.marker);
    putWord(buffer, 2, length, output.marker);
    putWord(buffer, 3, output.wrapped ? 1 : 0, output.marker);
    putWord(buffer, 4, output.splitOffset, output.marker);
    if (output.marker)
        std::copy(std::begin(MARKER), std::end(MARKER), buffer.begin() + MARKER_OFFSET);
    return buffer + ring;
}

std::optional<CommandOutcome> answerSerialOutputRead(const ControllerDescription& controller, const ScsiCommand& command)
{
    const std::uint8_t* cdb = command.cdb;
    // The length test comes first because cdb[8] is read below.
    if (command.cdbLength < 10 || cdb[0] != READ_BUFFER || (cdb[1] & MODE_BITS) != SERIAL_OUTPUT_MODE)
        return std::nullopt;
    if (!controller.serialOutput)
        return invalidField();
    // A 24-bit big-endian count: 00 10 00 allows 4096 bytes. The length word in the header still
    // gives the full size when the reply is cut.
    const std::uint32_t allocation = static_cast<std::uint32_t>(cdb[6] << 16 | cdb[7] << 8 | cdb[8]);
    CommandOutcome outcome;
    outcome.transferred = Bytes::deliver(serialOutputBuffer(*controller.serialOutput), command.data,
                                         std::min(command.length, allocation));
    return outcome;
}

} // namespace Simulator
