#include "operations/creation/WriteAutoConfigureStorage.h"

#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageCreationNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/ConfigurationFilters.h"
#include "operations/creation/CreationSupport.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "schema/Array.h"

namespace Operations {

namespace {

using namespace Creation;

namespace Level = Interface::StorageMod::LogicalDrive;
namespace Spare = Interface::ConfigMod::ArrayController;

constexpr const char* CONFIGURE_UNASSIGNED = Interface::ConfigMod::ArrayController::OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE;
constexpr const char* CONFIGURE_UNUSED_SPACE = Interface::ConfigMod::Array::OPERATION_WRITE_CONFIGURE_UNUSED_SPACE;

class WriteAutoConfigureStorageFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        FilterConfigureUnusedSpace unusedSpace;
        FilterConfigureUnassignedPhysicalDrive unassignedDrives;
        if (!applySharedFilter(unusedSpace, device, result)) {
            applySharedFilter(unassignedDrives, device, result);
        }
        return result;
    }
};

bool holdsDrives(const DevicePtr& array)
{
    const auto* schemaArray = dynamic_cast<const Schema::Array*>(array.get());
    return schemaArray != nullptr && schemaArray->getDataDriveMap().count() != 0;
}

}  // namespace

WriteAutoConfigureStorage::WriteAutoConfigureStorage()
    : WriteOperation(Interface::ConfigMod::StorageSystem::OPERATION_WRITE_AUTO_CONFIGURE_STORAGE, newFilter<WriteAutoConfigureStorageFilter>)
{
}

Core::OperationReturn WriteAutoConfigureStorage::visit(Schema::StorageSystem& storageSystem)
{
    return Visit(&storageSystem);
}

Core::OperationReturn WriteAutoConfigureStorage::visit(Schema::ArrayController& controller)
{
    return Visit(&controller);
}

Core::OperationReturn WriteAutoConfigureStorage::Visit(Core::Device* device)
{
    if (device == nullptr) {
        return Core::OperationReturn();
    }
    if (const auto unread = unreadConfiguration(device->GetSharedPtr())) {
        return *unread;
    }
    const Common::string raid = GetArgumentValueFor(Level::ATTR_NAME_RAID);
    const Common::string assignSpare =
        HasArgument(Spare::ATTR_NAME_ASSIGN_SPARE) ? GetArgumentValueFor(Spare::ATTR_NAME_ASSIGN_SPARE) : Common::string(Spare::ATTR_VALUE_ASSIGN_SPARE_FALSE);
    const DevicePtr controller = findOwningController(device->GetSharedPtr());
    if (!controller) {
        return Core::OperationReturn();
    }
    const Core::OperationReturn arrays = configureUnassignedPhysicalDrives(controller, raid, assignSpare);
    if (!arrays.IsSuccess()) {
        return arrays;
    }
    const bool unassignedDrivesLeft = FilterConfigureUnassignedPhysicalDrive().Apply(controller).m_available;
    return configureUnusedSpace(controller, raid, unassignedDrivesLeft);
}

Core::OperationReturn WriteAutoConfigureStorage::configureUnassignedPhysicalDrives(const DevicePtr& controller, const Common::string& raid,
                                                                                   const Common::string& assignSpare)
{
    Core::OperationReturn result;
    if (!controller->HasOperation(CONFIGURE_UNASSIGNED)) {
        return result;
    }
    const Common::shared_ptr<Core::DeviceOperation> configure = controller->GetOperation(CONFIGURE_UNASSIGNED);
    configure->SetArgument(valueArgument(Level::ATTR_NAME_RAID, raid));
    configure->SetArgument(valueArgument(Spare::ATTR_NAME_ASSIGN_SPARE, assignSpare));
    result = controller->PerformOperation(configure);
    if (result.IsSuccess()) {
        reenumerateAfterChange(*controller, result);
    }
    return result;
}

Core::OperationReturn WriteAutoConfigureStorage::configureUnusedSpace(const DevicePtr& controller, const Common::string& raid,
                                                                      bool unassignedDrivesLeft)
{
    Core::OperationReturn result;
    for (const DevicePtr& array : arraysBelow(controller)) {
        if (!result.IsSuccess()) {
            break;
        }
        if (!array->HasOperation(CONFIGURE_UNUSED_SPACE)) {
            continue;
        }
        const Common::shared_ptr<Core::DeviceOperation> configure = array->GetOperation(CONFIGURE_UNUSED_SPACE);
        // While drives wait for an array, the level asked for them need not suit this array.
        configure->SetArgument(valueArgument(Level::ATTR_NAME_RAID, unassignedDrivesLeft ? Common::string(RAID_ANY) : raid));
        result = array->PerformOperation(configure);
        if (result.IsSuccess()) {
            reenumerateAfterChange(*controller, result);
        }
    }
    return result;
}

Common::shared_ptr<Core::Capability> WriteAutoConfigureStorage::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    if (!device) {
        return CapabilityPtr(new Core::Capability);
    }
    if (device->HasOperation(CONFIGURE_UNASSIGNED)) {
        return device->GetOperation(CONFIGURE_UNASSIGNED)->GetCapability(device);
    }
    for (const DevicePtr& array : arraysBelow(device)) {
        if (holdsDrives(array) && array->HasOperation(CONFIGURE_UNUSED_SPACE)) {
            return array->GetOperation(CONFIGURE_UNUSED_SPACE)->GetCapability(array);
        }
    }
    return CapabilityPtr(new Core::Capability);
}

}  // namespace Operations
