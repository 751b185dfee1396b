#include "operations/topology/EnclosureOwner.h"

#include "interface/StorageModNames.h"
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

}  // namespace Operations
