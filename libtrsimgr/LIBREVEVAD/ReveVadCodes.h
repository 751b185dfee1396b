#pragma once

#include <cstdint>

// Object types, the type-argument flag, the information, set and control codes, the
// sub-arguments of control calls and the result codes of the exported interface.
namespace ReveVad {

namespace ObjectType {
// Device-class types: the root and the classes under it.
inline constexpr std::uint32_t root = 0;
inline constexpr std::uint32_t fibreChannel = 1;
inline constexpr std::uint32_t hostArray = 2;
inline constexpr std::uint32_t hostScsi = 3;
inline constexpr std::uint32_t nonVantisClass = 5;
// Device types.
inline constexpr std::uint32_t hostController = 0x8000;
inline constexpr std::uint32_t remoteDevice = 0x8001;
inline constexpr std::uint32_t chassis = 0x8002;
inline constexpr std::uint32_t logicalDisk = 0x8003;
inline constexpr std::uint32_t physicalDisk = 0x8005;
inline constexpr std::uint32_t tape = 0x8007;
inline constexpr std::uint32_t diskExtent = 0x8008;
inline constexpr std::uint32_t logicalDiskLocal = 0x8009;
inline constexpr std::uint32_t logicalDiskExternal = 0x800A;
inline constexpr std::uint32_t failedHostController = 0x800B;
inline constexpr std::uint32_t nonVantisController = 0x800C;
inline constexpr std::uint32_t nonVantisPhysicalDisk = 0x800D;
inline constexpr std::uint32_t csmiDevice = 0x800E;
inline constexpr std::uint32_t cvp = 0x800F;
// Carried by objects that never appear in the tree (driver-level chain heads, class discoverers).
inline constexpr std::uint32_t none = 0xFFFFFFFF;
// Device types start here; below are device-class types.
inline constexpr std::uint32_t firstDeviceType = 0x8000;
} // namespace ObjectType

// Flag of the type argument of open and enumerate: rediscover the children of the type
// before answering. Receivers look the type up with the flag cleared.
inline constexpr std::uint32_t rescanFlag = 0x4000;

constexpr std::uint32_t withoutRescanFlag(std::uint32_t typeArgument)
{
    return typeArgument & ~rescanFlag;
}

namespace InfoCode {
inline constexpr std::uint32_t hostDeviceInfo = 1;
inline constexpr std::uint32_t fibreDeviceInfo = 2;
inline constexpr std::uint32_t versionInfo = 3;
inline constexpr std::uint32_t scsiAddressingInfo = 4;
inline constexpr std::uint32_t presenceInfo = 5;
inline constexpr std::uint32_t remoteDeviceInfo = 6;
inline constexpr std::uint32_t driveInfo = 7;
inline constexpr std::uint32_t objectInfo = 8;
inline constexpr std::uint32_t diskExtentInfo = 9;
inline constexpr std::uint32_t xmlReportInfo = 10;
inline constexpr std::uint32_t tolkInfo = 11;
inline constexpr std::uint32_t fibreHbaInfo = 12;
inline constexpr std::uint32_t scsiLunInfo = 13;
inline constexpr std::uint32_t lvmNodeInfo = 14;
inline constexpr std::uint32_t nonVtPhysDrvInfo = 15;
inline constexpr std::uint32_t nonVtHostDeviceInfo = 16;
inline constexpr std::uint32_t csmiDeviceInfo = 17;
} // namespace InfoCode

namespace SetCode {
inline constexpr std::uint32_t regNewDisk = 0x6001;
inline constexpr std::uint32_t deregNewDisk = 0x6002;
inline constexpr std::uint32_t regEvent = 0x6003;
inline constexpr std::uint32_t deregEvent = 0x6004;
inline constexpr std::uint32_t defaultTimeout = 0x6005;
} // namespace SetCode

namespace ControlCode {
inline constexpr std::uint32_t tolkRequest = 0x8001;
inline constexpr std::uint32_t scsiRequest = 0x8002;
inline constexpr std::uint32_t systemEVRequest = 0x8003;
inline constexpr std::uint32_t csmiRequest = 0x8004;
inline constexpr std::uint32_t passthruRequest = 0x8005;
} // namespace ControlCode

// Sub-argument of the legacy, SCSI and passthrough control codes.
namespace Direction {
inline constexpr std::uint32_t fromDevice = 1;
inline constexpr std::uint32_t toDevice = 2;
inline constexpr std::uint32_t noData = 3;
// Bits 0-1 of a SCSI request's sub-argument hold the direction.
inline constexpr std::uint32_t mask = 0x3;
// Marks a SCSI request as a controller message rather than a command; only
// array-controller paths honour it.
inline constexpr std::uint32_t messageFlag = 0x50;
} // namespace Direction

// Sub-argument of control 0x8003.
inline constexpr std::uint32_t systemEVRead = 1;
inline constexpr std::uint32_t systemEVWrite = 2;

// Written into the first u32 of the caller's buffer before a device is asked for code 3.
inline constexpr std::uint32_t versionSignature = 0x03325200;

// Bit of OBJECT_INFO capabilities: the path honours the message flag of SCSI requests.
inline constexpr std::uint32_t capabilityMessageRequests = 0x2;

namespace Result {
inline constexpr std::uint32_t success = 0;
inline constexpr std::uint32_t bufferTooSmall = 1;         // nothing written, size unchanged
inline constexpr std::uint32_t successLargerBuffer = 2;    // code 8 on the root and device classes
inline constexpr std::uint32_t noMoreEntries = 3;
inline constexpr std::uint32_t noScsiAddress = 0x80000000;
inline constexpr std::uint32_t notInitialised = 0x80000003; // also: no worker thread could be started
inline constexpr std::uint32_t notSupported = 0x80000004;
inline constexpr std::uint32_t invalidRequest = 0x80000005;
inline constexpr std::uint32_t timedOut = 0x80000006;
inline constexpr std::uint32_t objectVanished = 0x80000007;
inline constexpr std::uint32_t invalidHandle = 0x80000008;
inline constexpr std::uint32_t commandFailed = 0x80000009;
inline constexpr std::uint32_t fibreBufferUnderrun = 0x8000000C;
inline constexpr std::uint32_t fibreBufferOverrun = 0x8000000D;
} // namespace Result

} // namespace ReveVad
