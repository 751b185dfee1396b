#include <cstddef>
#include <optional>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/RaidLevelCapabilities.h"
#include "operations/drive_info/ControllerFeature.h"
#include "operations/drive_info/FlagBits.h"
#include "operations/drive_info/PerDriveArray.h"
#include "operations/drive_info/ProgressFigures.h"
#include "operations/drive_info/ReadLogicalDriveInfo.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

constexpr std::uint8_t NO_BIG_DRIVE_REBUILDING = 0xFF;
constexpr std::uint16_t NO_EXTENDED_DRIVE_REBUILDING = 0xFFFF;
constexpr std::uint8_t PATH_FAILED = 0x02;
constexpr std::uint8_t PREDICTIVE_REBUILD_ACTIVE = 0x40;
constexpr std::uint8_t PREDICTIVE_REBUILD_COMPLETE = 0x80;
constexpr std::uint8_t PERCENT_DONE = 100;
constexpr unsigned OFFSET_WORD_BYTES = 2;

// The per-drive rebuild percentages (one byte each) have no fixed place: only larger
// controllers report them.
constexpr FixedPlace NO_FIXED_PLACE{0, 0, 1};
constexpr ExtendedPlace REBUILD_PERCENTAGES{offsetof(LOGICAL_DRIVE_STATUS, wOffsetToDriveRebuildPercentage), OFFSET_WORD_BYTES, 1};

constexpr FlagBit ENCRYPTION_FLAGS[] = {
    {Names::FLAG_LOGICAL_DRIVE_ENCRYPTION, 0x01},
    {Names::FLAG_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT, 0x02},
    {Names::FLAG_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT, 0x04},
    {Names::FLAG_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING, 0x08},
};

// The experimental volume spare flags take the low six bits of the spare status, in order.
constexpr FlagBit VOLUME_SPARE_FLAGS[] = {
    {Names::FLAG_VOLUME_SPARE_STATUS_DESIGNATED, 0x01},
    {Names::FLAG_VOLUME_SPARE_STATUS_REBUILDING, 0x02},
    {Names::FLAG_VOLUME_SPARE_STATUS_SPARE_REBUILT, 0x04},
    {Names::FLAG_VOLUME_SPARE_STATUS_ONLINE_SPARE_FAILED, 0x08},
    {Names::FLAG_VOLUME_SPARE_STATUS_ACTIVATED, 0x10},
    {Names::FLAG_VOLUME_SPARE_STATUS_AVAILABLE_FOR_ACTIVATION, 0x20},
};

void publishRunning(Schema::LogicalDrive& drive, const char* leftName, const char* percentName, std::uint64_t left,
                    std::optional<double> percent)
{
    Publish::decimal(drive, leftName, left);
    if (percent)
        Publish::text(drive, percentName, percentText(*percent));
}

void markRebuildingDrives(Schema::LogicalDrive& drive, const ReplyFields& status)
{
    const Common::shared_ptr<Core::Device> controller = Schema::findOwningController(drive.GetSharedPtr());
    const std::uint16_t offset = ReadLogicalDriveInfo::driveIndexOffsetOf(controller);
    const auto mark = [&](std::uint32_t stored) {
        ReadLogicalDriveInfo::markDriveRebuilding(controller, static_cast<std::uint16_t>(stored - offset));
    };
    const std::uint8_t big = status.byte(offsetof(LOGICAL_DRIVE_STATUS, bBigDriveRebuilding));
    if (big != NO_BIG_DRIVE_REBUILDING)
        return mark(big);
    const std::uint16_t extended = status.word(offsetof(LOGICAL_DRIVE_STATUS, wExtendedDriveRebuilding));
    if (extended != NO_EXTENDED_DRIVE_REBUILDING)
        return mark(extended);
    const PerDriveArray percentages = PerDriveArray::choose(status, static_cast<TOLKDevice&>(drive).getMaxPhysicalDrives(),
                                                            TOLKDevice::PHYSICAL_DRIVE_THRESHOLD, NO_FIXED_PLACE, REBUILD_PERCENTAGES);
    for (std::uint32_t index = 0; index < percentages.count(); ++index) {
        const std::optional<std::uint64_t> percent = percentages.entry(index);
        if (percent && *percent > 0 && *percent < PERCENT_DONE)
            mark(index);
    }
}

void publishProgress(Schema::LogicalDrive& drive, const Common::string& status, const ReplyFields& reply)
{
    Publish::unpublish(drive, {Names::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, Names::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND,
                               Names::ATTR_NAME_REBUILD_PERCENT_COMPLETE, Names::ATTR_NAME_EXPAND_PERCENT_COMPLETE,
                               Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED});
    const std::uint64_t left = blocksLeftOf(reply);
    const std::uint64_t perDrive = countOf(drive, Names::ATTR_NAME_BLOCKS_PER_DRIVE);
    if (status == Names::ATTR_VALUE_STATUS_RECOVERING) {
        markRebuildingDrives(drive, reply);
        publishRunning(drive, Names::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, Names::ATTR_NAME_REBUILD_PERCENT_COMPLETE, left,
                       percentComplete(perDrive, left));
    } else if (status == Names::ATTR_VALUE_STATUS_READY_FOR_RECOVERY) {
        publishRunning(drive, Names::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, Names::ATTR_NAME_REBUILD_PERCENT_COMPLETE, left, 0.0);
    } else if (status == Names::ATTR_VALUE_STATUS_EXPANDING) {
        publishRunning(drive, Names::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, Names::ATTR_NAME_EXPAND_PERCENT_COMPLETE, left,
                       percentComplete(countOf(drive, Names::ATTR_NAME_USEABLE_BLOCKS), left));
    } else if (status == Names::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION) {
        publishRunning(drive, Names::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, Names::ATTR_NAME_EXPAND_PERCENT_COMPLETE, left, 0.0);
    } else if (status == Names::ATTR_VALUE_STATUS_RPI_IN_PROGRESS) {
        if (const std::optional<double> percent = percentComplete(perDrive, left))
            Publish::value(drive, Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, Core::AttributeValue(*percent));
    }
}

void publishTrueWhenSet(Schema::LogicalDrive& drive, const Interface::FlagNames& names, bool set)
{
    drive.UnpublishAttribute(names.name);
    if (set)
        Publish::text(drive, names.name, names.whenSet);
}

} // namespace

void ReadLogicalDriveInfo::readStatus(Schema::LogicalDrive& drive, const CommandBuffer& status)
{
    const ReplyFields reply(status);
    const Common::shared_ptr<Core::Device> controller = findArrayControllerOf(drive.GetParent());
    const Common::string decoded = Schema::LogicalDrive::decodeStatus(recordOf<LOGICAL_DRIVE_STATUS>(status));
    Publish::text(drive, Names::ATTR_NAME_STATUS, decoded);
    if (controller && hasControllerFeature(*controller, Controller::FLAG_ENCRYPTION_ENABLED))
        publishFlagBits(drive, ENCRYPTION_FLAGS, reply.byte(offsetof(LOGICAL_DRIVE_STATUS, bEncryptionFlags)));
    if (controller && Publish::hasPrivateFlag(*controller, Controller::FLAG_MULTI_PATH_SUPPORTED))
        Publish::flag(drive, Names::FLAG_MULTI_DOMAIN_STATUS, reply.bit(offsetof(LOGICAL_DRIVE_STATUS, bRedundantCablingFlags), PATH_FAILED));
    publishProgress(drive, decoded, reply);
    publishTrueWhenSet(drive, Names::FLAG_MEDIA_EXCHANGE_READY, reply.byte(offsetof(LOGICAL_DRIVE_STATUS, bMediaExchanged)) != 0);
    publishTrueWhenSet(drive, Names::FLAG_EXPAND_FAILURE, reply.byte(offsetof(LOGICAL_DRIVE_STATUS, bExpandFailure)) != 0);
}

void ReadLogicalDriveInfo::readSpareStatus(Schema::LogicalDrive& drive, const CommandBuffer& status)
{
    const std::uint8_t spare = ReplyFields(status).byte(offsetof(LOGICAL_DRIVE_STATUS, bSpareStatus));
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental)
        publishFlagBits(drive, VOLUME_SPARE_FLAGS, spare);
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(drive.GetParent());
    if (!owner || !Publish::hasPrivateFlag(*owner, Controller::FLAG_PREDICTIVE_SPARE_REBUILD))
        return;
    Publish::flag(drive, Names::FLAG_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE, (spare & PREDICTIVE_REBUILD_ACTIVE) != 0);
    Publish::flag(drive, Names::FLAG_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_COMPLETE, (spare & PREDICTIVE_REBUILD_COMPLETE) != 0);
}

} // namespace Operations
