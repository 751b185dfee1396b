#pragma once

#include "commands/ScsiCommand.h"
#include "operations/control/RawCommandOperation.h"
#include "transport/SCSIDevice.h"

namespace Operations {

// Sends a caller-built SCSI command that reads a reply (argument ATTR_NAME_SCSI_COMMAND).
class ReadSCSICommand : public RawCommandOperation<ScsiCommand, SCSIDevice> {
public:
    ReadSCSICommand();
};

} // namespace Operations
