#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "simulator/machine/FileTree.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// A file system mounted on the simulated machine at run time.
struct MountEntry {
    std::string device;
    std::string mountPoint;
    std::string fileSystem;
};

// What the running simulation adds to the machine file: mounts, controllers that have
// vanished, device nodes made or removed, and how often each logical drive is open.
struct RuntimeState {
    std::vector<MountEntry> mounts;
    std::set<unsigned> vanished;
    std::map<std::string, TreeNode> madeNodes;
    std::set<std::string> removedNodes;
    std::map<std::pair<unsigned, unsigned>, int> openCounts; // by usageKeyOf
    std::map<unsigned, BlockStore> mediumBlocks;             // by disk index
    std::map<unsigned, unsigned> discoveries;                // proc entry lookups by controller
    // The adapters' devices, by name: the blocks written to disks, the discoveries that met
    // each and the ones that have vanished.
    std::map<std::string, BlockStore> deviceBlocks;
    std::map<std::string, unsigned> deviceDiscoveries;
    std::set<std::string> vanishedDevices;
    // The Fibre Channel libraries loaded and the adapter handles opened; the calls of their
    // entry points, "<library file> <entry point>".
    std::set<std::string> loadedLibraries;
    std::set<std::uint32_t> openAdapterHandles;
    std::map<std::string, unsigned> libraryCalls;
};

} // namespace Simulator
