#include "mpconfig/legacyboard/LegacyRequestLayer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <sys/mman.h>

#include "mpconfig/BoardPackets.h"
#include "mpconfig/ByteFields.h"
#include "mpconfig/ProgramState.h"
#include "mpconfig/ResponseCheck.h"
#include "platform/Host.h"

namespace Kelvat {

namespace {

// Commands of the older board that have no channel-board namesake.
constexpr std::uint16_t userRecordCommand = 0x08;
constexpr std::uint16_t scriptChunkCommand = 0x48;
constexpr std::uint16_t readResponseCommand = 0x49;
constexpr std::uint16_t fileServiceCommand = 0x88;

constexpr std::uint16_t defaultReplyCapacity = 1024;
constexpr std::uint16_t userListReplyCapacity = 1358;
constexpr std::uint16_t responseReplyCapacity = 2062;
constexpr std::uint16_t fileServiceReplyCapacity = 2068;
constexpr std::uint16_t scriptChunkLength = 2058;

constexpr std::size_t chunkLengthOffset = 8;
constexpr std::size_t chunkDataOffset = 10;
constexpr std::size_t responseLengthOffset = 12;
constexpr std::size_t responseDataOffset = 14;
constexpr std::size_t fileOperationOffset = 8;
constexpr std::size_t fileHandleOffset = 12;
constexpr std::size_t fileDataOffset = 16;
constexpr std::size_t fileReplyOperationOffset = 12;
constexpr std::size_t fileReplyDataOffset = 20;
constexpr std::size_t modelMarkOffset = 68;
constexpr std::size_t firmwareWordOffset = 16;
constexpr std::uint8_t unsupportedModelMark = 1;

void putU16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void putU32(std::uint8_t* at, std::uint32_t value)
{
    for (int index = 0; index < 4; ++index)
        at[index] = static_cast<std::uint8_t>(value >> (8 * index));
}

std::uint32_t addressOf(const void* pointer)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

void setLength(LegacyRequestArea& area, std::uint16_t length, std::uint16_t capacity)
{
    putU16(area.request, length);
    area.argument.request_length = length;
    area.argument.reply_capacity = capacity;
}

// Sends the prepared request; true when the driver answered.
bool send(LegacyRequestArea& area)
{
    area.last_result = Platform::host().ioctl(area.legacy_fd, area.request_code, &area.argument);
    return area.last_result == 0;
}

const std::uint8_t* simpleQuery(std::uint16_t command, std::uint16_t capacity = defaultReplyCapacity)
{
    LegacyRequestArea* area = legacy_area();
    if (area == nullptr)
        return nullptr;
    prepare_legacy_request(command);
    area->argument.reply_capacity = capacity;
    return send(*area) ? area->reply : nullptr;
}

std::uint32_t statusWord(const LegacyRequestArea& area)
{
    return u32At(area.reply, legacyPacketAreaSize, replyStatusOffset);
}

// Clears the packet area and prepares `command`; null when there is no area.
LegacyRequestArea* clearedRequest(std::uint16_t command)
{
    LegacyRequestArea* area = legacy_area();
    if (area == nullptr)
        return nullptr;
    std::memset(area->request, 0, sizeof area->request);
    prepare_legacy_request(command);
    return area;
}

std::uint32_t piecesRead = 0;

} // namespace

std::uint32_t legacy_pieces_read() { return piecesRead; }

LegacyRequestArea* legacy_area()
{
    static LegacyRequestArea* const area = []() -> LegacyRequestArea* {
        void* memory = ::mmap(nullptr, sizeof(LegacyRequestArea), PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
        return memory == MAP_FAILED ? nullptr : new (memory) LegacyRequestArea;
    }();
    return area;
}

void prepare_legacy_request(std::uint16_t command)
{
    LegacyRequestArea* area = legacy_area();
    if (area == nullptr)
        return;
    putU16(area->request + 2, 0);
    putU16(area->request + 4, command);
    putU16(area->request + 6, 0);
    putU16(area->request, sizeof(PacketHeader));
    area->argument = LegacyIoctlArg{addressOf(area->request), sizeof(PacketHeader), 0, addressOf(area->reply),
                                    defaultReplyCapacity, 0};
    area->request_code = legacyCommandRequest;
}

const std::uint8_t* legacy_get_board_info() { return simpleQuery(Command::boardStatus); }
const std::uint8_t* legacy_get_host_info() { return simpleQuery(Command::hostInformation); }
const std::uint8_t* legacy_get_user_list() { return simpleQuery(Command::userList, userListReplyCapacity); }
const std::uint8_t* legacy_get_network_settings() { return simpleQuery(Command::networkSettings); }
const std::uint8_t* legacy_get_dns_settings() { return simpleQuery(Command::dhcpWinsSettings); }
const std::uint8_t* legacy_get_directory_settings() { return simpleQuery(Command::directorySettings); }

const std::uint8_t* legacy_get_user(std::uint32_t userId)
{
    LegacyRequestArea* area = legacy_area();
    if (area == nullptr)
        return nullptr;
    prepare_legacy_request(userRecordCommand);
    putU32(area->request + 8, userId);
    setLength(*area, 12, defaultReplyCapacity);
    return send(*area) ? area->reply : nullptr;
}

float legacy_firmware_version()
{
    const std::uint8_t* reply = legacy_get_board_info();
    if (reply == nullptr)
        return 0.0f;
    if (u8At(reply, defaultReplyCapacity, modelMarkOffset) == unsupportedModelMark) {
        programState().unsupported_model = 1;
        return 0.0f;
    }
    const std::uint16_t word = u16At(reply, defaultReplyCapacity, firmwareWordOffset);
    return static_cast<float>(((word >> 8) & 0x0FU) + (word & 0xFFU) / 100.0);
}

std::uint32_t legacy_send_script_chunk(std::uint16_t sequence, std::uint16_t length, const char* data)
{
    LegacyRequestArea* area = clearedRequest(scriptChunkCommand);
    if (area == nullptr)
        return legacyRequestFailed;
    const std::uint16_t bytes = static_cast<std::uint16_t>(std::min<std::size_t>(length, legacyChunkMax));
    putU16(area->request + 2, sequence);
    putU16(area->request + chunkLengthOffset, bytes);
    if (bytes > 0 && data != nullptr)
        std::memcpy(area->request + chunkDataOffset, data, bytes);
    setLength(*area, scriptChunkLength, defaultReplyCapacity);
    return send(*area) ? statusWord(*area) : legacyRequestFailed;
}

std::uint32_t legacy_read_response(std::FILE* out)
{
    ProgramState& state = programState();
    for (;;) {
        LegacyRequestArea* area = clearedRequest(readResponseCommand);
        if (area == nullptr)
            return legacyRequestFailed;
        setLength(*area, sizeof(PacketHeader), responseReplyCapacity);
        if (!send(*area))
            return legacyRequestFailed;
        // The piece is never taken beyond what one reply can carry.
        const std::size_t length =
            std::min<std::size_t>(u16At(area->reply, legacyPacketAreaSize, responseLengthOffset), legacyChunkMax);
        if (length == 0)
            ++state.empty_reads;
        const std::uint32_t status = statusWord(*area);
        if (status == legacyResponseEnd || length == 0)
            return status;
        ++piecesRead;
        const char* piece = reinterpret_cast<const char*>(area->reply + responseDataOffset);
        area->reply[responseDataOffset + length] = 0;
        if (state.xml_verbose)
            std::fwrite(piece, 1, length, out);
        if (parse_response(piece, length, out) < 0)
            return legacyRequestFailed;
    }
}

std::uint32_t legacy_file_service(std::uint16_t sequence, std::uint32_t& operation, std::uint32_t handle,
                                  std::uint8_t* data, std::uint32_t& length, std::uint32_t& replyCode)
{
    LegacyRequestArea* area = clearedRequest(fileServiceCommand);
    if (area == nullptr)
        return legacyRequestFailed;
    const std::uint16_t bytes = static_cast<std::uint16_t>(std::min<std::size_t>(length, legacyChunkMax));
    putU16(area->request + 2, sequence);
    putU32(area->request + fileOperationOffset, operation);
    putU32(area->request + fileHandleOffset, handle);
    if (bytes > 0 && data != nullptr)
        std::memcpy(area->request + fileDataOffset, data, bytes);
    setLength(*area, static_cast<std::uint16_t>(fileDataOffset + bytes), fileServiceReplyCapacity);
    if (!send(*area))
        return legacyRequestFailed;
    const std::uint16_t code = u16At(area->reply, legacyPacketAreaSize, 4);
    if (code != legacyScriptPhase && code != legacyFilePhase)
        return legacyRequestFailed;
    replyCode = code;
    operation = u32At(area->reply, legacyPacketAreaSize, fileReplyOperationOffset);
    if (data != nullptr)
        std::memcpy(data, area->reply + fileReplyDataOffset, legacyChunkMax);
    // A reply length below the header or beyond the capacity hands on no more than one chunk.
    const std::uint16_t replyLength = u16At(area->reply, legacyPacketAreaSize, 0);
    length = replyLength < fileReplyDataOffset
                 ? 0
                 : static_cast<std::uint32_t>(std::min<std::size_t>(replyLength - fileReplyDataOffset, legacyChunkMax));
    return statusWord(*area);
}

std::uint32_t legacy_request_reset()
{
    LegacyRequestArea* area = legacy_area();
    if (area == nullptr)
        return legacyRequestFailed;
    prepare_legacy_request(Command::reset);
    std::memcpy(area->request + 8, resetConfirmationTexts[factoryResetConfirmation].data(), confirmationTextSize);
    setLength(*area, sizeof(ResetRequest), defaultReplyCapacity);
    return send(*area) ? statusWord(*area) : legacyRequestFailed;
}

int legacy_post_reset()
{
    LegacyRequestArea* area = legacy_area();
    if (area == nullptr)
        return -1;
    area->argument = LegacyIoctlArg{};
    return Platform::host().ioctl(area->legacy_fd, legacyPostResetRequest, nullptr);
}

void close_legacy_node()
{
    LegacyRequestArea* area = legacy_area();
    if (area == nullptr || Platform::host().close(area->legacy_fd) != 0)
        std::fputs("ERROR : Unable to close RUDAK II file descriptor\n", stderr);
}

} // namespace Kelvat
