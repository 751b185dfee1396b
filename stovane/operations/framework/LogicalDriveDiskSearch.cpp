#include "operations/framework/LogicalDriveDiskSearch.h"

#include <optional>

#include "common/Any.h"
#include "interface/InformationReadNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/UnreadInformation.h"
#include "payload_layouts/ScsiOperationCodes.h"

namespace Operations {

namespace {

constexpr const char* NAMED_BY_PLACE = Interface::StorageMod::LogicalDrive::ATTR_NAME_DISK_NAMED_BY_PLACE;

} // namespace

void noteDiskSearch(Core::Device& drive, const DiskSearch& search)
{
    std::optional<ReadFault> fault;
    if (search.unanswered)
        fault = search.timedOut ? ReadFault::TIMED_OUT : ReadFault::COMMAND_FAILED;
    noteRead(drive, CommandKind::SCSI, ScsiOperationCode::INQUIRY, fault);
    if (fault)
        drive.UnpublishAttribute(Common::string(Interface::StorageMod::LogicalDrive::ATTR_NAME_DRIVE_IN_USE_BY_OS));
    publishPrivate(drive, NAMED_BY_PLACE, Common::Any(search.namedByPlace));
}

bool isDiskNamedByPlace(const Core::Device& drive)
{
    const Common::Any value = drive.GetPrivateValue(NAMED_BY_PLACE);
    const bool* named = value.get<bool>();
    return named != nullptr && *named;
}

}  // namespace Operations
