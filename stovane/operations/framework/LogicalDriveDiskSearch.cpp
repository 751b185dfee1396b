#include "operations/framework/LogicalDriveDiskSearch.h"

#include <algorithm>
#include <optional>

#include "commands/TolkTraits.h"
#include "common/Any.h"
#include "interface/InformationReadNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DevicePublishing.h"
#include "payload_layouts/ScsiOperationCodes.h"

namespace Operations {

namespace {

namespace DriveNames = Interface::StorageMod::LogicalDrive;

constexpr const char* NAMED_BY_PLACE = DriveNames::ATTR_NAME_DISK_NAMED_BY_PLACE;

// Takes away that the operating system does not use the drive: what relies on it refuses the
// drive as one in use.
void forgetUse(Core::Device& drive)
{
    drive.UnpublishAttribute(Common::string(DriveNames::ATTR_NAME_DRIVE_IN_USE_BY_OS));
}

bool leavesTheDiskUnknown(const UnreadRead& read, bool namedByPlace)
{
    if (read.kind == CommandKind::SCSI)
        return read.opcode == ScsiOperationCode::INQUIRY;
    return read.opcode == IdentifyLogicalDriveTrait::OPCODE && !namedByPlace;
}

// The fault of a search that could not ask every disk: a time-out before a reply cut short.
ReadFault searchFault(const DiskSearch& search)
{
    if (search.timedOut)
        return ReadFault::TIMED_OUT;
    return search.cutShort ? ReadFault::CUT_SHORT : ReadFault::COMMAND_FAILED;
}

} // namespace

void noteDiskSearch(Core::Device& drive, const DiskSearch& search)
{
    std::optional<ReadFault> fault;
    if (search.unanswered)
        fault = searchFault(search);
    noteRead(drive, CommandKind::SCSI, ScsiOperationCode::INQUIRY, fault);
    if (fault)
        forgetUse(drive);
    publishPrivate(drive, NAMED_BY_PLACE, Common::Any(search.namedByPlace));
}

bool isDiskNamedByPlace(const Core::Device& drive)
{
    const Common::Any value = drive.GetPrivateValue(NAMED_BY_PLACE);
    const bool* named = value.get<bool>();
    return named != nullptr && *named;
}

void noteIdentificationUnread(Core::Device& drive)
{
    if (isDiskNamedByPlace(drive))
        return;
    drive.UnpublishAttribute(Common::string(DriveNames::ATTR_NAME_DRIVE_ACCESS_NAME));
    forgetUse(drive);
}

UnreadReads unknownDiskReadsOf(const Core::Device& drive)
{
    const bool namedByPlace = isDiskNamedByPlace(drive);
    UnreadReads reads = unreadInformationOf(drive);
    reads.erase(std::remove_if(reads.begin(), reads.end(),
                               [namedByPlace](const UnreadRead& read) { return !leavesTheDiskUnknown(read, namedByPlace); }),
                reads.end());
    return reads;
}

}  // namespace Operations
