#include "operations/control/WriteRefreshLogicalDrives.h"

#include <algorithm>

#include "commands/BackgroundActivityCommands.h"
#include "commands/DriveStateCommands.h"
#include "commands/LogicalDriveCommand.h"
#include "commands/TolkTraits.h"
#include "common/NumberParsing.h"
#include "core/DeviceAssociation.h"
#include "core/FilterReturn.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/SpareDriveNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ControllerStateFilters.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::PhysicalDrive;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

using SenseConfiguration = SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait>;
using SenseStatus = SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait>;
using SetConfiguration = SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait>;

// The status code of a failed logical drive in the status record's first byte.
constexpr std::uint8_t UNIT_STATUS_FAILED = 1;
constexpr char ZERO_SIZE[] = "0";

bool hasFailedDataDrive(Core::Device& array)
{
    const Common::string association(ArrayNames::ASSOCIATION_DATA_DRIVE);
    if (!array.HasAssociation(association)) {
        return false;
    }
    const Common::shared_ptr<Core::DeviceAssociation> drives = array.GetAssociation(association);
    return std::any_of(drives->BeginDevice(), drives->EndDevice(), [](const DevicePtr& drive) {
        return drive && drive->HasAttributeAndIs(DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED);
    });
}

// A controller at or below the array's owning controller without a transformation cache (a
// missing size counts as none).
bool lacksTransformationCache(const DevicePtr& array)
{
    for (const DevicePtr& controller : findBelow(findOwningController(array),
                                                                   {isArrayController()})) {
        if (!controller->HasAttribute(ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE) ||
            controller->HasAttributeAndIs(ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, ZERO_SIZE)) {
            return true;
        }
    }
    return false;
}

template <class Command>
void copyRecordInto(Command& command, SenseConfiguration& sense, std::uint16_t number)
{
    command.setLogicalDriveNumber(number);
    const CommandBuffer& record = sense.buffer();
    command.buffer().assign(record.begin(), record.end());
}

// The tests in order; the first that refuses gives the reason.
class WriteRefreshLogicalDrivesFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        FilterIsVirtualStateCacheEmpty unsaved;
        if (!applySharedFilter(unsaved, device, result)) {
            return result;
        }
        const auto* array = dynamic_cast<const Schema::Array*>(device.get());
        if (array == nullptr || array->getLogicalDriveMap().count() == 0) {
            return result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        }
        if (!device->HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE)) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK);
        }
        if (hasFailedDataDrive(*device)) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_DATA_DRIVE);
        }
        if (lacksTransformationCache(device)) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO);
        }
        return result;
    }
};

}  // namespace

WriteRefreshLogicalDrives::WriteRefreshLogicalDrives()
    : WriteOperation(Interface::DiagnosticMod::Array::OPERATION_WRITE_REFRESH_LOGICAL_DRIVES, newFilter<WriteRefreshLogicalDrivesFilter>)
{
}

Core::OperationReturn WriteRefreshLogicalDrives::visit(Schema::Array& array)
{
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    for (const DevicePtr& logicalDrive : logicalDrivesBelow(array.GetSharedPtr())) {
        if (!result.IsSuccess()) {
            break;
        }
        // A drive without a readable number is addressed as logical drive 0.
        const auto number = static_cast<std::uint16_t>(
            Common::toNumber<std::uint32_t>(logicalDrive->GetValueFor(LogicalNames::ATTR_NAME_DRIVE_NUMBER)));
        refreshLogicalDrive(array, number, result);
    }
    return result;
}

void WriteRefreshLogicalDrives::refreshLogicalDrive(Schema::Array& array, std::uint16_t number, Core::OperationReturn& result)
{
    SenseConfiguration sense;
    sense.setLogicalDriveNumber(number);
    executeCommand(sense, array, result);
    SenseStatus status(SenseLogicalDriveStatusTrait::DEFAULT_SIZE);
    status.setLogicalDriveNumber(number);
    executeCommand(status, array, result);
    if (!result.IsSuccess()) {
        return;
    }
    if (status.size() > 0 && status.data()[0] == UNIT_STATUS_FAILED) {
        SetConfiguration set;
        copyRecordInto(set, sense, number);
        executeCommand(set, array, result);
        return;
    }
    ChangeLogicalDriveConfiguration change;
    copyRecordInto(change, sense, number);
    executeCommand(change, array, result);
    BypassVolumeState bypass;
    bypass.setLogicalDriveNumber(number);
    executeCommand(bypass, array, result);
}

} // namespace Operations
