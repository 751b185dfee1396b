/*
 * Decides which device nodes a machine's management board has and turns a path back into the node
 * it names. addBoardNodes and boardNodeAt must follow the same conditions, or a node would be
 * listed that cannot be opened, or the reverse; both build channel paths with channelNode for that
 * reason. A machine without a board has no nodes.
 */
#include "simulator/devices/boards/BoardNodes.h"

#include <sys/sysmacros.h>

namespace Simulator::Boards {

namespace {

constexpr unsigned CHANNEL_MAJOR = 245;
constexpr unsigned CHANNEL_DRIVER_MAJOR = 246;
constexpr unsigned HEALTH_MAJOR = 240;
constexpr unsigned OLDER_BOARD_MINOR = 1;

} // namespace

std::string channelFolder(const std::string& layout)
{
    // Any layout other than "hypervisor" gets the Linux folder.
    return layout == "hypervisor" ? "/vmfs/devices/char/vmkdriver" : "/dev/qvvyk";
}

std::string channelNode(const std::string& layout, unsigned index)
{
    // Index 3 gives /vmfs/devices/char/vmkdriver/qvvyk-d0ccb3 in the hypervisor layout and
    // /dev/qvvyk/d0ccb3 otherwise.
    return channelFolder(layout) + (layout == "hypervisor" ? "/qvvyk-d0ccb" : "/d0ccb") + std::to_string(index);
}

void addBoardNodes(FileTree& tree, const Machine& machine)
{
    if (!machine.managementBoard)
        return;
    const ManagementBoardDescription& board = *machine.managementBoard;
    if (board.type == "rudak") {
        tree.addDevice(OLDER_BOARD_NODE, false, makedev(HEALTH_MAJOR, OLDER_BOARD_MINOR), 0600);
        // This board has the one node and none of the channel nodes below.
        return;
    }
    tree.addDirectory(channelFolder(board.nodeLayout));
    for (unsigned i = 0; i < CHANNEL_NODES; ++i)
        tree.addDevice(channelNode(board.nodeLayout, i), false, makedev(CHANNEL_MAJOR, i), 0600);
    if (board.channelDriver)
        tree.addDevice(CHANNEL_DRIVER_NODE, false, makedev(CHANNEL_DRIVER_MAJOR, 0), 0600);
}

std::optional<BoardNode> boardNodeAt(const Machine& machine, const std::string& path)
{
    if (!machine.managementBoard)
        return std::nullopt;
    const ManagementBoardDescription& board = *machine.managementBoard;
    if (board.type == "rudak")
        return path == OLDER_BOARD_NODE ? std::optional<BoardNode>(BoardNode{BoardNode::Kind::olderBoard, 0}) : std::nullopt;
    if (board.channelDriver && path == CHANNEL_DRIVER_NODE)
        return BoardNode{BoardNode::Kind::channelDriver, 0};
    // Whole paths are compared, so d0ccb16 or d0ccb03 names no node.
    for (unsigned i = 0; i < CHANNEL_NODES; ++i) {
        if (path == channelNode(board.nodeLayout, i))
            return BoardNode{BoardNode::Kind::channel, i};
    }
    return std::nullopt;
}

} // namespace Simulator::Boards
