#include "operations/presentation/LogicalDriveStatusReasons.h"

#include "interface/ConfigModUnavailableReasons.h"
#include "interface/StorageModNames.h"

namespace Operations::Presentation {

namespace {

namespace LogicalNames = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

}  // namespace

const char* configurationStateReason(const Core::Device& logicalDrive)
{
    if (logicalDrive.HasAttributeAndIs(LogicalNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_NOT_CONFIGURED)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED;
    }
    if (logicalDrive.HasAttributeAndIs(LogicalNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_RPI_IN_PROGRESS)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING;
    }
    return nullptr;
}

}  // namespace Operations::Presentation
