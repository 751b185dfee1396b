#include "operations/transform/ArrayTransformationStatus.h"

#include <array>
#include <cstdint>

#include "commands/LogicalDriveCommand.h"
#include "commands/TolkTraits.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/ReplyFields.h"
#include "schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace DriveNames = Interface::StorageMod::LogicalDrive;

// The logical-drive states in which the array's geometry is being worked on.
constexpr std::array TRANSFORMING_STATES{
    DriveNames::ATTR_VALUE_STATUS_RECOVERING,
    DriveNames::ATTR_VALUE_STATUS_EXPANDING,
    DriveNames::ATTR_VALUE_STATUS_RPI_IN_PROGRESS,
    DriveNames::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION,
};

bool isTransforming(const Common::string& status)
{
    for (const char* state : TRANSFORMING_STATES) {
        if (status == state) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool isArrayNotTransforming(Schema::Array& array)
{
    const LogicalDriveMap& drives = array.getLogicalDriveMap();
    if (drives.bytes().empty() || drives.count() == 0) {
        return true;
    }
    // One result for every read: after the first failure nothing more is sent.
    Core::OperationReturn result{Common::string(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS)};
    const std::uint32_t maximum = drives.getMaxDrives();
    for (std::uint32_t number = 0; number < maximum; ++number) {
        if (!drives.isDriveSet(number)) {
            continue;
        }
        SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> command(SenseLogicalDriveStatusTrait::DEFAULT_SIZE);
        command.setLogicalDriveNumber(number);
        const bool sent = executeCommand(command, array, result);
        if (!result.IsSuccess()) {
            return true;
        }
        if (sent && isTransforming(Schema::LogicalDrive::decodeStatus(recordOf<LOGICAL_DRIVE_STATUS>(command.buffer())))) {
            return false;
        }
    }
    return true;
}

}  // namespace Operations
