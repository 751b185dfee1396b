#pragma once

#include "platform/kernel/VorkDriverInterface.h"

// The kernel drivers of the SCSI-attached and software-RAID array controllers: on the
// hypervisor the character nodes /dev/nadrN and /dev/ormelN that the library makes from the
// drivers' lines in /proc/devices, on Linux the controllers' SCSI generic nodes. Each takes
// the passthrough ioctls of the block driver (VorkDriverInterface.h) and these.
namespace Kernel::ScsiArray {

inline constexpr char PROC_DEVICES[] = "/proc/devices";

inline constexpr char NADR_NAME[] = "nadr";
inline constexpr char NADR_PROC_DIRECTORY[] = "/proc/driver/nadr";
inline constexpr char NADR_NODE_FORMAT[] = "/dev/nadr%d";
inline constexpr char ORMEL_NAME[] = "ormel";
inline constexpr char ORMEL_PROC_DIRECTORY[] = "/proc/driver/ormel";
inline constexpr char ORMEL_NODE_FORMAT[] = "/dev/ormel%d";
// The kernel driver of the maker's AHCI software-RAID controllers.
inline constexpr char AHCI_RAID_NAME[] = "qvahcisr";

// The nodes the library makes: character devices, minor 0, this mode.
inline constexpr unsigned NODE_MODE = 0644;

inline constexpr unsigned long GET_PCI_INFORMATION = Vork::GET_PCI_INFORMATION;
inline constexpr unsigned long REGISTER_NEW_DISKS = Vork::REGISTER_NEW_DISKS;
inline constexpr unsigned long REGISTER_DISK = Vork::REGISTER_DISK;
using PciInformation = Vork::PciInformation;

// How the SCSI layer shows a controller on Linux: the maker's vendor identification,
// blank-padded to 8 characters, and the storage-array-controller device type.
inline constexpr char MAKER_VENDOR[] = "QV      ";
inline constexpr unsigned STORAGE_ARRAY_CONTROLLER_TYPE = 12;

} // namespace Kernel::ScsiArray
