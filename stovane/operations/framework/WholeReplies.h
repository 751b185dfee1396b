#pragma once

#include "commands/SCSIStatus.h"
#include "core/OperationReturn.h"
#include "schema/ExecuteCommand.h"
#include "transport/CommandStatus.h"

namespace Operations {

// Fails the result for a reply that came back short: the command's figures, and the plain
// failure status (the controller itself counts a data underrun as done).
void publishShortReply(const SCSIStatus& status, Core::OperationReturn& result);

// Sends a read whose whole reply the caller goes on to rely on, as executeCommand does; a
// reply cut short fails the result as a failed send would, so that what the reply left out
// is never taken for zeros.
template <class Command, class Device>
bool executeWholeRead(Command& command, Device& device, Core::OperationReturn& result)
{
    if (!result.IsSuccess()) {
        return true;
    }
    if (!executeCommand(command, device, result) || !result.IsSuccess()) {
        return false;
    }
    if (command.getCommandStatus() != CommandStatus::DATA_UNDERRUN) {
        return true;
    }
    publishShortReply(command, result);
    return false;
}

}  // namespace Operations
