/*
 * Re-reads one logical drive's status from the controller and turns the blocks still to do into
 * progress attributes. The filter admits a drive by the attributes already on it; visit then drops
 * the old progress figures, sends the status command and picks what to publish from the decoded
 * status. The two publish helpers put each figure on the drive and in the returned result alike. A
 * status other than the four tested in visit publishes no progress at all.
 */
#include "operations/drive_info/ReadExpandRebuildInfo.h"

#include <optional>

#include "commands/LogicalDriveCommand.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "commands/TolkTraits.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/drive_info/ProgressFigures.h"
#include "operations/framework/ConfigurationRecordRead.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

// Both sizes are required whichever operation is running, because visit picks between them only
// once it has the new status. One of the two blocks-left attributes is enough.
class ReadExpandRebuildInfoFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn answer;
        const bool applies = device->HasAttribute(Names::ATTR_NAME_STATUS) && device->HasAttribute(Names::ATTR_NAME_BLOCKS_PER_DRIVE) &&
                             device->HasAttribute(Names::ATTR_NAME_USEABLE_BLOCKS) &&
                             (device->HasAttribute(Names::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND) ||
                              device->HasAttribute(Names::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD));
        if (!applies)
            answer.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return answer;
    }
};

// Publishes the pair on the logical drive and then on the result.
void publishProgress(Schema::LogicalDrive& drive, Core::OperationReturn& result, const char* name, const Common::string& value)
{
    Publish::text(drive, name, value);
    Publish::text(result, name, value);
}

// The percentage done and the blocks left against the drive's size attribute; no percentage
// when the size gives none.
void publishRunning(Schema::LogicalDrive& drive, Core::OperationReturn& result, const char* sizeName, const char* percentName,
                    const char* leftName, std::uint64_t left)
{
    const std::uint64_t blocks = countOf(drive, sizeName);
    if (const std::optional<double> percent = percentComplete(blocks, left))
        publishProgress(drive, result, percentName, percentText(*percent));
    publishProgress(drive, result, leftName, Publish::decimalText(left));
}

} // namespace

ReadExpandRebuildInfo::ReadExpandRebuildInfo() : Core::DeviceOperation(FLAGS) {}

Common::string ReadExpandRebuildInfo::pNameImpl() const
{
    return Names::OPERATION_READ_EXPAND_REBUILD_INFO;
}

Common::shared_ptr<Core::Filter> ReadExpandRebuildInfo::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadExpandRebuildInfoFilter);
}

Core::OperationReturn ReadExpandRebuildInfo::visit(Schema::LogicalDrive& drive)
{
    // Dropped before the command goes out, so a failed read or a finished rebuild leaves no stale
    // figures behind. The branches below bring back at most two of the four.
    Publish::unpublish(drive, {Names::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, Names::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD,
                               Names::ATTR_NAME_EXPAND_PERCENT_COMPLETE, Names::ATTR_NAME_REBUILD_PERCENT_COMPLETE});
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> command(SenseLogicalDriveStatusTrait::DEFAULT_SIZE);
    command.setLogicalDriveNumber(drive.getDriveNumber());
    // Progress moves on between two calls, so a reply kept from an earlier one would show an
    // outdated figure.
    command.setBypassCacheLookup(true);
    command.setCacheFlag4(true);
    Core::OperationReturn result;
    if (!readConfigurationRecord(command, drive, drive, result))
        return result;
    const Common::string decoded = Schema::LogicalDrive::decodeStatus(recordOf<LOGICAL_DRIVE_STATUS>(command.buffer()));
    // The fresh status goes on the drive but is not added to the result.
    Publish::text(drive, Names::ATTR_NAME_STATUS, decoded);
    const std::uint64_t left = blocksLeftOf(ReplyFields(command.buffer()));
    // The reply gives one blocks-left figure for both operations, so the status decides its
    // meaning: a rebuild is measured against the blocks per drive, an expansion against the
    // useable blocks. The two waiting states publish 0 percent and no blocks-left figure.
    if (decoded == Names::ATTR_VALUE_STATUS_RECOVERING)
        publishRunning(drive, result, Names::ATTR_NAME_BLOCKS_PER_DRIVE, Names::ATTR_NAME_REBUILD_PERCENT_COMPLETE,
                       Names::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, left);
    else if (decoded == Names::ATTR_VALUE_STATUS_READY_FOR_RECOVERY)
        publishProgress(drive, result, Names::ATTR_NAME_REBUILD_PERCENT_COMPLETE, percentText(0.0));
    else if (decoded == Names::ATTR_VALUE_STATUS_EXPANDING)
        publishRunning(drive, result, Names::ATTR_NAME_USEABLE_BLOCKS, Names::ATTR_NAME_EXPAND_PERCENT_COMPLETE,
                       Names::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, left);
    else if (decoded == Names::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION)
        publishProgress(drive, result, Names::ATTR_NAME_EXPAND_PERCENT_COMPLETE, percentText(0.0));
    return result;
}

} // namespace Operations
