#pragma once

#include "commands/ReplyConsistency.h"
#include "core/OperationReturn.h"
#include "schema/ExecuteCommand.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// Fails the result for a configuration record that does not hold together, as an unreadable
// reply: the plain failure status.
void publishInconsistentRecord(Core::OperationReturn& result);

// Reads a logical drive's configuration or status record whole (executeWholeRead) through the
// device and checks it against the controller's limits (ReplyConsistency::LogicalDriveRecordCheck
// of the command's trait): a reply whose bytes were changed on the way is never taken for a
// configuration. A record that does not hold together fails the result. True when the record
// was read and may be decoded.
template <class Command, class Device>
bool readConfigurationRecord(Command& command, Device& device, TOLKDevice& controller, Core::OperationReturn& result)
{
    if (!result.IsSuccess()) {
        return true;
    }
    if (!executeWholeRead(command, device, result)) {
        return false;
    }
    if (ReplyConsistency::LogicalDriveRecordCheck<typename Command::Trait>::CHECK(controller, command.data(), command.size())) {
        return true;
    }
    publishInconsistentRecord(result);
    return false;
}

}  // namespace Operations
