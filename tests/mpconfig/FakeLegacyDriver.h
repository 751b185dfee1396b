#pragma once

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "mpconfig/legacyboard/LegacyRequestLayer.h"
#include "platform/Host.h"
#include "platform/RealHostIo.h"

namespace KelvatTest {

// The older board's driver node for tests: every command request is recorded, and the reply
// comes from `answer` (or the queue of replies); the driver copies at most the request's reply
// capacity, as a real driver does. It installs itself as the host for its lifetime.
class FakeLegacyDriver : public Platform::RealHostIo {
public:
    static constexpr int nodeFd = 7000;

    FakeLegacyDriver() : m_previous(Platform::setHost(this)) {}
    ~FakeLegacyDriver() override { Platform::setHost(m_previous); }
    FakeLegacyDriver(const FakeLegacyDriver&) = delete;
    FakeLegacyDriver& operator=(const FakeLegacyDriver&) = delete;

    int open(const char* path, int flags, mode_t mode = 0) override
    {
        if (std::string(path) == Kelvat::legacyNodePath) {
            if (openErrno != 0) {
                errno = openErrno;
                return -1;
            }
            return nodeFd;
        }
        return RealHostIo::open(path, flags, mode);
    }
    int close(int fd) override
    {
        if (fd == nodeFd)
            return closeFails ? (errno = EIO, -1) : 0;
        return RealHostIo::close(fd);
    }
    int ioctl(int fd, unsigned long request, void* argument) override
    {
        if (fd != nodeFd)
            return RealHostIo::ioctl(fd, request, argument);
        if (request == Kelvat::legacyPostResetRequest) {
            ++postResets;
            return postResetResult;
        }
        Kelvat::LegacyIoctlArg record{};
        std::memcpy(&record, argument, sizeof record);
        const auto* packet = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(record.request));
        requests.emplace_back(packet, packet + record.request_length);
        std::string reply;
        if (answer)
            reply = answer(requests.back());
        else if (!replies.empty()) {
            reply = replies.front();
            replies.pop_front();
        }
        if (reply == failRequest)
            return -1;
        auto* target = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(record.reply));
        std::memcpy(target, reply.data(), std::min<std::size_t>(reply.size(), record.reply_capacity));
        return 0;
    }
    int nanosleep(const struct timespec* duration, struct timespec*) override
    {
        sleptNanoseconds += duration->tv_sec * 1000000000LL + duration->tv_nsec;
        return 0;
    }

    // A reply that makes the ioctl fail.
    static inline const std::string failRequest = "<fail>";

    int openErrno = 0;
    bool closeFails = false;
    int postResetResult = 0;
    int postResets = 0;
    long long sleptNanoseconds = 0;
    std::function<std::string(const std::vector<std::uint8_t>&)> answer;
    std::deque<std::string> replies;
    std::vector<std::vector<std::uint8_t>> requests;

private:
    Platform::HostIo* m_previous;
};

// Reply bytes: a packet of `size` zero bytes with little-endian fields put in.
class ReplyBytes {
public:
    explicit ReplyBytes(std::size_t size) : m_bytes(size, '\0') {}
    ReplyBytes& u16(std::size_t offset, std::uint16_t value)
    {
        m_bytes[offset] = static_cast<char>(value);
        m_bytes[offset + 1] = static_cast<char>(value >> 8);
        return *this;
    }
    ReplyBytes& u32(std::size_t offset, std::uint32_t value)
    {
        for (int index = 0; index < 4; ++index)
            m_bytes[offset + index] = static_cast<char>(value >> (8 * index));
        return *this;
    }
    ReplyBytes& text(std::size_t offset, const std::string& value)
    {
        m_bytes.replace(offset, value.size(), value);
        return *this;
    }
    operator std::string() const { return m_bytes; }

private:
    std::string m_bytes;
};

inline std::uint16_t u16Of(const std::vector<std::uint8_t>& packet, std::size_t offset)
{
    return static_cast<std::uint16_t>(packet[offset] | (packet[offset + 1] << 8));
}

inline std::uint32_t u32Of(const std::vector<std::uint8_t>& packet, std::size_t offset)
{
    return static_cast<std::uint32_t>(u16Of(packet, offset)) | (static_cast<std::uint32_t>(u16Of(packet, offset + 2)) << 16);
}

} // namespace KelvatTest
