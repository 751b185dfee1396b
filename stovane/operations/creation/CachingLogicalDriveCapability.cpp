/*
 * Works out which cache volumes could be created and publishes them as nested choices. For a
 * logical drive the RAID levels hang directly below the root; for an array each cacheable logical
 * drive comes first, with its own levels below. GetCapability finds the controller, the caching
 * array and the controller's RAID class, then publishCachingVolumeCapabilities filters the levels
 * and publishSize computes the sizes. The caching memory information has to be read before any
 * size is computed. Dead ends are left out quietly, so an empty root means there is nothing to
 * offer.
 */
#include <algorithm>
#include <cstdint>

#include "common/Any.h"
#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceOperation.h"
#include "interface/CachingLogicalDriveNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/CachingMemoryAccounting.h"
#include "operations/creation/WriteCreateCachingLogicalDrive.h"
#include "operations/framework/OperationFramework.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/LogicalDrive.h"
#include "schema/LogicalDriveGeometry.h"

// The capability tree of the caching logical-drive creation: the data logical drives that can
// be cached (for a caching array), and for each the RAID levels and sizes of the cache volume.
namespace Operations {

namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace Drive = Interface::StorageMod::LogicalDrive;
namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace Device = Interface::MAVEMod::Device;

using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;

// Serves both as the published minimum size and as the floor under the default size.
constexpr std::uint64_t MIN_CACHE_VOLUME_BLOCKS = WriteCreateCachingLogicalDrive::MIN_CACHEABLE_BLOCKS;
// The least computed space for which a size is published. The test is strict, so exactly 32640
// blocks still pass.
constexpr std::uint64_t MIN_SIZED_BLOCKS = 32640;
// The cache volume's stripe size, and its text in the controller's stripe-size entries.
constexpr std::uint16_t CACHE_STRIPE_SIZE = 128;
// Must name the same size as CACHE_STRIPE_SIZE: the text selects the stripe entry and the number
// goes into the calculations.
constexpr const char* CACHE_STRIPE_SIZE_TEXT = "128";
constexpr std::uint8_t SECTORS_PER_TRACK = 32;
// The default cache volume is a tenth of the data drive's useable blocks, before the floor and the
// maximum are applied.
constexpr std::uint64_t DEFAULT_SIZE_DIVISOR = 10;

bool is(const Core::AttributeSource& source, const char* name, const char* value)
{
    return source.HasAttributeAndIs(Common::string(name), Common::string(value));
}

std::uint64_t decimal(const Core::AttributeSource& source, const char* name)
{
    return Common::toNumber<unsigned long long>(source.GetValueFor(Common::string(name)));
}

Common::string decimalText(std::uint64_t value)
{
    // The cast matches the argument to %llu, since std::uint64_t is unsigned long on some
    // platforms.
    return Common::printfText("%llu", static_cast<unsigned long long>(value));
}

CapabilityPtr newClass(const char* name, const char* instanceType, const char* range)
{
    return CapabilityPtr(new CapabilityClass(name, instanceType, Cap::ATTR_VALUE_CARDINALITY_SINGLE,
                                             Cap::ATTR_VALUE_ACTION_ABSOLUTE, range));
}

CapabilityPtr stringClass(const char* name)
{
    return newClass(name, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
}

// Lets GetCapability drop a node under which nothing was published.
bool hasChildren(Core::Capability& node)
{
    return node.BeginCapability() != node.EndCapability();
}

// Adds the default mark to an instance that already exists, because the level to be marked is
// known only when the loop over the levels has ended.
void markDefault(Core::Capability& instance)
{
    instance.PublishAttribute(Core::Attribute(Common::string(Cap::ATTR_NAME_DEFAULT_VALUE),
                                              Core::AttributeValue(Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE)));
}

// A RAID level of the pairs the controller can refuse for a cache volume.
struct LevelPair {
    const char* first;
    const char* second;
    // The controller refuses a pair only when this private attribute holds disabledValue. If it is
    // absent or holds another value, both levels stay on offer.
    const char* enabledName;
    const char* disabledValue;
};

const LevelPair LEVEL_PAIRS[] = {
    {Drive::ATTR_VALUE_RAID_1, Drive::ATTR_VALUE_RAID_10, ControllerNames::ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED,
     ControllerNames::ATTR_VALUE_SSD_CACHING_RAID1_RAID10_ENABLED_FALSE},
    {Drive::ATTR_VALUE_RAID_5, Drive::ATTR_VALUE_RAID_50, ControllerNames::ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED,
     ControllerNames::ATTR_VALUE_SSD_CACHING_RAID5_RAID50_ENABLED_FALSE},
    {Drive::ATTR_VALUE_RAID_6, Drive::ATTR_VALUE_RAID_60, ControllerNames::ATTR_NAME_SSD_CACHING_RAID6_RAID60_ENABLED,
     ControllerNames::ATTR_VALUE_SSD_CACHING_RAID6_RAID60_ENABLED_FALSE},
};

// RAID 0, and the levels of a pair the controller does not refuse; any other level is not
// offered for a cache volume.
bool levelOffered(const Common::string& level, const Core::Device& controller)
{
    if (level == Drive::ATTR_VALUE_RAID_0)
        return true;
    for (const LevelPair& pair : LEVEL_PAIRS) {
        // Either level of a pair is decided by the one attribute, so RAID 5 and RAID 50 are
        // offered or refused together.
        if (level == pair.first || level == pair.second)
            return !controller.HasPrivateAttributeAndIs(Common::string(pair.enabledName), Common::string(pair.disabledValue));
    }
    return false;
}

// For these levels exceedsFullStripeLimit returns false without looking at the controller.
bool withoutFullStripeLimit(const Common::string& level)
{
    return level == Drive::ATTR_VALUE_RAID_0 || level == Drive::ATTR_VALUE_RAID_1 || level == Drive::ATTR_VALUE_RAID_10;
}

// The full-stripe limit of the controller, when it has one for the level.
bool exceedsFullStripeLimit(const Common::string& level, const Core::Device& controller, std::uint64_t fullStripe)
{
    const Common::string name(ControllerNames::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE);
    if (withoutFullStripeLimit(level) || !controller.HasPrivateAttribute(name))
        return false;
    const Common::Any value = controller.GetPrivateValue(name);
    // The typed access gives null when the value is held as another type. The limit then counts as
    // 0, which every full stripe above 0 exceeds.
    const auto* held = value.get<std::uint64_t>();
    const std::uint64_t limit = held != nullptr ? *held : 0;
    // A full stripe equal to the limit is still accepted.
    return limit < fullStripe;
}

// The controller's RAID class, from the capability tree of its information read.
CapabilityPtr controllerRaidClass(const DevicePtr& owningController)
{
    if (!owningController)
        return {};
    // The two kinds of owner publish their information under different operation names, so the
    // type selects which operation to ask for.
    const bool arrayController = is(*owningController, Device::ATTR_NAME_TYPE, ControllerNames::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    const Common::string operationName(arrayController ? ControllerNames::OPERATION_READ_ARRAY_CONTROLLER_INFO
                                                       : Interface::StorageMod::StorageSystem::OPERATION_READ_STORAGE_SYSTEM_INFO);
    const Common::shared_ptr<Core::DeviceOperation> information = owningController->GetOperation(operationName);
    if (!information)
        return {};
    // The tree is built for the owning controller. Each missing link on the way gives a null
    // class, and publishCachingVolumeCapabilities then publishes nothing.
    const CapabilityPtr tree = information->GetCapability(owningController);
    if (!tree)
        return {};
    Core::CapabilityFinder finder(tree);
    finder.AddCriterion(Core::Attribute(Common::string(Cap::ATTR_NAME_ATTRIBUTE_NAME), Core::AttributeValue(Drive::ATTR_NAME_RAID)));
    return finder.Find();
}

// The class of the capability's children whose argument is the name.
CapabilityPtr childClass(const CapabilityPtr& node, const char* name)
{
    // Unlike controllerRaidClass, this searches from a node inside the tree, so the stripe sizes
    // found are those of one RAID level.
    Core::CapabilityFinder finder(node);
    finder.AddCriterion(Core::Attribute(Common::string(Cap::ATTR_NAME_ATTRIBUTE_NAME), Core::AttributeValue(name)));
    return finder.Find();
}

// The room in the caching array, computed once and used for each RAID level.
struct VolumeSpace {
    std::uint64_t freeBlocks;
    std::uint16_t drives;
};

VolumeSpace spaceOf(const Core::Device& cachingArray)
{
    std::uint64_t freeBlocks = decimal(cachingArray, ArrayNames::ATTR_NAME_FREE_BLOCKS);
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport) {
        const std::uint64_t alignment = decimal(cachingArray, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT);
        // The comparison keeps the unsigned subtraction from wrapping: 1000 free blocks with 1200
        // needed for alignment give 0, not a huge number.
        freeBlocks = freeBlocks > alignment ? freeBlocks - alignment : 0;
    }
    const auto* array = dynamic_cast<const Schema::Array*>(&cachingArray);
    // A device that is not a Schema::Array counts as having no drives.
    const auto drives = static_cast<std::uint16_t>(array != nullptr ? array->getDataDriveMap().count() : 0);
    return {freeBlocks, drives};
}

// The size class of a cache volume of the level, below its instance; nothing when no stripe
// entry of 128 gives a size the controller can make.
void publishSize(const CapabilityPtr& controllerLevel, const Common::string& level, const DevicePtr& controller,
                 const VolumeSpace& space, std::uint16_t dataDrives, const Core::Device& dataDrive,
                 const CapabilityPtr& levelInstance)
{
    // A level without a stripe-size class gets no sizes.
    const CapabilityPtr stripes = childClass(controllerLevel, Drive::ATTR_NAME_STRIPE_SIZE);
    if (!stripes)
        return;
    // The cast gives null when the controller is of another schema type, and the size then counts
    // as limited.
    const auto* arrayController = dynamic_cast<const Schema::ArrayController*>(controller.get());
    for (auto stripe = stripes->BeginCapability(); stripe != stripes->EndCapability(); ++stripe) {
        if ((*stripe)->GetValueFor(Common::string(Drive::ATTR_NAME_STRIPE_SIZE)) != CACHE_STRIPE_SIZE_TEXT)
            continue;
        const std::uint16_t stripeSize = CACHE_STRIPE_SIZE;
        // The drive count is widened first, so the product is formed in 64 bits. Eight drives give
        // 8 * 128 = 1024 to compare with the limit.
        if (exceedsFullStripeLimit(level, *controller, std::uint64_t{space.drives} * stripeSize))
            continue;
        const std::uint16_t maximumStripe = Schema::LogicalDriveGeometry::getMaximumStripeSize(controller, stripeSize);
        const bool unlimited = arrayController != nullptr && arrayController->isLogicalDriveSizeUnlimited() != 0;
        std::uint64_t computed = 0;
        // The result arrives in computed, which starts at 0. Several neighbouring arguments are
        // plain flags or numbers, so their order needs care when this call is changed.
        Schema::LogicalDrive::calculateUseableBlocks(unlimited, true, true, space.freeBlocks, SECTORS_PER_TRACK,
                                                     maximumStripe, space.drives, dataDrives, computed, false);
        if (computed < MIN_SIZED_BLOCKS)
            continue;
        const std::uint64_t useable = decimal(dataDrive, Drive::ATTR_NAME_USEABLE_BLOCKS);
        // Three limits apply and the smallest wins: what the caching algorithm can address, what
        // fits in the array, and the size of the data drive, so a cache volume is never offered
        // larger than the data it caches.
        const std::uint64_t maximum =
            std::min({CachingMemory::getMaxCacheVolumeSize(CachingMemory::ALGORITHM_HASHING), computed, useable});
        // The floor keeps a small data drive from giving a default below the published minimum on
        // account of the division.
        const std::uint64_t tenth = std::max(useable / DEFAULT_SIZE_DIVISOR, MIN_CACHE_VOLUME_BLOCKS);
        const CapabilityPtr sizes = newClass(Drive::ATTR_NAME_USEABLE_BLOCKS, Cap::ATTR_VALUE_INSTANCE_TYPE_BLOCK,
                                             Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN);
        sizes->PublishAttribute(Core::Attribute(Common::string(Cap::ATTR_NAME_MAXIMUM_VALUE),
                                                Core::AttributeValue(decimalText(maximum).c_str())));
        sizes->PublishAttribute(Core::Attribute(Common::string(Cap::ATTR_NAME_MINIMUM_VALUE),
                                                Core::AttributeValue(decimalText(MIN_CACHE_VOLUME_BLOCKS).c_str())));
        // The maximum has the last word on the default. With 20000000 useable blocks the tenth is
        // 2000000, provided the floor is lower; a maximum of 1500000 then makes the default
        // 1500000. The range is open, so this instance is a suggestion and not the only size.
        sizes->PublishCapability(CapabilityPtr(new CapabilityInstance(decimalText(std::min(maximum, tenth)).c_str(), true, false)));
        levelInstance->PublishCapability(sizes);
    }
}

}  // namespace

void WriteCreateCachingLogicalDrive::publishCachingVolumeCapabilities(const CapabilityPtr& raidClass, const DevicePtr& controller,
                                                                      const DevicePtr& cachingArray, const DevicePtr& dataDrive,
                                                                      const CapabilityPtr& parent) const
{
    // The data drive is not tested here although it is dereferenced below, so callers must pass
    // one; GetCapability passes either its checked device or a candidate it has already used.
    if (!raidClass || !controller || !cachingArray)
        return;
    const VolumeSpace space = spaceOf(*cachingArray);
    const CapabilityPtr levels = stringClass(Drive::ATTR_NAME_RAID);
    CapabilityPtr last;
    for (auto entry = raidClass->BeginCapability(); entry != raidClass->EndCapability(); ++entry) {
        const Common::string level = (*entry)->GetValueFor(Common::string(Drive::ATTR_NAME_RAID));
        if (!levelOffered(level, *controller))
            continue;
        std::uint16_t dataDrives = space.drives;
        // Fills in dataDrives for the level, and a false return drops the level. The count is set
        // again for each level, so nothing carries over from the one before.
        if (!Schema::LogicalDrive::calculateDataDriveCount(level, space.drives, 0, dataDrives))
            continue;
        const CapabilityPtr instance(new CapabilityInstance(level, false, false));
        publishSize(*entry, level, controller, space, dataDrives, *dataDrive, instance);
        levels->PublishCapability(instance);
        // Remembers the latest level published, which becomes the default after the loop. If RAID
        // 0, 1 and 5 are offered in that order, RAID 5 is marked.
        last = instance;
    }
    // With no level on offer the parent stays without children, which is how GetCapability
    // recognises a data drive it should leave out.
    if (!last)
        return;
    markDefault(*last);
    parent->PublishCapability(levels);
}

Common::shared_ptr<Core::Capability> WriteCreateCachingLogicalDrive::GetCapability(const DevicePtr& device)
{
    const CapabilityPtr root(new Core::Capability);
    if (!device)
        return root;
    // Comes first because getMaxCacheVolumeSize is later given just the algorithm and no device,
    // so what it answers from has to be in place by then.
    CachingMemory::readCachingMemoryInfo(device);
    const bool logicalDrive = is(*device, Device::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    const bool array = is(*device, Device::ATTR_NAME_TYPE, ArrayNames::ATTR_VALUE_TYPE_ARRAY);
    if (!logicalDrive && !array)
        return root;
    const DevicePtr owningController = findOwningController(device);
    const DevicePtr arrayController = findArrayController(device);
    // An array is taken as the caching array itself, whereas for a logical drive the caching array
    // has to be looked up through its controller.
    const DevicePtr cachingArray = array ? device : findCachingArray(arrayController);
    const CapabilityPtr raidClass = controllerRaidClass(owningController);
    if (logicalDrive) {
        publishCachingVolumeCapabilities(raidClass, arrayController, cachingArray, device, root);
        return root;
    }
    const CapabilityPtr primaries = stringClass(Drive::ATTR_NAME_PRIMARY_LUN_TO_CACHE);
    // Stays true until a candidate is actually published. If the first drive is skipped for lack
    // of levels, the second becomes the default.
    bool isDefault = true;
    for (const DevicePtr& candidate : findCacheableLogicalDrives(CachingMemory::ALGORITHM_HASHING, arrayController)) {
        const CapabilityPtr instance(
            new CapabilityInstance(candidate->GetValueFor(Common::string(Device::ATTR_NAME_UNIQUE_ID)), isDefault, false));
        publishCachingVolumeCapabilities(raidClass, arrayController, cachingArray, candidate, instance);
        if (!hasChildren(*instance))
            continue;
        primaries->PublishCapability(instance);
        isDefault = false;
    }
    // The class is added only when it holds a drive, so a caller never sees an empty choice.
    if (hasChildren(*primaries))
        root->PublishCapability(primaries);
    return root;
}

}  // namespace Operations
