#pragma once

#include <map>
#include <memory>
#include <string>

#include <poll.h>
#include <sys/types.h>

#include "simulator/devices/boards/BoardNodes.h"
#include "simulator/devices/boards/OlderBoardSession.h"
#include "simulator/devices/boards/SharedChannel.h"
#include "simulator/devices/boards/VykBoardSession.h"
#include "simulator/machine/MachineStore.h"

// The management boards' drivers on the simulated machine: the descriptors opened on their
// nodes and what each does. A channel node carries one packet per write and one per read
// (EAGAIN when nothing waits), with poll telling whether an answer waits; an exclusive open
// of a node that is held gives EBUSY. The channel-driver node creates channels in shared
// memory and waits for them. The older board's node takes its request ioctls.
namespace Simulator::Boards {

class BoardHost {
public:
    explicit BoardHost(MachineStore& store) : m_store(store) {}
    ~BoardHost();
    BoardHost(const BoardHost&) = delete;
    BoardHost& operator=(const BoardHost&) = delete;

    // Whether the path is one of the machine's board nodes.
    bool serves(const std::string& path) const;
    bool owns(int fd) const { return m_open.count(fd) != 0; }
    // As the system calls; -1 with errno on failure.
    int open(const std::string& path, int flags);
    int close(int fd);
    ssize_t read(int fd, void* buffer, std::size_t count);
    ssize_t write(int fd, const void* buffer, std::size_t count);
    int ioctl(int fd, unsigned long request, void* argument);
    // Fills the events of the board descriptors among `fds`; the count of ready ones.
    int poll(pollfd* fds, nfds_t count);
    // The boards take up what the host left in shared memory and answer into it.
    void serve();
    // The time the host spent in waits that found nothing since the last call: the machine's
    // clocks move on by it instead of the host waiting.
    std::int64_t takeWaitedNanoseconds();

private:
    struct Open {
        BoardNode node;
        std::unique_ptr<VykBoardSession> session;
        std::unique_ptr<SharedChannel> shared;
        std::unique_ptr<OlderBoardSession> older;
    };
    int channelDriverRequest(Open& open, unsigned long request, void* argument);
    int olderRequest(Open& open, unsigned long request, void* argument);

    MachineStore& m_store;
    std::map<int, Open> m_open;
    std::uint32_t m_channels = 0;
    std::int64_t m_waitedNanoseconds = 0;
};

} // namespace Simulator::Boards
