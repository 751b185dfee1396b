#include "diagnostics/collection/ScsiPagesAllowed.h"

#include "interface/StorageModNames.h"

namespace Diagnostics {

namespace {

namespace System = Interface::StorageMod::StorageSystem;
namespace Controller = Interface::StorageMod::ArrayController;

} // namespace

bool scsiPagesAllowed(const Common::shared_ptr<Core::Device>& owner)
{
    if (!owner) {
        return true;
    }
    if (owner->HasAttribute(System::ATTR_NAME_STORAGE_SYSTEM_NAME)) {
        const Common::string name = owner->GetValueFor(System::ATTR_NAME_STORAGE_SYSTEM_NAME);
        return name != System::ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_LFF &&
               name != System::ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_SFF;
    }
    return !owner->HasPrivateAttributeAndIs(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                            Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV);
}

} // namespace Diagnostics
