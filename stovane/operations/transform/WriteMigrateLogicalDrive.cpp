#include "operations/transform/WriteMigrateLogicalDrive.h"

#include <cstdint>

#include "common/NumberParsing.h"
#include "core/DeviceAssociation.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/ControllerStateFilters.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/planner/VirtualArrayFactory.h"
#include "operations/transform/TransformLevels.h"
#include "schema/Array.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace PhysicalNames = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace CommonReason = Interface::MAVEMod::UnavailableOperationReason;
namespace Status = Interface::MAVEMod::OperationReturn;
using DevicePtr = Common::shared_ptr<Core::Device>;

// Some drive of the association is being erased.
bool erasingDriveIn(Core::Device& array, const char* association)
{
    if (!array.HasAssociation(association)) {
        return false;
    }
    const Common::shared_ptr<Core::DeviceAssociation> drives = array.GetAssociation(association);
    for (auto drive = drives->BeginDevice(); drive != drives->EndDevice(); ++drive) {
        if ((*drive)->GetValueFor(PhysicalNames::ATTR_NAME_STATUS) == PhysicalNames::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS) {
            return true;
        }
    }
    return false;
}

bool holdsFailedLogicalDrive(const DevicePtr& array)
{
    return static_cast<bool>(findFirstBelow(
        array, {isLogicalDrive(), {DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED}}));
}

// The array's own tests, after the shared ones; the first that fails gives the reason.
const char* arrayRefusal(const DevicePtr& logicalDrive, const DevicePtr& array)
{
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport &&
        array->HasAttributeAndIs(ArrayNames::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES,
                                 ArrayNames::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES;
    }
    if (erasingDriveIn(*array, ArrayNames::ASSOCIATION_DATA_DRIVE) || erasingDriveIn(*array, ArrayNames::ASSOCIATION_SPARE_DRIVE) ||
        logicalDrive->HasAttributeAndIs(DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_ERASING;
    }
    if (array->HasAttribute(ArrayNames::ATTR_NAME_STATUS)) {
        const Common::string status = array->GetValueFor(ArrayNames::ATTR_NAME_STATUS);
        if (status == ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE) {
            return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE;
        }
        if (!(status == ArrayNames::ATTR_VALUE_STATUS_OK)) {
            return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK;
        }
    }
    if (holdsFailedLogicalDrive(array)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE;
    }
    return nullptr;
}

// A migration reaching the execution without the capability check: a level, a strip size
// and a parity-group count that suits the level are needed to plan it.
bool checkArguments(const Core::DeviceOperation& operation, const Common::string& raid, std::uint8_t parityGroups,
                    std::uint16_t stripeSize, std::uint16_t drives, Core::OperationReturn& result)
{
    if (raid.empty()) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DriveNames::ATTR_NAME_RAID, result);
        return false;
    }
    std::uint16_t dataDrives = 0;
    if (!Schema::LogicalDrive::calculateDataDriveCount(raid, drives, parityGroups, dataDrives) || dataDrives == 0) {
        const char* argument = operation.HasArgument(DriveNames::ATTR_NAME_PARITY_GROUP_COUNT) ? DriveNames::ATTR_NAME_PARITY_GROUP_COUNT
                                                                                               : DriveNames::ATTR_NAME_RAID;
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, argument, result);
        return false;
    }
    if (stripeSize == 0) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DriveNames::ATTR_NAME_STRIPE_SIZE, result);
        return false;
    }
    return true;
}

class WriteMigrateLogicalDriveFilter : public Core::Filter {
public:
    explicit WriteMigrateLogicalDriveFilter(const WriteMigrateLogicalDrive* operation) : m_operation(operation) {}

    Core::FilterReturn Apply(const DevicePtr& device) override
    {
        Core::FilterReturn result;
        FilterIsDataLogicalDevice dataDevice(false);
        FilterIsNotCaching notCaching;
        FilterControllerStatus controllerStatus;
        FilterTransformationCapable transformation;
        FilterCacheStatus cacheStatus;
        for (Core::Filter* shared : {static_cast<Core::Filter*>(&dataDevice), static_cast<Core::Filter*>(&notCaching),
                                     static_cast<Core::Filter*>(&controllerStatus), static_cast<Core::Filter*>(&transformation),
                                     static_cast<Core::Filter*>(&cacheStatus)}) {
            if (!applySharedFilter(*shared, device, result)) {
                return result;
            }
        }
        const DevicePtr array = arrayOf(device);
        if (!array) {
            return result.SetUnavailable(CommonReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
        }
        if (const char* reason = arrayRefusal(device, array)) {
            return result.SetUnavailable(reason);
        }
        const Common::shared_ptr<Core::Capability> offered =
            const_cast<WriteMigrateLogicalDrive*>(m_operation)->GetCapability(device);
        if (offered->BeginCapability() == offered->EndCapability()) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_TRANSFORMATION_NOT_AVAILABLE);
        }
        return result;
    }

private:
    const WriteMigrateLogicalDrive* m_operation;
};

}  // namespace

WriteMigrateLogicalDrive::WriteMigrateLogicalDrive()
    : WriteOperation(Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE)
{
}

Core::OperationReturn WriteMigrateLogicalDrive::visit(Schema::LogicalDrive& logicalDrive)
{
    if (const auto unread = unreadConfiguration(logicalDrive.GetSharedPtr())) {
        return *unread;
    }
    Core::OperationReturn result{Common::string(Status::ATTR_VALUE_STATUS_SUCCESS)};
    const DevicePtr arrayDevice = arrayOf(logicalDrive.GetSharedPtr());
    const auto* array = dynamic_cast<const Schema::Array*>(arrayDevice.get());
    if (array == nullptr) {
        return Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_FAILURE));
    }
    const std::uint16_t number = logicalDrive.getDriveNumber();
    const Common::string raid = GetArgumentValueFor(DriveNames::ATTR_NAME_RAID);
    const std::uint8_t parityGroups = HasArgument(DriveNames::ATTR_NAME_PARITY_GROUP_COUNT)
                                          ? Common::toNumber<std::uint8_t>(GetArgumentValueFor(DriveNames::ATTR_NAME_PARITY_GROUP_COUNT))
                                          : 0;
    const std::uint16_t stripeSize = Common::toNumber<std::uint16_t>(GetArgumentValueFor(DriveNames::ATTR_NAME_STRIPE_SIZE));
    const auto drives = static_cast<std::uint16_t>(array->getDataDriveMap().count());
    if (!checkArguments(*this, raid, parityGroups, stripeSize, drives, result)) {
        return result;
    }
    Common::string distribution;
    Common::string shift;
    if (!Transform::isMirrorLevel(raid)) {
        distribution = GetArgumentValueFor(DriveNames::ATTR_NAME_PARITY_DISTRIBUTION);
        shift = GetArgumentValueFor(DriveNames::ATTR_NAME_PARITY_SHIFT);
    }
    VirtualArrayFactory factory;
    const Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(arrayDevice);
    plan->migrateLogicalDrive(number, raid, parityGroups, stripeSize, shift, distribution);
    result = plan->commit(false);
    factory.releaseVirtualArray(plan);
    return result;
}

Common::shared_ptr<Core::Filter> WriteMigrateLogicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteMigrateLogicalDriveFilter(this));
}

}  // namespace Operations
