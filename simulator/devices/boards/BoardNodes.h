#pragma once

#include <optional>
#include <string>

#include "simulator/machine/FileTree.h"
#include "simulator/machine/MachineDescription.h"

// Where the management boards' drivers offer their nodes: the Vyk board's 16 channel nodes
// (in the Linux or the hypervisor layout), its channel-driver node and the older board's
// node of the health driver.
namespace Simulator::Boards {

inline constexpr unsigned CHANNEL_NODES = 16;
inline constexpr char CHANNEL_DRIVER_NODE[] = "/dev/trsci";
inline constexpr char OLDER_BOARD_NODE[] = "/dev/trshealth/crid";

// The folder of the channel nodes of a layout, and the path of node `index`.
std::string channelFolder(const std::string& layout);
std::string channelNode(const std::string& layout, unsigned index);

// Adds the nodes of the machine's board to its file tree.
void addBoardNodes(FileTree& tree, const Machine& machine);

// What a path names: a channel node (its index), the channel-driver node or the older board's node.
struct BoardNode {
    enum class Kind { channel, channelDriver, olderBoard } kind = Kind::channel;
    unsigned index = 0;
};
std::optional<BoardNode> boardNodeAt(const Machine& machine, const std::string& path);

} // namespace Simulator::Boards
