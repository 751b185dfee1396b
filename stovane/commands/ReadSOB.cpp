#include "commands/ReadSOB.h"

#include "commands/BigEndianFields.h"
#include "payload_layouts/ScsiOperationCodes.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::uint8_t READ_BUFFER_MODE = 0x05;
constexpr std::array<std::uint8_t, 4> MARKER{0xA5, 0xA5, 0x5A, 0x5A};
constexpr std::size_t MARKER_OFFSET = 4;
constexpr std::size_t TOTAL_LENGTH_OFFSET = 8;
// Buffers of a later format have only their header words in big-endian order.
constexpr std::uint32_t LAST_ALL_WORDS_VERSION = 1;
constexpr std::uint32_t HEADER_LENGTH = 1024;

bool hasMarker(const std::uint8_t* buffer)
{
    return std::equal(MARKER.begin(), MARKER.end(), buffer + MARKER_OFFSET);
}

void convertWords(std::uint8_t* buffer, std::uint32_t length)
{
    const std::uint32_t version = loadBigEndian32(buffer);
    const std::uint32_t converted = version <= LAST_ALL_WORDS_VERSION ? length : std::min(length, HEADER_LENGTH);
    for (std::uint32_t offset = 0; offset + 4 <= converted; offset += 4)
        bigEndianToHost32(buffer + offset);
}

std::uint32_t totalLength(const std::uint8_t* buffer)
{
    std::uint32_t length;
    std::memcpy(&length, buffer + TOTAL_LENGTH_OFFSET, sizeof length);
    return length;
}

} // namespace

bool ReadSOB::readBuffer(SCSIDevice* device, ScsiRequest& request, std::uint8_t* buffer, std::uint32_t length)
{
    Cdb<10> cdb{ScsiOperationCode::READ_BUFFER, READ_BUFFER_MODE};
    storeBigEndian24(&cdb[6], length);
    if (!sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, buffer, length))
        return false;
    if (hasMarker(buffer))
        convertWords(buffer, length);
    return true;
}

bool ReadSOB::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    m_data.reset();
    auto buffer = std::make_unique<std::uint8_t[]>(FIRST_READ_LENGTH);
    if (!readBuffer(device, request, buffer.get(), FIRST_READ_LENGTH))
        return false;
    for (int read = 0; read < MAX_WHOLE_READS; ++read) {
        const std::uint32_t length = totalLength(buffer.get());
        if (length < MIN_TOTAL_LENGTH || length > MAX_TOTAL_LENGTH)
            return false;
        buffer = std::make_unique<std::uint8_t[]>(length);
        if (!readBuffer(device, request, buffer.get(), length))
            return false;
        if (totalLength(buffer.get()) == length) {
            m_data = std::move(buffer);
            m_length = length;
            return true;
        }
    }
    return false;
}
