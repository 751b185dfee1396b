/*
 * Refreshes a logical drive's attributes from up to four controller replies, each handed to static
 * decoders that write on the drive. The configuration and status replies are essential: a failure
 * in either ends the visit with that result. The erase and surface replies are extras, whose
 * faults are only marked on the drive. The status must be decoded before the erase step, which
 * looks at the status attribute to decide whether to ask at all. During a re-enumeration no
 * command is sent from visit and the drive is only classified.
 */
#include "operations/drive_info/ReadLogicalDriveInfo.h"

#include <cstddef>
#include <optional>

#include "commands/ControllerCommand.h"
#include "commands/LogicalDriveCommand.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "commands/TolkTraits.h"
#include "common/PrintfText.h"
#include "core/DeviceFinder.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/drive_info/EraseProgress.h"
#include "operations/drive_info/PerDriveArray.h"
#include "operations/framework/ConfigurationRecordRead.h"
#include "operations/framework/InformationReads.h"
#include "schema/OwningController.h"
#include "schema/SASControllerFeatures.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;
namespace Physical = Interface::StorageMod::PhysicalDrive;

constexpr unsigned OFFSET_WORD_BYTES = 2;

// The active-spare bit map and the spare-to-replace entries: fixed for up to 128 drives,
// else at the offsets the reply holds.
constexpr FixedPlace SPARE_MAP{offsetof(LOGICAL_DRIVE_STATUS, pbBigActiveSpareMap), sizeof(LOGICAL_DRIVE_STATUS::pbBigActiveSpareMap) * 8,
                               BIT_MAP};
// The reply holds a two-byte offset to this map rather than the map itself, so its place is known
// only once the reply has arrived.
constexpr ExtendedPlace EXTENDED_SPARE_MAP{offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedActiveSpareMap), OFFSET_WORD_BYTES, BIT_MAP};
// One byte per entry here, so the size of the field is also its number of entries; the bit map
// above needs the factor 8 because one byte covers eight drives.
constexpr FixedPlace SPARE_ENTRIES{offsetof(LOGICAL_DRIVE_STATUS, pbBigSpareToReplaceMap), sizeof(LOGICAL_DRIVE_STATUS::pbBigSpareToReplaceMap), 1};
// Extended entries are two bytes wide, so they can hold drive indexes above 255.
constexpr ExtendedPlace EXTENDED_SPARE_ENTRIES{offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedSpareToReplaceMap), OFFSET_WORD_BYTES, 2};

// A template because the configuration and status commands are different types that are addressed
// the same way.
template <class Trait>
void addressTo(SenseLogicalDriveCommand<Trait>& command, const Schema::LogicalDrive& drive)
{
    command.setLogicalDriveNumber(drive.getDriveNumber());
}

// The old list goes first and an empty one is never published, so a drive without active spares
// has no such attribute. The value is stored as an ActiveSpareList inside an Any, and code that
// takes it out must ask for that type.
void readActiveSpares(Schema::LogicalDrive& drive, const CommandBuffer& status, std::uint16_t indexOffset)
{
    drive.UnpublishPrivateAttribute(Common::string(Names::ATTR_NAME_ACTIVE_SPARE_FOR_LIST));
    const ReadLogicalDriveInfo::ActiveSpareList spares = ReadLogicalDriveInfo::activeSparesOf(drive, status, indexOffset);
    if (!spares.empty())
        Publish::privateValue(drive, Names::ATTR_NAME_ACTIVE_SPARE_FOR_LIST, Common::Any(spares));
}

} // namespace

ReadLogicalDriveInfo::ReadLogicalDriveInfo() : Core::DeviceOperation(FLAGS) {}

Common::string ReadLogicalDriveInfo::pNameImpl() const
{
    return Names::OPERATION_READ_LOGICAL_DRIVE_INFO;
}

std::uint16_t ReadLogicalDriveInfo::driveIndexOffsetOf(const Common::shared_ptr<Core::Device>& device)
{
    return Schema::hasSASControllerFeatures(device) ? 0 : LEGACY_DRIVE_INDEX_OFFSET;
}

Core::OperationReturn ReadLogicalDriveInfo::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::OperationContext> context = GetOperationContext();
    // Without a context the full read runs, as it does outside a re-enumeration.
    if (context && context->IsReenumeration()) {
        classifyLogicalDriveType(drive);
        return result;
    }
    // Removed up front so that nothing outlives its cause: the erase attributes, for one, are read
    // again only while the status says an erase is in progress.
    Publish::unpublish(drive, {Names::ATTR_NAME_STATE, Names::ATTR_NAME_ERASE_STATUS, Names::ATTR_NAME_ERASE_PATTERN,
                               Names::ATTR_NAME_ERASE_PERCENT_COMPLETE, Names::ATTR_NAME_BACKUP_TIMESTAMP});
    clearUnreadInformation(drive);
    const std::uint16_t indexOffset = driveIndexOffsetOf(Schema::findOwningController(drive.GetParent()));

    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration;
    addressTo(configuration, drive);
    // The return value decides whether the reply is decoded, and the result decides whether the
    // visit goes on. They are tested separately, so the decoders never see a reply that was not
    // accepted.
    if (readConfigurationRecord(configuration, drive, drive, result)) {
        readIdentity(drive, configuration.buffer());
        readGeometry(drive, configuration.buffer());
        readCacheSettings(drive, configuration.buffer());
    }
    if (!result.IsSuccess())
        return result;

    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(SenseLogicalDriveStatusTrait::DEFAULT_SIZE);
    addressTo(status, drive);
    if (readConfigurationRecord(status, drive, drive, result)) {
        readActiveSpares(drive, status.buffer(), indexOffset);
        readStatus(drive, status.buffer());
        readSpareStatus(drive, status.buffer());
    }
    if (!result.IsSuccess())
        return result;

    // The reads that follow add to the drive's information: a reply not read whole leaves out
    // what it holds, and the drive says which read that was.
    if (drive.HasAttributeAndIs(Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS)) {
        // This is a controller command, not addressed to the drive; readEraseProgress picks out
        // the drive's own entry by its number. A fault leaves the result as it was.
        SenseControllerCommand<SenseDriveEraseProgressTrait> erase;
        if (const std::optional<ReadFault> fault = wholeReadFault(erase, drive))
            markUnread(drive, SenseDriveEraseProgressTrait::OPCODE, *fault);
        else
            readEraseProgress(drive, erase.buffer());
    }
    SenseControllerCommand<SenseSurfaceStatusTrait> surface;
    if (const std::optional<ReadFault> fault = wholeReadFault(surface, drive))
        markSurfaceStatusUnread(drive, *fault);
    else
        readSurfaceStatus(drive, surface.buffer());
    return result;
}

// Walks the bit map of active spares and looks up, at the same index, the drive each one replaces.
// The key is the spare's bit position, the value the replaced drive's index without the
// controller's offset.
ReadLogicalDriveInfo::ActiveSpareList ReadLogicalDriveInfo::activeSparesOf(Schema::LogicalDrive& drive, const CommandBuffer& status,
                                                                           std::uint16_t indexOffset)
{
    const ReplyFields reply(status);
    const std::uint32_t limit = static_cast<TOLKDevice&>(drive).getMaxPhysicalDrives();
    const std::uint32_t threshold = TOLKDevice::PHYSICAL_DRIVE_THRESHOLD;
    // Both arrays are chosen with the same limit and threshold, because an index found in the map
    // is used unchanged in the entries.
    const PerDriveArray map = PerDriveArray::choose(reply, limit, threshold, SPARE_MAP, EXTENDED_SPARE_MAP);
    const PerDriveArray entries = PerDriveArray::choose(reply, limit, threshold, SPARE_ENTRIES, EXTENDED_SPARE_ENTRIES);
    ActiveSpareList spares;
    for (std::uint32_t index = 0; index < map.count(); ++index) {
        if (!map.isSet(index))
            continue;
        // With the legacy offset 0x80, bit 5 set and entry 5 holding 0x83 give spares[5] = 3; with
        // SAS features the offset is 0 and the entry is kept as it is. A set bit that has no entry
        // is left out.
        if (const std::optional<std::uint64_t> replaced = entries.entry(index))
            spares[static_cast<unsigned short>(index)] = static_cast<unsigned short>(*replaced - indexOffset);
    }
    return spares;
}

void ReadLogicalDriveInfo::readEraseProgress(Schema::LogicalDrive& drive, const CommandBuffer& erase)
{
    const std::uint32_t limit = static_cast<TOLKDevice&>(drive).getMaxLogicalDrives();
    // When no word is found for this drive number nothing is published, and the erase attributes
    // stay absent since visit has removed them.
    if (const std::optional<std::uint16_t> word = eraseWordOf(ReplyFields(erase), EraseArray::LogicalDrives, limit, drive.getDriveNumber()))
        publishEraseAttributes(drive, EraseEntry(*word));
}

void ReadLogicalDriveInfo::markDriveRebuilding(const Common::shared_ptr<Core::Device>& controller, std::uint16_t driveNumber)
{
    if (!controller)
        return;
    Core::DeviceFinder finder(controller);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Physical::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
    // Attributes are compared as text, so the number is written in plain decimal, 12 as "12". The
    // widening to unsigned makes the argument match %u, as a 16-bit value would otherwise be
    // passed as int.
    finder.AddCriterion(Core::Attribute(Physical::ATTR_NAME_DEVICE_NUMBER, Common::printfText("%u", unsigned{driveNumber})));
    if (const Common::shared_ptr<Core::Device> physical = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN))
        Publish::text(*physical, Physical::ATTR_NAME_STATUS, Physical::ATTR_VALUE_STATUS_REBUILDING);
}

} // namespace Operations
