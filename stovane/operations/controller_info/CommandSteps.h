#pragma once

#include "commands/TolkTransfer.h"
#include "core/OperationReturn.h"
#include "schema/ExecuteCommand.h"

namespace Operations {

// One step of a read's conversation: while the result holds, sends the command through the
// reporting template and hands a reply to the mapper; a failed send is left on the result.
template <class Command, class Device, class Mapper>
void readInto(Device& device, Core::OperationReturn& result, Mapper mapper)
{
    if (!result.IsSuccess())
        return;
    Command command;
    if (executeCommand(command, device, result) && result.IsSuccess())
        mapper(command.buffer());
}

// The same without reporting: a failed send changes nothing.
template <class Command, class Device, class Mapper>
void readQuietly(Device& device, const Core::OperationReturn& result, Mapper mapper)
{
    if (!result.IsSuccess())
        return;
    Command command;
    if (command.execute(&device))
        mapper(command.buffer());
}

} // namespace Operations
