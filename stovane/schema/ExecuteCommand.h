#pragma once

#include "commands/SCSIStatus.h"
#include "core/OperationReturn.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// Publishes the outcome of a failed send into the result: the transport status when the
// transport failed, else the command and SCSI status fields, then the status text (the
// status a rule maps the outcome to, else the plain failure).
void publishCommandFailure(const SCSIStatus& status, Core::OperationReturn& result);

// Sends a controller command on behalf of an operation through the device's controller
// channel. A result that already holds a failure sends nothing and answers true, so that a
// sequence of commands stops at its first failure. A failed send reports into the result and
// answers whether the status it published is a success.
template <class Command, class Device>
bool executeCommand(Command& command, Device& device, Core::OperationReturn& result)
{
    if (!result.IsSuccess()) {
        return true;
    }
    TOLKDevice& channel = device;
    if (command.execute(&channel)) {
        return true;
    }
    publishCommandFailure(command, result);
    return result.IsSuccess();
}

}  // namespace Operations
