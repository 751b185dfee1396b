#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "simulator/machine/FileTree.h"
#include "simulator/machine/LogicalDriveLookup.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// Which controller a command reaches: a host controller of the machine, or one of the
// remote controllers behind it.
struct ControllerPath {
    unsigned index = 0;
    std::optional<unsigned> remote;
};

const ControllerDescription* controllerAt(const Machine& machine, const ControllerPath& path);
ControllerDescription* controllerAt(Machine& machine, const ControllerPath& path);

// The 8-byte LUN under which a host controller reaches its remote controller `remote`: byte 3
// holds remote + 1 (the bus the host reports it on); an older-family controller also gives it
// LUN 1 in byte 7, a SAS-family one names it in byte 0.
std::string remoteControllerLun(const ControllerDescription& host, unsigned remote);
// A controller's 8-byte world-wide identifier, made from its serial number.
std::string controllerWorldWideId(const ControllerDescription& controller);
// The product identification a controller reports: its model without the maker's first word.
std::string controllerProduct(const ControllerDescription& controller);

// A logical drive of a SAS-family remote controller, which its host controller presents as an
// external logical drive after its own.
struct ExternalLogicalDrive {
    unsigned remote;
    LogicalDriveAt at;
};
// The external logical drives of a host controller, remote controller by remote controller in
// number order; none for the older family.
std::vector<ExternalLogicalDrive> externalLogicalDrivesOf(const ControllerDescription& host);

// The controller that holds a disk's logical drive: the disk's controller, or for an external
// logical drive the remote controller behind it; null when the machine has no such controller.
const ControllerDescription* volumeHolder(const Machine& machine, const DeviceKey& key);
ControllerDescription* volumeHolder(Machine& machine, const DeviceKey& key);
// The same within a host controller: itself for `remote` 0, else its remote controller remote - 1.
ControllerDescription* volumeHolderIn(ControllerDescription& host, unsigned remote);
// How the users of a disk's logical drive are counted: by controller and by a number that sets
// an external logical drive apart from the controller's own of the same number.
std::pair<unsigned, unsigned> usageKeyOf(const DeviceKey& key);

// The 8-byte LUN address of a logical drive: `remote` 0 for the controller's own, r + 1 for one
// of its remote controller r, which a SAS-family host presents as its external logical drive.
inline constexpr std::uint8_t LOGICAL_ADDRESS = 0x40;
inline constexpr std::uint8_t EXTERNAL_VOLUME = 0x01;
std::string logicalDriveLun(unsigned remote, unsigned number);

// The 16-byte VPD page 0x83 identifier of a logical drive: the one the file gives, else
// one made from the controller's serial number and the drive's number.
std::string logicalDriveIdentifier(const ControllerDescription& controller, const LogicalDriveDescription& drive);

// The identifier of a remote controller's logical drive, as logicalDriveIdentifier gives it;
// nullopt when the remote controller or the drive is gone.
std::optional<std::string> remoteVolumeIdentifier(const ControllerDescription& host, const RemoteVolume& volume);
// The remote controller's logical drive that carries the identifier, if any.
std::optional<RemoteVolume> remoteVolumeIdentified(const ControllerDescription& host, const std::string& identifier);
// A drive's 8-byte world-wide identifier, made from its serial number.
std::string driveWorldWideId(const PhysicalDriveDescription& drive);
// A tape drive's world-wide name, the same on every run: derived from its serial number.
std::string tapeWorldWideId(const TapeDriveDescription& tape);
std::uint64_t logicalDriveBlocks(const LogicalDriveDescription& drive);
// The array that holds a drive as data drive or spare, if any.
const ArrayDescription* arrayHolding(const ControllerDescription& controller, const std::string& location, bool& spare);

// One disk of the operating system: a registered logical drive, or a removable medium.
struct DiskEntry {
    DeviceKey key;
    std::string name;        // "sda"
    std::string vorkName;    // "c0d1" for a logical drive, empty for a medium
    std::uint64_t blocks = 0;
};

// The disks of the machine in the operating system's order: controller by controller the
// registered logical drives in number order, then its external ones, then the removable media.
std::vector<DiskEntry> disksOf(const Machine& machine);
// The block driver's name of the controller's visible logical drive at the place: "c0d1".
std::string vorkNameOf(unsigned controller, unsigned place);
// "sda" ... "sdz", "sdaa" ... for disk index 0, 1, ...
std::string diskName(unsigned index);
dev_t diskNumber(unsigned index, unsigned partition);
// The disk index and partition a SCSI-disk number stands for (whether or not that disk is
// there), the inverse of diskNumber; none for a number of another major.
struct DiskPlace {
    unsigned index;
    unsigned partition;
};
std::optional<DiskPlace> diskPlaceOf(dev_t number);
// The block driver's major number of the controller: one per controller from the driver's
// first major on, passing over the majors of the SCSI disks, so that no logical drive's
// block-driver node shares its number with a disk; and the controller of a major, if any.
unsigned vorkMajorOf(unsigned controller);
std::optional<unsigned> vorkControllerOf(unsigned major);
// The device numbers of one such disk: the whole disk, then its partitions.
inline constexpr unsigned DISK_MINORS = 16;

} // namespace Simulator
