#include "operations/control/LogicalReenumeratePredicate.h"

#include "core/DeviceAttributeText.h"
#include "interface/StorageModNames.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace StorageSystem = Interface::StorageMod::StorageSystem;
namespace Array = Interface::StorageMod::Array;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;

bool isControllerLevel(const Common::string& type)
{
    return type == Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER || type == StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
}

bool isArrayLevel(const Common::string& type)
{
    return type == Array::ATTR_VALUE_TYPE_ARRAY || type == LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;
}

} // namespace

bool LogicalReenumeratePredicate::ShouldPerformDiscovery(Common::shared_ptr<Core::Device> device, Common::string operation)
{
    const Common::string type = Core::DeviceTypeText(device);
    if (isControllerLevel(type)) {
        return operation == Controller::OPERATION_DISCOVER_ARRAYS || operation == StorageSystem::OPERATION_DISCOVER_INITIATORS;
    }
    return isArrayLevel(type);
}

bool LogicalReenumeratePredicate::ShouldRecurse(Common::shared_ptr<Core::Device> device)
{
    const Common::string type = Core::DeviceTypeText(device);
    return isControllerLevel(type) || isArrayLevel(type);
}

bool LogicalReenumeratePredicate::ShouldPublishWriteOperation(Common::shared_ptr<Core::Device> device, Common::string)
{
    return ShouldRecurse(device);
}

bool LogicalReenumeratePredicate::ShouldPruneChildren(Common::shared_ptr<Core::Device> device)
{
    return isArrayLevel(Core::DeviceTypeText(device));
}

} // namespace Operations
