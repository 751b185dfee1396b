#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// The packets the management boards exchange with the host, as the boards lay them out: an
// 8-byte header (u16 length, u16 sequence, u16 command, u16 reserved, little-endian) and the
// command's fields; a reply carries its request's command with bit 15 set.
namespace Simulator::Boards {

namespace Command {
inline constexpr std::uint16_t status = 0x02;
inline constexpr std::uint16_t hostInformation = 0x04;
inline constexpr std::uint16_t olderUserRecord = 0x08;
inline constexpr std::uint16_t userList = 0x0C;
inline constexpr std::uint16_t reset = 0x17;
inline constexpr std::uint16_t networkSettings = 0x32;
inline constexpr std::uint16_t dhcpWinsSettings = 0x3D;
inline constexpr std::uint16_t scriptPacket = 0x43;
inline constexpr std::uint16_t hostFile = 0x44;
inline constexpr std::uint16_t scriptChunk = 0x48;
inline constexpr std::uint16_t responseRead = 0x49;
inline constexpr std::uint16_t flashStatus = 0x50;
inline constexpr std::uint16_t directorySettings = 0x53;
inline constexpr std::uint16_t userRecord = 0x59;
inline constexpr std::uint16_t management = 0x67;
inline constexpr std::uint16_t fileService = 0x88;
inline constexpr std::uint16_t replyBit = 0x8000;
} // namespace Command

namespace Header {
inline constexpr std::size_t size = 8;
inline constexpr std::size_t length = 0;
inline constexpr std::size_t sequence = 2;
inline constexpr std::size_t command = 4;
inline constexpr std::size_t status = 8;
} // namespace Header

// Script reply codes and the host-file requests of the Vyk boards' script transfer.
namespace ScriptCode {
inline constexpr std::uint32_t nextPacket = 0x80000001;
inline constexpr std::uint32_t parserBusy = 0x80000004;
inline constexpr std::uint32_t response = 0;
} // namespace ScriptCode
namespace HostFileRequest {
inline constexpr std::uint32_t open = 1;
inline constexpr std::uint32_t read = 2;
inline constexpr std::uint32_t write = 3;
inline constexpr std::uint32_t close = 4;
inline constexpr std::size_t nameOffset = 16;
inline constexpr std::size_t nameField = 256;
inline constexpr std::size_t modeOffset = 272;
inline constexpr std::size_t dataOffset = 16;
} // namespace HostFileRequest
inline constexpr std::size_t SCRIPT_TEXT_OFFSET = 12;
inline constexpr std::size_t MOST_SCRIPT_TEXT = 2048;
// The host's script-transfer receive buffer: no packet to it is longer.
inline constexpr std::size_t HOST_RECEIVE_BUFFER = 2176;

inline std::uint32_t get16(const std::string& bytes, std::size_t at)
{
    if (at + 2 > bytes.size())
        return 0;
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8;
}

inline std::uint32_t get32(const std::string& bytes, std::size_t at)
{
    return get16(bytes, at) | get16(bytes, at + 2) << 16;
}

inline void put16(std::string& bytes, std::size_t at, std::uint32_t value)
{
    if (at + 2 > bytes.size())
        return;
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

inline void put32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

// A text from `at`, cut at `width` bytes and at the end of the packet, with its terminating
// zero where there is room for it.
inline void putText(std::string& bytes, std::size_t at, std::size_t width, const std::string& text)
{
    if (at >= bytes.size())
        return;
    const std::size_t room = std::min(width, bytes.size() - at);
    const std::size_t count = std::min(room, text.size());
    std::memcpy(bytes.data() + at, text.data(), count);
    if (count < room)
        bytes[at + count] = '\0';
}

// A zero-filled packet of `length` bytes with its header.
inline std::string packet(std::uint16_t command, std::size_t length, std::uint16_t sequence = 0)
{
    std::string bytes(length, '\0');
    put16(bytes, Header::length, static_cast<std::uint32_t>(length));
    put16(bytes, Header::sequence, sequence);
    put16(bytes, Header::command, command);
    return bytes;
}

} // namespace Simulator::Boards
