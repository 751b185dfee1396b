#include "operations/framework/LogicalDriveDiskSearch.h"

#include <optional>

#include "interface/StorageModNames.h"
#include "operations/framework/UnreadInformation.h"
#include "payload_layouts/ScsiOperationCodes.h"

namespace Operations {

void noteDiskSearch(Core::Device& drive, bool unanswered, bool timedOut)
{
    std::optional<ReadFault> fault;
    if (unanswered)
        fault = timedOut ? ReadFault::TIMED_OUT : ReadFault::COMMAND_FAILED;
    noteRead(drive, CommandKind::SCSI, ScsiOperationCode::INQUIRY, fault);
    if (fault)
        drive.UnpublishAttribute(Common::string(Interface::StorageMod::LogicalDrive::ATTR_NAME_DRIVE_IN_USE_BY_OS));
}

}  // namespace Operations
