#pragma once

#include <type_traits>

#include "commands/SCSIStatus.h"
#include "commands/ScsiCommand.h"
#include "core/OperationReturn.h"
#include "transport/SCSIDevice.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// Publishes the outcome of a failed send into the result: the transport status when the
// transport failed, else the command and SCSI status fields, then the status text (the
// status a rule maps the outcome to, else the plain failure).
void publishCommandFailure(const SCSIStatus& status, Core::OperationReturn& result);

// Sends the command once through the device's channel for its kind: a SCSI command through
// the device's SCSI interface, a controller command through its controller channel (its own,
// or the one it forwards to its parent).
template <class Command, class Device>
bool sendThroughDevice(Command& command, Device& device)
{
    if constexpr (std::is_base_of_v<ScsiCommand, Command>) {
        SCSIDevice& channel = device;
        return command.execute(&channel);
    } else {
        TOLKDevice& channel = device;
        return command.execute(&channel);
    }
}

// Sends a controller or SCSI command on behalf of an operation. A result that already holds
// a failure sends nothing and answers true, so that a sequence of commands stops at its first
// failure and keeps that failure's attributes. A failed send reports into the result and
// answers whether the status it published is a success.
template <class Command, class Device>
bool executeCommand(Command& command, Device& device, Core::OperationReturn& result)
{
    if (!result.IsSuccess()) {
        return true;
    }
    if (sendThroughDevice(command, device)) {
        return true;
    }
    publishCommandFailure(command, result);
    return result.IsSuccess();
}

}  // namespace Operations
