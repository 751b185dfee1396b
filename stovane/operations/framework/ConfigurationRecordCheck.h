#pragma once

#include "commands/TolkTransfer.h"
#include "core/OperationReturn.h"
#include "schema/ExecuteCommand.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// Whether a logical drive's configuration record (its configuration, or its original
// configuration), as the controller returned it, holds together. A record with assigned drives
// holds exactly that many drives in its data-drive map, and neither its data nor its spare map
// names a drive the controller cannot have or lies outside the reply. A record without assigned
// drives (an unconfigured number) holds together. A reply whose bytes were changed on the way
// breaks these rules, so it is never taken for a configuration.
bool isConsistentConfigurationRecord(TOLKDevice& controller, const CommandBuffer& record);

// Fails the result for a configuration record that does not hold together, as an unreadable
// reply: the plain failure status.
void publishInconsistentRecord(Core::OperationReturn& result);

// Reads a logical drive's configuration record whole (executeWholeRead) through the device and
// checks it against the controller's limits; a record that does not hold together fails the
// result. True when the record was read and may be decoded.
template <class Command, class Device>
bool readConfigurationRecord(Command& command, Device& device, TOLKDevice& controller, Core::OperationReturn& result)
{
    if (!result.IsSuccess()) {
        return true;
    }
    if (!executeWholeRead(command, device, result)) {
        return false;
    }
    if (isConsistentConfigurationRecord(controller, command.buffer())) {
        return true;
    }
    publishInconsistentRecord(result);
    return false;
}

}  // namespace Operations
