#pragma once

#include <string>
#include <vector>

namespace Kelvat {

// The channel interface's own process state; it outlives channels for the whole process.
struct ChannelInterfaceState {
    const std::vector<std::string>* node_list = nullptr; // the chosen layout's nodes, or none
    unsigned node_count = 0;
    bool trsci_mode = false;  // "/dev/trsci" was found by a create or open; never cleared
    bool poll_usable = false; // a fresh node answered an immediate poll with nothing ready
    // The draw that picks the first node to try: the C library's generator, seeded from the
    // clock's microseconds. Tests put a fixed draw here.
    int (*drawStart)() = nullptr;
};

ChannelInterfaceState& channelInterfaceState();

// Back to the start of the process (for tests).
void resetChannelInterfaceState();

} // namespace Kelvat
