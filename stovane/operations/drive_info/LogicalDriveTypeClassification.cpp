#include <optional>

#include "commands/LogicalDriveCommand.h"
#include "commands/ReplyConsistency.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "commands/TolkTraits.h"
#include "core/DeviceFinder.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/drive_info/ReadLogicalDriveInfo.h"
#include "operations/framework/InformationReads.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

constexpr std::uint8_t SPLIT_MIRROR_BACKUP = 0x02;
constexpr std::uint8_t CACHE_VOLUME = 0x04;

Common::string parentUniqueID(const Core::Device& device)
{
    const Common::shared_ptr<Core::Device> parent = device.GetParent();
    return parent ? parent->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID) : Common::string();
}

bool sameTexts(const Core::Device& one, const Core::Device& other, const char* name)
{
    return one.HasAttribute(name) && other.HasAttribute(name) && one.GetValueFor(name) == other.GetValueFor(name);
}

// The two logical drives are the halves of one split mirror: different drives in different
// arrays, each naming the other's signature, laid out alike.
bool isSplitMirrorPair(const Schema::LogicalDrive& drive, const Core::Device& partner)
{
    const auto* other = dynamic_cast<const Schema::LogicalDrive*>(&partner);
    if (other == nullptr || other->getDriveNumber() == drive.getDriveNumber())
        return false;
    if (parentUniqueID(partner) == parentUniqueID(drive))
        return false;
    if (!partner.HasAttributeAndIs(Names::ATTR_NAME_SIGNATURE_OTHER, drive.GetValueFor(Names::ATTR_NAME_SIGNATURE)))
        return false;
    for (const char* name : {Names::ATTR_NAME_STRIPE_SIZE, Names::ATTR_NAME_SECTORS, Names::ATTR_NAME_ARRAY_ACCELERATOR, Names::ATTR_NAME_DATA_OFFSET}) {
        if (!sameTexts(drive, partner, name))
            return false;
    }
    return true;
}

bool isHidden(const Core::Device& drive)
{
    return drive.HasAttributeAndIs(Names::ATTR_NAME_IS_VOLUME_HIDDEN, Names::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE);
}

const char* splitMirrorType(bool hidden, bool partnerHidden)
{
    if (hidden)
        return partnerHidden ? Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN
                             : Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP;
    return partnerHidden ? Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY : Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA;
}

Common::shared_ptr<Core::Device> partnerOf(const Schema::LogicalDrive& drive)
{
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(drive.GetParent());
    if (!owner)
        return owner;
    Core::DeviceFinder finder(owner);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    finder.AddCriterion(Core::Attribute(Names::ATTR_NAME_SIGNATURE, drive.GetValueFor(Names::ATTR_NAME_SIGNATURE_OTHER)));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

// The first of the two drives whose cache status was not read: its accelerator is not known,
// and so neither is whether the two are laid out alike.
const Core::Device* withUnknownAccelerator(const Core::Device& drive, const Core::Device& partner)
{
    for (const Core::Device* device : {&drive, &partner}) {
        if (isUnread(*device, SenseControllerCacheConfigStatusTrait::OPCODE) && !device->HasAttribute(Names::ATTR_NAME_ARRAY_ACCELERATOR))
            return device;
    }
    return nullptr;
}

// The drive's type; none when it rests on a read that gave nothing, which is then marked on
// the drive.
std::optional<const char*> typeOf(Schema::LogicalDrive& drive, std::uint8_t property)
{
    if ((property & CACHE_VOLUME) != 0)
        return Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE;
    if (!drive.HasAttribute(Names::ATTR_NAME_SIGNATURE) || !drive.HasAttribute(Names::ATTR_NAME_SIGNATURE_OTHER))
        return Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA;
    const Common::shared_ptr<Core::Device> partner = partnerOf(drive);
    if (!partner)
        return (property & SPLIT_MIRROR_BACKUP) != 0 ? Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN
                                                      : Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA;
    if (const Core::Device* unknown = withUnknownAccelerator(drive, *partner)) {
        for (const UnreadRead& read : unreadInformationOf(*unknown)) {
            if (read.opcode == SenseControllerCacheConfigStatusTrait::OPCODE)
                markUnread(drive, read.opcode, read.fault);
        }
        return std::nullopt;
    }
    if (!isSplitMirrorPair(drive, *partner))
        return Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA;
    return splitMirrorType(isHidden(drive), isHidden(*partner));
}

// What kept the configuration record from being read whole: a failed send, a short reply, or a
// record that does not hold together.
std::optional<ReadFault> configurationFault(SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait>& configuration,
                                            Schema::LogicalDrive& drive)
{
    if (const std::optional<ReadFault> fault = wholeReadFault(configuration, drive))
        return fault;
    if (!ReplyConsistency::logicalDriveConfiguration(drive, configuration.data(), configuration.size()))
        return ReadFault::NOT_VALID;
    return std::nullopt;
}

} // namespace

// A type that rests on a read that gave nothing is not known: the drive is not taken for a data
// drive for want of its configuration's bits.
void ReadLogicalDriveInfo::classifyLogicalDriveType(Schema::LogicalDrive& drive)
{
    drive.UnpublishAttribute(Names::ATTR_NAME_LOGICAL_DRIVE_TYPE);
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration;
    configuration.setLogicalDriveNumber(drive.getDriveNumber());
    if (const std::optional<ReadFault> fault = configurationFault(configuration, drive)) {
        markUnread(drive, SenseLogicalDriveConfigurationTrait::OPCODE, *fault);
        return;
    }
    const auto record = recordOf<LOGICAL_DRIVE_CONFIG>(configuration.buffer());
    if (const std::optional<const char*> type = typeOf(drive, record.bLogicalDriveProperty))
        Publish::text(drive, Names::ATTR_NAME_LOGICAL_DRIVE_TYPE, *type);
}

} // namespace Operations
