#include "operations/topology/EnclosureOwner.h"

#include "interface/StorageModNames.h"
#include "operations/topology/IdentifiedDevice.h"
#include "schema/OwningController.h"

namespace Operations {

EnclosureOwner::EnclosureOwner(const Core::Device& enclosure)
    : device(enclosure.HasParent() ? Schema::findOwningController(enclosure.GetParent())
                                   : Common::shared_ptr<Core::Device>())
    , tolk(dynamic_cast<ConcreteTOLKDevice*>(device.get()))
    , scsi(dynamic_cast<ConcreteSCSIDevice*>(device.get()))
{
}

std::uint8_t boxIndexOf(const Core::Device& enclosure)
{
    const Common::Any index = enclosure.GetPrivateValue(Interface::StorageMod::StorageEnclosure::ATTR_NAME_BOX_INDEX);
    const std::uint8_t* value = index.get<std::uint8_t>();
    return value != nullptr ? *value : 0;
}

BoxChannel controllerChannel(Schema::ArrayController& controller)
{
    ConcreteSCSIDevice& scsi = controller;
    return BoxChannel{static_cast<ConcreteTOLKDevice&>(controller), scsi, scsi.getHandle(), IdentifiedDevice::CONTROLLER_BOX};
}

std::optional<BoxChannel> enclosureChannel(const EnclosureOwner& owner, const Core::Device& enclosure)
{
    if (!owner.hasInterfaces()) {
        return std::nullopt;
    }
    return BoxChannel{*owner.tolk, *owner.scsi, owner.scsi->getHandle(), boxIndexOf(enclosure)};
}

}  // namespace Operations
