#pragma once

#include <type_traits>

#include "commands/SCSIStatus.h"
#include "commands/ScsiCommand.h"
#include "core/OperationReturn.h"
#include "transport/CommandStatus.h"
#include "transport/LowLevelStatus.h"
#include "transport/SCSIDevice.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// Publishes the outcome of a failed send into the result: the transport status when the
// transport failed, else the command and SCSI status fields, then the status text (the
// status a rule maps the outcome to, else the plain failure).
void publishCommandFailure(const SCSIStatus& status, Core::OperationReturn& result);

// The reply stopped before the end of what was asked for: the controller's data underrun, or
// the transport's buffer underrun (how a Fibre Channel path reports a reply cut short).
bool isShortReply(const SCSIStatus& status);
// Fails the result for a reply that came back short: the command's figures, and the plain
// failure status (the controller itself counts a data underrun as done).
void publishShortReply(const SCSIStatus& status, Core::OperationReturn& result);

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

// Sends a read whose whole reply the caller goes on to rely on (a fixed record it decodes), as
// executeCommand does; a reply cut short fails the result as a failed send would, so that what
// the reply left out is never taken for zeros.
template <class Command, class Device>
bool executeWholeRead(Command& command, Device& device, Core::OperationReturn& result)
{
    if (!result.IsSuccess()) {
        return true;
    }
    if (executeCommand(command, device, result) && result.IsSuccess() && !isShortReply(command)) {
        return true;
    }
    if (isShortReply(command)) {
        publishShortReply(command, result);
    }
    return false;
}

}  // namespace Operations
