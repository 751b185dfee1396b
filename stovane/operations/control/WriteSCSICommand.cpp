#include "operations/control/WriteSCSICommand.h"

#include "interface/DriveControlNames.h"

namespace Operations {

WriteSCSICommand::WriteSCSICommand()
    : RawCommandOperation(WRITE_OPERATION_FLAGS, TYPE_WRITE, Interface::StorageMod::Device::OPERATION_WRITE_SCSI_COMMAND,
                          Interface::StorageMod::Device::ATTR_NAME_SCSI_COMMAND,
                          Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE)
{
}

} // namespace Operations
