#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "mpconfig/ProgramState.h"
#include "mpconfig/channel/ChannelStatus.h"
#include "platform/RealHostIo.h"
#include "platform/Host.h"

namespace KelvatTest {

using Bytes = std::vector<std::uint8_t>;

// A host whose sleeps only add up and whose clock stands still at `now` (real otherwise).
class StillClockHost : public Platform::RealHostIo {
public:
    StillClockHost() : m_previous(Platform::setHost(this)) {}
    ~StillClockHost() override { Platform::setHost(m_previous); }
    StillClockHost(const StillClockHost&) = delete;
    StillClockHost& operator=(const StillClockHost&) = delete;

    int clock_gettime(clockid_t, struct timespec* result) override
    {
        if (clockFails)
            return -1;
        *result = now;
        return 0;
    }
    int nanosleep(const struct timespec* duration, struct timespec*) override
    {
        sleptNanoseconds += static_cast<long long>(duration->tv_sec) * 1000000000LL + duration->tv_nsec;
        return 0;
    }

    timespec now{1299488703, 0}; // 7 March 2011, 09:05:03 UTC
    bool clockFails = false;
    long long sleptNanoseconds = 0;

private:
    Platform::HostIo* m_previous;
};

// A board behind the channel functions of ProgramState: every packet the program sends is
// recorded, and every receive takes the next packet queued for it (an empty queue is a
// receive that times out). Sends can be made to fail by status.
class FakeChannelBoard {
public:
    FakeChannelBoard()
    {
        Kelvat::resetProgramState();
        current() = this;
        Kelvat::ChannelFunctions& functions = Kelvat::programState().channelFunctions;
        functions.TrsCiStatusText = Kelvat::TrsCiStatusText;
        functions.TrsCiCreate = &create;
        functions.TrsCiFindDeviceNode = &findDeviceNode;
        functions.TrsCiSend = &send;
        functions.TrsCiRecv = &receive;
        functions.TrsCiClose = &close;
        Kelvat::programState().channel = channelHandle();
        Kelvat::programState().board_type = Kelvat::vyk3;
    }
    ~FakeChannelBoard()
    {
        current() = nullptr;
        Kelvat::resetProgramState();
    }
    FakeChannelBoard(const FakeChannelBoard&) = delete;
    FakeChannelBoard& operator=(const FakeChannelBoard&) = delete;

    // A reply packet: header with `command` and the length of the whole packet, then `body`.
    static Bytes packet(std::uint16_t command, const Bytes& body = {}, std::size_t size = 0)
    {
        Bytes bytes(std::max<std::size_t>(8 + body.size(), size), 0);
        const auto length = static_cast<std::uint16_t>(bytes.size());
        std::memcpy(bytes.data(), &length, 2);
        std::memcpy(bytes.data() + 4, &command, 2);
        std::copy(body.begin(), body.end(), bytes.begin() + 8);
        return bytes;
    }
    static void putU16(Bytes& bytes, std::size_t offset, std::uint16_t value) { std::memcpy(bytes.data() + offset, &value, 2); }
    static void putU32(Bytes& bytes, std::size_t offset, std::uint32_t value) { std::memcpy(bytes.data() + offset, &value, 4); }
    static void putText(Bytes& bytes, std::size_t offset, const std::string& text)
    {
        std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    static std::uint16_t u16(const Bytes& bytes, std::size_t offset)
    {
        std::uint16_t value = 0;
        std::memcpy(&value, bytes.data() + offset, 2);
        return value;
    }
    static std::uint32_t u32(const Bytes& bytes, std::size_t offset)
    {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    }

    static Kelvat::TrsCiChannel* channelHandle() { return reinterpret_cast<Kelvat::TrsCiChannel*>(&current()); }

    // Queued packets for the program's receives; a `timeout` entry is one failed receive.
    std::deque<Bytes> replies;
    std::vector<Bytes> sent;
    std::deque<std::uint32_t> sendStatuses; // status of the next sends (0 when empty)
    std::uint32_t createStatus = 0;
    std::uint32_t closeResult = 0;
    int creates = 0;
    int closes = 0;
    int receives = 0;
    std::vector<bool> receiveHadTimeout;

private:
    static FakeChannelBoard*& current()
    {
        static FakeChannelBoard* board = nullptr;
        return board;
    }
    static std::uint32_t create(Kelvat::TrsCiChannelKey*, Kelvat::TrsCiChannel** handle, std::uint32_t, std::uint32_t,
                                std::uint32_t, std::uint32_t, std::uint32_t, const std::uint32_t*)
    {
        ++current()->creates;
        *handle = current()->createStatus == 0 ? channelHandle() : nullptr;
        return current()->createStatus;
    }
    static std::uint32_t findDeviceNode(std::uint32_t) { return 0; }
    static std::uint32_t send(Kelvat::TrsCiChannel*, const void* message, std::uint32_t length, std::uint32_t* status,
                              std::uint32_t)
    {
        FakeChannelBoard& board = *current();
        const auto* bytes = static_cast<const std::uint8_t*>(message);
        board.sent.emplace_back(bytes, bytes + length);
        *status = 0;
        if (!board.sendStatuses.empty()) {
            *status = board.sendStatuses.front();
            board.sendStatuses.pop_front();
        }
        return *status == 0 ? length : 0;
    }
    static std::uint32_t receive(Kelvat::TrsCiChannel*, void* buffer, std::uint32_t capacity, std::uint32_t* status,
                                 const std::int32_t* timeout)
    {
        FakeChannelBoard& board = *current();
        ++board.receives;
        board.receiveHadTimeout.push_back(timeout != nullptr);
        if (board.replies.empty()) {
            *status = Kelvat::TrsCiRecvFifoEmpty;
            return 0;
        }
        Bytes reply = board.replies.front();
        board.replies.pop_front();
        if (reply.empty()) {
            *status = Kelvat::TrsCiRecvFifoEmpty;
            return 0;
        }
        const std::size_t count = std::min<std::size_t>(reply.size(), capacity);
        std::memcpy(buffer, reply.data(), count);
        *status = 0;
        return static_cast<std::uint32_t>(count);
    }
    static std::uint32_t close(Kelvat::TrsCiChannel*)
    {
        ++current()->closes;
        return current()->closeResult;
    }
};

// A failed receive in the queue of replies.
inline const Bytes timeout{};

} // namespace KelvatTest
