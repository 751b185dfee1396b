#pragma once

#include <cstdint>

// The Linux SCSI midlayer as sysfs and /dev show it, and the SCSI/ATA translation of the
// disks behind it.
namespace Kernel::Scsi {

// One entry per SCSI host ("host3"), each a link into the device tree holding the files
// proc_name (the host's kernel driver) and unique_id.
inline constexpr char HOST_CLASS[] = "/sys/class/scsi_host";
inline constexpr char HOST_NAME_FORMAT[] = "host%d";
// One entry per SCSI device ("3:0:10:0", host:channel:target:lun), each a link into the
// device tree holding the files type, vendor, model and rev, the device's block device
// ("block/sdb", or the link "block:sdb" on kernels before 2.6.25) and its SCSI generic node
// ("scsi_generic/sg2", or "scsi_generic:sg2").
inline constexpr char DEVICES[] = "/sys/bus/scsi/devices";

inline constexpr char GENERIC_NODE_FORMAT[] = "/dev/sg%d";
inline constexpr unsigned GENERIC_MAJOR = 21;

// Peripheral device types.
inline constexpr std::uint8_t DIRECT_ACCESS = 0x00;
inline constexpr std::uint8_t SEQUENTIAL_ACCESS = 0x01;
inline constexpr std::uint8_t CD_ROM = 0x05;
inline constexpr std::uint8_t STORAGE_ARRAY_CONTROLLER = 0x0C;
inline constexpr std::uint8_t ENCLOSURE_SERVICES = 0x0D;

// ATA PASS-THROUGH (12) and (16) and the ATA commands a translating disk answers.
inline constexpr std::uint8_t ATA_PASS_THROUGH_12 = 0xA1;
inline constexpr std::uint8_t ATA_PASS_THROUGH_16 = 0x85;
inline constexpr std::uint8_t ATA_IDENTIFY_DEVICE = 0xEC;
inline constexpr std::uint32_t ATA_SECTOR_BYTES = 512;
// The CK_COND bit of CDB byte 2: the device returns the ATA registers in the sense data.
inline constexpr std::uint8_t ATA_CHECK_CONDITION_BIT = 0x20;
// The sense descriptor of the ATA registers and its length.
inline constexpr std::uint8_t ATA_STATUS_RETURN_DESCRIPTOR = 0x09;
inline constexpr std::uint8_t ATA_STATUS_RETURN_LENGTH = 0x0C;
inline constexpr std::uint8_t ATA_STATUS_ERROR_BIT = 0x01;

// The vital product data page that SAS devices list and SATA devices behind a translating
// layer do not: the extended INQUIRY data.
inline constexpr std::uint8_t EXTENDED_INQUIRY_PAGE = 0x86;

} // namespace Kernel::Scsi
