#include "operations/topology/IdentifiedDevice.h"

#include <cstring>

#include "common/PrintfText.h"
#include "core/DeviceFinder.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/topology/HexFormatting.h"
#include "schema/PhysicalDrive.h"

namespace Operations::IdentifiedDevice {

namespace {

constexpr std::uint8_t LUN_ADDRESS_MASK = 0x3F;
constexpr std::size_t LUN_CHECK_BYTE = 3;

}  // namespace

bool isAddressable(const PHYSICAL_LUN_ENTRY& entry)
{
    return (entry.bLunAddress[LUN_CHECK_BYTE] & LUN_ADDRESS_MASK) == 0;
}

Schema::PassThru::Address passThruAddress(std::uint32_t handle, const PHYSICAL_LUN_ENTRY& entry)
{
    Schema::PassThru::Address address{handle, 0, 0};
    std::memcpy(&address[1], entry.bLunAddress, sizeof entry.bLunAddress);
    return address;
}

void publishIdentity(Core::Device& device, const ReplyView& reply, const IdentityNames& names,
                     const Common::shared_ptr<Core::Device>& owner)
{
    publishText(device, names.port, portText(reply, PORT_OFFSET, names.portUnknown));
    publishText(device, names.box, boxText(reply.byte(BOX_OFFSET)));
    publishText(device, names.vendor, reply.text(VENDOR_OFFSET, VENDOR_WIDTH));
    publishText(device, names.product, reply.text(PRODUCT_OFFSET, PRODUCT_WIDTH));
    publishText(device, names.firmware, reply.text(FIRMWARE_OFFSET, FIRMWARE_WIDTH));
    publishText(device, names.wwid, hexBytes(reply.bytes(WWID_OFFSET, WWID_WIDTH)));
    const unsigned path = activePath(reply);
    if (path < PATH_COUNT && isMultiPathSupported(owner)) {
        publishText(device, names.activePathPort, reply.text(PATH_PORT_OFFSET + 2 * path, PORT_WIDTH));
        publishDecimal(device, names.activePathBox, reply.byte(PATH_BOX_OFFSET + path));
    }
}

Common::string portText(const ReplyView& reply, std::size_t offset, const char* unknownValue)
{
    const Common::string port = reply.text(offset, PORT_WIDTH);
    if (port.empty() || port == "  ") {
        return Common::string();
    }
    return port == "??" ? Common::string(unknownValue) : port;
}

unsigned activePath(const ReplyView& reply)
{
    const unsigned path = reply.byte(ACTIVE_PATH_OFFSET);
    return path < PATH_COUNT && reply.bit(PATH_PRESENT_OFFSET, path) ? path : PATH_COUNT;
}

Common::string boxText(std::uint8_t box)
{
    return box == 0 || box == CONTROLLER_BOX ? Common::string() : Common::printfText("%u", box);
}

Core::OperationReturn identify(const Common::shared_ptr<Core::Device>& owner, TOLKDevice& via,
                               std::uint16_t deviceNumber, PHYSICAL_DRIVE_STATUS& reply)
{
    std::memset(&reply, 0, sizeof reply);
    Core::OperationReturn result;
    Schema::PhysicalDrive::sendIdentifyPhysicalDrive(result, owner, &via, deviceNumber, reply);
    return result;
}

ReplyView viewOf(const PHYSICAL_DRIVE_STATUS& reply)
{
    return ReplyView(reinterpret_cast<const std::uint8_t*>(&reply), sizeof reply);
}

bool isMultiPathSupported(const Common::shared_ptr<Core::Device>& owner)
{
    namespace Controller = Interface::StorageMod::ArrayController;
    const Common::shared_ptr<Core::Device> controller =
        findFirstOfType(owner, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Core::DeviceFinder::DIRECTION_DOWN);
    return controller && controller->HasPrivateAttributeAndIs(Controller::ATTR_NAME_MULTI_PATH_SUPPORTED,
                                                              Controller::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE);
}

}  // namespace Operations::IdentifiedDevice
