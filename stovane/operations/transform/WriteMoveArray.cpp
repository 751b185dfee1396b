#include "operations/transform/WriteMoveArray.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/Multiples.h"
#include "common/NumberParsing.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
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
#include "schema/PhysicalDrive.h"
#include "common/SizeUnits.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace PhysicalNames = Interface::StorageMod::PhysicalDrive;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace CommonReason = Interface::MAVEMod::UnavailableOperationReason;
namespace Status = Interface::MAVEMod::OperationReturn;
namespace Failure = Interface::ConfigMod::Array;
using DevicePtr = Common::shared_ptr<Core::Device>;

using Common::BLOCK_BYTES;

bool holdsLogicalDrives(const Core::Device& device)
{
    const auto* array = dynamic_cast<const Schema::Array*>(&device);
    return array != nullptr && array->getLogicalDriveMap().count() != 0;
}

// A present array (OK, or OK but for a spare too small) of a controller with the
// capacity-expansion engine, holding no failed logical drive.
const char* arrayRefusal(const DevicePtr& array)
{
    const Common::string status = array->GetValueFor(ArrayNames::ATTR_NAME_STATUS);
    if (!(status == ArrayNames::ATTR_VALUE_STATUS_OK) && !(status == ArrayNames::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK;
    }
    const DevicePtr controller = findFirstBelow(findOwningController(array), {isArrayController()});
    if (!controller || !controller->HasPrivateAttribute(ControllerNames::ATTR_NAME_ACE_SUPPORTED) ||
        !(controller->GetPrivateValue(ControllerNames::ATTR_NAME_ACE_SUPPORTED).toString() == ControllerNames::ATTR_VALUE_ACE_SUPPORTED_TRUE)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ACE_NOT_SUPPORTED;
    }
    if (findFirstBelow(
            array, {isLogicalDrive(), {DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED}})) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE;
    }
    return nullptr;
}

class WriteMoveArrayFilter : public Core::Filter {
public:
    explicit WriteMoveArrayFilter(const WriteMoveArray* operation) : m_operation(operation) {}

    Core::FilterReturn Apply(const DevicePtr& device) override
    {
        Core::FilterReturn result;
        FilterIsDataLogicalDevice dataDevice(false);
        FilterIsNotCaching notCaching;
        if (!applySharedFilter(dataDevice, device, result) || !applySharedFilter(notCaching, device, result)) {
            return result;
        }
        if (!holdsLogicalDrives(*device)) {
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
            return result.SetUnavailable(reason);
        }
        const Common::shared_ptr<Core::Capability> targets = const_cast<WriteMoveArray*>(m_operation)->GetCapability(device);
        if (targets->HasAttribute(CommonReason::ATTR_NAME_UNAVAILABLE_REASON)) {
            result.SetUnavailable(targets->GetValueFor(CommonReason::ATTR_NAME_UNAVAILABLE_REASON).c_str());
        }
        return result;
    }

private:
    const WriteMoveArray* m_operation;
};

Core::OperationReturn failureWith(const char* reason)
{
    Core::OperationReturn result{Common::string(Status::ATTR_VALUE_STATUS_FAILURE)};
    result.PublishAttribute(Core::Attribute(Common::string(Status::ATTR_NAME_OPERATION_FAILURE_REASON), Core::AttributeValue(reason)));
    return result;
}

// The drives named by the set-action unique-id arguments, checked against what the array
// needs; the first refusal ends the walk.
struct NewDriveSet {
    PhysicalDriveMap drives;
    std::uint32_t alignment = BLOCK_BYTES;
    std::uint64_t minUsable = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace

// A reserve larger than the drive (or a drive without a block count) leaves nothing usable,
// rather than wrapping round to a huge count that would pass every size test.
std::uint64_t usableBlocksOf(const Core::Device& physicalDrive)
{
    const std::uint64_t total = Common::toNumber<std::uint64_t>(physicalDrive.GetValueFor(PhysicalNames::ATTR_NAME_TOTAL_BLOCKS));
    const std::uint64_t reserved = Common::toNumber<std::uint64_t>(physicalDrive.GetValueFor(PhysicalNames::ATTR_NAME_RIS_BLOCKS));
    return total > reserved ? total - reserved : 0;
}

WriteMoveArray::WriteMoveArray() : WriteOperation(Interface::ConfigMod::Array::OPERATION_WRITE_MOVE_ARRAY) {}

Core::OperationReturn WriteMoveArray::visit(Schema::Array& array)
{
    if (const auto unread = unreadConfiguration(array.GetSharedPtr())) {
        return *unread;
    }
    Core::OperationReturn result{Common::string(Status::ATTR_VALUE_STATUS_SUCCESS)};
    NewDriveSet named{PhysicalDriveMap(array)};
    const PhysicalDriveMap newSpares(array);
    const PhysicalDriveMap& dataDrives = array.getDataDriveMap();
    const DevicePtr arrayDevice = array.GetSharedPtr();
    const DevicePtr controller = findOwningController(arrayDevice);
    const std::uint64_t need = arrayUsedBlocksPerDrive(arrayDevice);
    for (auto argument = BeginArgument(); argument != EndArgument() && result.IsSuccess(); ++argument) {
        if (argument->first != ACTION_SET || !(argument->second.first == DeviceNames::ATTR_NAME_UNIQUE_ID)) {
            continue;
        }
        const Common::string uniqueId = argument->second.second.toString();
        const DevicePtr found = findFirstBelow(controller, {{DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueId.c_str()}});
        const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(found.get());
        if (drive == nullptr) {
            publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, result);
            continue;
        }
        std::uint64_t usable = 0;
        if (drive->HasAttribute(PhysicalNames::ATTR_NAME_TOTAL_BLOCKS) && drive->HasAttribute(PhysicalNames::ATTR_NAME_RIS_BLOCKS)) {
            usable = usableBlocksOf(*drive);
            named.minUsable = std::min(named.minUsable, usable);
        }
        const bool ownDrive = dataDrives.isDriveSet(drive->getDeviceNumber());
        if (!ownDrive && usable != 0 && need > usable) {
            result = failureWith(Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL);
        }
        if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport) {
            named.alignment = Common::leastCommonMultiple(
                Common::toNumber<std::uint32_t>(drive->GetValueFor(PhysicalNames::ATTR_NAME_NATIVE_BLOCK_SIZE)), named.alignment);
        }
        named.drives.setDrive(drive->getDeviceNumber());
    }
    if (result.IsSuccess() && dataDrives.count() != named.drives.count()) {
        result = failureWith(Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS);
    }
    if (!result.IsSuccess()) {
        return result;
    }
    VirtualArrayFactory factory;
    const Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(arrayDevice);
    plan->replaceDrives(named.drives, newSpares, named.alignment, named.minUsable);
    result = plan->commit(false);
    factory.releaseVirtualArray(plan);
    return result;
}

Common::shared_ptr<Core::Filter> WriteMoveArray::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteMoveArrayFilter(this));
}

}  // namespace Operations
