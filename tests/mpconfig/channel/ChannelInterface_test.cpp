#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>

#include "mpconfig/channel/ChannelInterfaceState.h"
#include "mpconfig/channel/DescriptorFifo.h"
#include "mpconfig/channel/TrsCi.h"
#include "platform/Host.h"
#include "platform/RealHostIo.h"

using namespace Kelvat;

namespace {

std::string linuxNode(int index) { return "/dev/qvvyk/d0ccb" + std::to_string(index); }

// The board's side of the shared memory of one channel: two FIFOs laid out without the ready
// bit (the host's posts stay the board's until it takes them) and two descriptor pools.
class SharedChannel {
public:
    static constexpr std::uint32_t descriptorSize = 4096;

    SharedChannel()
    {
        sendFifo = FifoInit(sendMemory.data(), 2, 0);
        recvFifo = FifoInit(recvMemory.data(), 2, 0);
        BuildChannelControlBlock(&control, 0, &doorbell, sendFifo, sendPool.data(), 2, 3096, 0, recvFifo,
                                 recvPool.data(), 2, 3096, 0);
    }

    std::uint8_t* header(std::uint64_t* fifo) const { return reinterpret_cast<std::uint8_t*>(fifo) - Fifo::headerSize; }
    std::atomic_ref<std::uint64_t> word(std::uint64_t* fifo, std::size_t offset) const
    {
        return std::atomic_ref<std::uint64_t>(*reinterpret_cast<std::uint64_t*>(header(fifo) + offset));
    }
    std::atomic_ref<std::uint64_t> slot(std::uint64_t* fifo, std::uint64_t index) const
    {
        return std::atomic_ref<std::uint64_t>(fifo[index & 3]);
    }

    // Posts a ready entry, as the board does for a free send descriptor or a message.
    bool boardPost(std::uint64_t* fifo, std::uint32_t index, std::uint32_t bytes)
    {
        const std::uint64_t value = (index << 10) | ((bytes + 7) / 8);
        for (;;) {
            std::uint64_t tail = word(fifo, Fifo::tailOffset).load();
            std::uint64_t entry = slot(fifo, tail).load();
            if (entry & Fifo::occupiedBit) {
                word(fifo, Fifo::tailOffset).compare_exchange_strong(tail, tail + 1);
                continue;
            }
            if (slot(fifo, tail + 1).load() & Fifo::occupiedBit)
                return false;
            if (!slot(fifo, tail).compare_exchange_strong(entry, entry | Fifo::occupiedBit | Fifo::readyBit | value))
                continue;
            word(fifo, Fifo::tailOffset).compare_exchange_strong(tail, tail + 1);
            return true;
        }
    }

    // Takes an entry that the host posted (occupied, not ready) from the head: its value.
    bool boardTake(std::uint64_t* fifo, std::uint32_t& value)
    {
        for (;;) {
            std::uint64_t head = word(fifo, Fifo::headOffset).load();
            std::uint64_t tail = word(fifo, Fifo::tailOffset).load();
            std::uint64_t entry = slot(fifo, head).load();
            if ((entry & Fifo::occupiedBit) == 0 || (entry & Fifo::readyBit) != 0)
                return false;
            if (head == tail) {
                word(fifo, Fifo::tailOffset).compare_exchange_strong(tail, tail + 1);
                continue;
            }
            if (!word(fifo, Fifo::headOffset).compare_exchange_strong(head, head + 1))
                continue;
            slot(fifo, head).compare_exchange_strong(entry, (entry | Fifo::releaseMask) + 1);
            value = static_cast<std::uint32_t>(entry & Fifo::valueMask);
            return true;
        }
    }

    std::uint8_t* sendDescriptor(std::uint32_t index) { return sendPool.data() + index * descriptorSize; }
    std::uint8_t* recvDescriptor(std::uint32_t index) { return recvPool.data() + index * descriptorSize; }

    void setReset(std::uint64_t* fifo) { std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(header(fifo) + Fifo::resetFlagOffset)).store(1); }

    alignas(128) std::array<std::uint8_t, 1024> sendMemory{};
    alignas(128) std::array<std::uint8_t, 1024> recvMemory{};
    std::vector<std::uint8_t> sendPool = std::vector<std::uint8_t>(2 * descriptorSize);
    std::vector<std::uint8_t> recvPool = std::vector<std::uint8_t>(2 * descriptorSize);
    std::uint64_t* sendFifo = nullptr;
    std::uint64_t* recvFifo = nullptr;
    std::uint32_t doorbell = 0;
    ChannelControlBlock control;
};

// The board's host driver behind the host seam: the node directories, 16 nodes of which some
// are busy, reads and writes of whole messages, poll, and the channel driver's requests.
class DriverHost : public Platform::RealHostIo {
public:
    DriverHost() : m_previous(Platform::setHost(this)) { resetChannelInterfaceState(); }
    ~DriverHost() override
    {
        Platform::setHost(m_previous);
        resetChannelInterfaceState();
    }
    DriverHost(const DriverHost&) = delete;
    DriverHost& operator=(const DriverHost&) = delete;

    int stat(const char* path, struct stat* result) override
    {
        std::memset(result, 0, sizeof *result);
        const std::string name = path;
        if (directories.count(name) != 0)
            result->st_mode = S_IFDIR | 0755;
        else if (regularFiles.count(name) != 0)
            result->st_mode = S_IFREG | 0644;
        else if ((name == "/dev/trsci" && channelDriver) || (name.rfind("/dev/qvvyk/", 0) == 0 && nodesExist))
            result->st_mode = S_IFCHR | 0600;
        else {
            errno = ENOENT;
            return -1;
        }
        return 0;
    }
    int open(const char* path, int flags, mode_t) override
    {
        opened.push_back(path);
        openFlags.push_back(flags);
        const std::string name = path;
        if (name == "/dev/trsci") {
            if (!channelDriver) {
                errno = ENOENT;
                return -1;
            }
            return driverFd;
        }
        if (!nodesExist || name.rfind("/dev/qvvyk/d0ccb", 0) != 0) {
            errno = ENOENT;
            return -1;
        }
        const int index = std::stoi(name.substr(16));
        if (busy.count(index) != 0) {
            errno = EBUSY;
            return -1;
        }
        return firstNodeFd + index;
    }
    int close(int fd) override
    {
        closed.push_back(fd);
        return 0;
    }
    int poll(pollfd*, nfds_t, int timeout) override
    {
        pollTimeouts.push_back(timeout);
        return pollResult;
    }
    ssize_t read(int, void* buffer, std::size_t capacity) override
    {
        ++reads;
        if (messages.empty()) {
            errno = readErrno;
            return -1;
        }
        const std::string message = messages.front();
        messages.pop_front();
        const std::size_t count = std::min(message.size(), capacity);
        std::memcpy(buffer, message.data(), count);
        return static_cast<ssize_t>(count);
    }
    ssize_t write(int, const void* buffer, std::size_t count) override
    {
        if (writeErrno != 0) {
            errno = writeErrno;
            return -1;
        }
        written.emplace_back(static_cast<const char*>(buffer), count);
        return static_cast<ssize_t>(count);
    }
    int ioctl(int, unsigned long request, void* argument) override
    {
        requests.push_back(request);
        if (request == ChannelRequest::create || request == ChannelRequest::open) {
            auto* const record = static_cast<TrsCiChannel*>(argument);
            recordStatusBefore = record->status;
            requestedSendCount = record->send_count;
            if (shared != nullptr)
                record->control = shared->control;
            record->status = driverStatus;
            return 0;
        }
        if (request == ChannelRequest::wait) {
            waitTimeouts.push_back(reinterpret_cast<std::uintptr_t>(argument));
            if (onWait)
                onWait();
            return waitResult;
        }
        if (controlErrno != 0)
            errno = controlErrno;
        return controlErrno != 0 ? -1 : 0;
    }
    int nanosleep(const struct timespec*, struct timespec*) override
    {
        ++sleeps;
        return 0;
    }

    std::set<std::string> directories{"/dev/qvvyk"};
    std::set<std::string> regularFiles;
    bool nodesExist = true;
    bool channelDriver = false;
    std::set<int> busy;
    int pollResult = 0;
    int readErrno = EAGAIN;
    int writeErrno = 0;
    std::uint32_t driverStatus = 0;
    int waitResult = 0;
    int controlErrno = 0;
    SharedChannel* shared = nullptr;
    std::function<void()> onWait;
    std::deque<std::string> messages;

    static constexpr int firstNodeFd = 100;
    static constexpr int driverFd = 50;
    std::vector<std::string> opened;
    std::vector<int> openFlags;
    std::vector<int> closed;
    std::vector<int> pollTimeouts;
    std::vector<std::string> written;
    std::vector<unsigned long> requests;
    std::vector<std::uintptr_t> waitTimeouts;
    std::uint32_t recordStatusBefore = 0;
    std::uint32_t requestedSendCount = 0;
    int reads = 0;
    int sleeps = 0;

private:
    Platform::HostIo* m_previous;
};

// A draw that makes the first node tried `index` of 16.
template <int index>
int drawFor()
{
    return static_cast<int>(2147483648.0 / 16 * index) + 1;
}

class ChannelInterfaceTest : public ::testing::Test {
protected:
    std::uint32_t create(TrsCiChannelKey* key = nullptr)
    {
        return TrsCiCreate(key, &channel, 2, 3096, 2, 3096, 0, nullptr);
    }
    void TearDown() override { TrsCiClose(channel); }

    DriverHost host;
    TrsCiChannel* channel = nullptr;
};

} // namespace

TEST(ChannelStatusText, EveryCodeHasItsTextAndOthersTheDefault)
{
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "Successful."},
        {1, "TRSCIDRV driver is not loaded."},
        {21, "The receive fifo is empty."},
        {38, "The target channel has been disconnected due to an adapter reset."},
        {39, "An invalid parameter was passed to this routine."},
        {40, "Error code not supported."},
        {41, "Error code not supported."},
        {42, "Error code not supported."},
        {0xFFFFFFFF, "Error code not supported."},
    };
    for (const auto& [code, text] : cases)
        EXPECT_STREQ(TrsCiStatusText(code), text) << code;
}

TEST_F(ChannelInterfaceTest, FindDeviceNodeChoosesTheFirstLayoutWhoseDirectoryExists)
{
    struct Case {
        std::set<std::string> directories;
        std::set<std::string> regularFiles;
        std::uint32_t status;
        const char* firstNode;
    };
    const Case cases[] = {
        {{"/dev/qvvyk", "/vmfs/devices/char/vmkdriver"}, {}, 0, "/dev/qvvyk/d0ccb0"},
        {{"/vmfs/devices/char/vmkdriver"}, {"/dev/qvvyk"}, 0, "/vmfs/devices/char/vmkdriver/qvvyk-d0ccb0"},
        {{}, {"/dev/qvvyk"}, 2, nullptr},
    };
    for (const Case& c : cases) {
        host.directories = c.directories;
        host.regularFiles = c.regularFiles;
        for (std::uint32_t instance : {0U, 5U}) {
            EXPECT_EQ(TrsCiFindDeviceNode(instance), c.status);
            const ChannelInterfaceState& state = channelInterfaceState();
            if (c.firstNode == nullptr) {
                EXPECT_EQ(state.node_list, nullptr);
                EXPECT_EQ(state.node_count, 0U);
                continue;
            }
            ASSERT_NE(state.node_list, nullptr);
            EXPECT_EQ(state.node_count, 16U);
            EXPECT_EQ(state.node_list->front(), c.firstNode);
        }
    }
    EXPECT_EQ(channelInterfaceState().node_count, 0U);
    host.directories = {"/dev/qvvyk"};
    TrsCiFindDeviceNode(0);
    EXPECT_EQ(channelInterfaceState().node_list->at(9), "/dev/qvvyk/d0ccb9");
    EXPECT_EQ(channelInterfaceState().node_list->at(15), "/dev/qvvyk/d0ccb15");
    EXPECT_TRUE(host.opened.empty());
}

TEST_F(ChannelInterfaceTest, CreateOpensTheFirstFreeNodeFromTheStartExclusively)
{
    struct Case {
        int (*draw)();
        std::set<int> busy;
        std::vector<std::string> tried;
    };
    const Case cases[] = {
        {drawFor<13>, {13, 14}, {linuxNode(13), linuxNode(14), linuxNode(15)}},
        {drawFor<15>, {15}, {linuxNode(15), linuxNode(0)}},
        {drawFor<0>, {}, {linuxNode(0)}},
    };
    for (const Case& c : cases) {
        TrsCiFindDeviceNode(0);
        channelInterfaceState().drawStart = c.draw;
        host.busy = c.busy;
        host.opened.clear();
        host.openFlags.clear();
        TrsCiChannelKey key;
        TrsCiChannel* opened = nullptr;
        ASSERT_EQ(TrsCiCreate(&key, &opened, 2, 3096, 2, 3096, 0, nullptr), TrsCiSuccess);
        EXPECT_EQ(host.opened, c.tried);
        EXPECT_EQ(key.node_index, static_cast<std::uint32_t>(std::stoi(c.tried.back().substr(16))));
        EXPECT_EQ(host.openFlags.back() & O_EXCL, 0) << "a key is asked for";
        TrsCiClose(opened);
    }
    host.openFlags.clear();
    ASSERT_EQ(create(), TrsCiSuccess);
    EXPECT_EQ(host.openFlags.back(), O_RDWR | O_EXCL);
    EXPECT_EQ(channel->send_count, 2U);
    EXPECT_EQ(channel->recv_size, 3096U);
    EXPECT_EQ(channel->fd, DriverHost::firstNodeFd);
}

TEST_F(ChannelInterfaceTest, CreateFailsWhenEveryNodeIsBusyOrNoneExists)
{
    TrsCiFindDeviceNode(0);
    for (int index = 0; index < 16; ++index)
        host.busy.insert(index);
    EXPECT_EQ(create(), TrsCiDriverNotLoaded);
    EXPECT_EQ(channel, nullptr);
    EXPECT_EQ(host.opened.size(), 16U);
    EXPECT_EQ(std::set<std::string>(host.opened.begin(), host.opened.end()).size(), 16U);

    // A node that fails otherwise ends the search when the first node is no device.
    host.busy.clear();
    host.nodesExist = false;
    host.opened.clear();
    EXPECT_EQ(create(), TrsCiDriverNotLoaded);
    EXPECT_EQ(host.opened.size(), 1U);
    EXPECT_EQ(errno, ENOENT);

    resetChannelInterfaceState();
    host.opened.clear();
    EXPECT_EQ(create(), TrsCiDriverNotLoaded);
    EXPECT_TRUE(host.opened.empty());
}

TEST_F(ChannelInterfaceTest, NodeModeReceiveWaitsByPollOrByRepeatedReads)
{
    TrsCiFindDeviceNode(0);
    host.pollResult = 1; // the fresh node looks ready: poll cannot be relied on
    ASSERT_EQ(create(), TrsCiSuccess);
    EXPECT_FALSE(channelInterfaceState().poll_usable);
    char buffer[64];
    std::uint32_t status = 0;
    const std::int32_t minute = 60000;
    EXPECT_EQ(TrsCiRecv(channel, buffer, sizeof buffer, &status, &minute), 0U);
    EXPECT_EQ(status, TrsCiRecvFifoEmpty);
    EXPECT_EQ(host.reads, 31);

    host.reads = 0;
    host.readErrno = EIO;
    TrsCiRecv(channel, buffer, sizeof buffer, &status, &minute);
    EXPECT_EQ(status, TrsCiChannelReset);
    EXPECT_EQ(host.reads, 1);

    TrsCiClose(channel);
    channel = nullptr;
    host.pollResult = 0;
    host.reads = 0;
    ASSERT_EQ(create(), TrsCiSuccess);
    EXPECT_TRUE(channelInterfaceState().poll_usable);
    EXPECT_EQ(TrsCiRecv(channel, buffer, sizeof buffer, &status, &minute), 0U);
    EXPECT_EQ(status, TrsCiRecvFifoEmpty);
    EXPECT_EQ(host.reads, 0);
    EXPECT_EQ(host.pollTimeouts.back(), 60000);

    host.messages = {"reply"};
    host.pollResult = 1;
    EXPECT_EQ(TrsCiRecv(channel, buffer, 3, &status, &minute), 3U);
    EXPECT_EQ(status, TrsCiSuccess);
    EXPECT_EQ(std::string(buffer, 3), "rep");
}

TEST_F(ChannelInterfaceTest, NodeModeSendIsOneWrite)
{
    TrsCiFindDeviceNode(0);
    ASSERT_EQ(create(), TrsCiSuccess);
    std::uint32_t status = 99;
    EXPECT_EQ(TrsCiSend(channel, "packet", 6, &status, 0), 6U);
    EXPECT_EQ(status, TrsCiSuccess);
    EXPECT_EQ(host.written, std::vector<std::string>{"packet"});
    const std::pair<int, std::uint32_t> failures[] = {{EBUSY, TrsCiSendFifoFull}, {EIO, TrsCiChannelReset}};
    for (const auto& [error, expected] : failures) {
        host.writeErrno = error;
        TrsCiSend(channel, "packet", 6, &status, 0);
        EXPECT_EQ(status, expected) << error;
    }
    EXPECT_EQ(TrsCiSend(nullptr, "x", 1, &status, 0), 0U);
    EXPECT_EQ(status, TrsCiBadObject);
}

TEST_F(ChannelInterfaceTest, CloseOfNoChannelDoesNothingAndOpenWithoutAKeyOpensNothing)
{
    EXPECT_EQ(TrsCiClose(nullptr), 0U);
    EXPECT_EQ(host.sleeps, 0);
    TrsCiChannel* opened = reinterpret_cast<TrsCiChannel*>(1);
    EXPECT_EQ(TrsCiOpen(nullptr, &opened), TrsCiKeyRequired);
    EXPECT_EQ(opened, nullptr);
    EXPECT_TRUE(host.opened.empty());
}

TEST_F(ChannelInterfaceTest, OpenReachesTheNodeNamedByTheKey)
{
    TrsCiFindDeviceNode(0);
    TrsCiChannelKey key;
    key.node_index = 7;
    TrsCiChannel* opened = nullptr;
    ASSERT_EQ(TrsCiOpen(&key, &opened), TrsCiSuccess);
    EXPECT_EQ(host.opened.back(), linuxNode(7));
    EXPECT_EQ(host.openFlags.back(), O_RDWR);
    EXPECT_EQ(opened->key_valid, 1U);
    TrsCiClose(opened);
    key.node_index = 16;
    EXPECT_EQ(TrsCiOpen(&key, &opened), TrsCiDriverNotLoaded);
}

TEST_F(ChannelInterfaceTest, ChannelDriverModeCreatesThroughTheDriverAndKeepsItsStatus)
{
    SharedChannel shared;
    host.shared = &shared;
    host.channelDriver = true;
    host.driverStatus = 12;
    EXPECT_EQ(create(), 12U);
    EXPECT_EQ(channel, nullptr);
    EXPECT_EQ(host.recordStatusBefore, TrsCiBadObject);
    EXPECT_EQ(host.requests, std::vector<unsigned long>{ChannelRequest::create});
    EXPECT_EQ(host.closed, std::vector<int>{DriverHost::driverFd});

    host.driverStatus = 0;
    ASSERT_EQ(create(), TrsCiSuccess);
    EXPECT_EQ(host.requestedSendCount, 2U);
    EXPECT_TRUE(channelInterfaceState().trsci_mode);

    // The mode stays once found, even when the node goes away.
    host.channelDriver = false;
    TrsCiChannel* second = nullptr;
    EXPECT_EQ(TrsCiCreate(nullptr, &second, 2, 3096, 2, 3096, 0, nullptr), TrsCiDriverNotLoaded);
}

TEST_F(ChannelInterfaceTest, ChannelDriverModeMovesMessagesThroughTheFifos)
{
    SharedChannel shared;
    host.shared = &shared;
    host.channelDriver = true;
    ASSERT_EQ(create(), TrsCiSuccess);

    std::uint32_t status = 0;
    EXPECT_EQ(TrsCiSend(channel, "x", 1, &status, 0), 0U);
    EXPECT_EQ(status, TrsCiSendFifoFull);

    ASSERT_TRUE(shared.boardPost(shared.sendFifo, 1, 2048));
    const std::string message(3000, 'm');
    EXPECT_EQ(TrsCiSend(channel, message.data(), 3000, &status, 0), 2048U);
    EXPECT_EQ(status, TrsCiMessageTooLarge);
    std::uint32_t posted = 0;
    ASSERT_TRUE(shared.boardTake(shared.sendFifo, posted));
    EXPECT_EQ(posted, (1U << 10) | 256);
    EXPECT_EQ(shared.sendDescriptor(1)[2047], 'm');
    EXPECT_EQ(shared.doorbell, 1U);

    ASSERT_TRUE(shared.boardPost(shared.sendFifo, 0, 3096));
    EXPECT_EQ(TrsCiSend(channel, "y", 1, &status, 1), 0U);
    EXPECT_EQ(status, TrsCiPollingOnly);

    char buffer[16] = {};
    EXPECT_EQ(TrsCiRecv(channel, buffer, sizeof buffer, &status, nullptr), 0U);
    EXPECT_EQ(status, TrsCiRecvFifoEmpty);
    EXPECT_TRUE(host.waitTimeouts.empty());
    const std::int32_t zero = 0;
    EXPECT_EQ(TrsCiRecv(channel, buffer, sizeof buffer, &status, &zero), 0U);
    EXPECT_EQ(status, TrsCiRecvFifoEmpty);
    EXPECT_EQ(host.waitTimeouts, std::vector<std::uintptr_t>{0});

    // A reply that arrives during the wait; a buffer shorter than the message takes its start
    // and the descriptor still goes back, with the full descriptor size.
    host.onWait = [&] {
        std::memcpy(shared.recvDescriptor(1), "0123456789abcdefghij", 20);
        shared.boardPost(shared.recvFifo, 1, 20);
    };
    const std::int32_t second = 1000;
    EXPECT_EQ(TrsCiRecv(channel, buffer, 10, &status, &second), 10U);
    EXPECT_EQ(status, TrsCiSuccess);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_EQ(host.waitTimeouts.back(), 1000U);
    ASSERT_TRUE(shared.boardTake(shared.recvFifo, posted));
    EXPECT_EQ(posted, (1U << 10) | 512);

    host.onWait = nullptr;
    host.waitResult = -1;
    TrsCiRecv(channel, buffer, sizeof buffer, &status, &second);
    EXPECT_EQ(status, TrsCiChannelReset);
}

TEST_F(ChannelInterfaceTest, AnAdapterResetDisconnectsTheChannel)
{
    SharedChannel shared;
    host.shared = &shared;
    host.channelDriver = true;
    ASSERT_EQ(create(), TrsCiSuccess);
    shared.setReset(shared.recvFifo);
    std::uint32_t status = 0;
    TrsCiSend(channel, "x", 1, &status, 0);
    EXPECT_EQ(status, TrsCiChannelReset);
    char buffer[8];
    ::testing::internal::CaptureStderr();
    TrsCiRecv(channel, buffer, sizeof buffer, &status, nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "***Channel Reset\n");
    EXPECT_EQ(status, TrsCiChannelReset);
}

// The board runs on its own thread: it echoes every message the host sends and hands the
// send descriptor back, while the host sends and receives through the FIFOs.
TEST_F(ChannelInterfaceTest, ABoardThreadEchoesMessagesThroughTheSharedFifos)
{
    SharedChannel shared;
    host.shared = &shared;
    host.channelDriver = true;
    host.onWait = [] { std::this_thread::yield(); };
    ASSERT_EQ(create(), TrsCiSuccess);
    // One free send descriptor at a time: a free entry at the head would hide the host's message.
    ASSERT_TRUE(shared.boardPost(shared.sendFifo, 0, 3096));

    constexpr int messages = 300;
    std::atomic<bool> stop{false};
    std::thread board([&] {
        std::uint32_t nextRecv = 0;
        while (!stop.load()) {
            std::uint32_t value = 0;
            if (shared.boardTake(shared.sendFifo, value)) {
                const std::uint32_t index = (value >> 10) & 0xFFF;
                const std::uint32_t length = (value & 0x3FF) * 8;
                std::memcpy(shared.recvDescriptor(nextRecv), shared.sendDescriptor(index), length);
                while (!shared.boardPost(shared.recvFifo, nextRecv, length)) {
                }
                nextRecv ^= 1;
                while (!shared.boardPost(shared.sendFifo, index, 3096)) {
                }
            }
            shared.boardTake(shared.recvFifo, value); // descriptors the host gave back
        }
    });
    const std::int32_t timeout = 1000;
    int echoed = 0;
    for (int round = 0; round < messages; ++round) {
        char message[16];
        std::snprintf(message, sizeof message, "message %05d", round);
        std::uint32_t status = TrsCiSendFifoFull;
        while (status == TrsCiSendFifoFull)
            TrsCiSend(channel, message, 16, &status, 0);
        ASSERT_EQ(status, TrsCiSuccess);
        char reply[64] = {};
        std::uint32_t count = 0;
        status = TrsCiRecvFifoEmpty;
        while (status == TrsCiRecvFifoEmpty)
            count = TrsCiRecv(channel, reply, sizeof reply, &status, &timeout);
        ASSERT_EQ(status, TrsCiSuccess);
        EXPECT_EQ(count, 16U);
        EXPECT_STREQ(reply, message);
        ++echoed;
    }
    stop = true;
    board.join();
    EXPECT_EQ(echoed, messages);
}

TEST_F(ChannelInterfaceTest, ControlRequestsPollFirstAndMapTheirFailures)
{
    TrsCiFindDeviceNode(0);
    ASSERT_EQ(create(), TrsCiSuccess);
    struct Case {
        int pollResult;
        int controlErrno;
        std::uint32_t status;
        std::size_t requests;
    };
    const Case cases[] = {{0, 0, TrsCiRecvFifoEmpty, 0}, {1, 0, TrsCiSuccess, 1}, {1, EAGAIN, TrsCiRecvFifoEmpty, 1},
                          {1, EIO, TrsCiChannelReset, 1}};
    const std::int32_t timeout = 500;
    for (const Case& c : cases) {
        host.pollResult = c.pollResult;
        host.controlErrno = c.controlErrno;
        host.requests.clear();
        std::uint32_t status = 99;
        TrsCiControl(channel, 7, 0, &status, &timeout);
        EXPECT_EQ(status, c.status) << c.pollResult << " " << c.controlErrno;
        EXPECT_EQ(host.requests.size(), c.requests);
    }
    std::uint32_t status = 0;
    TrsCiControl(nullptr, 7, 0, &status, nullptr);
    EXPECT_EQ(status, TrsCiBadObject);
}
