#include "operations/control/ReadTOLKCommand.h"

#include "interface/DriveControlNames.h"

namespace Operations {

ReadTOLKCommand::ReadTOLKCommand()
    : RawCommandOperation(ON_REQUEST_READ_FLAGS, TYPE_READ, Interface::StorageMod::Device::OPERATION_READ_TOLK_COMMAND,
                          Interface::StorageMod::Device::ATTR_NAME_TOLK_COMMAND,
                          Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_TOLK_DEVICE)
{
}

} // namespace Operations
