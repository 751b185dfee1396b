#include <algorithm>
#include <array>

#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/LogicalDriveCreationNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/CreationSupport.h"
#include "operations/creation/WriteCreateLogicalDrive.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/ParityLayoutCodes.h"
#include "schema/ArrayController.h"
#include "schema/LogicalDrive.h"
#include "schema/LogicalDriveGeometry.h"
#include "common/SizeUnits.h"

// The capability tree of logical-drive creation on one array: the RAID levels the controller
// offers that suit the array's drives, their parity-group counts and strip sizes, and below
// each strip size the sectors per track with the size and volume-count ranges.
namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace CreationNames = Interface::ConfigMod::LogicalDrive;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

constexpr const char* YES = "YES";
constexpr const char* NO = "NO";
using Common::BLOCK_BYTES;
constexpr std::uint16_t LAST_PARITY_GROUP_COUNT = 255;

// The two sectors-per-track values, in the order they are tried, with their smallest size.
struct SectorChoice {
    std::uint8_t sectors;
    const char* text;
    std::uint64_t minimum;
    const char* minimumText;
};
constexpr std::array<SectorChoice, 2> SECTOR_CHOICES{{{63, "63", 32130, "32130"}, {32, "32", 32640, "32640"}}};

constexpr std::array<const char*, 6> PARITY_LEVELS{DriveNames::ATTR_VALUE_RAID_5,  DriveNames::ATTR_VALUE_RAID_50,
                                                   DriveNames::ATTR_VALUE_RAID_51, DriveNames::ATTR_VALUE_RAID_6,
                                                   DriveNames::ATTR_VALUE_RAID_60, DriveNames::ATTR_VALUE_RAID_61};
constexpr std::array<const char*, 6> MIRROR_LEVELS{DriveNames::ATTR_VALUE_RAID_0,  DriveNames::ATTR_VALUE_RAID_1,
                                                   DriveNames::ATTR_VALUE_RAID_10, DriveNames::ATTR_VALUE_RAID_1E,
                                                   DriveNames::ATTR_VALUE_RAID_1ADM, DriveNames::ATTR_VALUE_RAID_10ADM};

template <std::size_t N>
bool isOneOf(const Common::string& text, const std::array<const char*, N>& values)
{
    return std::any_of(values.begin(), values.end(), [&](const char* value) { return text == value; });
}

Common::string decimal(std::uint64_t value)
{
    return Common::printfText("%llu", static_cast<unsigned long long>(value));
}

CapabilityPtr textClass(const char* name)
{
    return Creation::textClass(name, Cap::ATTR_VALUE_ACTION_ABSOLUTE);
}

CapabilityPtr blockClass(const char* name, std::uint64_t maximum, const char* minimum)
{
    const CapabilityPtr range(new CapabilityClass(Core::AttributeValue(name), Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_BLOCK),
                                                  Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_SINGLE),
                                                  Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                                                  Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN)));
    range->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(decimal(maximum))));
    range->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(minimum)));
    return range;
}

void markDefault(Core::Capability& instance)
{
    instance.PublishAttribute(Core::Attribute(Cap::ATTR_NAME_DEFAULT_VALUE, Core::AttributeValue(Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE)));
}

bool hasChildren(const CapabilityPtr& node)
{
    return node->BeginCapability() != node->EndCapability();
}

void markLastDefaultUnlessOneIs(const CapabilityPtr& node)
{
    if (!hasChildren(node) || Creation::defaultChild(node)) {
        return;
    }
    auto last = node->EndCapability();
    --last;
    markDefault(**last);
}

// A closed class of the given texts, the one at the default position marked.
template <std::size_t N>
CapabilityPtr choices(const char* name, const std::array<const char*, N>& values, std::size_t defaultIndex)
{
    const CapabilityPtr options = textClass(name);
    for (std::size_t i = 0; i < N; ++i) {
        options->PublishCapability(Creation::instanceOf(Common::string(values[i]), i == defaultIndex));
    }
    return options;
}

std::uint64_t attributeNumber(const Core::Device& device, const char* name)
{
    return Common::toNumber<std::uint64_t>(device.GetValueFor(name));
}

// Everything the tree is built from that does not change from one level to the next.
struct Inputs {
    Schema::Array* array = nullptr;
    DevicePtr arrayPtr;
    DevicePtr owner;
    DevicePtr controller;
    std::uint16_t drives = 0;
    std::uint64_t freeBlocks = 0;
    bool rapidParityInitialization = false;
    bool sizeUnlimited = false;
    bool caching = false;
};

// The controller's RAID class, from the capability of its information read.
CapabilityPtr controllerRaidClass(const DevicePtr& owner)
{
    const bool isController =
        owner->HasAttributeAndIs(DeviceNames::ATTR_NAME_TYPE, ControllerNames::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    const char* read = isController ? ControllerNames::OPERATION_READ_ARRAY_CONTROLLER_INFO
                                    : Interface::StorageMod::StorageSystem::OPERATION_READ_STORAGE_SYSTEM_INFO;
    const Common::shared_ptr<Core::DeviceOperation> operation = owner->GetOperation(Common::string(read));
    if (!operation) {
        return CapabilityPtr();
    }
    return Creation::findClass(operation->GetCapability(owner), DriveNames::ATTR_NAME_RAID);
}

// Logical-drive slots left on the controller; none when it holds its limit or more.
std::uint64_t freeSlots(const Inputs& in)
{
    const std::uint64_t limit =
        Common::toNumber<std::uint64_t>(in.controller->GetPrivateValue(ControllerNames::ATTR_NAME_MAX_LOGICAL_VOLUMES).toString());
    const std::uint64_t present = attributeNumber(*in.owner, ControllerNames::ATTR_NAME_LOGICAL_DRIVE_COUNT);
    return present < limit ? limit - present : 0;
}

// The alignment in blocks; an alignment below one block counts as one block.
std::uint64_t alignmentBlocks(const Schema::Array& array)
{
    if (!Mask::m_EnableLDAlignmentSupport) {
        return 1;
    }
    const std::uint32_t bytes = Common::toNumber<std::uint32_t>(array.GetValueFor(ArrayNames::ATTR_NAME_ALIGNMENT_SIZE));
    return std::max<std::uint64_t>(bytes / BLOCK_BYTES, 1);
}

std::uint64_t volumeMaximum(std::uint64_t largest, std::uint64_t minimum, std::uint64_t alignment, std::uint64_t slots)
{
    std::uint64_t volumes = largest / minimum;
    if (Mask::m_EnableLDAlignmentSupport && minimum % alignment != 0) {
        const std::uint64_t unit = minimum - minimum % alignment + alignment;
        volumes = largest / unit;
        if (volumes * unit + minimum <= largest) {
            ++volumes;
        }
    }
    return std::min(volumes, slots);
}

// The sectors-per-track class of one strip size: each value whose largest size reaches its
// minimum, with the size, volume-count and size-modifier classes below it.
CapabilityPtr sectorsClass(const Inputs& in, std::uint16_t dataDrives, std::uint16_t stripeValue)
{
    const CapabilityPtr sectors = textClass(DriveNames::ATTR_NAME_SECTORS);
    const std::uint64_t slots = freeSlots(in);
    const std::uint16_t stripe = Schema::LogicalDriveGeometry::getMaximumStripeSize(in.arrayPtr, stripeValue);
    const std::uint64_t alignment = alignmentBlocks(*in.array);
    CapabilityPtr sixtyThree;
    for (const SectorChoice& choice : SECTOR_CHOICES) {
        std::uint64_t largest = 0;
        if (stripe != 0 && in.drives != 0) {
            Schema::LogicalDrive::calculateUseableBlocks(in.sizeUnlimited, true, in.caching, in.freeBlocks, choice.sectors, stripe,
                                                         in.drives, dataDrives, largest, false);
        }
        if (largest < choice.minimum) {
            continue;
        }
        const CapabilityPtr instance = Creation::instanceOf(Common::string(choice.text), true);
        if (choice.sectors == 63) {
            sixtyThree = instance;
        } else if (sixtyThree) {
            sixtyThree->UnpublishAttribute(Cap::ATTR_NAME_DEFAULT_VALUE);
        }
        const CapabilityPtr size = blockClass(DriveNames::ATTR_NAME_USEABLE_BLOCKS, largest, choice.minimumText);
        size->PublishCapability(Creation::instanceOf(decimal(largest), true));
        sectors->PublishCapability(instance);
        instance->PublishCapability(size);
        if (Mask::m_EnableZAMMasking) {
            continue;
        }
        const CapabilityPtr volumes = blockClass(CreationNames::ATTR_NAME_VOLUMES_TO_CREATE,
                                                 volumeMaximum(largest, choice.minimum, alignment, slots), "1");
        volumes->PublishCapability(Creation::instanceOf(Common::string("1"), true));
        instance->PublishCapability(volumes);
        const CapabilityPtr modifier = textClass(CreationNames::ATTR_NAME_USEABLE_BLOCKS_MODIFIER);
        modifier->PublishCapability(Creation::instanceOf(Common::string(CreationNames::ATTR_VALUE_USEABLE_BLOCKS_MODIFIER_TOTAL), true));
        modifier->PublishCapability(
            Creation::instanceOf(Common::string(CreationNames::ATTR_VALUE_USEABLE_BLOCKS_MODIFIER_PER_VOLUME), false));
        instance->PublishCapability(modifier);
    }
    return sectors;
}

// Whether the full stripe of the strip size stays within the controller's safe limit.
bool fullStripeIsSafe(const Inputs& in, const Common::string& level, std::uint8_t groups, std::uint16_t stripeValue)
{
    if (!in.owner->HasPrivateAttribute(ControllerNames::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE) || isOneOf(level, MIRROR_LEVELS)) {
        return true;
    }
    const Common::Any held = in.owner->GetPrivateValue(ControllerNames::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE);
    const std::uint64_t limit = held.get<std::uint64_t>() != nullptr ? *held.get<std::uint64_t>() : 0;
    std::uint64_t divisor = 1;
    if (level == DriveNames::ATTR_VALUE_RAID_51 || level == DriveNames::ATTR_VALUE_RAID_61) {
        divisor = 2;
    } else if (level == DriveNames::ATTR_VALUE_RAID_50 || level == DriveNames::ATTR_VALUE_RAID_60) {
        divisor = std::max<std::uint64_t>(groups, 1);
    }
    return limit >= static_cast<std::uint64_t>(stripeValue) * in.drives / divisor;
}

// The strip sizes of one pass of a level that leave room for a logical drive.
CapabilityPtr stripeClass(const Inputs& in, const CapabilityPtr& controllerLevel, const Common::string& level,
                          std::uint8_t groups, std::uint16_t dataDrives)
{
    const CapabilityPtr stripes = textClass(DriveNames::ATTR_NAME_STRIPE_SIZE);
    const CapabilityPtr offered = Creation::findClass(controllerLevel, DriveNames::ATTR_NAME_STRIPE_SIZE);
    if (!offered) {
        return stripes;
    }
    for (auto it = offered->BeginCapability(); it != offered->EndCapability(); ++it) {
        const Common::string text = (*it)->GetValueFor(DriveNames::ATTR_NAME_STRIPE_SIZE);
        const std::uint16_t value = Common::toNumber<std::uint16_t>(text);
        if (!fullStripeIsSafe(in, level, groups, value)) {
            continue;
        }
        const CapabilityPtr sectors = sectorsClass(in, dataDrives, value);
        if (!hasChildren(sectors)) {
            continue;
        }
        const CapabilityPtr instance = Creation::instanceOf(text, (*it)->HasAttribute(Cap::ATTR_NAME_DEFAULT_VALUE));
        instance->PublishCapability(sectors);
        stripes->PublishCapability(instance);
    }
    return stripes;
}

void publishLevel(const Inputs& in, const CapabilityPtr& raid, const CapabilityPtr& controllerLevel)
{
    const Common::string level = controllerLevel->GetValueFor(DriveNames::ATTR_NAME_RAID);
    const bool multiGroup = level == DriveNames::ATTR_VALUE_RAID_50 || level == DriveNames::ATTR_VALUE_RAID_60;
    const bool parity = isOneOf(level, PARITY_LEVELS);
    CapabilityPtr groupsClass;
    std::uint16_t groups = multiGroup ? 2 : 0;
    const std::uint16_t lastGroups = multiGroup ? std::min<std::uint16_t>(in.drives, LAST_PARITY_GROUP_COUNT) : 1;
    for (; groups < lastGroups; ++groups) {
        std::uint16_t dataDrives = 0;
        if (Creation::roamingSparesRefuseRaid0(*in.controller, *in.array, level) ||
            !Schema::LogicalDrive::calculateDataDriveCount(level, in.drives, static_cast<std::uint8_t>(groups), dataDrives)) {
            continue;
        }
        const CapabilityPtr levelInstance = Creation::instanceOf(level, false);
        const CapabilityPtr stripes = stripeClass(in, controllerLevel, level, static_cast<std::uint8_t>(groups), dataDrives);
        if (hasChildren(stripes)) {
            markLastDefaultUnlessOneIs(stripes);
            if (multiGroup) {
                const bool first = !groupsClass;
                if (first) {
                    groupsClass = textClass(DriveNames::ATTR_NAME_PARITY_GROUP_COUNT);
                }
                const CapabilityPtr groupInstance = Creation::instanceOf(decimal(groups), first);
                groupInstance->PublishCapability(stripes);
                groupsClass->PublishCapability(groupInstance);
                levelInstance->PublishCapability(groupsClass);
            } else {
                levelInstance->PublishCapability(stripes);
            }
            raid->PublishCapability(levelInstance);
            if (in.rapidParityInitialization && parity) {
                const std::array<const char*, 2> methods{DriveNames::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_DEFAULT,
                                                         DriveNames::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID};
                levelInstance->PublishCapability(choices(DriveNames::ATTR_NAME_PARITY_INITIALIZATION_METHOD, methods, 0));
            }
        }
        if (Mask::m_EnableExperimental && parity) {
            levelInstance->PublishCapability(choices(DriveNames::ATTR_NAME_PARITY_DISTRIBUTION, PARITY_DISTRIBUTIONS, 0));
            levelInstance->PublishCapability(choices(DriveNames::ATTR_NAME_PARITY_SHIFT, PARITY_SHIFTS, 1));
        }
    }
}

bool cacheUsable(const Core::Device& controller)
{
    bool usable = false;
    if (controller.HasAttributeAndIs(ControllerNames::ATTR_NAME_CACHE_BOARD_PRESENT, ControllerNames::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE)) {
        usable = !controller.HasAttribute(ControllerNames::ATTR_NAME_CACHE_STATE) ||
                 !controller.HasAttributeAndIs(ControllerNames::ATTR_NAME_CACHE_STATE,
                                               ControllerNames::ATTR_VALUE_CACHE_STATE_DISABLED_BATTERY_WAS_HOT_REMOVED);
    }
    if (controller.HasPrivateAttributeAndIs(ControllerNames::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                            ControllerNames::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE) &&
        controller.GetValueFor(ControllerNames::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC) != "0") {
        usable = true;
    }
    return usable;
}

}  // namespace

Common::shared_ptr<Core::Capability> WriteCreateLogicalDrive::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const CapabilityPtr root(new Core::Capability);
    Inputs in;
    in.array = dynamic_cast<Schema::Array*>(device.get());
    in.owner = device ? findOwningController(device) : DevicePtr();
    in.controller = findFirstBelow(in.owner, {isArrayController()});
    if (in.array == nullptr || !in.owner || !in.controller) {
        return root;
    }
    in.arrayPtr = device;
    in.drives = static_cast<std::uint16_t>(in.array->getDataDriveMap().count());
    in.freeBlocks = attributeNumber(*in.array, ArrayNames::ATTR_NAME_FREE_BLOCKS);
    if (Mask::m_EnableLDAlignmentSupport) {
        const std::uint64_t alignment = attributeNumber(*in.array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT);
        in.freeBlocks = alignment < in.freeBlocks ? in.freeBlocks - alignment : 0;
    }
    in.rapidParityInitialization = isRapidParityInitializationAvailable(*in.array, in.controller);
    const auto* arrayController = dynamic_cast<const Schema::ArrayController*>(in.controller.get());
    in.sizeUnlimited = arrayController != nullptr && arrayController->isLogicalDriveSizeUnlimited();
    in.caching = m_cachingVolume;
    const CapabilityPtr offered = controllerRaidClass(in.owner);

    if (!Mask::m_EnableZAMMasking) {
        const std::array<const char*, 2> reenumerate{YES, NO};
        root->PublishCapability(choices(DriveNames::ATTR_NAME_AUTO_REENUMERATE, reenumerate, 1));
        const std::array<const char*, 2> visible{CreationNames::ATTR_VALUE_VOLUME_VISIBLE_TRUE,
                                                 CreationNames::ATTR_VALUE_VOLUME_VISIBLE_FALSE};
        root->PublishCapability(choices(CreationNames::ATTR_NAME_VOLUME_VISIBLE, visible, 0));
    }
    const CapabilityPtr raid = textClass(DriveNames::ATTR_NAME_RAID);
    if (offered) {
        for (auto level = offered->BeginCapability(); level != offered->EndCapability(); ++level) {
            publishLevel(in, raid, *level);
        }
    }
    if (!hasChildren(raid)) {
        return root;
    }
    root->PublishCapability(raid);
    auto last = raid->EndCapability();
    --last;
    markDefault(**last);
    if (!isAcceleratedIOPathArray(device, in.controller) && cacheUsable(*in.controller)) {
        const std::array<const char*, 2> accelerator{DriveNames::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED,
                                                     DriveNames::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED};
        root->PublishCapability(choices(DriveNames::ATTR_NAME_ARRAY_ACCELERATOR, accelerator, 0));
    }
    return root;
}

}  // namespace Operations
