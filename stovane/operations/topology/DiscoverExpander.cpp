#include "operations/topology/DiscoverExpander.h"

#include "commands/DeviceInventoryCommands.h"
#include "interface/MAVEModNames.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/SharedFilters.h"
#include "operations/topology/EnclosureOwner.h"
#include "operations/topology/HexFormatting.h"
#include "operations/topology/IdentifiedDevice.h"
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

const IdentityNames EXPANDER_NAMES{ExpanderNames::ATTR_NAME_PORT,           ExpanderNames::ATTR_VALUE_PORT_UNKNOWN,
                                   ExpanderNames::ATTR_NAME_BOX,            ExpanderNames::ATTR_NAME_VENDOR_ID,
                                   ExpanderNames::ATTR_NAME_PRODUCT_ID,     ExpanderNames::ATTR_NAME_FIRMWARE_REVISION,
                                   ExpanderNames::ATTR_NAME_WWID,           ExpanderNames::ATTR_NAME_ACTIVE_PATH_PORT,
                                   ExpanderNames::ATTR_NAME_ACTIVE_PATH_BOX};

}  // namespace

Core::OperationReturn DiscoverExpander::visit(Schema::ArrayController& controller)
{
    return discoverExpanders(controller, controllerChannel(controller));
}

Core::OperationReturn DiscoverExpander::visit(Schema::StorageEnclosure& enclosure)
{
    const std::optional<BoxChannel> channel = enclosureChannel(EnclosureOwner(enclosure), enclosure);
    if (!channel) {
        return Core::OperationReturn(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    }
    return discoverExpanders(enclosure, *channel);
}

Core::OperationReturn DiscoverExpander::discoverExpanders(Core::Device& parent, const BoxChannel& channel)
{
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(parent.GetSharedPtr());
    const auto isExpander = addressableOfType(PHYSICAL_LUN_ENTRY::TYPE_EXPANDER);
    return forEachListedDevice(owner, channel.scsi, isExpander, [&](const PHYSICAL_LUN_ENTRY& entry) {
        auto* expander = new Schema::Expander(passThruAddress(channel.handle, entry));
        const Common::shared_ptr<Core::Device> owned(expander);
        PHYSICAL_DRIVE_STATUS reply;
        const Core::OperationReturn result = identify(owner, channel.tolk, expander->getDeviceNumber(), reply);
        const ReplyView view = viewOf(reply);
        if (result.IsSuccess() && view.byte(BOX_INDEX_OFFSET) == channel.box) {
            publishIdentity(*expander, view, EXPANDER_NAMES, owner);
            parent.PublishDevice(owned);
        }
        return result;
    });
}

Common::shared_ptr<Core::Filter> DiscoverExpander::pFilterImpl() const
{
    return newFilter<DiscoverExpanderFilter>();
}

}  // namespace Operations
