#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Host.h"

// The host's side of the emulated management boards in the tests: packets built byte by
// byte, and one Vyk channel node opened through the host seam.
namespace BoardTest {

inline std::uint32_t le16(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint8_t>(bytes.at(at)) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes.at(at + 1))) << 8;
}

inline std::uint32_t le32(const std::string& bytes, std::size_t at) { return le16(bytes, at) | le16(bytes, at + 2) << 16; }

inline void setLe16(std::string& bytes, std::size_t at, std::uint32_t value)
{
    bytes.at(at) = static_cast<char>(value & 0xFF);
    bytes.at(at + 1) = static_cast<char>(value >> 8 & 0xFF);
}

inline void setLe32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    setLe16(bytes, at, value & 0xFFFF);
    setLe16(bytes, at + 2, value >> 16);
}

// A request: the header (length, sequence, command) and `fields` after it.
inline std::string request(std::uint16_t command, const std::string& fields = "", std::uint16_t sequence = 0)
{
    std::string bytes(8, '\0');
    bytes += fields;
    setLe16(bytes, 0, static_cast<std::uint32_t>(bytes.size()));
    setLe16(bytes, 2, sequence);
    setLe16(bytes, 4, command);
    return bytes;
}

inline std::string word32(std::uint32_t value)
{
    std::string bytes(4, '\0');
    setLe32(bytes, 0, value);
    return bytes;
}

// The zero-terminated text at `at`, within `width` bytes.
inline std::string textAt(const std::string& bytes, std::size_t at, std::size_t width)
{
    const std::string field = bytes.substr(at, width);
    return field.substr(0, field.find('\0'));
}

constexpr char FIRST_NODE[] = "/dev/qvvyk/d0ccb0";
constexpr std::size_t RECEIVE_BUFFER = 2176;

// One channel node held open for a test.
class Channel {
public:
    explicit Channel(const char* node = FIRST_NODE) : m_fd(Platform::host().open(node, O_RDWR | O_EXCL)) {}
    ~Channel()
    {
        if (m_fd >= 0)
            Platform::host().close(m_fd);
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    int fd() const { return m_fd; }
    void send(const std::string& packet) { ASSERT_EQ(Platform::host().write(m_fd, packet.data(), packet.size()), static_cast<ssize_t>(packet.size())); }
    // The next packet of the board; empty when none waits.
    std::string receive(std::size_t capacity = RECEIVE_BUFFER)
    {
        std::string buffer(capacity, '\0');
        const ssize_t got = Platform::host().read(m_fd, buffer.data(), buffer.size());
        if (got < 0)
            return "";
        buffer.resize(static_cast<std::size_t>(got));
        return buffer;
    }
    std::string exchange(const std::string& packet, std::size_t capacity = RECEIVE_BUFFER)
    {
        send(packet);
        return receive(capacity);
    }
    // Every packet that waits.
    std::vector<std::string> drain()
    {
        std::vector<std::string> packets;
        for (std::string packet = receive(); !packet.empty(); packet = receive())
            packets.push_back(packet);
        return packets;
    }

private:
    int m_fd;
};

} // namespace BoardTest
