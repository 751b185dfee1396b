/*
 * Walks from a device up through its parents to find the controller-level device it belongs to.
 * The array-controller lookup and the unique-ID prefix both build on that walk. Nothing is cached,
 * so each answer follows the parent links as they stand at the time of the call.
 */
#include "schema/OwningController.h"

#include "common/String.h"
#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace Schema {

namespace {

// The controller-level types, in the order they are preferred.
const char* const OWNING_CONTROLLER_TYPES[] = {
    Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
    Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
    Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA,
};

// The nearest device of the given type, from the device itself upward; empty when none.
Common::shared_ptr<Core::Device> findNearestOfType(const Common::shared_ptr<Core::Device>& device,
                                                   const Common::string& type)
{
    Common::shared_ptr<Core::Device> current = device;
    while (current) {
        if (current->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, type)) {
            return current;
        }
        // The root has been tested by now, so the walk ends only after every level was checked.
        if (!current->HasParent()) {
            break;
        }
        current = current->GetParent();
    }
    return Common::shared_ptr<Core::Device>();
}

}  // namespace

Common::shared_ptr<Core::Device> findOwningController(const Common::shared_ptr<Core::Device>& device)
{
    // Type outranks distance, because each type gets a whole walk of its own. For a drive below an
    // array controller that sits below a storage system, the storage system is returned.
    for (const char* type : OWNING_CONTROLLER_TYPES) {
        Common::shared_ptr<Core::Device> found = findNearestOfType(device, Common::string(type));
        if (found) {
            return found;
        }
    }
    return Common::shared_ptr<Core::Device>();
}

Common::shared_ptr<Core::Device> findArrayController(const Common::shared_ptr<Core::Device>& device)
{
    const Common::string arrayController(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    // An empty device is handed straight back, so empty in gives empty out.
    if (!device || device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, arrayController)) {
        return device;
    }
    const Common::shared_ptr<Core::Device> owner = findOwningController(device);
    if (!owner || owner->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, arrayController)) {
        return owner;
    }
    Core::DeviceFinder finder(owner);
    finder.AddCriterion(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                        Core::AttributeValue(arrayController)));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

Common::string ownerUniqueID(const Core::Device& device)
{
    if (!device.HasParent()) {
        return Common::string();
    }
    // Starting at the parent keeps a controller from being found as its own owner.
    Common::shared_ptr<Core::Device> owner = findOwningController(device.GetParent());
    return owner ? owner->GetUniqueID() : Common::string();
}

}  // namespace Schema
