#include "libtrsimgr/HARDWARE/ControllerInformation.h"

#include <algorithm>
#include <cstdio>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/HARDWARE/ControllerCommands.h"

namespace Hardware::Information {

namespace {

using namespace Commands;

constexpr std::uint32_t massStorageOther = 0x18000;
constexpr std::uint16_t noSlot = 255;
constexpr std::uint8_t softwareRaidBit = 0x04;
constexpr std::size_t serialNumberField = 44;
constexpr std::size_t inquiryVendor = 8;
constexpr std::size_t inquiryProduct = 16;

void writeSlot(const LegacyReply& identify, const HostDeviceLog& log, ReveVad::REVEVAD_HOST_DEVICE_INFO& info)
{
    info.slotNumber = noSlot;
    const std::uint8_t slot = identify.data[IdentifyField::pciSlot];
    if ((identify.data[IdentifyField::softwareRaidFlags] & softwareRaidBit) != 0) {
        info.slotNumber = 0;
        logPlain(log.softwareRaid);
    } else if (slot == noSlot) {
        logPlain(log.noSlot);
    } else {
        info.slotNumber = slot;
        OperatingSystem::LogLine(__LINE__) << log.slotFromRom << unsigned{slot};
    }
}

// The part of the host-device information that the first later node reading it for a chain
// node (the driver) adds.
std::uint32_t completedByLaterNode(RequestChainNode& node, ReveVad::REVEVAD_HOST_DEVICE_INFO& info)
{
    using Op = ReadOp<RequestChainNode, ReveVad::REVEVAD_HOST_DEVICE_INFO>;
    Op* later = findInChain<Op>(&node);
    return later != nullptr ? later->read(&node, &info) : ReveVad::Result::notSupported;
}

} // namespace

std::uint32_t readHostDevice(RequestChainNode& node, TolkDevice& controller, const HostDeviceLog& log,
                             ReveVad::REVEVAD_HOST_DEVICE_INFO& info)
{
    logPlain(log.banner);
    const LegacyReply identify = identifyController(controller);
    if (!identify.good)
        return ReveVad::Result::commandFailed;
    info.busType = ReveVad::BusType::pci;
    std::copy(identify.at(IdentifyField::firmwareRevision), identify.at(IdentifyField::firmwareRevision) + 4,
              info.serialNumber);
    const std::uint8_t* rom = identify.at(IdentifyField::romRevision);
    std::snprintf(info.optionRomVersion, sizeof info.optionRomVersion, "%u %u %u %u", rom[0], rom[1], rom[2], rom[3]);
    if (const std::optional<SerialNumber> serial = subsystemSerialNumber(controller))
        std::copy(serial->text, serial->text + sizeof serial->text, info.serialNumber);
    info.classCode = massStorageOther;
    writeSlot(identify, log, info);
    return completedByLaterNode(node, info);
}

std::uint32_t readHostLocation(RequestChainNode& node, ReveVad::REVEVAD_HOST_DEVICE_INFO& info)
{
    info.busType = ReveVad::BusType::pci;
    info.slotNumber = noSlot;
    return completedByLaterNode(node, info);
}

std::optional<SerialNumber> subsystemSerialNumber(TolkDevice& controller)
{
    const LegacyReply reply = sendLegacy(controller, Opcode::senseSubsystemInformation, 0, 0, Length::subsystemInformation);
    if (!reply.good)
        return std::nullopt;
    SerialNumber serial;
    std::copy(reply.at(serialNumberField), reply.at(serialNumberField) + sizeof serial.text, serial.text);
    return serial;
}

bool copyInquiryIdentity(ScsiDevice& controller, ReveVad::REVEVAD_REMOTE_DEVICE_INFO& info)
{
    const ScsiReply reply = inquiry(controller);
    if (!reply.good())
        return false;
    std::copy(reply.at(inquiryProduct), reply.at(inquiryProduct) + sizeof info.productId, info.productId);
    std::copy(reply.at(inquiryVendor), reply.at(inquiryVendor) + sizeof info.vendorId, info.vendorId);
    return true;
}

std::uint32_t readRemoteIdentifier(const std::uint8_t* lun, std::string& identifier)
{
    if (lun == nullptr)
        return ReveVad::Result::notSupported;
    const std::uint32_t value = le32(lun);
    identifier = formatText("rctrl %x %x", value, value + 1);
    return ReveVad::Result::success;
}

std::uint32_t readRemoteAddressPart(const std::uint8_t* lun, ReveVad::REVEVAD_REMOTE_DEVICE_INFO& info)
{
    if (lun == nullptr)
        return ReveVad::Result::notSupported;
    info.port = static_cast<std::uint8_t>((lun[3] & 0x1F) - 1);
    std::copy(lun, lun + sizeof info.lunAddress, info.lunAddress);
    return ReveVad::Result::success;
}

} // namespace Hardware::Information
