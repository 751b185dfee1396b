#pragma once

#include <cstddef>
#include <cstdint>

// Records of the information codes (GetObjectInfo). None carries a pointer: every one is
// byte-exact. Packed, little-endian; text fields are NUL-padded ASCII.
namespace ReveVad {

#pragma pack(push, 1)

// Code 1: where and what a host adapter or controller is.
struct REVEVAD_HOST_DEVICE_INFO {
    std::uint32_t busType;  // 0 ISA, 1 EISA, 2 PCI, 3 SCSI, 4 Fibre Channel
    std::uint32_t slotKind; // 1 plain slot number, 0 full cell-server location
    std::uint16_t slotNumber; // 255 unknown, 0 embedded
    std::uint16_t cabinet;
    std::uint16_t cell;
    std::uint16_t ioCabinet;
    std::uint16_t ioBay;
    std::uint16_t ioChassis;
    std::uint16_t vendorId; // with deviceId one u32 device identifier when busType is 1
    std::uint16_t deviceId;
    std::uint32_t classCode; // 24-bit PCI class code
    std::uint32_t boardId;   // subsystem vendor ID << 16 | subsystem ID
    std::uint16_t pciDomain; // 0xFFFF unknown
    std::uint8_t pciBus;      // 0xFF unknown
    std::uint8_t pciDevice;   // 0xFF unknown
    std::uint8_t pciFunction; // 0xFF unknown
    std::uint8_t reserved37[3];
    char serialNumber[64];
    char firmwareVersion[256];
    char optionRomVersion[256];
    std::uint32_t bladeSlot;  // 255 not a blade
    std::uint32_t driverKind; // see DriverKind
};

// Values of REVEVAD_HOST_DEVICE_INFO::busType.
namespace BusType {
inline constexpr std::uint32_t isa = 0;
inline constexpr std::uint32_t eisa = 1;
inline constexpr std::uint32_t pci = 2;
inline constexpr std::uint32_t scsi = 3;
inline constexpr std::uint32_t fibreChannel = 4;
} // namespace BusType

// Values of REVEVAD_HOST_DEVICE_INFO::driverKind: the driver that reaches the device.
namespace DriverKind {
inline constexpr std::uint32_t vorkDriver = 1;
inline constexpr std::uint32_t vorkScsiSGDriver = 2;
inline constexpr std::uint32_t vorkScsiSDDriver = 3;
inline constexpr std::uint32_t ormelEsxDriver = 4;
inline constexpr std::uint32_t dravoDriver = 5;
} // namespace DriverKind

// Code 2: a Fibre Channel port of a host bus adapter or of a remote controller.
struct REVEVAD_FIBRE_DEVICE_INFO {
    std::uint8_t nodeWwn[8];
    std::uint8_t portWwn[8];
    std::uint8_t portOwner;     // 1 a remote device's port, 2 a host bus adapter's port
    std::uint8_t fcAddressMid;  // bits 8-15 of the 24-bit address
    std::uint8_t fcAddressHigh; // bits 16-23
    std::uint8_t fcAddressLow;  // bits 0-7
    std::uint32_t portState;
};

// Code 3: no device fills it; the library sets the signature before asking.
struct REVEVAD_VERSION_INFO {
    std::uint32_t signature; // versionSignature
    std::uint8_t reserved4[16];
};

// Code 4.
struct REVEVAD_SCSI_ADDRESSING_INFO {
    std::uint8_t bus;
    std::uint8_t target;
    std::uint8_t lun;
};

// Code 5.
struct REVEVAD_PRESENCE_INFO {
    std::uint8_t absent; // 0 the device answered, 1 it did not
};

// Code 6: an external array controller or enclosure behind a host controller.
struct REVEVAD_REMOTE_DEVICE_INFO {
    std::uint16_t deviceType; // SCSI peripheral device type, 12 for every remote device
    std::uint8_t busType;     // 3 SCSI or SAS, 4 Fibre Channel
    char vendorId[8];         // INQUIRY bytes 8-15
    char productId[16];       // INQUIRY bytes 16-31
    std::uint8_t reserved27[5];
    std::uint8_t port;        // host controller port reaching the device
    std::uint8_t reserved33;  // written 0
    char serialNumber[32];
    std::uint8_t lunAddress[8];
    std::uint8_t reserved74[2];
};

// Over Fibre Channel (busType 4) the remote port's REVEVAD_FIBRE_DEVICE_INFO is written
// at this offset, after the serial number, overlaying port, byte 33 and most of serialNumber.
inline constexpr std::size_t remoteDeviceFibrePortOffset = 32;

// Code 7: the operating system's view of a logical drive.
struct REVEVAD_DRIVE_INFO {
    char deviceNode[24];
    std::uint16_t deviceNodeEnd; // ends the node text; holds the drive flags below
    std::uint8_t vpd83Id[16];
    std::uint8_t enclosureProductId[16];
    std::uint8_t enclosureWwid[8];
    std::uint8_t externalFlag; // 1 in an external enclosure
    char lvmNode[256];
    std::uint8_t reserved323[5];
};

// Flags of REVEVAD_DRIVE_INFO::deviceNodeEnd.
inline constexpr std::uint16_t driveInUseFlag = 0x0001;       // the disk is open or mounted
inline constexpr std::uint16_t drivePartitionedFlag = 0x0002; // the disk holds partitions
// No disk is named, and a disk the search asked for its identification did not answer: the
// drive's disk may be that one.
inline constexpr std::uint16_t driveDiskUnansweredFlag = 0x0004;
// With driveDiskUnansweredFlag: a disk that did not answer timed out.
inline constexpr std::uint16_t driveDiskTimedOutFlag = 0x0008;
// With driveDiskUnansweredFlag: a disk's identification came back shorter than the identifier.
inline constexpr std::uint16_t driveDiskCutShortFlag = 0x0020;
// The driver names the disk by its controller and the drive's number, not by a search for the
// drive's identifier.
inline constexpr std::uint16_t driveNamedByPlaceFlag = 0x0010;

// Code 8.
struct REVEVAD_OBJECT_INFO {
    std::uint32_t objectType;
    std::uint32_t classType;
    std::uint32_t capabilities; // set by the first driver node of the chain; see capabilityMessageRequests
};

// Code 9: one extent (partition) of a logical drive's block device.
struct REVEVAD_DISK_EXTENT_INFO {
    std::uint32_t extentIndex;
    std::uint64_t startOffset; // bytes
    std::uint64_t extentSize;  // bytes
    std::uint32_t mountPointCount; // in: room for names (above 1 counts as 1); out: names written
    char mountPoint[256];
};

// Code 11.
struct REVEVAD_TOLK_INFO {
    std::uint32_t driveIndex; // the index by which legacy commands address the drive
};

// Code 12: a Fibre Channel host bus adapter as the HBA library describes it.
struct REVEVAD_FIBRE_HBA_INFO {
    char manufacturer[64];
    char model[256];
    char modelDescription[256];
    char nodeSymbolicName[256];
    char hardwareVersion[256];
    char driverVersion[256];
    char driverName[256];
    std::uint32_t vendorSpecificId;
    std::uint32_t numberOfPorts;
};

// Code 13.
struct REVEVAD_SCSI_LUN_INFO {
    std::uint8_t lunAddress[8];
};

// Code 14.
struct REVEVAD_LVMNODE_INFO {
    char lvmNode[256];
};

// Code 15: a drive on a non-array SAS/SATA host adapter; cleared whole before it is filled.
struct REVEVAD_NONVT_PHYS_DRV_INFO {
    std::uint8_t scsiHost;
    std::uint8_t scsiChannel;
    std::uint8_t scsiTarget;
    std::uint8_t scsiLun;
    std::uint8_t reserved4[2];
    std::uint8_t driveType; // 1 SAS, 2 SATA, 0 unknown
    char deviceName[622];
};

// Code 16: a non-array SAS/SATA host adapter; cleared whole before it is filled.
struct REVEVAD_NONVT_HOST_DEVICE_INFO {
    std::uint8_t pciBus;
    std::uint8_t pciDevice;
    std::uint8_t pciFunction;
    std::uint8_t scsiHost;
    std::uint8_t hostFlags;
    char deviceName[80];
    char description[240];
    std::uint8_t adapterFlags;
    std::uint8_t reserved326[2];
    std::uint32_t boardId;
};

// Code 17: a device behind a SAS host bus adapter, as the CSMI phy enumeration found it.
struct REVEVAD_CSMI_DEVICE_INFO {
    std::uint8_t deviceType;
    std::uint8_t phyIdentifier;
    std::uint8_t sasAddress[8];
    std::uint8_t routeByte1;
    std::uint8_t routeAddress[8];
    std::uint8_t routeByte2;
};

#pragma pack(pop)

static_assert(sizeof(REVEVAD_HOST_DEVICE_INFO) == 624);
static_assert(offsetof(REVEVAD_HOST_DEVICE_INFO, slotNumber) == 8);
static_assert(offsetof(REVEVAD_HOST_DEVICE_INFO, vendorId) == 20);
static_assert(offsetof(REVEVAD_HOST_DEVICE_INFO, boardId) == 28);
static_assert(offsetof(REVEVAD_HOST_DEVICE_INFO, pciDomain) == 32);
static_assert(offsetof(REVEVAD_HOST_DEVICE_INFO, pciFunction) == 36);
static_assert(offsetof(REVEVAD_HOST_DEVICE_INFO, serialNumber) == 40);
static_assert(offsetof(REVEVAD_HOST_DEVICE_INFO, firmwareVersion) == 104);
static_assert(offsetof(REVEVAD_HOST_DEVICE_INFO, optionRomVersion) == 360);
static_assert(offsetof(REVEVAD_HOST_DEVICE_INFO, bladeSlot) == 616);
static_assert(offsetof(REVEVAD_HOST_DEVICE_INFO, driverKind) == 620);

static_assert(sizeof(REVEVAD_FIBRE_DEVICE_INFO) == 24);
static_assert(offsetof(REVEVAD_FIBRE_DEVICE_INFO, portOwner) == 16);
static_assert(offsetof(REVEVAD_FIBRE_DEVICE_INFO, fcAddressLow) == 19);
static_assert(offsetof(REVEVAD_FIBRE_DEVICE_INFO, portState) == 20);

static_assert(sizeof(REVEVAD_VERSION_INFO) == 20);
static_assert(sizeof(REVEVAD_SCSI_ADDRESSING_INFO) == 3);
static_assert(offsetof(REVEVAD_SCSI_ADDRESSING_INFO, lun) == 2);
static_assert(sizeof(REVEVAD_PRESENCE_INFO) == 1);

static_assert(sizeof(REVEVAD_REMOTE_DEVICE_INFO) == 76);
static_assert(offsetof(REVEVAD_REMOTE_DEVICE_INFO, vendorId) == 3);
static_assert(offsetof(REVEVAD_REMOTE_DEVICE_INFO, productId) == 11);
static_assert(offsetof(REVEVAD_REMOTE_DEVICE_INFO, port) == 32);
static_assert(offsetof(REVEVAD_REMOTE_DEVICE_INFO, serialNumber) == 34);
static_assert(offsetof(REVEVAD_REMOTE_DEVICE_INFO, lunAddress) == 66);
static_assert(remoteDeviceFibrePortOffset + sizeof(REVEVAD_FIBRE_DEVICE_INFO)
              <= offsetof(REVEVAD_REMOTE_DEVICE_INFO, lunAddress));

static_assert(sizeof(REVEVAD_DRIVE_INFO) == 328);
static_assert(offsetof(REVEVAD_DRIVE_INFO, vpd83Id) == 26);
static_assert(offsetof(REVEVAD_DRIVE_INFO, enclosureProductId) == 42);
static_assert(offsetof(REVEVAD_DRIVE_INFO, enclosureWwid) == 58);
static_assert(offsetof(REVEVAD_DRIVE_INFO, externalFlag) == 66);
static_assert(offsetof(REVEVAD_DRIVE_INFO, lvmNode) == 67);

static_assert(sizeof(REVEVAD_OBJECT_INFO) == 12);
static_assert(offsetof(REVEVAD_OBJECT_INFO, capabilities) == 8);

static_assert(sizeof(REVEVAD_DISK_EXTENT_INFO) == 280);
static_assert(offsetof(REVEVAD_DISK_EXTENT_INFO, startOffset) == 4);
static_assert(offsetof(REVEVAD_DISK_EXTENT_INFO, extentSize) == 12);
static_assert(offsetof(REVEVAD_DISK_EXTENT_INFO, mountPointCount) == 20);
static_assert(offsetof(REVEVAD_DISK_EXTENT_INFO, mountPoint) == 24);

static_assert(sizeof(REVEVAD_TOLK_INFO) == 4);

static_assert(sizeof(REVEVAD_FIBRE_HBA_INFO) == 1608);
static_assert(offsetof(REVEVAD_FIBRE_HBA_INFO, model) == 64);
static_assert(offsetof(REVEVAD_FIBRE_HBA_INFO, driverName) == 1344);
static_assert(offsetof(REVEVAD_FIBRE_HBA_INFO, vendorSpecificId) == 1600);
static_assert(offsetof(REVEVAD_FIBRE_HBA_INFO, numberOfPorts) == 1604);

static_assert(sizeof(REVEVAD_SCSI_LUN_INFO) == 8);
static_assert(sizeof(REVEVAD_LVMNODE_INFO) == 256);

static_assert(sizeof(REVEVAD_NONVT_PHYS_DRV_INFO) == 629);
static_assert(offsetof(REVEVAD_NONVT_PHYS_DRV_INFO, driveType) == 6);
static_assert(offsetof(REVEVAD_NONVT_PHYS_DRV_INFO, deviceName) == 7);

static_assert(sizeof(REVEVAD_NONVT_HOST_DEVICE_INFO) == 332);
static_assert(offsetof(REVEVAD_NONVT_HOST_DEVICE_INFO, deviceName) == 5);
static_assert(offsetof(REVEVAD_NONVT_HOST_DEVICE_INFO, description) == 85);
static_assert(offsetof(REVEVAD_NONVT_HOST_DEVICE_INFO, adapterFlags) == 325);
static_assert(offsetof(REVEVAD_NONVT_HOST_DEVICE_INFO, boardId) == 328);

static_assert(sizeof(REVEVAD_CSMI_DEVICE_INFO) == 20);
static_assert(offsetof(REVEVAD_CSMI_DEVICE_INFO, sasAddress) == 2);
static_assert(offsetof(REVEVAD_CSMI_DEVICE_INFO, routeByte1) == 10);
static_assert(offsetof(REVEVAD_CSMI_DEVICE_INFO, routeAddress) == 11);
static_assert(offsetof(REVEVAD_CSMI_DEVICE_INFO, routeByte2) == 19);

} // namespace ReveVad
