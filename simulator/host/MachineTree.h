#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/FileTree.h"
#include "simulator/machine/RuntimeState.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

struct ScsiDeviceEntry;

// Where a logical drive of the block driver shows how many hold it, and whether the system
// holds it mounted: found once per tree, since every open and close rewrites it.
struct UsageCountFile {
    std::string path; // empty for a disk without one
    bool mounted = false;
};

// The disks of the machine with the block device numbers that lead to each, so that a device
// number is found without walking every disk: made with each generated tree.
struct DiskTable {
    DiskTable();
    // The table of the disks the machine has, as disksOf gives them.
    DiskTable(const Machine& machine, const RuntimeState& runtime, std::vector<DiskEntry> machineDisks);
    ~DiskTable();
    DiskTable(DiskTable&&) noexcept;
    DiskTable& operator=(DiskTable&&) noexcept;

    std::vector<DiskEntry> disks;
    // The usage count file of each disk, by disk index.
    std::vector<UsageCountFile> usageCountFiles;
    // Disk index by (controller, place among its visible logical drives).
    std::map<std::pair<unsigned, unsigned>, std::size_t> byVorkPlace;
    // Disk index by (controller, remote controller + 1 or 0 for its own, logical-drive number).
    std::map<std::tuple<unsigned, unsigned, unsigned>, std::size_t> byLogicalDrive;
    // The SCSI devices of the plain adapters and the SCSI-generic controllers.
    std::vector<ScsiDeviceEntry> scsiDevices;
};

// The /proc, /sys, /dev and /etc entries of the machine in the kernel's own formats, built in
// parts (see FileTree), with the lines of /proc/partitions each part gives, so that a change of
// a few controllers builds their parts alone.
struct GeneratedTree {
    FileTree files;
    std::vector<std::string> partitionLines; // by controller
    std::string mediaPartitionLines;
    // The index of each controller's first disk in the machine the tree shows, past the last
    // the number of its logical drives' disks.
    std::vector<std::size_t> firstDisks;
    DiskTable disks;
};

// The controllers a change of the machine touched, when they are known: the machines are then
// the same beside them, as far as the tree shows; none when the change may lie anywhere.
using ChangedControllers = std::optional<std::vector<std::size_t>>;

GeneratedTree buildMachineTree(const Machine& machine, const RuntimeState& runtime);
// Brings a tree built for `built` up to `machine`, with the runtime the tree shows: the parts
// of the controllers whose entries change (or whose disks' numbers move) are built anew, and so
// are the removable media's and what lists the whole machine. The tree is then the one a whole
// build gives. False when a whole build is needed: a change beside the controllers, or parts
// that overlap.
bool updateMachineTree(GeneratedTree& tree, const Machine& built, const Machine& machine, const RuntimeState& runtime,
                       const ChangedControllers& changed = std::nullopt);
// Whether two machines have the same tree: they differ at most in the blocks written to the
// logical drives and in the logical drives the operating system does not see (no disk, node
// or listing shows them), so that a write of blocks or a configuration change the system has
// not registered yet leaves the tree as it is.
bool sameTree(const Machine& built, const Machine& machine, const ChangedControllers& changed = std::nullopt);

// Rewrites the usage count of the logical drive in a tree built for the machine: opening and
// closing a logical drive changes nothing else.
void refreshUsageCount(FileTree& tree, const Machine& machine, const RuntimeState& runtime, const DiskTable& table,
                       const DeviceKey& key);
// The key of the device behind a device number, or none.
DeviceKey deviceAt(const Machine& machine, const RuntimeState& runtime, const DiskTable& table, bool block, dev_t number);
// "8:16\n", a device number as sysfs shows it.
std::string numberText(dev_t number);
// Appends one line of /proc/partitions.
void appendPartitionLine(std::string& lines, dev_t number, std::uint64_t blocks, std::string_view name);

} // namespace Simulator
