#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace Kelvat {

// Packets on the Vyk board's channel (the older board uses the same header). Every field is
// little-endian; the records below are laid out byte for byte as they go on the wire.
static_assert(std::endian::native == std::endian::little, "the board's packets are little-endian");

#pragma pack(push, 1)

// The 8 bytes that begin every packet in both directions.
struct PacketHeader {
    std::uint16_t length = 0;   // whole packet, header included
    std::uint16_t sequence = 0; // 0, except within a script transfer
    std::uint16_t command = 0;  // a reply carries its request's command with replyBit set
    std::uint16_t reserved = 0;
};
static_assert(sizeof(PacketHeader) == 8);
static_assert(offsetof(PacketHeader, command) == 4);

// Command codes sent to the board; no other code is ever sent.
namespace Command {
inline constexpr std::uint16_t boardStatus = 2;
inline constexpr std::uint16_t hostInformation = 4;
inline constexpr std::uint16_t userList = 12;
inline constexpr std::uint16_t reset = 23;
inline constexpr std::uint16_t networkSettings = 50;
inline constexpr std::uint16_t dhcpWinsSettings = 61;
inline constexpr std::uint16_t script = 0x43;
inline constexpr std::uint16_t hostFileReply = 0x44;
inline constexpr std::uint16_t flashStatus = 0x50;
inline constexpr std::uint16_t directorySettings = 0x53;
inline constexpr std::uint16_t userRecord = 0x59;
inline constexpr std::uint16_t managementEnabled = 103;
} // namespace Command

// A reply's command word: the request's command with bit 15 set.
inline constexpr std::uint16_t replyBit = 0x8000;
constexpr std::uint16_t replyCommand(std::uint16_t command) { return static_cast<std::uint16_t>(command | replyBit); }

inline constexpr std::uint16_t scriptReplyCommand = replyCommand(Command::script);         // 0x8043
inline constexpr std::uint16_t hostFileRequestCommand = replyCommand(Command::hostFileReply); // 0x8044

// Where a reply has a status word, it is the u32 at this offset.
inline constexpr std::size_t replyStatusOffset = 8;

// Receive capacities of the replies (command table of the packet exchange).
namespace ReplySize {
inline constexpr std::uint16_t boardStatus = 72;
inline constexpr std::uint16_t hostInformation = 386;
inline constexpr std::uint16_t userList = 1358;
inline constexpr std::uint16_t reset = 12;
inline constexpr std::uint16_t networkSettings = 276;
inline constexpr std::uint16_t dhcpWinsSettings = 348;
inline constexpr std::uint16_t script = 2176;
inline constexpr std::uint16_t flashStatus = 188;
inline constexpr std::uint16_t directorySettings = 1344;
inline constexpr std::uint16_t userRecord = 423;
inline constexpr std::uint16_t managementEnabled = 104;
} // namespace ReplySize

// `FlashStatusRequest` (command 0x50): a sub-function word.
struct FlashStatusRequest {
    PacketHeader header{12, 0, Command::flashStatus, 0};
    std::uint32_t subFunction = 0;
};
static_assert(sizeof(FlashStatusRequest) == 12);

// `UserRecordRequest` (command 0x59): one user's identifier from the user list.
struct UserRecordRequest {
    PacketHeader header{12, 0, Command::userRecord, 0};
    std::uint32_t userIdentifier = 0;
};
static_assert(sizeof(UserRecordRequest) == 12);

// `ResetRequest` (command 23): an 8-byte confirmation text (seven characters and a zero).
inline constexpr std::size_t confirmationTextSize = 8;
struct ResetRequest {
    PacketHeader header{16, 0, Command::reset, 0};
    std::array<char, confirmationTextSize> confirmation{};
};
static_assert(sizeof(ResetRequest) == 16);
static_assert(offsetof(ResetRequest, confirmation) == 8);

// The fixed table of confirmation texts; the factory reset takes `factoryResetConfirmation`.
inline constexpr std::array<std::array<char, confirmationTextSize>, 4> resetConfirmationTexts{{
    {'R', 'S', 'T', 'C', 'F', 'G', '0', '\0'},
    {'F', 'A', 'C', 'T', 'R', 'S', 'T', '\0'},
    {'R', 'S', 'T', 'B', 'O', 'O', 'T', '\0'},
    {'R', 'S', 'T', 'L', 'I', 'N', 'K', '\0'},
}};
inline constexpr std::size_t factoryResetConfirmation = 1;

// Most bytes of script text or host-file data that one packet carries.
inline constexpr std::size_t packetDataMax = 2048;

// `ScriptPacket` (command 0x43): header and up to 2048 bytes of script text.
struct ScriptPacket {
    PacketHeader header{8, 0, Command::script, 0};
    std::array<char, packetDataMax> text{};
};
static_assert(sizeof(ScriptPacket) == 2056);
inline constexpr std::size_t scriptPacketHeaderSize = offsetof(ScriptPacket, text);
static_assert(scriptPacketHeaderSize == 8);

// `HostFileReply` (command 0x44): the answer to a board's open or read request.
struct HostFileReply {
    PacketHeader header{16, 0, Command::hostFileReply, 0};
    std::uint32_t request = 0; // the request code answered, zero-extended
    std::uint32_t handle = 0;
    std::array<char, packetDataMax> data{};
};
static_assert(sizeof(HostFileReply) == 2064);
inline constexpr std::size_t hostFileReplyHeaderSize = offsetof(HostFileReply, data);
static_assert(hostFileReplyHeaderSize == 16);

#pragma pack(pop)

// `ScriptReply` (0x8043): u32 code at offset 8, response text from offset 12.
namespace ScriptReply {
inline constexpr std::size_t codeOffset = 8;
inline constexpr std::size_t textOffset = 12;
inline constexpr std::uint32_t nextPacket = 0x80000001;
inline constexpr std::uint32_t parserBusy = 0x80000004;
} // namespace ScriptReply

// `HostFileRequest` (0x8044): a request of the board to the host during a script.
namespace HostFileRequest {
inline constexpr std::size_t requestOffset = 8;
inline constexpr std::size_t handleOffset = 12;
inline constexpr std::size_t nameOffset = 16;
inline constexpr std::size_t nameSize = 256;
inline constexpr std::size_t modeOffset = 272;
inline constexpr std::size_t dataOffset = 16;
inline constexpr std::uint32_t open = 1;
inline constexpr std::uint32_t read = 2;
inline constexpr std::uint32_t write = 3;
inline constexpr std::uint32_t close = 4;
} // namespace HostFileRequest

} // namespace Kelvat
