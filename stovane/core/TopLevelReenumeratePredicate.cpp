/*
 * Decides by device type which discoveries and associations a re-enumeration performs.
 */
#include "core/TopLevelReenumeratePredicate.h"

#include "core/DeviceAttributeText.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace Interface::StorageMod {

DefaultReenumeratePredicate::DefaultReenumeratePredicate(const Common::shared_ptr<Core::Device>& reference)
    : m_reference(reference)
{
}

bool DefaultReenumeratePredicate::ShouldPerformDiscovery(Common::shared_ptr<Core::Device> device,
                                                         Common::string operation)
{
    // Without both devices there is nothing to judge by, so the discovery is refused.
    if (!device || !m_reference) {
        return false;
    }
    // The type of the judged device matters only when the reference device is the root.
    if (Core::DeviceTypeText(m_reference) != MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT) {
        return true;
    }
    const Common::string type = Core::DeviceTypeText(device);
    if (type == ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) {
        return false;
    }
    if (type != StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM) {
        return true;
    }
    // Under the root, a storage system passes for this one operation name and fails for any other,
    // while types not named above have already passed.
    return operation == StorageSystem::OPERATION_DISCOVER_ARRAY_CONTROLLERS;
}

}  // namespace Interface::StorageMod

bool TopLevelReenumeratePredicate::ShouldPerformAssociation(Common::shared_ptr<Core::Device>, Common::string)
{
    // Only associations are refused here; discoveries still follow the inherited rule.
    return false;
}
