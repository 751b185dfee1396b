/*
 * Works out how far an array can shrink and presents the answer as a tree of choices.
 * GetCapability first collects the array's space figures, then takes each shrink type in turn: a
 * drive count rule gives the minimum and the step, shrinkFloor searches upward for the smallest
 * count that still holds the data, and driveClass turns the room above it into limits and a list
 * of drives. For an array, the root ends up with either the possible types or the reason why there
 * are none, and the shrink filter relies on that.
 */
#include <cstdint>
#include <optional>

#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "core/DeviceAssociation.h"
#include "interface/ArrayShrinkJoinNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/planner/PlannerRules.h"
#include "operations/transform/ShrinkRules.h"
#include "operations/transform/WriteShrinkArray.h"
#include "common/SizeUnits.h"

namespace Operations {

namespace {

using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using Shrink::DevicePtr;
using Shrink::Devices;

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace Controller = Interface::StorageMod::ArrayController;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace ShrinkNames = Interface::ConfigMod::Array;
namespace Unavailable = Interface::MAVEMod::UnavailableOperationReason;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

using Common::BLOCK_BYTES;

// What the choices of one array are computed from.
struct ArraySpace {
    std::uint16_t dataDriveCount = 0;
    std::uint64_t requiredBlocks = 0;
    // Counted per remaining drive, so it has to be multiplied by the number of drives that stay.
    std::uint64_t alignmentAllowance = 0;
    std::uint64_t blocksPerDrive = 0;
};

// One RAID 50 or RAID 60 drive is enough; the other logical drives may have any level.
bool holdsParityGroups(const Devices& logicalDrives)
{
    for (const DevicePtr& drive : logicalDrives) {
        const Common::string raid = drive->GetValueFor(DriveNames::ATTR_NAME_RAID);
        if (raid == DriveNames::ATTR_VALUE_RAID_50 || raid == DriveNames::ATTR_VALUE_RAID_60)
            return true;
    }
    return false;
}

// The blocks each drive that stays gives up to alignment: per logical drive the larger of
// its own and the array's alignment in blocks, less one. A drive aligned on less than a
// block gives up none.
std::uint64_t alignmentAllowance(const Core::Device& array, const Devices& logicalDrives)
{
    if (!Planner::alignmentSupport())
        return 0;
    const auto arrayAlignment = Common::toNumber<unsigned int>(array.GetValueFor(ArrayNames::ATTR_NAME_ALIGNMENT_SIZE));
    std::uint64_t allowance = 0;
    for (const DevicePtr& drive : logicalDrives) {
        const auto own = Common::toNumber<unsigned int>(drive->GetValueFor(DriveNames::ATTR_NAME_ALIGNMENT_SIZE));
        const std::uint32_t blocks = (own > arrayAlignment ? own : arrayAlignment) / BLOCK_BYTES;
        // The subtraction is unsigned, so without this test 0 blocks would wrap to a huge
        // allowance. An own alignment of 4 blocks under an array alignment of 8 adds 7.
        if (blocks != 0)
            allowance += blocks - 1;
    }
    return allowance;
}

// The fewest drives that may stay under the rule and hold every logical drive; none when
// no count below the top does.
std::optional<std::uint32_t> shrinkFloor(const Shrink::DriveCountRule& rule, const ArraySpace& space)
{
    // Rounds down to whole steps: 7 data drives with a step of 2 give 6, and the search stops
    // below that. The step must not be zero, as it divides here and advances the loop.
    const std::uint32_t top = (space.dataDriveCount / rule.increment) * rule.increment;
    for (std::uint32_t remaining = rule.minimumRemaining; remaining < top; remaining += rule.increment) {
        // The allowance is added on the right instead of being taken from blocksPerDrive, so an
        // allowance larger than a drive cannot wrap below zero. With 1000 blocks per drive, an
        // allowance of 10 and 2900 required, 2 drives fail (2000 against 2920) and 3 pass (3000
        // against 2930).
        if (remaining * space.blocksPerDrive >= space.requiredBlocks + space.alignmentAllowance * remaining)
            return remaining;
    }
    return std::nullopt;
}

void setNumber(Core::Capability& node, const char* name, std::uint32_t value)
{
    node.PublishAttribute(Core::Attribute(Common::string(name), Core::AttributeValue(Common::printfText("%u", value).c_str())));
}

CapabilityPtr driveClass(Core::Device& array, std::uint16_t increment, std::uint16_t maximum)
{
    const CapabilityPtr drives(new CapabilityClass(
        Core::AttributeValue(DeviceNames::ATTR_NAME_UNIQUE_ID), Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE),
        Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_MULTIPLE), Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
        Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    // One step is also the fewest drives that may leave, so minimum and increment are the same
    // number.
    setNumber(*drives, Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, increment);
    setNumber(*drives, Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, maximum);
    setNumber(*drives, Cap::ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT, increment);
    const Common::shared_ptr<Core::DeviceAssociation> members = array.GetAssociation(ArrayNames::ASSOCIATION_DATA_DRIVE);
    // Without the association the class still carries its limits but lists no drives.
    if (!members)
        return drives;
    for (auto drive = members->BeginDevice(); drive != members->EndDevice(); ++drive)
        drives->PublishCapability(CapabilityPtr(
            new CapabilityInstance(Core::AttributeValue((*drive)->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID)), false, false)));
    return drives;
}

bool hasChild(Core::Capability& node)
{
    return node.BeginCapability() != node.EndCapability();
}

}  // namespace

Common::shared_ptr<Core::Capability> WriteShrinkArray::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const CapabilityPtr root(new Core::Capability);
    auto* array = dynamic_cast<Schema::Array*>(device.get());
    // Any other kind of device gets an empty root, with neither choices nor a reason.
    if (array == nullptr)
        return root;
    const DevicePtr arrayController = findFirstBelow(findOwningController(device), {isArrayController()});
    // A missing controller counts as no support, which rules out only the removal of parity
    // groups.
    const bool mpgSupported =
        arrayController && arrayController->HasPrivateAttributeAndIs(Controller::ATTR_NAME_MPG_SUPPORTED, Controller::ATTR_VALUE_MPG_SUPPORTED_TRUE);
    const Devices logicalDrives = Shrink::logicalDrivesOf(device);
    // The values fill ArraySpace by position, so they must follow the order of its fields.
    const ArraySpace space{Planner::driveCount(array->getDataDriveMap()), Shrink::requiredBlocks(logicalDrives),
                           alignmentAllowance(*array, logicalDrives), Shrink::usableBlocksPerDrive(*array)};
    const CapabilityPtr types(new CapabilityClass(
        Core::AttributeValue(ShrinkNames::ATTR_NAME_SHRINK_TYPE), Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_STRING),
        Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_SINGLE), Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
        Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    const Core::Attribute noDriveCanLeave{Common::string(Unavailable::ATTR_NAME_UNAVAILABLE_REASON),
                                          Core::AttributeValue(Reason::ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED)};
    for (const char* type : {ShrinkNames::ATTR_VALUE_SHRINK_TYPE_ORIGINAL, ShrinkNames::ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS}) {
        // This compares pointers, not text, which works because the loop list holds these same
        // constants.
        const bool removeParityGroups = type == ShrinkNames::ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS;
        // A type that does not apply is passed over without a reason. The original type is never
        // passed over here, so it is either published or leaves a reason.
        if (removeParityGroups && !(mpgSupported && holdsParityGroups(logicalDrives)))
            continue;
        const Shrink::DriveCountRule rule = Shrink::arrayDriveCountRule(logicalDrives, space.dataDriveCount, removeParityGroups);
        const std::optional<std::uint32_t> floor = shrinkFloor(rule, space);
        // At least one whole step must fit above the floor: a floor of 3 with a step of 2 and 4
        // data drives fails, as 5 exceeds 4.
        if (!floor || *floor + rule.increment > space.dataDriveCount) {
            root->PublishAttribute(noDriveCanLeave);
            continue;
        }
        // The first flag is true for the original type, and for parity group removal only when the
        // original type was not published before it. Exactly one published type therefore has it
        // set, which depends on the order of the loop.
        const CapabilityPtr instance(
            new CapabilityInstance(Core::AttributeValue(type), !removeParityGroups || !hasChild(*types), false));
        // Rounded down to whole steps: 11 data drives, a floor of 4 and a step of 2 give 2 * (7 /
        // 2) = 6. The test above ensures at least one step.
        const auto maximum = static_cast<std::uint16_t>(rule.increment * ((space.dataDriveCount - *floor) / rule.increment));
        instance->PublishCapability(driveClass(*array, rule.increment, maximum));
        types->PublishCapability(instance);
    }
    // One type may have left its reason on the root while the other is possible, so the reason is
    // withdrawn as soon as there is a choice to offer.
    if (hasChild(*types)) {
        root->UnpublishAttribute(Common::string(Unavailable::ATTR_NAME_UNAVAILABLE_REASON));
        root->PublishCapability(types);
    }
    return root;
}

}  // namespace Operations
