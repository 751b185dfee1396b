#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The older board's request layer: one request packet at a time, handed to the board's driver
// by an ioctl on its node, with the reply in the one reply buffer of the process.
namespace Kelvat {

// Ioctl requests of the older board's node (type 'Z', no direction or size bits).
inline constexpr unsigned long legacyCommandRequest = 0x5A00;
inline constexpr unsigned long legacyPostResetRequest = 0x5A02;
inline constexpr char legacyNodePath[] = "/dev/trshealth/crid";
inline constexpr std::size_t legacyPacketAreaSize = 4096;
inline constexpr std::size_t legacyChunkMax = 2048;

// Status words of the older board's replies.
inline constexpr std::uint32_t legacyRequestFailed = 0xFFFFFFFF;
inline constexpr std::uint32_t legacyScriptDone = 0x80000001;
inline constexpr std::uint32_t legacyResponseEnd = 0x80000002;
inline constexpr std::uint32_t legacyWantsFileService = 0x80000003;
inline constexpr std::uint32_t legacyParserBusy = 0x80000004;
inline constexpr std::uint32_t legacyResendChunk = 0x80000005;
// Reply codes of a file-service exchange: the phase the board is in.
inline constexpr std::uint16_t legacyScriptPhase = 0x8048;
inline constexpr std::uint16_t legacyFilePhase = 0x8088;

#pragma pack(push, 1)
// The record whose address is the argument of a command request. The driver takes 32-bit
// addresses, so the request area lives in the lowest 4 GiB of the address space.
struct LegacyIoctlArg {
    std::uint32_t request = 0;
    std::uint16_t request_length = 0;
    std::uint16_t reserved1 = 0;
    std::uint32_t reply = 0;
    std::uint16_t reply_capacity = 0;
    std::uint16_t reserved2 = 0;
};
#pragma pack(pop)
static_assert(sizeof(LegacyIoctlArg) == 16);
static_assert(offsetof(LegacyIoctlArg, reply) == 8);
static_assert(offsetof(LegacyIoctlArg, reply_capacity) == 12);

struct LegacyRequestArea {
    int legacy_fd = -1;
    std::uint32_t request_code = legacyCommandRequest;
    std::int32_t last_result = 0;
    LegacyIoctlArg argument;
    std::uint8_t request[legacyPacketAreaSize];
    // One byte more than a reply may fill, so that a response piece is always terminated.
    std::uint8_t reply[legacyPacketAreaSize + 1];
};

// The process's request area (null when it cannot be placed below 4 GiB).
LegacyRequestArea* legacy_area();

void prepare_legacy_request(std::uint16_t command);

// Each returns the reply buffer, or null when the request failed. The reply stays valid until
// the next request.
const std::uint8_t* legacy_get_board_info();
const std::uint8_t* legacy_get_host_info();
const std::uint8_t* legacy_get_user(std::uint32_t userId);
const std::uint8_t* legacy_get_user_list();
const std::uint8_t* legacy_get_network_settings();
const std::uint8_t* legacy_get_dns_settings();
const std::uint8_t* legacy_get_directory_settings();

float legacy_firmware_version();
std::uint32_t legacy_send_script_chunk(std::uint16_t sequence, std::uint16_t length, const char* data);
std::uint32_t legacy_read_response(std::FILE* out);
// Response pieces read so far in the run (pieces that carried data).
std::uint32_t legacy_pieces_read();
// One host-file exchange: sends `operation`, `handle` and `length` bytes of `data` (2048
// bytes, in and out); hands back the board's next operation, its data, their length and the
// reply code (the phase). The status word, or legacyRequestFailed.
std::uint32_t legacy_file_service(std::uint16_t sequence, std::uint32_t& operation, std::uint32_t handle,
                                  std::uint8_t* data, std::uint32_t& length, std::uint32_t& replyCode);
std::uint32_t legacy_request_reset();
int legacy_post_reset();

} // namespace Kelvat
