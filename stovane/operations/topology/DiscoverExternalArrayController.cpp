#include "operations/topology/DiscoverExternalArrayController.h"

#include "commands/DeviceInventoryCommands.h"
#include "common/PrintfText.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/SharedFilters.h"
#include "operations/topology/HexFormatting.h"
#include "operations/topology/IdentifiedDevice.h"
#include "schema/ExternalArrayController.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

namespace External = Interface::StorageMod::ExternalArrayController;
using namespace IdentifiedDevice;

constexpr std::uint8_t DESIGNATOR_NAA = 3;
constexpr std::uint8_t DESIGNATOR_VENDOR_SPECIFIC = 0;
constexpr std::size_t ENCLOSURE_ADDRESS_LENGTH = 8;
constexpr std::size_t TBM_DESIGNATOR_MIN_LENGTH = 20;
constexpr std::size_t TBM_ADDRESS_OFFSET = 16;

class DiscoverExternalArrayControllerFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        FilterSASControllerFeatures sas;
        return localControllerThen(device, sas);
    }
};

std::uint8_t designatorByte(const DEVICE_IDENTIFICATION& record, std::size_t index)
{
    return static_cast<std::uint8_t>(record.bIdentifier[index]);
}

// The enclosure address (every NAA identifier of 8 bytes but the first) and the TBM address
// (vendor-specific identifiers of 20 bytes or more); the last in page order wins.
void publishIdentificationPage(Schema::ExternalArrayController& device)
{
    VPDPage83 page;
    if (!page.execute(&static_cast<ConcretePassThruDevice&>(device))) {
        return;
    }
    bool skipFirstNaa = true;
    for (const DEVICE_IDENTIFICATION& record : page) {
        const std::size_t length = record.bIdentifier.size();
        if (record.bIdentifierType == DESIGNATOR_NAA && length == ENCLOSURE_ADDRESS_LENGTH) {
            if (!skipFirstNaa) {
                publishText(device, External::ATTR_NAME_ENCLOSURE_ADDRESS,
                            hexBytes(reinterpret_cast<const std::uint8_t*>(record.bIdentifier.c_str()), length));
            }
            skipFirstNaa = false;
        } else if (record.bIdentifierType == DESIGNATOR_VENDOR_SPECIFIC && length >= TBM_DESIGNATOR_MIN_LENGTH) {
            publishText(device, External::ATTR_NAME_TBM_ADDRESS,
                        Common::printfText("%u.%u.%u.%u", designatorByte(record, TBM_ADDRESS_OFFSET),
                                           designatorByte(record, TBM_ADDRESS_OFFSET + 1),
                                           designatorByte(record, TBM_ADDRESS_OFFSET + 2),
                                           designatorByte(record, TBM_ADDRESS_OFFSET + 3)));
        }
    }
}

void publishIdentity(Schema::ExternalArrayController& device, const ReplyView& reply)
{
    publishText(device, External::ATTR_NAME_VENDOR_ID, reply.text(VENDOR_OFFSET, VENDOR_WIDTH));
    publishText(device, External::ATTR_NAME_PRODUCT_ID, reply.text(PRODUCT_OFFSET, PRODUCT_WIDTH));
    publishText(device, External::ATTR_NAME_FIRMWARE_REVISION,
                reply.text(FIRMWARE_OFFSET, FIRMWARE_WIDTH));
    publishText(device, External::ATTR_NAME_CONTROLLER_PORT,
                portText(reply, PORT_OFFSET, External::ATTR_VALUE_CONTROLLER_PORT_UNKNOWN));
    publishText(device, External::ATTR_NAME_WWID, hexBytes(reply.bytes(WWID_OFFSET, WWID_WIDTH)));
    const unsigned path = activePath(reply);
    if (path < PATH_COUNT) {
        publishText(device, External::ATTR_NAME_ACTIVE_PORT, reply.text(PATH_PORT_OFFSET + 2 * path, PORT_WIDTH));
    }
}

}  // namespace

Core::OperationReturn DiscoverExternalArrayController::visit(Schema::ArrayController& controller)
{
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(controller.GetSharedPtr());
    const IMHandle handle = static_cast<ConcreteSCSIDevice&>(controller).getHandle();
    const auto isController = [](const PHYSICAL_LUN_ENTRY& entry) {
        return entry.bDeviceType == PHYSICAL_LUN_ENTRY::TYPE_ARRAY_CONTROLLER;
    };
    return forEachListedDevice(owner, static_cast<ConcreteSCSIDevice&>(controller), isController, [&](const PHYSICAL_LUN_ENTRY& entry) {
        auto* device = new Schema::ExternalArrayController(passThruAddress(handle, entry));
        const Common::shared_ptr<Core::Device> owned(device);
        PHYSICAL_DRIVE_STATUS reply;
        const Core::OperationReturn result = identify(owner, static_cast<ConcreteTOLKDevice&>(controller), device->getPort(), reply);
        if (result.IsSuccess()) {
            publishIdentity(*device, viewOf(reply));
            publishIdentificationPage(*device);
            controller.PublishDevice(owned);
        }
        return result;
    });
}

Common::shared_ptr<Core::Filter> DiscoverExternalArrayController::pFilterImpl() const
{
    return newFilter<DiscoverExternalArrayControllerFilter>();
}

}  // namespace Operations
