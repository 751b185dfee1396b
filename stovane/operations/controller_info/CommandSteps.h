#pragma once

#include "commands/TolkTransfer.h"
#include "core/OperationReturn.h"
#include "operations/framework/InformationReads.h"

namespace Operations {

// One step of a read's conversation: while the result holds, sends the command through the
// reporting read and hands a whole reply to the mapper; a failed send is left on the result.
// True when the mapper had the reply.
template <class Command, class Device, class Mapper>
bool readInto(Device& device, Core::OperationReturn& result, Mapper mapper)
{
    Command command;
    if (!readInformation(command, device, result))
        return false;
    mapper(command.buffer());
    return true;
}

// The same without reporting: a failed send changes the result in nothing.
template <class Command, class Device, class Mapper>
void readQuietly(Device& device, Core::OperationReturn& result, Mapper mapper)
{
    Command command;
    if (readInformation(command, device, result, SendFailure::QUIET))
        mapper(command.buffer());
}

} // namespace Operations
