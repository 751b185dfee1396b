#include "operations/control/ReadSCSICommand.h"

#include "interface/DriveControlNames.h"

namespace Operations {

ReadSCSICommand::ReadSCSICommand()
    : RawCommandOperation(ON_REQUEST_READ_FLAGS, TYPE_READ, Interface::StorageMod::Device::OPERATION_READ_SCSI_COMMAND,
                          Interface::StorageMod::Device::ATTR_NAME_SCSI_COMMAND,
                          Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE)
{
}

} // namespace Operations
