#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/DATA/RequestChainNode.h"
#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"

// The information records that the array controllers of both families fill alike: the
// host-device information of a host controller and the parts of a remote controller's
// remote-device information.
namespace Hardware::Information {

// The lines a host controller writes to the log as it reads its host-device information.
struct HostDeviceLog {
    const char* banner;
    const char* softwareRaid;
    const char* noSlot;
    const char* slotFromRom; // followed by the slot number
};

// The host-device information of the host controller `node` (whose legacy commands go
// through `controller`), as far as the controller tells it, then completed by the first later
// node that reads it for a chain node (the driver, which adds the PCI location). 0x80000009
// with nothing written when identify controller fails; 0x80000004 when no later node reads
// it (the controller's fields stay written).
std::uint32_t readHostDevice(RequestChainNode& node, TolkDevice& controller, const HostDeviceLog& log,
                             ReveVad::REVEVAD_HOST_DEVICE_INFO& info);

// The host-device information of a host controller `node` that could not be identified, as
// far as others than the controller tell it: the PCI bus, no slot of its own, completed by the
// first later node that reads it for a chain node (the driver's PCI location, the slot table's
// slot and the PCI identity). What that node answers; 0x80000004 when no later node reads it.
std::uint32_t readHostLocation(RequestChainNode& node, ReveVad::REVEVAD_HOST_DEVICE_INFO& info);

// Bytes 44 to 75 of the sense subsystem information reply; none when the command fails.
struct SerialNumber {
    char text[32];
};
std::optional<SerialNumber> subsystemSerialNumber(TolkDevice& controller);

// Copies the vendor and product identification of the remote controller's INQUIRY into the
// record; false (nothing copied) when the INQUIRY fails.
bool copyInquiryIdentity(ScsiDevice& controller, ReveVad::REVEVAD_REMOTE_DEVICE_INFO& info);

// The identifier of a remote controller whose 8-byte LUN is `lun`: "rctrl %x %x" with the
// little-endian value of its first four bytes and that value plus 1.
std::uint32_t readRemoteIdentifier(const std::uint8_t* lun, std::string& identifier);
// The address part of a remote controller's remote-device information: the port,
// (LUN byte 3 AND 0x1F) - 1 in 8 bits, and the LUN.
std::uint32_t readRemoteAddressPart(const std::uint8_t* lun, ReveVad::REVEVAD_REMOTE_DEVICE_INFO& info);
// Both answer 0x80000004 when `lun` is null: the remote controller carries no address the
// host controller gave it.

// The remote-device information of a remote controller as both families' remote nodes fill
// it: sense subsystem information (0x80000009 with nothing written when it fails), the
// device and bus type and serial number, then the INQUIRY identity (0x80000009 when it
// fails), and in both cases the address part from the first later node that reads it for a
// `Remote`. `clearPort` also writes the port 0 before the address part.
template <class Remote>
std::uint32_t readRemoteDevice(Remote& remote, bool clearPort, ReveVad::REVEVAD_REMOTE_DEVICE_INFO& info);

// The remote-device record's fixed values.
inline constexpr std::uint16_t remoteDeviceType = 12;
inline constexpr std::uint8_t remoteBusSas = 3;
inline constexpr std::uint8_t remoteBusFibre = 4;

template <class Remote>
std::uint32_t readRemoteDevice(Remote& remote, bool clearPort, ReveVad::REVEVAD_REMOTE_DEVICE_INFO& info)
{
    const std::optional<SerialNumber> serial = subsystemSerialNumber(remote);
    if (!serial)
        return ReveVad::Result::commandFailed;
    info.busType = remoteBusSas;
    info.deviceType = remoteDeviceType;
    std::copy(serial->text, serial->text + sizeof serial->text, info.serialNumber);
    if (clearPort)
        info.port = 0;
    info.reserved33 = 0;
    const bool identified = copyInquiryIdentity(remote, info);
    using Op = ReadOp<Remote, ReveVad::REVEVAD_REMOTE_DEVICE_INFO>;
    if (Op* parent = findInChain<Op>(&remote))
        parent->read(&remote, &info);
    return identified ? ReveVad::Result::success : ReveVad::Result::commandFailed;
}

} // namespace Hardware::Information
