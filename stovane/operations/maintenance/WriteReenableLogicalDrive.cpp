#include "operations/maintenance/WriteReenableLogicalDrive.h"

#include "commands/DriveStateCommands.h"
#include "core/FilterReturn.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveControlNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/transform/FilterIsNotBackupLogicalDevice.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

// The array's status lets a logical drive be re-enabled: OK, or OK but for a spare too small.
const char* arrayRefusal(const DevicePtr& array)
{
    if (array && (array->HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK) ||
                  array->HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL))) {
        return nullptr;
    }
    if (array && array->HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE;
    }
    return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK;
}

bool isDisabled(const Core::Device& drive)
{
    return drive.HasAttributeAndIs(LogicalNames::ATTR_NAME_EXPAND_FAILURE, LogicalNames::ATTR_VALUE_EXPAND_FAILURE_TRUE) ||
           drive.HasAttributeAndIs(LogicalNames::ATTR_NAME_MEDIA_EXCHANGE_READY,
                                   LogicalNames::ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE);
}

template <class Command>
void sendFor(Schema::LogicalDrive& drive, Core::OperationReturn& result)
{
    Command command;
    command.setLogicalDriveNumber(drive.getDriveNumber());
    executeCommand(command, drive, result);
}

// Neither the controller's status nor its unsaved commands are looked at.
class WriteReenableLogicalDriveFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        FilterIsNotBackupLogicalDevice notBackup;
        if (!applySharedFilter(notBackup, device, result)) {
            return result;
        }
        if (const char* reason = arrayRefusal(arrayOf(device))) {
            return result.SetUnavailable(reason);
        }
        if (!device || !isDisabled(*device)) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_DISABLED);
        }
        return result;
    }
};

}  // namespace

WriteReenableLogicalDrive::WriteReenableLogicalDrive()
    : WriteOperation(Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_REENABLE_LOGICAL_DRIVE, newFilter<WriteReenableLogicalDriveFilter>)
{
}

Core::OperationReturn WriteReenableLogicalDrive::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    if (drive.HasAttribute(LogicalNames::ATTR_NAME_EXPAND_FAILURE)) {
        sendFor<BypassVolumeState>(drive, result);
    } else if (drive.HasAttribute(LogicalNames::ATTR_NAME_MEDIA_EXCHANGE_READY)) {
        sendFor<AcceptMediaExchange>(drive, result);
    }
    return result;
}

} // namespace Operations
