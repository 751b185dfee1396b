#pragma once

#include <string>

#include "simulator/machine/FileTree.h"
#include "simulator/machine/MachineDescription.h"
#include "simulator/host/MachineTree.h"

namespace Simulator {

// The entries of the adapters and of the controllers that the operating system does not
// reach through the block driver, in the kernel's formats:
// - the hypervisor's controllers: their drivers' lines in /proc/devices and their entries in
//   /proc/driver/nadr and /proc/driver/ormel (their /dev nodes the library makes itself);
// - the SCSI layer: /sys/class/scsi_host for the plain adapters, the controllers of driver
//   "sg" and the removable media, each host with proc_name and unique_id; under
//   /sys/bus/scsi/devices the hosts, targets and devices of the plain adapters and the
//   controllers of driver "sg" with type, vendor, model and rev, their block devices and SCSI
//   generic nodes (the layout of kernels before 2.6.25 when the release starts with "2.");
//   /dev/sdX and /dev/sgN, /sys/block/sdX and the lines of /proc/partitions;
// - the PCI identity files of the plain adapters;
// - the CSMI control nodes /dev/mpt2ctl and /dev/mptctl of the drivers that have adapters.
// Every link is relative, as the kernel makes them.
// `disks` are the disks of the machine, as ControllerView's disksOf gives them.
void addAdapterEntries(FileTree& tree, const Machine& machine, const RuntimeState& runtime, const std::vector<DiskEntry>& disks);

// The key of an adapter's device, or of a controller's node above, behind a device number; none
// when there is no such device.
// `devices` are the SCSI devices of the machine as the tree was made.
DeviceKey adapterDeviceAt(const Machine& machine, const std::vector<ScsiDeviceEntry>& devices, bool block, dev_t number);

// The link from `link` to the absolute path `target`, relative to the link's folder.
std::string relativeLink(const std::string& link, const std::string& target);

} // namespace Simulator
