/*
 * Judges one array step by step and stops at the first test that refuses it, so later tests can
 * rely on what earlier ones established. Apply first settles the kind of array, then works from
 * the owning controller, whose abilities are read once into ControllerFacts and used by both the
 * state test and the offset test. The sizing of free space comes late because it reads array
 * values whose presence is checked before it. Nothing is sent to a device or changed here; the
 * outcome travels in a single FilterReturn that the helpers share.
 */
#include "operations/creation/FilterCreateLogicalDrive.h"

#include <cstdint>
#include <limits>

#include "common/NumberParsing.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/StorageModNames.h"
#include "operations/creation/CreationSupport.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "schema/Array.h"
#include "schema/LogicalDriveGeometry.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

// Offsets a controller without large-drive support can address.
constexpr std::uint64_t SMALL_DRIVE_OFFSET_LIMIT = 0xFFFFFFFFULL;
// A new logical drive needs more than one cylinder of 255 heads and 63 sectors.
constexpr std::uint64_t MIN_CREATEABLE_BLOCKS = 32129;
constexpr std::uint8_t SIZING_SECTORS_PER_TRACK = 63;
constexpr std::uint16_t DEFAULT_STRIPE_SIZE = 16;

// Both facts start as false, the stricter reading: the small offset limit applies and an
// initializing array is refused.
struct ControllerFacts {
    bool bigDrives = false;
    bool enhancedInitialisation = false;
};

bool privateFlagIsSet(const Core::Device& controller, const char* name, const char* value)
{
    return controller.HasPrivateAttributeAndIs(name, value);
}

ControllerFacts readControllerFacts(const DevicePtr& owner)
{
    ControllerFacts facts;
    // The owner may be a device above the array controller, so the search goes down from it. When
    // it finds none, the strict defaults are the answer.
    const DevicePtr controller = findFirstBelow(owner, {isArrayController()});
    if (!controller) {
        return facts;
    }
    facts.bigDrives = privateFlagIsSet(*controller, Controller::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED,
                                       Controller::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE);
    facts.enhancedInitialisation = privateFlagIsSet(*controller, Controller::ATTR_NAME_ENHANCED_RPI_SUPPORTED,
                                                    Controller::ATTR_VALUE_ENHANCED_RPI_SUPPORTED_TRUE);
    return facts;
}

// Reports only through the result and returns nothing, so the caller has to look at m_available
// afterwards. An array without a status attribute passes.
void checkArrayState(const Core::Device& array, const ControllerFacts& facts, Core::FilterReturn& result)
{
    if (!array.HasAttribute(ArrayNames::ATTR_NAME_STATUS)) {
        return;
    }
    const Common::string state = array.GetValueFor(ArrayNames::ATTR_NAME_STATUS);
    // Initialization is handled before the general status test, which would otherwise refuse it as
    // not OK even on a controller with the enhanced support.
    if (state == ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE) {
        if (!facts.enhancedInitialisation) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE);
        }
        return;
    }
    if (state != ArrayNames::ATTR_VALUE_STATUS_OK) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
    }
}

std::uint64_t numberOf(const Core::Device& device, const char* name)
{
    return Common::toNumber<std::uint64_t>(device.GetValueFor(name));
}

// The useable blocks of the largest logical drive the array's free space would hold.
std::uint64_t largestCreateableBlocks(const DevicePtr& array, bool caching)
{
    // A device that is not a Schema::Array gets zero data drives and so a size of 0, which the
    // caller refuses as lack of space.
    const auto* schemaArray = dynamic_cast<const Schema::Array*>(array.get());
    const std::uint32_t dataDrives = schemaArray != nullptr ? schemaArray->getDataDriveMap().count() : 0;
    // The sizing takes a 16-bit drive count. Without the upper bound, 65536 drives would become 0
    // in the cast below.
    if (dataDrives == 0 || dataDrives > std::numeric_limits<std::uint16_t>::max()) {
        return 0;
    }
    const std::uint16_t stripe = Schema::LogicalDriveGeometry::getMaximumStripeSize(array, DEFAULT_STRIPE_SIZE);
    std::uint64_t free = numberOf(*array, ArrayNames::ATTR_NAME_FREE_BLOCKS);
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport) {
        const std::uint64_t alignment = numberOf(*array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT);
        // The values are unsigned, so an alignment reserve larger than the free space must give 0:
        // 1000 free less 2048 would otherwise wrap to a huge size.
        free = alignment >= free ? 0 : free - alignment;
    }
    const auto driveCount = static_cast<std::uint16_t>(dataDrives);
    std::uint64_t useable = 0;
    Schema::LogicalDriveGeometry::calculateUseableBlocks(true, false, caching, free, SIZING_SECTORS_PER_TRACK, stripe,
                                                         driveCount, driveCount, useable, false);
    return useable;
}

}  // namespace

Core::FilterReturn FilterCreateLogicalDrive::Apply(const Common::shared_ptr<Core::Device>& device)
{
    FilterIsDataLogicalDevice dataDevice(m_requireCachingArray);
    Core::FilterReturn result;
    if (!device || !applySharedFilter(dataDevice, device, result)) {
        return result;
    }
    const DevicePtr owner = findOwningController(device);
    const ControllerFacts facts = readControllerFacts(owner);
    FilterControllerStatus controllerStatus;
    FilterControllerStatusHBAMode hbaMode;
    if (!applySharedFilter(controllerStatus, owner, result) || !applySharedFilter(hbaMode, owner, result)) {
        return result;
    }
    // Must come after the owner's own status tests, so that a controller's trouble is named before
    // the array's.
    checkArrayState(*device, facts, result);
    if (!result.m_available) {
        return result;
    }
    // Both values are read as numbers further down. An array that does not state them is refused
    // here, with the same reason as one in bad status.
    if (!device->HasAttribute(ArrayNames::ATTR_NAME_NEXT_DATA_OFFSET) || !device->HasAttribute(ArrayNames::ATTR_NAME_FREE_BLOCKS)) {
        return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
    }
    // The count covers the whole owner, not just this array. With a limit of 32, 31 existing
    // drives pass and 32 are refused.
    if (!m_skipLogicalDriveCountLimit &&
        logicalDrivesBelow(owner).size() >= Creation::maxLogicalDrives(owner)) {
        return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED);
    }
    // With large-drive support the limit is the highest 64-bit value, which no offset can exceed,
    // so the test drops out. Without it, offset 0xFFFFFFFF still passes and 0x100000000 is
    // refused.
    const std::uint64_t offsetLimit = facts.bigDrives ? std::numeric_limits<std::uint64_t>::max() : SMALL_DRIVE_OFFSET_LIMIT;
    if (numberOf(*device, ArrayNames::ATTR_NAME_NEXT_DATA_OFFSET) > offsetLimit) {
        return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_CREATEABLE_OFFSET_REACHED);
    }
    // A cylinder is 255 * 63 = 16065 blocks, so two are 32130. The bound of 32129 is itself
    // refused, which makes exactly two cylinders the smallest size accepted.
    if (largestCreateableBlocks(device, m_requireCachingArray) <= MIN_CREATEABLE_BLOCKS) {
        return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE);
    }
    // The lock-out is looked up on the array controller itself, as ControllerFacts does not carry
    // it. With no array controller below the owner, this test is passed over.
    const DevicePtr controller = findFirstBelow(owner, {isArrayController()});
    if (controller && controller->HasAttributeAndIs(Controller::ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT,
                                                    Controller::ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE)) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT);
    }
    return result;
}

}  // namespace Operations
