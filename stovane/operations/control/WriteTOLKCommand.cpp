#include "operations/control/WriteTOLKCommand.h"

#include "interface/DriveControlNames.h"

namespace Operations {

WriteTOLKCommand::WriteTOLKCommand()
    : RawCommandOperation(WRITE_OPERATION_FLAGS, TYPE_WRITE, Interface::StorageMod::Device::OPERATION_WRITE_TOLK_COMMAND,
                          Interface::StorageMod::Device::ATTR_NAME_TOLK_COMMAND,
                          Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_TOLK_DEVICE)
{
}

} // namespace Operations
