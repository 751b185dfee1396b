#include "operations/topology/DiscoverExpander.h"

#include "commands/DeviceInventoryCommands.h"
#include "interface/MAVEModNames.h"
#include "operations/topology/DevicePublishing.h"
#include "operations/topology/EnclosureOwner.h"
#include "operations/topology/HexFormatting.h"
#include "operations/topology/IdentifiedDevice.h"
#include "operations/topology/SharedFilters.h"
#include "schema/Expander.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

namespace ExpanderNames = Interface::StorageMod::Expander;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;
using namespace IdentifiedDevice;

class DiscoverExpanderFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        if (hasType(*device, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
            FilterSASControllerFeatures sas;
            return localControllerThen(device, sas);
        }
        if (hasType(*device, Enclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) &&
            !device->HasPrivateAttribute(Enclosure::ATTR_NAME_BOX_INDEX)) {
            return notApplicable();
        }
        return Core::FilterReturn();
    }
};

void publishIdentity(Core::Device& expander, const ReplyView& reply, const Common::shared_ptr<Core::Device>& owner)
{
    publishText(expander, ExpanderNames::ATTR_NAME_PORT,
                portText(reply, PORT_OFFSET, ExpanderNames::ATTR_VALUE_PORT_UNKNOWN));
    publishText(expander, ExpanderNames::ATTR_NAME_BOX, boxText(reply.byte(BOX_OFFSET)));
    publishText(expander, ExpanderNames::ATTR_NAME_VENDOR_ID, reply.text(VENDOR_OFFSET, VENDOR_WIDTH));
    publishText(expander, ExpanderNames::ATTR_NAME_PRODUCT_ID, reply.text(PRODUCT_OFFSET, PRODUCT_WIDTH));
    publishText(expander, ExpanderNames::ATTR_NAME_FIRMWARE_REVISION, reply.text(FIRMWARE_OFFSET, FIRMWARE_WIDTH));
    publishText(expander, ExpanderNames::ATTR_NAME_WWID, hexBytes(reply.bytes(WWID_OFFSET, WWID_WIDTH)));
    const unsigned path = activePath(reply);
    if (path < PATH_COUNT && isMultiPathSupported(owner)) {
        publishText(expander, ExpanderNames::ATTR_NAME_ACTIVE_PATH_PORT,
                    reply.text(PATH_PORT_OFFSET + 2 * path, PORT_WIDTH));
        publishDecimal(expander, ExpanderNames::ATTR_NAME_ACTIVE_PATH_BOX, reply.byte(PATH_BOX_OFFSET + path));
    }
}

}  // namespace

Core::OperationReturn DiscoverExpander::visit(Schema::ArrayController& controller)
{
    ConcreteSCSIDevice& scsi = controller;
    return discoverExpanders(controller, static_cast<ConcreteTOLKDevice&>(controller), scsi, scsi.getHandle(),
                             CONTROLLER_BOX);
}

Core::OperationReturn DiscoverExpander::visit(Schema::StorageEnclosure& enclosure)
{
    const EnclosureOwner owner(enclosure);
    if (!owner.hasInterfaces()) {
        return Core::OperationReturn(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    }
    return discoverExpanders(enclosure, *owner.tolk, *owner.scsi, owner.scsi->getHandle(), boxIndexOf(enclosure));
}

Core::OperationReturn DiscoverExpander::discoverExpanders(Core::Device& parent, TOLKDevice& tolk, SCSIDevice& scsi,
                                                          std::uint32_t handle, std::uint8_t boxSelector)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(parent.GetSharedPtr());
    ReportPhysicalLunsType2 luns;
    if (!luns.execute(&scsi)) {
        return result;
    }
    for (const PHYSICAL_LUN_ENTRY& entry : luns) {
        if (!result.IsSuccess()) {
            break;
        }
        if (entry.bDeviceType != PHYSICAL_LUN_ENTRY::TYPE_EXPANDER || !isAddressable(entry)) {
            continue;
        }
        auto* expander = new Schema::Expander(passThruAddress(handle, entry));
        const Common::shared_ptr<Core::Device> owned(expander);
        PHYSICAL_DRIVE_STATUS reply;
        result = identify(owner, tolk, expander->getDeviceNumber(), reply);
        const ReplyView view = viewOf(reply);
        if (!result.IsSuccess() || view.byte(BOX_INDEX_OFFSET) != boxSelector) {
            continue;
        }
        publishIdentity(*expander, view, owner);
        parent.PublishDevice(owned);
    }
    return result;
}

Common::shared_ptr<Core::Filter> DiscoverExpander::pFilterImpl() const
{
    return newFilter<DiscoverExpanderFilter>();
}

}  // namespace Operations
