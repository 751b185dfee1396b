#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

#include "mpconfig/channel/ChannelInterfaceState.h"
#include "mpconfig/channel/DescriptorFifo.h"
#include "mpconfig/channel/DeviceNodes.h"
#include "mpconfig/channel/TrsCi.h"
#include "platform/Host.h"

namespace Kelvat {

namespace {

constexpr long oneMillisecond = 1000000;
constexpr double drawRange = 2147483648.0;
constexpr int pollReadAttemptMilliseconds = 2000;

// The pause after every channel call; it keeps errno, which tells callers why a call failed.
void sleepOneMillisecond()
{
    const int saved = errno;
    const timespec pause{0, oneMillisecond};
    Platform::host().nanosleep(&pause, nullptr);
    errno = saved;
}

// Seeds the C library's generator with the clock's microseconds and draws once.
int clockSeededDraw()
{
    timespec now{};
    Platform::host().clock_gettime(CLOCK_REALTIME, &now);
    std::srand(static_cast<unsigned>(now.tv_nsec / 1000));
    return std::rand();
}

bool channelDriverPresent()
{
    struct stat status {};
    return Platform::host().stat(channelDriverNode, &status) == 0;
}

// Notes channel-driver mode when its node exists; the mode is never left again.
bool checkChannelDriverMode()
{
    ChannelInterfaceState& state = channelInterfaceState();
    if (channelDriverPresent())
        state.trsci_mode = true;
    return state.trsci_mode;
}

unsigned startIndex(unsigned count)
{
    ChannelInterfaceState& state = channelInterfaceState();
    const int draw = state.drawStart != nullptr ? state.drawStart() : clockSeededDraw();
    const auto index = static_cast<unsigned>(static_cast<double>(draw) / drawRange * count);
    return index < count ? index : count - 1;
}

// Opens the first free node from a random start; the node's index, or -1 (errno tells why).
int openFreeNode(int flags, unsigned& openedIndex)
{
    const ChannelInterfaceState& state = channelInterfaceState();
    if (state.node_list == nullptr || state.node_count == 0)
        return -1;
    const std::vector<std::string>& nodes = *state.node_list;
    unsigned index = startIndex(state.node_count);
    for (unsigned tried = 0; tried < state.node_count; ++tried, index = (index + 1) % state.node_count) {
        const int fd = Platform::host().open(nodes[index].c_str(), flags);
        if (fd >= 0) {
            openedIndex = index;
            return fd;
        }
        if (errno == EBUSY)
            continue;
        if (!IsCharDevice(nodes[0].c_str()))
            return -1;
    }
    return -1;
}

// An immediate poll that finds nothing ready shows that poll works on the nodes.
void probePoll(int fd)
{
    pollfd probe{fd, POLLIN, 0};
    if (Platform::host().poll(&probe, 1, 0) == 0)
        channelInterfaceState().poll_usable = true;
}

// Closes and frees what a failed create or open holds, keeping errno.
void releaseFailed(int fd, TrsCiChannel* record)
{
    const int saved = errno;
    if (fd >= 0)
        Platform::host().close(fd);
    delete record;
    errno = saved;
}

// Issues a create or open request to the channel driver; the status it writes.
std::uint32_t driverRequest(int fd, unsigned long request, TrsCiChannel& record)
{
    record.status = TrsCiBadObject;
    Platform::host().ioctl(fd, request, &record);
    return record.status;
}

bool fifoReset(const ChannelControlBlock& control)
{
    return FifoResetFlag(reinterpret_cast<const std::uint64_t*>(control.sendFifo)) != 0
        || FifoResetFlag(reinterpret_cast<const std::uint64_t*>(control.recvFifo)) != 0;
}

void ringDoorbell(const ChannelControlBlock& control)
{
    auto* const doorbell = reinterpret_cast<std::uint32_t*>(control.doorbell);
    if (doorbell != nullptr)
        std::atomic_ref<std::uint32_t>(*doorbell).store(1, std::memory_order_seq_cst);
}

std::uint32_t sendThroughFifo(TrsCiChannel& channel, const void* message, std::uint32_t length,
                              std::uint32_t wait, std::uint32_t& status)
{
    if (fifoReset(channel.control)) {
        status = TrsCiChannelReset;
        return 0;
    }
    if (wait != 0) {
        status = TrsCiPollingOnly;
        return 0;
    }
    std::uint32_t index = 0;
    std::uint32_t capacity = 0;
    void* descriptor = nullptr;
    if (!TakeDescriptor(channel.control, sendSide, &index, &capacity, &descriptor)) {
        status = TrsCiSendFifoFull;
        return 0;
    }
    std::uint32_t count = length;
    if (capacity < length) {
        status = TrsCiMessageTooLarge;
        count = capacity;
    }
    std::memcpy(descriptor, message, count);
    PostDescriptor(channel.control, sendSide, index, count);
    ringDoorbell(channel.control);
    return count;
}

std::uint32_t sendThroughNode(TrsCiChannel& channel, const void* message, std::uint32_t length,
                              std::uint32_t& status)
{
    const ssize_t written = Platform::host().write(channel.fd, message, length);
    if (written >= 0)
        return static_cast<std::uint32_t>(written);
    status = errno == EBUSY ? TrsCiSendFifoFull : TrsCiChannelReset;
    return 0;
}

std::uint32_t recvThroughFifo(TrsCiChannel& channel, void* buffer, std::uint32_t capacity,
                              const std::int32_t* timeoutMs, std::uint32_t& status)
{
    bool waited = false;
    for (;;) {
        if (fifoReset(channel.control)) {
            std::fputs("***Channel Reset\n", stderr);
            status = TrsCiChannelReset;
            return 0;
        }
        std::uint32_t index = 0;
        std::uint32_t length = 0;
        void* descriptor = nullptr;
        if (TakeDescriptor(channel.control, recvSide, &index, &length, &descriptor)) {
            const std::uint32_t count = length < capacity ? length : capacity;
            std::memcpy(buffer, descriptor, count);
            const auto shift = static_cast<unsigned>(channel.control.recvControl & 0xF);
            PostDescriptor(channel.control, recvSide, index, 1U << shift);
            status = TrsCiSuccess;
            return count;
        }
        if (timeoutMs == nullptr || waited) {
            status = TrsCiRecvFifoEmpty;
            return 0;
        }
        const auto timeout = static_cast<std::uintptr_t>(static_cast<std::uint32_t>(*timeoutMs));
        if (Platform::host().ioctl(channel.fd, ChannelRequest::wait, reinterpret_cast<void*>(timeout)) != 0) {
            status = TrsCiChannelReset;
            return 0;
        }
        waited = true;
    }
}

// Reads with up to `attempts` tries; a failure other than EAGAIN ends the tries at once.
ssize_t readAttempts(int fd, void* buffer, std::uint32_t capacity, int attempts, std::uint32_t& status)
{
    while (attempts > 0 && status != TrsCiChannelReset) {
        const ssize_t count = Platform::host().read(fd, buffer, capacity);
        if (count >= 0) {
            status = TrsCiSuccess;
            return count;
        }
        status = errno == EAGAIN ? TrsCiRecvFifoEmpty : TrsCiChannelReset;
        --attempts;
    }
    return 0;
}

std::uint32_t recvThroughNode(TrsCiChannel& channel, void* buffer, std::uint32_t capacity,
                              const std::int32_t* timeoutMs, std::uint32_t& status)
{
    int attempts = 1;
    if (timeoutMs != nullptr && *timeoutMs != 0) {
        if (channelInterfaceState().poll_usable) {
            pollfd input{channel.fd, POLLIN, 0};
            if (Platform::host().poll(&input, 1, *timeoutMs) == 0) {
                status = TrsCiRecvFifoEmpty;
                return 0;
            }
        } else {
            attempts += *timeoutMs / pollReadAttemptMilliseconds;
        }
    }
    return static_cast<std::uint32_t>(readAttempts(channel.fd, buffer, capacity, attempts, status));
}

} // namespace

ChannelInterfaceState& channelInterfaceState()
{
    static ChannelInterfaceState state;
    return state;
}

void resetChannelInterfaceState() { channelInterfaceState() = ChannelInterfaceState{}; }

std::uint32_t TrsCiFindDeviceNode(std::uint32_t /*instance*/)
{
    ChannelInterfaceState& state = channelInterfaceState();
    state.node_list = SelectNodeList();
    state.node_count = state.node_list != nullptr ? static_cast<unsigned>(state.node_list->size()) : 0;
    return state.node_list != nullptr ? TrsCiSuccess : TrsCiDeviceNotFound;
}

std::uint32_t TrsCiCreate(TrsCiChannelKey* key, TrsCiChannel** handle, std::uint32_t sendCount,
                          std::uint32_t sendSize, std::uint32_t recvCount, std::uint32_t recvSize,
                          std::uint32_t option, const std::uint32_t* callerWord)
{
    *handle = nullptr;
    std::uint32_t status = TrsCiSuccess;
    TrsCiChannel* record = nullptr;
    const bool driverMode = checkChannelDriverMode();
    unsigned nodeIndex = 0;
    const int fd = driverMode ? Platform::host().open(channelDriverNode, O_RDWR)
                              : openFreeNode(O_RDWR | (key == nullptr ? O_EXCL : 0), nodeIndex);
    if (fd < 0)
        status = TrsCiDriverNotLoaded;
    if (status == TrsCiSuccess && !driverMode)
        probePoll(fd);
    if (status == TrsCiSuccess) {
        record = new (std::nothrow) TrsCiChannel{};
        if (record == nullptr)
            status = TrsCiNoMemory;
    }
    if (status == TrsCiSuccess) {
        record->option = option;
        record->send_count = sendCount;
        record->send_size = sendSize;
        record->recv_count = recvCount;
        record->recv_size = recvSize;
        record->key_valid = key != nullptr ? 1 : 0;
        record->caller_word = callerWord != nullptr ? *callerWord : 0;
        if (driverMode)
            status = driverRequest(fd, ChannelRequest::create, *record);
    }
    if (status == TrsCiSuccess) {
        if (key != nullptr) {
            *key = record->key;
            if (!driverMode)
                key->node_index = nodeIndex;
        }
        record->fd = fd;
        *handle = record;
    }
    sleepOneMillisecond();
    if (status != TrsCiSuccess)
        releaseFailed(fd, record);
    return status;
}

std::uint32_t TrsCiOpen(const TrsCiChannelKey* key, TrsCiChannel** handle)
{
    *handle = nullptr;
    if (key == nullptr) {
        sleepOneMillisecond();
        return TrsCiKeyRequired;
    }
    const ChannelInterfaceState& state = channelInterfaceState();
    const bool driverMode = checkChannelDriverMode();
    std::uint32_t status = TrsCiSuccess;
    TrsCiChannel* record = nullptr;
    int fd = -1;
    if (driverMode)
        fd = Platform::host().open(channelDriverNode, O_RDWR);
    else if (state.node_list != nullptr && key->node_index < state.node_count)
        fd = Platform::host().open((*state.node_list)[key->node_index].c_str(), O_RDWR);
    if (fd < 0)
        status = TrsCiDriverNotLoaded;
    if (status == TrsCiSuccess) {
        record = new (std::nothrow) TrsCiChannel{};
        if (record == nullptr)
            status = TrsCiNoMemory;
    }
    if (status == TrsCiSuccess) {
        record->key = *key;
        record->key_valid = 1;
        if (driverMode)
            status = driverRequest(fd, ChannelRequest::open, *record);
    }
    if (status == TrsCiSuccess) {
        record->fd = fd;
        *handle = record;
    }
    sleepOneMillisecond();
    if (status != TrsCiSuccess)
        releaseFailed(fd, record);
    return status;
}

std::uint32_t TrsCiSend(TrsCiChannel* channel, const void* message, std::uint32_t length,
                        std::uint32_t* status, std::uint32_t wait)
{
    if (channel == nullptr) {
        *status = TrsCiBadObject;
        return 0;
    }
    std::uint32_t result = TrsCiSuccess;
    const std::uint32_t count = channelInterfaceState().trsci_mode
        ? sendThroughFifo(*channel, message, length, wait, result)
        : sendThroughNode(*channel, message, length, result);
    sleepOneMillisecond();
    *status = result;
    return count;
}

std::uint32_t TrsCiRecv(TrsCiChannel* channel, void* buffer, std::uint32_t capacity,
                        std::uint32_t* status, const std::int32_t* timeoutMs)
{
    if (channel == nullptr) {
        *status = TrsCiBadObject;
        return 0;
    }
    std::uint32_t result = TrsCiSuccess;
    const std::uint32_t count = channelInterfaceState().trsci_mode
        ? recvThroughFifo(*channel, buffer, capacity, timeoutMs, result)
        : recvThroughNode(*channel, buffer, capacity, timeoutMs, result);
    sleepOneMillisecond();
    *status = result;
    return count;
}

int TrsCiControl(TrsCiChannel* channel, std::uint32_t argument, std::uint32_t /*unused*/,
                 std::uint32_t* status, const std::int32_t* timeoutMs)
{
    if (channel == nullptr) {
        *status = TrsCiBadObject;
        return 0;
    }
    std::uint32_t result = TrsCiSuccess;
    int attempts = 1;
    if (timeoutMs != nullptr && *timeoutMs != 0) {
        pollfd input{channel->fd, POLLIN, 0};
        if (Platform::host().poll(&input, 1, *timeoutMs) == 0) {
            attempts = 0;
            result = TrsCiRecvFifoEmpty;
        }
    }
    int last = 0;
    const auto request = static_cast<std::uintptr_t>(argument);
    while (attempts > 0 && result != TrsCiChannelReset) {
        last = Platform::host().ioctl(channel->fd, ChannelRequest::control, reinterpret_cast<void*>(request));
        if (last >= 0) {
            result = TrsCiSuccess;
            break;
        }
        result = errno == EAGAIN ? TrsCiRecvFifoEmpty : TrsCiChannelReset;
        --attempts;
    }
    *status = result;
    return last;
}

std::uint32_t TrsCiClose(TrsCiChannel* channel)
{
    if (channel == nullptr)
        return TrsCiSuccess;
    Platform::host().close(channel->fd);
    delete channel;
    sleepOneMillisecond();
    return TrsCiSuccess;
}

} // namespace Kelvat
