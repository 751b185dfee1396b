/*
 * Decides the one status a drive shows, from its identify reply and, for a drive with an erase,
 * from the controller's erase progress report. publishStatus is a chain of tests in order of
 * precedence: the first that holds publishes its status and returns, so moving a test changes what
 * a drive with several conditions reports. publishFailedStatus can also be called by itself for a
 * drive already known to have failed.
 */
#include <cstddef>
#include <optional>

#include "commands/ControllerCommand.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "commands/TolkTraits.h"
#include "interface/DriveReadNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/drive_info/EraseProgress.h"
#include "operations/drive_info/ReadPhysicalDriveInfo.h"
#include "operations/framework/InformationReads.h"
#include "schema/ArrayController.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::PhysicalDrive;

constexpr std::uint8_t FAILED_DUE_TO_PSA = 0x37;
constexpr std::uint8_t USABLE = 0x01;
constexpr std::uint16_t ERASE_PENDING = 0x0010;
constexpr std::uint16_t WEAR_OUT_TRIP = 0x0200;
constexpr std::uint16_t WEAR_DATA_PRESENT = 0x0400;
// Predictive failure: bits 0 and 2 both, with bit 1 or bit 3.
constexpr std::uint8_t PREDICTIVE_BOTH = 0x05;
// Any one of these bits is enough, but only beside both bits of PREDICTIVE_BOTH: 0x07 and 0x0D are
// predictive failures, 0x05 and 0x0A are not.
constexpr std::uint8_t PREDICTIVE_EITHER = 0x0A;

// One failure reason has a status of its own; the array read looks for that status when it
// searches for drives failed by a predictive spare rebuild.
const char* failedStatus(const ReplyFields& identify)
{
    return identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bLastFailureReason)) == FAILED_DUE_TO_PSA ? Names::ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA
                                                                                                  : Names::ATTR_VALUE_STATUS_FAILED;
}

const char* driveStatusOf(const EraseEntry& entry)
{
    switch (entry.state) {
    case EraseEntry::QUEUED:
        return Names::ATTR_VALUE_STATUS_QUEUED_FOR_ERASE;
    case EraseEntry::COMPLETED:
        return Names::ATTR_VALUE_STATUS_ERASE_COMPLETED;
    case EraseEntry::FAILED:
        return Names::ATTR_VALUE_STATUS_ERASE_FAILED;
    case EraseEntry::ABORTED:
        return Names::ATTR_VALUE_STATUS_ERASE_ABORTED;
    // A state without a case of its own counts as an erase still running.
    default:
        return Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS;
    }
}

// The erase state from the controller's report: the status, then the erase attributes. The
// drive's own record says only that it has an erase: a report not read whole leaves the drive
// erasing without its erase attributes, and the drive says which read that was; a whole report
// that holds no word for the drive leaves it erasing too.
void publishEraseProgress(Schema::PhysicalDrive& drive)
{
    // Published before the report is read, so that each early return below leaves the drive with a
    // status.
    Publish::text(drive, Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS);
    SenseControllerCommand<SenseDriveEraseProgressTrait> erase;
    // Nothing is taken from a report that was not read whole. The fault is recorded on the drive
    // under the command's opcode, which sets this case apart from a report without a word for the
    // drive.
    if (const std::optional<ReadFault> fault = wholeReadFault(erase, drive)) {
        markUnread(drive, SenseDriveEraseProgressTrait::OPCODE, *fault);
        return;
    }
    TOLKDevice& channel = drive;
    const std::optional<std::uint16_t> word =
        eraseWordOf(ReplyFields(erase.buffer()), EraseArray::PhysicalDrives, channel.getMaxPhysicalDrives(), drive.getDeviceNumber());
    if (!word)
        return;
    const EraseEntry entry(*word);
    Publish::text(drive, Names::ATTR_NAME_STATUS, driveStatusOf(entry));
    publishEraseAttributes(drive, entry);
}

// True when all bits of the mask are set, not just some: for mask 0x0600 the value 0x0200 fails
// and 0x0600 passes.
bool hasAll(std::uint64_t value, std::uint64_t mask)
{
    return (value & mask) == mask;
}

} // namespace

void ReadPhysicalDriveInfo::publishFailedStatus(Schema::PhysicalDrive& drive, const ReplyFields& identify)
{
    Publish::text(drive, Names::ATTR_NAME_STATUS, failedStatus(identify));
}

void ReadPhysicalDriveInfo::publishStatus(Schema::PhysicalDrive& drive, const ReplyFields& identify, std::uint64_t blocks)
{
    const std::uint16_t extra = identify.word(offsetof(PHYSICAL_DRIVE_STATUS, wExtraDeviceFlags));
    const std::uint8_t more = identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bMoreDeviceFlags));
    const std::uint8_t support = identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bZoqSupport));
    // Tested first, because a drive that is not usable is failed whatever its other flags say.
    if (!identify.bit(offsetof(PHYSICAL_DRIVE_STATUS, bDeviceFlags), USABLE))
        return publishFailedStatus(drive, identify);
    // The trip bit counts only together with the bit that says wear data is present.
    if (hasAll(extra, WEAR_OUT_TRIP | WEAR_DATA_PRESENT))
        return Publish::text(drive, Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
    // Any non-zero support byte means not supported, and the decoded reason is published beside
    // the status.
    if (support != 0) {
        Publish::text(drive, Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_NOT_SUPPORTED);
        return Publish::text(drive, Interface::StorageMod::ArrayController::ATTR_NAME_ZOQ_SUPPORT,
                             Schema::ArrayController::decodeZoqSupport(support));
    }
    if (Publish::hasPrivateFlag(drive, Names::FLAG_TRANSIENT_DATA_DRIVE))
        return Publish::text(drive, Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_TRANSIENT_DATA_DRIVE);
    if ((extra & ERASE_PENDING) != 0)
        return publishEraseProgress(drive);
    if (hasAll(more, PREDICTIVE_BOTH) && (more & PREDICTIVE_EITHER) != 0)
        return Publish::text(drive, Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
    // No other condition held, so the size decides: a drive of 0 blocks is not reported as OK.
    Publish::text(drive, Names::ATTR_NAME_STATUS, blocks != 0 ? Names::ATTR_VALUE_STATUS_OK : Names::ATTR_VALUE_STATUS_SIZE_NOT_VALID);
}

} // namespace Operations
