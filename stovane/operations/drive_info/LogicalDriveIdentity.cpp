#include <cstddef>
#include <optional>

#include "commands/InquiryCommands.h"
#include "commands/LogicalDriveCommand.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "commands/TolkTraits.h"
#include "common/PrintfText.h"
#include "interface/DriveReadNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/ControllerParameterAttributes.h"
#include "operations/drive_info/ReadLogicalDriveInfo.h"
#include "operations/framework/InformationReads.h"
#include "operations/framework/LogicalDriveDiskSearch.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

constexpr std::uint8_t HIDDEN = 0x02;
constexpr std::uint8_t BOOT_DISABLED = 0x01;
constexpr std::uint8_t STRIPE_SIZE_LOCK_UP = 0x01;
constexpr std::uint8_t PARITY_GROUPS_MODE = 7;
constexpr std::uint8_t PARITY_DISTRIBUTION_BITS = 0x03;
constexpr std::uint8_t SHIFT_EVERY_16_STRIPES = 0x04;
constexpr std::uint8_t SHIFT_NEVER = 0x40;
constexpr std::uint8_t SHIFT_EVERY_STRIPE = 0x00;
constexpr std::size_t IDENTIFIER_BYTES = 16;

const char* parityShiftValue(std::uint8_t factor)
{
    switch (factor) {
    case SHIFT_EVERY_16_STRIPES:
        return Names::ATTR_VALUE_PARITY_SHIFT_EVERY_16_STRIPES;
    case SHIFT_NEVER:
        return Names::ATTR_VALUE_PARITY_SHIFT_NEVER;
    case SHIFT_EVERY_STRIPE:
        return Names::ATTR_VALUE_PARITY_SHIFT_EVERY_STRIPE;
    default:
        return Names::ATTR_VALUE_PARITY_SHIFT_UNKNOWN;
    }
}

constexpr const char* PARITY_DISTRIBUTIONS[] = {
    Names::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_ASYMMETRIC, Names::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_ASYMMETRIC,
    Names::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC, Names::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC};

// Striping and mirroring levels carry no parity layout.
bool hasParityLayout(const Common::string& raid)
{
    for (const char* level : {Names::ATTR_VALUE_RAID_0, Names::ATTR_VALUE_RAID_1, Names::ATTR_VALUE_RAID_10, Names::ATTR_VALUE_RAID_1E}) {
        if (raid == level)
            return false;
    }
    return true;
}

Common::string identifierText(const std::uint8_t* bytes)
{
    return formatHexBytes(bytes, static_cast<int>(IDENTIFIER_BYTES), "");
}

// The label and identifier of a reply that was not read whole are not known: the label of an
// earlier read is not kept, and the read is marked on the drive. Nor is the drive's disk, nor
// whether the operating system uses it, where the host found the disk by the identifier of the
// same reply; a disk the driver names by the drive's place stays.
void readIdentifyLogicalDrive(Schema::LogicalDrive& drive)
{
    SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> identify;
    identify.setLogicalDriveNumber(drive.getDriveNumber());
    if (const std::optional<ReadFault> fault = wholeReadFault(identify, drive)) {
        drive.UnpublishAttribute(Names::ATTR_NAME_LOGICAL_DRIVE_NAME);
        noteIdentificationUnread(drive);
        markUnread(drive, IdentifyLogicalDriveTrait::OPCODE, *fault);
        return;
    }
    const ReplyFields reply(identify.buffer());
    Publish::text(drive, Names::ATTR_NAME_LOGICAL_DRIVE_NAME,
                  reply.text(offsetof(IDENTIFY_LOGICAL_DRIVE, sVolumeLabel), sizeof(IDENTIFY_LOGICAL_DRIVE::sVolumeLabel)));
    constexpr std::size_t PAGE_83 = offsetof(IDENTIFY_LOGICAL_DRIVE, bPage83Identifier);
    if (!reply.isZero(PAGE_83, IDENTIFIER_BYTES))
        Publish::text(drive, Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, identifierText(reply.at(PAGE_83, IDENTIFIER_BYTES)));
}

void readVolumeIdentification(Schema::LogicalDrive& drive)
{
    VolumeIdentification::Result result{};
    VolumeIdentification inquiry(&result);
    if (inquiry.execute(&static_cast<SCSIDevice&>(drive)))
        Publish::text(drive, Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, identifierText(result.identifier));
}

// year "-" MM "-" DD, three blanks, HH ":" mm.
Common::string backupTimestampText(std::uint32_t stamp)
{
    return Common::printfText("%u-%02u-%02u   %02u:%02u", stamp >> 20, (stamp >> 16) & 0x0F, (stamp >> 11) & 0x1F, (stamp >> 6) & 0x1F,
                              stamp & 0x3F);
}

} // namespace

void ReadLogicalDriveInfo::readIdentity(Schema::LogicalDrive& drive, const CommandBuffer& configuration)
{
    const auto record = recordOf<LOGICAL_DRIVE_CONFIG>(configuration);
    Publish::decimal(drive, Names::ATTR_NAME_SIGNATURE, record.dwSignature);
    Publish::decimal(drive, Names::ATTR_NAME_SIGNATURE_OTHER, record.dwOtherVolumeSignature);
    Publish::flag(drive, Names::FLAG_IS_VOLUME_HIDDEN, (record.bBIOSDisableFlag & HIDDEN) != 0);
    const Common::string raid = Schema::LogicalDrive::decodeFaultTolerance(static_cast<std::uint8_t>(record.wFaultToleranceMode),
                                                                            record.bDataDistributionMode,
                                                                            record.wDrivesConsumedForFaultTolerance);
    Publish::text(drive, Names::ATTR_NAME_RAID, raid);
    drive.UnpublishAttribute(Names::ATTR_NAME_PARITY_GROUP_COUNT);
    if (record.bDataDistributionMode == PARITY_GROUPS_MODE)
        Publish::value(drive, Names::ATTR_NAME_PARITY_GROUP_COUNT, Core::AttributeValue(record.bNumberOfParityGroups));
    Publish::decimal(drive, Names::ATTR_NAME_STRIPE_SIZE, record.wDistribution);
    std::uint64_t dataOffset = 0;
    std::uint64_t blocksPerDrive = 0;
    Schema::LogicalDrive::getDataOffsetAndBlocksPerDrive(drive, record, dataOffset, blocksPerDrive);
    Publish::decimal(drive, Names::ATTR_NAME_DATA_OFFSET, dataOffset);
    Publish::decimal(drive, Names::ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE, record.wDrivesConsumedForFaultTolerance);
    Publish::unpublish(drive, {Names::ATTR_NAME_PARITY_SHIFT, Names::ATTR_NAME_PARITY_DISTRIBUTION});
    if (hasParityLayout(raid)) {
        Publish::text(drive, Names::ATTR_NAME_PARITY_SHIFT, parityShiftValue(record.bParityShiftFactor));
        Publish::text(drive, Names::ATTR_NAME_PARITY_DISTRIBUTION, PARITY_DISTRIBUTIONS[record.bParityDistributionMode & PARITY_DISTRIBUTION_BITS]);
    }
    Publish::flag(drive, Names::FLAG_BOOT_SUPPORT, (record.bBIOSDisableFlag & BOOT_DISABLED) == 0);
    if ((record.bConfigurationFlags & STRIPE_SIZE_LOCK_UP) != 0)
        drive.addState(Names::ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP);
    drive.UnpublishAttribute(Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
    readIdentifyLogicalDrive(drive);
    if (!drive.HasAttribute(Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER))
        readVolumeIdentification(drive);
    if (record.dwBackupTimestamp != 0)
        Publish::text(drive, Names::ATTR_NAME_BACKUP_TIMESTAMP, backupTimestampText(record.dwBackupTimestamp));
}

} // namespace Operations
