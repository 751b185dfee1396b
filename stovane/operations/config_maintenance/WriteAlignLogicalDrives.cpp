#include "operations/config_maintenance/WriteAlignLogicalDrives.h"

#include "common/List.h"
#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/MaintenanceWriteNames.h"
#include "interface/StorageModNames.h"
#include "operations/drive_info/DriveMapBits.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/ControllerStateFilters.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/planner/VirtualArrayFactory.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace CommonReason = Interface::MAVEMod::UnavailableOperationReason;

bool hasLogicalDrives(const Core::Device& device)
{
    const auto* array = dynamic_cast<const Schema::Array*>(&device);
    return array != nullptr && !setDrivesOf(array->getLogicalDriveMap()).empty();
}

bool hasFailedLogicalDrive(const Common::shared_ptr<Core::Device>& array)
{
    Core::DeviceFinder finder(array);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, DriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    finder.AddCriterion(Core::Attribute(DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED));
    Common::list<Common::shared_ptr<Core::Device>> failed;
    finder.Find(failed, Core::DeviceFinder::DIRECTION_DOWN);
    return !failed.empty();
}

// The array's own tests, after the shared ones; the first that fails gives the reason.
const char* arrayRefusal(const Common::shared_ptr<Core::Device>& array)
{
    if (!array->HasAttributeAndIs(ArrayNames::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES,
                                  ArrayNames::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_UNALIGNED_LOGICAL_DRIVES;
    }
    if (!array->HasAttribute(ArrayNames::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT) || !array->HasAttribute(ArrayNames::ATTR_NAME_FREE_BLOCKS)) {
        return CommonReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN;
    }
    if (Common::toNumber<std::uint64_t>(array->GetValueFor(ArrayNames::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT)) >
        Common::toNumber<std::uint64_t>(array->GetValueFor(ArrayNames::ATTR_NAME_FREE_BLOCKS))) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_ENOUGH_SPACE_FOR_ALIGNMENT;
    }
    if (!array->HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK;
    }
    if (hasFailedLogicalDrive(array)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE;
    }
    return nullptr;
}

class WriteAlignLogicalDrivesFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        FilterIsDataLogicalDevice dataDevice(false);
        FilterIsNotCaching notCaching;
        if (!applySharedFilter(dataDevice, device, result) || !applySharedFilter(notCaching, device, result)) {
            return result;
        }
        if (!Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport) {
            return result.SetUnavailable(CommonReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        }
        if (!hasLogicalDrives(*device)) {
            return result.SetUnavailable(CommonReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
        }
        FilterControllerStatus controllerStatus;
        FilterTransformationCapable transformation;
        FilterCacheStatus cacheStatus;
        if (!applySharedFilter(controllerStatus, device, result) || !applySharedFilter(transformation, device, result) ||
            !applySharedFilter(cacheStatus, device, result)) {
            return result;
        }
        if (const char* reason = arrayRefusal(device)) {
            result.SetUnavailable(reason);
        }
        return result;
    }
};

}  // namespace

Core::OperationReturn WriteAlignLogicalDrives::visit(Schema::Array& array)
{
    if (const auto unread = unreadConfiguration(array.GetSharedPtr())) {
        return *unread;
    }
    VirtualArrayFactory factory;
    const Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(array.GetSharedPtr());
    plan->alignLogicalDrives();
    const Core::OperationReturn result = plan->commit(false);
    factory.releaseVirtualArray(plan);
    return result;
}

WriteAlignLogicalDrives::WriteAlignLogicalDrives()
    : WriteOperation(Interface::ConfigMod::Array::OPERATION_WRITE_ALIGN_LOGICAL_DRIVES, newFilter<WriteAlignLogicalDrivesFilter>)
{
}

}  // namespace Operations
