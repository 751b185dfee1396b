#pragma once

#include <cstdint>
#include <optional>

#include "commands/ReplyConsistency.h"
#include "core/OperationReturn.h"
#include "operations/framework/UnreadInformation.h"
#include "schema/ExecuteCommand.h"

// The reads that turn a device's replies into its information. Only a whole reply is handed
// on: one that came back short, or that its record's check refuses, publishes nothing, and
// every read that gave nothing is marked on the device (UnreadInformation.h).
namespace Operations {

// What is wrong with the reply of a command that went through: cut short, not its record, or
// nothing.
template <class Command>
std::optional<ReadFault> replyFault(Command& command)
{
    return faultOfVerdict(ReplyConsistency::verdictOf(command));
}

// What kept the reply of the command, sent once through the device, from being taken whole:
// a failed send, a reply cut short or one that is not its record; nothing when it is whole.
template <class Command, class Device>
std::optional<ReadFault> wholeReadFault(Command& command, Device& device)
{
    if (!sendThroughDevice(command, device))
        return faultOfFailedSend(command);
    return replyFault(command);
}

// How a read's failed send counts: on the operation's result, as a failed command of the
// conversation, or only on the device.
enum class SendFailure : std::uint8_t { REPORTED, QUIET };

// One read of the device's information, sent while the result holds; true when the reply is
// whole and may be taken. A reported send that fails puts its failure on the result, which
// stops the later reads; a reply cut short by the transport, like one the controller ends
// early, leaves the result alone. Every read that gives nothing is marked on the device,
// those not sent after an earlier failure too.
template <class Command, class Device>
bool readInformation(Command& command, Device& device, Core::OperationReturn& result,
                     SendFailure failure = SendFailure::REPORTED)
{
    constexpr std::uint8_t opcode = Command::Trait::OPCODE;
    if (!result.IsSuccess()) {
        markUnread(device, opcode, ReadFault::NOT_SENT);
        return false;
    }
    const std::optional<ReadFault> fault = wholeReadFault(command, device);
    if (!fault)
        return true;
    markUnread(device, opcode, *fault);
    const bool refused = *fault == ReadFault::COMMAND_FAILED || *fault == ReadFault::TIMED_OUT;
    if (failure == SendFailure::REPORTED && refused)
        publishCommandFailure(command, result);
    return false;
}

}  // namespace Operations
