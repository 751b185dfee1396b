#pragma once

#include <cstddef>
#include <cstdint>

#include <linux/ioctl.h>

// The kernel interface of the array-controller block driver (the tvork nodes): its ioctl
// request numbers and the records they carry, as the driver's own header would give them.
// Every record is packed and little-endian. On this 64-bit platform the native forms are
// the 64-bit ones; the 32-bit forms, with a 32-bit buffer address, are those of 32-bit
// processes, which a driver may take from any process as well.
namespace Kernel::Vork {

#pragma pack(push, 1)

// What the caller asks of one passthrough command.
struct RequestBlock {
    std::uint8_t cdbLength;
    // Bits 0-2 type (0 command, 1 message), bits 3-5 attribute, bits 6-7 direction.
    std::uint8_t typeAttributeDirection;
    std::uint16_t timeout;
    std::uint8_t cdb[16];
};

// What the driver returns about one passthrough command.
struct ErrorInformation {
    std::uint8_t scsiStatus;
    std::uint8_t senseLength;
    std::uint16_t commandStatus;
    std::uint32_t residualCount;
    std::uint8_t moreErrorInformation[8];
    std::uint8_t senseData[32];
};

// Small passthrough, 64-bit form: at most 65,535 bytes of data.
struct PassthroughCommand {
    std::uint8_t lunAddress[8];
    RequestBlock request;
    ErrorInformation error;
    std::uint16_t dataLength;
    std::uint8_t alignment[2];
    std::uint64_t dataBuffer;
};

// Small passthrough, 32-bit form.
struct PassthroughCommand32 {
    std::uint8_t lunAddress[8];
    RequestBlock request;
    ErrorInformation error;
    std::uint16_t dataLength;
    std::uint8_t alignment[2];
    std::uint32_t dataBuffer;
};

// Big passthrough, 64-bit form; the driver moves the data in chunks of chunkSize bytes.
struct BigPassthroughCommand {
    std::uint8_t lunAddress[8];
    RequestBlock request;
    ErrorInformation error;
    std::uint32_t chunkSize;
    std::uint32_t dataLength; // in: the length asked; out: the length transferred
    std::uint64_t dataBuffer;
};

// Big passthrough, 32-bit form: the first 88 bytes of the 64-bit record.
struct BigPassthroughCommand32 {
    std::uint8_t lunAddress[8];
    RequestBlock request;
    ErrorInformation error;
    std::uint32_t chunkSize;
    std::uint32_t dataLength;
    std::uint32_t dataBuffer;
};

struct PciInformation {
    std::uint8_t bus;
    std::uint8_t deviceFunction; // device in bits 7-3, function in bits 2-0
    std::uint16_t domain;
    std::uint32_t boardId;
};

struct LunInformation {
    std::uint32_t lunId; // the first four bytes of the LUN address
    std::int32_t openCount;
    std::int32_t partitionCount;
};

struct LunAddress {
    std::uint8_t bytes[8];
};

#pragma pack(pop)

static_assert(sizeof(RequestBlock) == 20);
static_assert(sizeof(ErrorInformation) == 48);
static_assert(sizeof(PassthroughCommand) == 88);
static_assert(offsetof(PassthroughCommand, request) == 8);
static_assert(offsetof(PassthroughCommand, error) == 28);
static_assert(offsetof(PassthroughCommand, dataLength) == 76);
static_assert(offsetof(PassthroughCommand, dataBuffer) == 80);
static_assert(sizeof(PassthroughCommand32) == 84);
static_assert(sizeof(BigPassthroughCommand) == 92);
static_assert(offsetof(BigPassthroughCommand, error) == 28);
static_assert(offsetof(BigPassthroughCommand, error) + offsetof(ErrorInformation, senseData) == 44);
static_assert(offsetof(BigPassthroughCommand, chunkSize) == 76);
static_assert(offsetof(BigPassthroughCommand, dataLength) == 80);
static_assert(offsetof(BigPassthroughCommand, dataBuffer) == 84);
static_assert(sizeof(BigPassthroughCommand32) == 88);
static_assert(sizeof(PciInformation) == 8);
static_assert(sizeof(LunInformation) == 12);

// Direction values of RequestBlock::typeAttributeDirection bits 6-7.
inline constexpr std::uint8_t DIRECTION_NONE = 0;
inline constexpr std::uint8_t DIRECTION_WRITE = 1;
inline constexpr std::uint8_t DIRECTION_READ = 2;
inline constexpr std::uint8_t TYPE_COMMAND = 0;
inline constexpr std::uint8_t TYPE_MESSAGE = 1;

inline constexpr std::uint8_t directionOf(std::uint8_t typeAttributeDirection) { return typeAttributeDirection >> 6; }
inline constexpr std::uint8_t typeOf(std::uint8_t typeAttributeDirection) { return typeAttributeDirection & 0x07; }

// The largest data length the small record's 16-bit field carries.
inline constexpr std::uint32_t SMALL_PASSTHROUGH_LIMIT = 0xFFFF;

inline constexpr char IOCTL_TYPE = 'B';
inline constexpr unsigned long PASSTHROUGH_32 = _IOWR(IOCTL_TYPE, 11, PassthroughCommand32);
inline constexpr unsigned long PASSTHROUGH = _IOWR(IOCTL_TYPE, 11, PassthroughCommand);
inline constexpr unsigned long BIG_PASSTHROUGH_32 = _IOWR(IOCTL_TYPE, 18, BigPassthroughCommand32);
inline constexpr unsigned long BIG_PASSTHROUGH = _IOWR(IOCTL_TYPE, 18, BigPassthroughCommand);
inline constexpr unsigned long GET_DRIVER_VERSION = _IOR(IOCTL_TYPE, 9, std::uint32_t);
inline constexpr unsigned long GET_PCI_INFORMATION = _IOR(IOCTL_TYPE, 1, PciInformation);
inline constexpr unsigned long GET_LUN_INFORMATION = _IOR(IOCTL_TYPE, 17, LunInformation);
inline constexpr unsigned long REGISTER_DISK = _IOW(IOCTL_TYPE, 13, LunAddress);
inline constexpr unsigned long REGISTER_NEW_DISKS = _IO(IOCTL_TYPE, 14);
inline constexpr unsigned long DEREGISTER_DISK = _IO(IOCTL_TYPE, 12);

static_assert(PASSTHROUGH_32 == 0xC054420B);
static_assert(PASSTHROUGH == 0xC058420B);
static_assert(BIG_PASSTHROUGH_32 == 0xC0584212);
static_assert(BIG_PASSTHROUGH == 0xC05C4212);
static_assert(GET_DRIVER_VERSION == 0x80044209);
static_assert(GET_PCI_INFORMATION == 0x80084201);
static_assert(GET_LUN_INFORMATION == 0x800C4211);
static_assert(REGISTER_DISK == 0x4008420D);
static_assert(REGISTER_NEW_DISKS == 0x420E);
static_assert(DEREGISTER_DISK == 0x420C);

// Names of the driver's entries and nodes; %d is the controller index, the second %d of a
// logical-drive name the logical drive's place among the controller's disks.
inline constexpr char PROC_ENTRY_FORMAT[] = "/proc/driver/tvork/tvork%d";
inline constexpr char OLD_PROC_ENTRY_FORMAT[] = "/proc/driver/vork/vork%d";
inline constexpr char NODE_FORMAT[] = "/dev/tvork/c%dd%d";
inline constexpr char NODE_DIRECTORY[] = "/dev/tvork/";
// The hypervisor names its nodes beside /dev/tvork.
inline constexpr char HYPERVISOR_NODE_FORMAT[] = "/dev/tvork-c%dd%d";
// A logical drive's entry under /sys/block is this prefix and its node's name (c0d1); the
// files of its unit lie under "device/".
inline constexpr char SYSFS_BLOCK_PREFIX[] = "/sys/block/tvork!";
inline constexpr char SYSFS_BLOCK_FORMAT[] = "/sys/block/tvork!c%dd%d";
// The driver version from which logical drives are listed under /sys/block.
inline constexpr std::uint32_t SYSFS_VERSION = 0x20600;
// Block device major numbers: one per controller from this one on.
inline constexpr unsigned FIRST_MAJOR = 104;
// Minor numbers per logical drive: the disk and its fifteen partitions.
inline constexpr unsigned MINORS_PER_DISK = 16;

} // namespace Kernel::Vork
