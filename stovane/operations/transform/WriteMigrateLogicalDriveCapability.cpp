#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "common/NumberParsing.h"
#include "core/CapabilityFinder.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/CreationSupport.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/ParityLayoutCodes.h"
#include "operations/transform/TransformLevels.h"
#include "operations/transform/WriteMigrateLogicalDrive.h"
#include "schema/Array.h"
#include "schema/LogicalDrive.h"
#include "common/SizeUnits.h"

// The capability tree of a migration: the RAID levels the controller offers that suit the
// array's drives, for RAID 50 and 60 their parity-group counts, and the strip sizes the
// array's room, the transformation cache and the controller's safe full stripe allow.
namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

using Common::BLOCK_BYTES;
constexpr std::uint16_t FIRST_PARITY_GROUP_COUNT = 2;
constexpr std::uint16_t LAST_PARITY_GROUP_COUNT = 254;

constexpr std::size_t DEFAULT_DISTRIBUTION = 0;
constexpr std::size_t DEFAULT_SHIFT = 1;

CapabilityPtr choiceClass(const char* name)
{
    return CapabilityPtr(new CapabilityClass(Core::AttributeValue(name), Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_STRING),
                                             Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_SINGLE),
                                             Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                                             Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

CapabilityPtr choice(const Common::string& value, bool isDefault, bool isCurrent)
{
    return CapabilityPtr(new CapabilityInstance(Core::AttributeValue(value), isDefault, isCurrent));
}

bool hasChildren(const CapabilityPtr& node)
{
    return node->BeginCapability() != node->EndCapability();
}

bool isDefault(Core::Capability& node)
{
    return node.HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE);
}

void markLastDefault(const CapabilityPtr& options)
{
    auto last = options->EndCapability();
    --last;
    (*last)->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_DEFAULT_VALUE, Core::AttributeValue(Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE)));
}

void markLastDefaultUnlessOneIs(const CapabilityPtr& options)
{
    for (auto child = options->BeginCapability(); child != options->EndCapability(); ++child) {
        if (isDefault(**child)) {
            return;
        }
    }
    markLastDefault(options);
}

// The direct child that describes the argument; empty when there is none.
CapabilityPtr classOf(const CapabilityPtr& node, const char* argumentName)
{
    if (!node) {
        return CapabilityPtr();
    }
    Core::CapabilityFinder finder(node);
    finder.AddCriterion(Core::Attribute(Cap::ATTR_NAME_ATTRIBUTE_NAME, Core::AttributeValue(argumentName)));
    return finder.Find();
}

// The controller's RAID levels, from the capability of its information read.
CapabilityPtr controllerRaidClass(const DevicePtr& owner)
{
    const bool isController = owner->HasAttributeAndIs(DeviceNames::ATTR_NAME_TYPE, ControllerNames::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    const char* read = isController ? ControllerNames::OPERATION_READ_ARRAY_CONTROLLER_INFO
                                    : Interface::StorageMod::StorageSystem::OPERATION_READ_STORAGE_SYSTEM_INFO;
    const Common::shared_ptr<Core::DeviceOperation> operation = owner->GetOperation(Common::string(read));
    if (!operation) {
        return CapabilityPtr();
    }
    return classOf(operation->GetCapability(owner), DriveNames::ATTR_NAME_RAID);
}

std::uint64_t number(const Core::Device& device, const char* name)
{
    return Common::toNumber<std::uint64_t>(device.GetValueFor(name));
}

// What every level is weighed against: the array's room and drives, the logical drive as it
// stands, and the controller's limits.
struct MigrationInputs {
    DevicePtr owner;
    DevicePtr controller;
    const Schema::Array* array = nullptr;
    std::uint16_t drives = 0;
    std::uint64_t space = 0;
    std::uint64_t useableBlocks = 0;
    Common::string raid;
    Common::string stripeText;
    std::uint16_t stripe = 0;
    std::uint8_t parityGroups = 0;
    std::uint16_t dataDrives = 0;
    Common::string distribution;
    Common::string shift;
    std::uint64_t transformationCache = 0;
    bool hasSafeFullStripe = false;
    std::uint64_t safeFullStripe = 0;
};

// Blocks the logical drive may take: its own and the array's free ones, less what aligning
// each drive's start may cost. An alignment below one block reserves nothing.
std::uint64_t roomOf(const Core::Device& logicalDrive, const Schema::Array& array, std::uint16_t drives)
{
    const std::uint64_t space = number(logicalDrive, DriveNames::ATTR_NAME_TOTAL_BLOCKS) + number(array, ArrayNames::ATTR_NAME_FREE_BLOCKS);
    if (!Mask::m_EnableLDAlignmentSupport || !array.HasAttribute(ArrayNames::ATTR_NAME_MAX_LOGICAL_DRIVE_ALIGNMENT_SIZE)) {
        return space;
    }
    const std::uint32_t alignmentBlocks =
        Common::toNumber<std::uint32_t>(array.GetValueFor(ArrayNames::ATTR_NAME_MAX_LOGICAL_DRIVE_ALIGNMENT_SIZE)) / BLOCK_BYTES;
    const std::uint32_t reserve = alignmentBlocks == 0 ? 0 : (alignmentBlocks - 1) * static_cast<std::uint32_t>(drives);
    return space > reserve ? space - reserve : 0;
}

bool readInputs(const DevicePtr& logicalDrive, MigrationInputs& in)
{
    const DevicePtr arrayDevice = arrayOf(logicalDrive);
    in.array = dynamic_cast<const Schema::Array*>(arrayDevice.get());
    if (in.array == nullptr) {
        return false;
    }
    in.owner = findOwningController(arrayDevice);
    in.controller = findFirstBelow(in.owner, {isArrayController()});
    if (!in.owner || !in.controller) {
        return false;
    }
    in.drives = static_cast<std::uint16_t>(in.array->getDataDriveMap().count());
    in.space = roomOf(*logicalDrive, *in.array, in.drives);
    in.useableBlocks = number(*logicalDrive, DriveNames::ATTR_NAME_USEABLE_BLOCKS);
    in.raid = logicalDrive->GetValueFor(DriveNames::ATTR_NAME_RAID);
    in.stripeText = logicalDrive->GetValueFor(DriveNames::ATTR_NAME_STRIPE_SIZE);
    in.stripe = Common::toNumber<std::uint16_t>(in.stripeText);
    in.parityGroups = Common::toNumber<std::uint8_t>(logicalDrive->GetValueFor(DriveNames::ATTR_NAME_PARITY_GROUP_COUNT));
    if (!Schema::LogicalDrive::calculateDataDriveCount(in.raid, in.drives, in.parityGroups, in.dataDrives)) {
        in.dataDrives = 0;
    }
    in.distribution = logicalDrive->GetValueFor(DriveNames::ATTR_NAME_PARITY_DISTRIBUTION);
    in.shift = logicalDrive->GetValueFor(DriveNames::ATTR_NAME_PARITY_SHIFT);
    in.transformationCache = number(*in.controller, ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE);
    in.hasSafeFullStripe = in.owner->HasPrivateAttribute(ControllerNames::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE);
    if (in.hasSafeFullStripe) {
        const Common::Any held = in.owner->GetPrivateValue(ControllerNames::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE);
        in.safeFullStripe = held.get<std::uint64_t>() != nullptr ? *held.get<std::uint64_t>() : 0;
    }
    return true;
}

// The parity-group counts a level is tried with: 2 up to one less than the drives (254 at
// most) for RAID 50 and 60, else the one count 0; none on an array without drives.
std::vector<std::uint16_t> candidateCounts(const MigrationInputs& in, const Common::string& level)
{
    if (!Transform::isParityGroupLevel(level)) {
        return in.drives == 0 ? std::vector<std::uint16_t>{} : std::vector<std::uint16_t>{0};
    }
    std::vector<std::uint16_t> counts;
    for (std::uint16_t count = FIRST_PARITY_GROUP_COUNT; count < in.drives && count <= LAST_PARITY_GROUP_COUNT; ++count) {
        counts.push_back(count);
    }
    return counts;
}

std::uint64_t fullStripeGroups(const Common::string& level, std::uint16_t parityGroups)
{
    if (level == DriveNames::ATTR_VALUE_RAID_51 || level == DriveNames::ATTR_VALUE_RAID_61) {
        return 2;
    }
    return Transform::isParityGroupLevel(level) ? parityGroups : 1;
}

// Whether the strip size leaves the logical drive its room, fits the transformation cache
// and keeps the full stripe within the controller's safe limit. The least common multiple
// is taken in 64 bits so that a large geometry cannot wrap below the cache size.
bool stripeFits(const MigrationInputs& in, const Common::string& level, std::uint16_t parityGroups, std::uint16_t newDataDrives,
                std::uint16_t stripe)
{
    if (in.useableBlocks / newDataDrives * in.drives > in.space) {
        return false;
    }
    if (stripe != in.stripe) {
        const std::uint64_t next = std::max<std::uint64_t>(static_cast<std::uint64_t>(newDataDrives) * stripe, 1);
        const std::uint64_t now = std::max<std::uint64_t>(static_cast<std::uint64_t>(in.dataDrives) * in.stripe, 1);
        if (std::lcm(next, now) > in.transformationCache) {
            return false;
        }
    }
    if (!in.hasSafeFullStripe || Transform::isMirrorLevel(level)) {
        return true;
    }
    return static_cast<std::uint64_t>(in.drives) * stripe / fullStripeGroups(level, parityGroups) <= in.safeFullStripe;
}

CapabilityPtr stripeClass(const MigrationInputs& in, const CapabilityPtr& offeredLevel, const Common::string& level,
                          std::uint16_t parityGroups, std::uint16_t newDataDrives)
{
    const CapabilityPtr stripes = choiceClass(DriveNames::ATTR_NAME_STRIPE_SIZE);
    const CapabilityPtr offered = classOf(offeredLevel, DriveNames::ATTR_NAME_STRIPE_SIZE);
    if (!offered) {
        return stripes;
    }
    for (auto entry = offered->BeginCapability(); entry != offered->EndCapability(); ++entry) {
        const Common::string text = (*entry)->GetValueFor(DriveNames::ATTR_NAME_STRIPE_SIZE);
        if (!stripeFits(in, level, parityGroups, newDataDrives, Common::toNumber<std::uint16_t>(text))) {
            continue;
        }
        stripes->PublishCapability(choice(text, (*entry)->HasAttribute(Cap::ATTR_NAME_DEFAULT_VALUE),
                                          level == in.raid && text == in.stripeText));
    }
    if (hasChildren(stripes)) {
        markLastDefaultUnlessOneIs(stripes);
    }
    return stripes;
}

template <std::size_t N>
CapabilityPtr fixedChoices(const char* name, const std::array<const char*, N>& values, std::size_t defaultIndex,
                           const Common::string& current)
{
    const CapabilityPtr options = choiceClass(name);
    for (std::size_t i = 0; i < N; ++i) {
        options->PublishCapability(choice(Common::string(values[i]), i == defaultIndex, current == values[i]));
    }
    return options;
}

// The instance of one level with what may be chosen below it; empty when nothing suits.
CapabilityPtr levelChoice(const MigrationInputs& in, const CapabilityPtr& offeredLevel, const Common::string& level)
{
    const CapabilityPtr instance = choice(level, false, level == in.raid);
    CapabilityPtr parityClass;
    for (const std::uint16_t count : candidateCounts(in, level)) {
        std::uint16_t newDataDrives = 0;
        if (Creation::roamingSparesRefuseRaid0(*in.controller, *in.array, level) ||
            !Schema::LogicalDrive::calculateDataDriveCount(level, in.drives, static_cast<std::uint8_t>(count), newDataDrives) ||
            newDataDrives == 0) {
            continue;
        }
        const CapabilityPtr stripes = stripeClass(in, offeredLevel, level, count, newDataDrives);
        if (!hasChildren(stripes)) {
            continue;
        }
        if (!Transform::isParityGroupLevel(level)) {
            instance->PublishCapability(stripes);
            continue;
        }
        if (!parityClass) {
            parityClass = choiceClass(DriveNames::ATTR_NAME_PARITY_GROUP_COUNT);
            instance->PublishCapability(parityClass);
        }
        const CapabilityPtr countChoice =
            choice(Common::string(std::to_string(count).c_str()), !hasChildren(parityClass), level == in.raid && count == in.parityGroups);
        countChoice->PublishCapability(stripes);
        parityClass->PublishCapability(countChoice);
    }
    if (!hasChildren(instance)) {
        return CapabilityPtr();
    }
    if (Mask::m_EnableExperimental && !Transform::isMirrorLevel(level)) {
        instance->PublishCapability(
            fixedChoices(DriveNames::ATTR_NAME_PARITY_DISTRIBUTION, PARITY_DISTRIBUTIONS, DEFAULT_DISTRIBUTION, in.distribution));
        instance->PublishCapability(fixedChoices(DriveNames::ATTR_NAME_PARITY_SHIFT, PARITY_SHIFTS, DEFAULT_SHIFT, in.shift));
    }
    return instance;
}

}  // namespace

Common::shared_ptr<Core::Capability> WriteMigrateLogicalDrive::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const CapabilityPtr root(new Core::Capability);
    MigrationInputs in;
    if (!readInputs(device, in) || in.space == 0) {
        return root;
    }
    const CapabilityPtr offered = controllerRaidClass(in.owner);
    if (!offered) {
        return root;
    }
    const CapabilityPtr levels = choiceClass(DriveNames::ATTR_NAME_RAID);
    for (auto entry = offered->BeginCapability(); entry != offered->EndCapability(); ++entry) {
        const Common::string level = (*entry)->GetValueFor(DriveNames::ATTR_NAME_RAID);
        if (const CapabilityPtr instance = levelChoice(in, *entry, level)) {
            levels->PublishCapability(instance);
        }
    }
    if (hasChildren(levels)) {
        root->PublishCapability(levels);
        markLastDefault(levels);
    }
    return root;
}

}  // namespace Operations
