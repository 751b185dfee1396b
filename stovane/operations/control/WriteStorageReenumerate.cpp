#include "operations/control/WriteStorageReenumerate.h"

#include "core/DeviceAttributeText.h"
#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageControlNames.h"
#include "interface/StorageModNames.h"
#include "operations/cache/CacheOperationSupport.h"
#include "operations/control/LogicalReenumeratePredicate.h"
#include "operations/framework/SharedFilters.h"
#include "schema/StorageSystem.h"

namespace Operations {

namespace {

namespace DeviceNames = Interface::StorageMod::Device;
namespace Controller = Interface::StorageMod::ArrayController;
namespace StorageSystemNames = Interface::StorageMod::StorageSystem;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace Status = Interface::MAVEMod::OperationReturn;
namespace Reason = Interface::MAVEMod::UnavailableOperationReason;
namespace Cap = Interface::MAVEMod::Capability;

bool isStorageSystem(const Common::shared_ptr<Core::Device>& device)
{
    return Core::DeviceTypeText(device) == StorageSystemNames::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
}

bool isLocalControllerInGoodStatus(const Common::shared_ptr<Core::Device>& device)
{
    if (Core::DeviceAttributeText(device, Controller::ATTR_NAME_LOCATION) != Controller::ATTR_VALUE_LOCATION_LOCAL) {
        return false;
    }
    FilterControllerStatus status;
    return status.Apply(device).m_available;
}

// Available on a storage system, and on a local array controller that passes the
// controller-status check.
class WriteStorageReenumerateFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        if (isStorageSystem(device) || isLocalControllerInGoodStatus(device)) {
            result.UnpublishAttribute(Reason::ATTR_NAME_UNAVAILABLE_REASON);
            return result;
        }
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
        return result;
    }
};

} // namespace

WriteStorageReenumerate::WriteStorageReenumerate()
    : WriteOperation(DeviceNames::OPERATION_WRITE_REENUMERATE, newFilter<WriteStorageReenumerateFilter>, OPERATION_FLAGS)
{
}

Core::OperationReturn WriteStorageReenumerate::Visit(Core::Device* target)
{
    const Common::shared_ptr<Core::Device> device = target->GetSharedPtr();
    Common::string type(DeviceNames::ATTR_VALUE_REENUMERATE_TYPE_DEFAULT);
    if (HasArgument(DeviceNames::ATTR_NAME_REENUMERATE_TYPE)) {
        type = GetArgumentValueFor(DeviceNames::ATTR_NAME_REENUMERATE_TYPE);
    }
    bool ok = true;
    if (type == DeviceNames::ATTR_VALUE_REENUMERATE_TYPE_LOGICAL) {
        LogicalReenumeratePredicate predicate;
        ok = AllSucceeded(device->Reenumerate(predicate));
    } else if (type == DeviceNames::ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL) {
        ok = AllSucceeded(device->Refresh());
        if (auto* storageSystem = dynamic_cast<Schema::StorageSystem*>(device.get())) {
            ok = storageSystem->refreshControllers().IsSuccess() && ok;
            ok = ReenumerateDevicesOfType(device, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) && ok;
        }
        ok = ReenumerateDevicesOfType(device, Enclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) && ok;
    } else {
        Core::Device::ReenumeratePredicate predicate;
        ok = AllSucceeded(device->Reenumerate(predicate));
    }
    return ok ? Core::OperationReturn() : Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_FAILURE));
}

Common::shared_ptr<Core::Capability> WriteStorageReenumerate::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    const Common::shared_ptr<Core::Capability> types =
        CacheOperations::stringClass(DeviceNames::ATTR_NAME_REENUMERATE_TYPE, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    root->PublishCapability(types);
    CacheOperations::addInstance(types, DeviceNames::ATTR_VALUE_REENUMERATE_TYPE_DEFAULT, true, false);
    const Common::string type = Core::DeviceTypeText(device);
    if (type == StorageSystemNames::ATTR_VALUE_TYPE_STORAGE_SYSTEM || type == Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) {
        CacheOperations::addInstance(types, DeviceNames::ATTR_VALUE_REENUMERATE_TYPE_LOGICAL, false, false);
        CacheOperations::addInstance(types, DeviceNames::ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL, false, false);
    }
    return root;
}

bool WriteStorageReenumerate::AllSucceeded(const Core::OperationReturnList& results)
{
    for (const Core::OperationReturn& result : results) {
        if (!result.IsSuccess()) {
            return false;
        }
    }
    return true;
}

bool WriteStorageReenumerate::ReenumerateDevicesOfType(const Common::shared_ptr<Core::Device>& device, const char* type)
{
    Core::DeviceFinder finder(device);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(type)));
    Common::list<Common::shared_ptr<Core::Device>> found;
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    bool ok = true;
    for (const Common::shared_ptr<Core::Device>& each : found) {
        Core::Device::ReenumeratePredicate predicate;
        ok = AllSucceeded(each->Reenumerate(predicate)) && ok;
    }
    return ok;
}

} // namespace Operations
