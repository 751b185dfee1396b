#include "commands/ReadAutoRevNumber.h"

#include "payload_layouts/ScsiOperationCodes.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::size_t MEMORY_SIZE = 256;
constexpr std::size_t STEP = 4;
constexpr std::uint32_t WRITE_BLOCK_LENGTH = 512;
constexpr std::uint32_t READ_REPLY_LENGTH = 8;
constexpr std::uint8_t MEMORY_WRITE_FLAGS = 0xE0;
constexpr std::uint8_t MEMORY_REGION = 0x90;
constexpr std::uint8_t MEMORY_LENGTH = 0x08;
// The request header that both the written block and the reply begin with; the offset follows.
constexpr std::array<std::uint8_t, 3> REQUEST_HEADER{0x90, 0x02, 0xAC};
constexpr std::size_t REPLY_DATA_OFFSET = 3;
constexpr std::uint8_t REVISION_MARK = 0x73;
constexpr std::size_t REVISION_DISTANCE = 3;

template <std::size_t N>
std::array<std::uint8_t, N> requestBlock(std::uint8_t offset)
{
    std::array<std::uint8_t, N> block{};
    std::copy(REQUEST_HEADER.begin(), REQUEST_HEADER.end(), block.begin());
    block[REQUEST_HEADER.size()] = offset;
    return block;
}

} // namespace

bool ReadAutoRevNumber::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    std::array<std::uint8_t, MEMORY_SIZE> memory{};
    for (std::size_t offset = 0; offset < MEMORY_SIZE; offset += STEP) {
        const auto step = static_cast<std::uint8_t>(offset);
        const Cdb<6> writeCdb{ScsiOperationCode::WRITE_6, MEMORY_WRITE_FLAGS, 0, MEMORY_REGION, MEMORY_LENGTH};
        auto block = requestBlock<WRITE_BLOCK_LENGTH>(step);
        if (!sendCommand(device, request, writeCdb, ScsiRequest::DIRECTION_TO_DEVICE, block.data(), WRITE_BLOCK_LENGTH))
            return false;
        const Cdb<6> readCdb{ScsiOperationCode::READ_6, 0, 0, MEMORY_REGION, MEMORY_LENGTH};
        auto reply = requestBlock<READ_REPLY_LENGTH>(step);
        if (!sendCommand(device, request, readCdb, ScsiRequest::DIRECTION_FROM_DEVICE, reply.data(), READ_REPLY_LENGTH))
            return false;
        std::memcpy(memory.data() + offset, reply.data() + REPLY_DATA_OFFSET, STEP);
    }
    const auto mark = std::find(memory.begin(), memory.end(), REVISION_MARK);
    if (memory.end() - mark <= static_cast<std::ptrdiff_t>(REVISION_DISTANCE))
        return false;
    *m_result = mark[REVISION_DISTANCE];
    return true;
}
