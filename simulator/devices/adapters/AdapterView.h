#pragma once

#include <optional>
#include <string>
#include <vector>

#include "simulator/machine/MachineDescription.h"
#include "simulator/machine/RuntimeState.h"

namespace Simulator {

// A controller that the hypervisor reaches through a character node the library makes: the
// driver's name ("nadr", "ormel"), the node's number among that driver's controllers and the
// major number the driver got, counted down from 254 as the kernel hands them out.
struct HypervisorNodeEntry {
    unsigned controller = 0;
    std::string driverName;
    unsigned number = 0;
    unsigned major = 0;
};

std::vector<HypervisorNodeEntry> hypervisorNodesOf(const Machine& machine);

// A SCSI device that an adapter shows to the Linux SCSI layer: a controller reached through
// SCSI generic, or a drive of a plain adapter; its address, its SCSI generic node and, for a
// disk, its disk index (after the disks of ControllerView's disksOf).
struct ScsiDeviceEntry {
    bool isController = false;
    unsigned controller = 0;
    unsigned adapter = 0;
    unsigned drive = 0;
    unsigned host = 0;
    unsigned channel = 0;
    unsigned target = 0;
    unsigned lun = 0;
    unsigned generic = 0;
    std::optional<unsigned> disk;

    std::string address() const;
};

// The controllers of driver "sg", then the drives of the plain adapters in order; numbers and
// names stay as they were when a drive vanishes, which is then left out.
std::vector<ScsiDeviceEntry> scsiDevicesOf(const Machine& machine, const RuntimeState& runtime);
// The SCSI host number of a plain adapter: after the controllers' hosts, past the removable
// media's host 100.
unsigned plainHostNumber(const Machine& machine, unsigned adapter);
// The channel on which a controller of driver "sg" shows itself, apart from its logical drives.
inline constexpr unsigned CONTROLLER_CHANNEL = 3;
// Text cut or blank-padded to a fixed width, as INQUIRY fields hold it.
std::string padded(const std::string& text, std::size_t width);

// The SCSI host of the removable media.
inline constexpr unsigned MEDIA_HOST = 100;

} // namespace Simulator
