/*
 * Plays the board drivers' system calls inside the process. open ties a real descriptor to a
 * session in m_open, and the later calls look the session up by that number. On a channel node,
 * write hands a packet to the session and read takes an answer from it; on the channel-driver node
 * an ioctl creates a shared channel and serve moves its traffic; on the older board's node one
 * ioctl carries both request and reply. Apart from poll and close, the calls on a descriptor
 * expect one that owns() accepts, since m_open.at throws for others.
 */
#include "simulator/devices/boards/BoardHost.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include "simulator/devices/boards/BoardPackets.h"

namespace Simulator::Boards {

namespace {

constexpr unsigned long OLDER_COMMAND_REQUEST = 0x5A00;
constexpr unsigned long OLDER_POST_RESET = 0x5A02;
// Offsets in the 16-byte record of the older board's request: the packet's address lies at 0, its
// 16-bit length at 4, the reply buffer's address at 8 and that buffer's 16-bit capacity at 12.
constexpr std::size_t OLDER_REQUEST_LENGTH = 4;
constexpr std::size_t OLDER_REPLY_ADDRESS = 8;
constexpr std::size_t OLDER_REPLY_CAPACITY = 12;
constexpr std::uint32_t CHANNEL_ACCESS_DENIED = 24;

int fail(int error)
{
    errno = error;
    return -1;
}

// Copied bytewise because a field inside a byte record need not be aligned for its type.
std::uint32_t field32(const std::uint8_t* at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

std::uint16_t field16(const std::uint8_t* at)
{
    std::uint16_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Copies between the caller's memory and the driver's as the kernel does: an address that
// does not lie in the process's memory gives false instead of a fault.
bool copyFromCaller(void* to, const void* from, std::size_t count)
{
    iovec local{to, count};
    iovec remote{const_cast<void*>(from), count};
    // A transfer that stops part way returns fewer bytes than asked, so it counts as a failure
    // just as -1 does.
    return ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(count);
}

bool copyToCaller(void* to, const void* from, std::size_t count)
{
    iovec local{const_cast<void*>(from), count};
    iovec remote{to, count};
    return ::process_vm_writev(::getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(count);
}

} // namespace

BoardHost::~BoardHost()
{
    for (const auto& [fd, open] : m_open)
        ::close(fd);
}

bool BoardHost::serves(const std::string& path) const
{
    return boardNodeAt(const_cast<MachineStore&>(m_store).machine(), path).has_value();
}

int BoardHost::open(const std::string& path, int flags)
{
    const Machine& machine = m_store.machine();
    const std::optional<BoardNode> node = boardNodeAt(machine, path);
    if (!node)
        return fail(ENOENT);
    // The nodes open for reading and writing only; a read-only or write-only open gets EACCES.
    if ((flags & O_ACCMODE) != O_RDWR)
        return fail(EACCES);
    if (node->kind == BoardNode::Kind::channel && (flags & O_EXCL) != 0) {
        // A node is held either because the machine's description lists it as busy or because a
        // descriptor here has it open, exclusively or not. An open without O_EXCL skips this test
        // and succeeds on a held node.
        const auto& busy = machine.managementBoard->busyNodes;
        const bool held = std::find(busy.begin(), busy.end(), node->index) != busy.end() ||
                          std::any_of(m_open.begin(), m_open.end(), [&](const auto& entry) {
                              return entry.second.node.kind == BoardNode::Kind::channel && entry.second.node.index == node->index;
                          });
        if (held)
            return fail(EBUSY);
    }
    // A real descriptor on /dev/null reserves a number that the kernel will not give to another
    // file while this one is open, so board descriptors and ordinary ones cannot be confused.
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    Open opened{*node, {}, {}, {}};
    // The channel-driver node gets a VykBoardSession too: serve() dereferences it for each
    // descriptor that has a shared channel.
    if (node->kind == BoardNode::Kind::olderBoard)
        opened.older = std::make_unique<OlderBoardSession>(m_store);
    else
        opened.session = std::make_unique<VykBoardSession>(m_store);
    m_open.emplace(fd, std::move(opened));
    return fd;
}

int BoardHost::close(int fd)
{
    // The entry goes before the descriptor is closed, because the kernel may hand the number out
    // again as soon as it is free.
    m_open.erase(fd);
    return ::close(fd);
}

ssize_t BoardHost::write(int fd, const void* buffer, std::size_t count)
{
    Open& open = m_open.at(fd);
    if (open.node.kind != BoardNode::Kind::channel)
        return fail(EINVAL);
    // The buffer is taken as one whole packet, zero bytes included, and the full count is reported
    // as written.
    open.session->receive(std::string(static_cast<const char*>(buffer), count));
    return static_cast<ssize_t>(count);
}

ssize_t BoardHost::read(int fd, void* buffer, std::size_t count)
{
    Open& open = m_open.at(fd);
    if (open.node.kind != BoardNode::Kind::channel)
        return fail(EINVAL);
    if (!open.session->hasAnswer())
        return fail(EAGAIN);
    // One message per read: what does not fit is lost, as the driver drops it.
    const std::string answer = open.session->takeAnswer();
    const std::size_t moved = std::min(count, answer.size());
    std::memcpy(buffer, answer.data(), moved);
    return static_cast<ssize_t>(moved);
}

int BoardHost::poll(pollfd* fds, nfds_t count)
{
    int ready = 0;
    for (nfds_t i = 0; i < count; ++i) {
        const auto found = m_open.find(fds[i].fd);
        // Entries of other descriptors are left untouched, revents included, and are not counted.
        if (found == m_open.end())
            continue;
        fds[i].revents = 0;
        // The older board's node has no session, hence the null check; its answers come back
        // within the ioctl.
        if (found->second.session && found->second.session->hasAnswer() && (fds[i].events & POLLIN) != 0)
            fds[i].revents |= POLLIN;
        // Writing is reported as possible at once, whatever waits to be read.
        if ((fds[i].events & POLLOUT) != 0)
            fds[i].revents |= POLLOUT;
        if (fds[i].revents != 0)
            ++ready;
    }
    return ready;
}

int BoardHost::ioctl(int fd, unsigned long request, void* argument)
{
    Open& open = m_open.at(fd);
    if (open.node.kind == BoardNode::Kind::channelDriver)
        return channelDriverRequest(open, request, argument);
    if (open.node.kind == BoardNode::Kind::olderBoard)
        return olderRequest(open, request, argument);
    // Channel nodes take no ioctl at all.
    return fail(ENOTTY);
}

int BoardHost::channelDriverRequest(Open& open, unsigned long request, void* argument)
{
    if (request == ChannelRequest::wait) {
        // The channels are served before the test, so an answer to what the host has just written
        // makes the wait cost nothing. Otherwise the time is only added up and the call returns at
        // once: an argument of 5 adds 5,000,000 nanoseconds. The result is 0 in both cases, so the
        // host has to look into the channel itself.
        serve();
        // The time-out is the argument's value itself, in milliseconds.
        if (!open.shared || !open.shared->answerWaits())
            m_waitedNanoseconds += static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(argument) & 0xFFFFFFFF) * 1000000;
        return 0;
    }
    if (request != ChannelRequest::create && request != ChannelRequest::open)
        return fail(ENOTTY);
    std::uint8_t record[ChannelRecord::size];
    if (!copyFromCaller(record, argument, sizeof record))
        return fail(EFAULT);
    std::uint32_t status = 0;
    if (request == ChannelRequest::open) {
        // A further handle on a channel of another descriptor is not offered.
        status = CHANNEL_ACCESS_DENIED;
    } else {
        // A new channel replaces the one this descriptor had. The channel number is counted up
        // before the outcome is known, so a failed creation uses up its number. On failure the
        // channel is dropped again, which keeps serve() and the wait from touching a half-made
        // one.
        open.shared = std::make_unique<SharedChannel>();
        status = open.shared->create(record, ++m_channels, m_store.machine().managementBoard->adapterReset);
        if (status != 0)
            open.shared.reset();
    }
    // A refusal is told in the record's status field while the ioctl itself still returns 0; -1 is
    // kept for unknown requests and bad addresses.
    std::memcpy(record + ChannelRecord::status, &status, sizeof status);
    return copyToCaller(argument, record, sizeof record) ? 0 : fail(EFAULT);
}

int BoardHost::olderRequest(Open& open, unsigned long request, void* argument)
{
    // Accepted without effect; the argument is not looked at.
    if (request == OLDER_POST_RESET)
        return 0;
    if (request != OLDER_COMMAND_REQUEST)
        return fail(ENOTTY);
    std::uint8_t record[16];
    if (!copyFromCaller(record, argument, sizeof record))
        return fail(EFAULT);
    // The driver's callers place their packets below 4 GiB: the record holds 32-bit addresses.
    auto* sent = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(field32(record)));
    auto* replyBuffer = reinterpret_cast<char*>(static_cast<std::uintptr_t>(field32(record + OLDER_REPLY_ADDRESS)));
    const std::uint16_t length = field16(record + OLDER_REQUEST_LENGTH);
    const std::uint16_t capacity = field16(record + OLDER_REPLY_CAPACITY);
    std::string packet(length, '\0');
    // A packet too short to hold a header is refused before anything is copied, with the same
    // error as a bad address.
    if (length < Header::size || !copyFromCaller(packet.data(), sent, length))
        return fail(EFAULT);
    const std::optional<std::string> reply = open.older->request(packet);
    // No reply from the session becomes EIO, and the caller's reply buffer stays as it was.
    if (!reply)
        return fail(EIO);
    // A reply longer than the caller's buffer is cut without notice: 1024 bytes into a capacity of
    // 512 delivers the first 512 and still returns 0.
    if (!copyToCaller(replyBuffer, reply->data(), std::min<std::size_t>(reply->size(), capacity)))
        return fail(EFAULT);
    return 0;
}

std::int64_t BoardHost::takeWaitedNanoseconds()
{
    // Reading also clears the sum, so each wait moves the clocks on once.
    const std::int64_t waited = m_waitedNanoseconds;
    m_waitedNanoseconds = 0;
    return waited;
}

void BoardHost::serve()
{
    // Only descriptors with a successfully created channel take part.
    for (auto& [fd, open] : m_open) {
        if (open.shared)
            open.shared->serve(*open.session);
    }
}

} // namespace Simulator::Boards
