#pragma once

#include "commands/ScsiCommand.h"
#include "operations/control/RawCommandOperation.h"
#include "transport/SCSIDevice.h"

namespace Operations {

// Sends a caller-built SCSI command that sends data or changes state (argument ATTR_NAME_SCSI_COMMAND).
class WriteSCSICommand : public RawCommandOperation<ScsiCommand, SCSIDevice> {
public:
    WriteSCSICommand();
};

} // namespace Operations
