/*
 * Offers and carries out the growth of an array by unassigned drives. GetCapability gathers the
 * facts about the array once in an ExpansionContext, derives from its logical drives the steps in
 * which drives may be added, and publishes a drive class for each expand type that can be offered.
 * The filter runs state checks first and then builds that same capability, so an array is
 * available only when at least one type is. The visit method checks the arguments again on its
 * own, collects the named drives into a map and hands them to a virtual array that plans and
 * commits the expansion.
 */
#include "operations/transform/WriteExpandArray.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/Any.h"
#include "common/Multiples.h"
#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageCreationNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/CreationSupport.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/ControllerStateFilters.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "operations/planner/VirtualArrayFactory.h"
#include "schema/PhysicalDrive.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace Controller = Interface::StorageMod::ArrayController;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace DriveNames = Interface::StorageMod::PhysicalDrive;
namespace Expansion = Interface::ConfigMod::Array;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

using Creation::CapabilityPtr;
using Creation::DevicePtr;
using Creation::Devices;

// Stays in force while alignment support is switched off; otherwise the array's own alignment
// replaces it before the drives are read.
constexpr std::uint32_t DEFAULT_ALIGNMENT_BYTES = 512;
// The logical drives of mirrored or plain striped levels never constrain the drive count.
constexpr std::array UNCONSTRAINED_LEVELS{LogicalNames::ATTR_VALUE_RAID_0, LogicalNames::ATTR_VALUE_RAID_1, LogicalNames::ATTR_VALUE_RAID_10,
                                          LogicalNames::ATTR_VALUE_RAID_1E};
// The triple-mirror levels grow in steps of three drives.
constexpr std::array TRIPLE_MIRROR_LEVELS{LogicalNames::ATTR_VALUE_RAID_1ADM, LogicalNames::ATTR_VALUE_RAID_10ADM};
constexpr std::uint16_t TRIPLE_MIRROR_STEP = 3;
// Drives in these states are never offered.
constexpr std::array UNOFFERED_STATES{DriveNames::ATTR_VALUE_STATUS_NOT_SUPPORTED,    DriveNames::ATTR_VALUE_STATUS_QUEUED_FOR_ERASE,
                                      DriveNames::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, DriveNames::ATTR_VALUE_STATUS_ERASE_COMPLETED,
                                      DriveNames::ATTR_VALUE_STATUS_ERASE_FAILED,      DriveNames::ATTR_VALUE_STATUS_ERASE_ABORTED};

// The comparison goes through the string's own equality, so it matches the text and not the
// address of the constant.
template <std::size_t N>
bool isOneOf(const Common::string& text, const std::array<const char*, N>& values)
{
    return std::any_of(values.begin(), values.end(), [&text](const char* value) { return text == value; });
}

// The smallest step that satisfies both: 2 and 3 give 6. The result is cut to 16 bits, the width
// of the drive counts here.
std::uint16_t lcm16(std::uint16_t a, std::uint16_t b)
{
    return static_cast<std::uint16_t>(Common::leastCommonMultiple(a, b));
}

// Counts the drives in the array's data drive map. A device that is not a Schema::Array counts as
// 0 drives.
std::uint16_t dataDriveCount(const Core::Device& array)
{
    const auto* planned = dynamic_cast<const Schema::Array*>(&array);
    return planned == nullptr ? 0 : static_cast<std::uint16_t>(planned->getDataDriveMap().count());
}

// The controller's limit on an array's drives; 0 when it states none.
std::uint16_t maxDrivesValue(const DevicePtr& controller)
{
    return Creation::maxDrivesPerArray(controller).value_or(0);
}

// What one capability call reads once.
struct ExpansionContext {
    DevicePtr array;
    // Drives are searched below this device, and it holds the private stripe limit.
    DevicePtr owner;
    // Found from the owner and possibly null, so it is tested before its attributes are read.
    DevicePtr controller;
    // Together with parityGroupedDrives this decides whether adding parity groups is considered at
    // all.
    bool multipleParityGroups = false;
    // How many logical drives of the array are RAID 50 or RAID 60.
    std::size_t parityGroupedDrives = 0;
    // Unassigned drives of the array's interface, not yet checked for status or size.
    Devices pool;
    // The size that a drive of the pool must reach, taken from the array's total blocks per drive.
    std::uint64_t blocksPerDrive = 0;
};

// Runs the device searches in one place so that both expand types work from the same pool and the
// same facts.
ExpansionContext contextOf(const DevicePtr& array)
{
    ExpansionContext context;
    context.array = array;
    context.owner = findOwningController(array);
    context.controller = findArrayController(context.owner);
    context.multipleParityGroups =
        context.controller && context.controller->HasPrivateAttributeAndIs(Controller::ATTR_NAME_MPG_SUPPORTED, Controller::ATTR_VALUE_MPG_SUPPORTED_TRUE);
    // A search asks for one level by name, so the two levels are searched in turn and their counts
    // added.
    for (const char* level : {LogicalNames::ATTR_VALUE_RAID_50, LogicalNames::ATTR_VALUE_RAID_60}) {
        context.parityGroupedDrives +=
            findBelow(array, {isLogicalDrive(), {LogicalNames::ATTR_NAME_RAID, level}}).size();
    }
    // Held in a local because the search below receives a pointer into this text.
    const Common::string interfaceValue = array->GetValueFor(ArrayNames::ATTR_NAME_INTERFACE);
    context.pool = findBelow(context.owner, {{DeviceNames::ATTR_NAME_TYPE, DriveNames::ATTR_VALUE_TYPE_PHYSICAL_DRIVE},
                                                                {DriveNames::ATTR_NAME_DRIVE_TYPE, DriveNames::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED},
                                                                {DriveNames::ATTR_NAME_INTERFACE, interfaceValue.c_str()}});
    context.blocksPerDrive = Common::toNumber<std::uint64_t>(array->GetValueFor(ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE));
    return context;
}

bool isCandidate(const Core::Device& drive, bool predictiveSpareRebuild, std::uint64_t blocksPerDrive)
{
    const Common::string status = drive.GetValueFor(DriveNames::ATTR_NAME_STATUS);
    if (isOneOf(status, UNOFFERED_STATES)) {
        return false;
    }
    // A drive that predicts its failure is refused only on a controller that rebuilds predictive
    // spares; elsewhere it may still be offered.
    if (predictiveSpareRebuild && status == DriveNames::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE) {
        return false;
    }
    // A drive of exactly the needed size qualifies, and a larger one does too.
    return Common::toNumber<std::uint64_t>(drive.GetValueFor(DriveNames::ATTR_NAME_TOTAL_BLOCKS)) >= blocksPerDrive;
}

// The steps the logical drives allow for one expand type, and the widest stripe per parity
// group among those they constrain.
struct DriveSteps {
    // The step for the expand type in question: built from group sizes when groups are added, and
    // from group counts otherwise.
    std::uint16_t increment = 1;
    // The least common multiple of the group counts, where a triple mirror contributes 3.
    std::uint16_t parityGroupMultiple = 1;
    // The least common multiple of the drives per group, where a triple mirror again contributes
    // 3.
    std::uint16_t groupSizeMultiple = 1;
    // Belongs with widestGroups: both come from the same logical drive and must be set together,
    // since only their ratio is used.
    std::uint16_t widestStripe = 0;
    std::uint16_t widestGroups = 1;
    // Set once a logical drive outside UNCONSTRAINED_LEVELS is seen; while it is false the stripe
    // limit is not applied.
    bool constrained = false;
};

// Each logical drive narrows the step further, so that an accepted number of drives suits them
// all. For 12 data drives and one RAID 50 drive with 2 parity groups, the step is 2 when the
// groups grow and 6 when a group is added.
DriveSteps stepsOf(const DevicePtr& array, std::uint16_t dataDrives, bool addParityGroups)
{
    DriveSteps steps;
    for (const DevicePtr& logicalDrive : logicalDrivesBelow(array)) {
        const Common::string raid = logicalDrive->GetValueFor(LogicalNames::ATTR_NAME_RAID);
        if (isOneOf(raid, UNCONSTRAINED_LEVELS)) {
            continue;
        }
        const auto stripe = Common::toNumber<std::uint16_t>(logicalDrive->GetValueFor(LogicalNames::ATTR_NAME_STRIPE_SIZE));
        // A level such as RAID 5 without a parity-group count keeps one group and leaves the steps
        // alone, yet it still takes part in the stripe comparison below.
        std::uint16_t groups = 1;
        if (logicalDrive->HasAttribute(LogicalNames::ATTR_NAME_PARITY_GROUP_COUNT)) {
            // A count of 0 does not occur in sound controller data; it counts as one group.
            groups = std::max<std::uint16_t>(Common::toNumber<std::uint16_t>(logicalDrive->GetValueFor(LogicalNames::ATTR_NAME_PARITY_GROUP_COUNT)), 1);
            const auto groupSize = static_cast<std::uint16_t>(dataDrives / groups);
            steps.parityGroupMultiple = lcm16(steps.parityGroupMultiple, groups);
            steps.groupSizeMultiple = lcm16(steps.groupSizeMultiple, groupSize);
            // Adding a group takes as many drives as a group already has; widening the groups
            // takes one drive for each of them.
            steps.increment = lcm16(addParityGroups ? groupSize : groups, steps.increment);
        } else if (isOneOf(raid, TRIPLE_MIRROR_LEVELS)) {
            groups = TRIPLE_MIRROR_STEP;
            steps.parityGroupMultiple = lcm16(TRIPLE_MIRROR_STEP, steps.parityGroupMultiple);
            steps.groupSizeMultiple = lcm16(TRIPLE_MIRROR_STEP, steps.groupSizeMultiple);
            steps.increment = lcm16(TRIPLE_MIRROR_STEP, steps.increment);
        }
        steps.constrained = true;
        // Compares the stripe per group, not the plain stripe: 256 in one group outweighs 384 in
        // two, which is 192 each. On a tie the earlier logical drive stays.
        if (stripe / groups > steps.widestStripe / steps.widestGroups) {
            steps.widestStripe = stripe;
            steps.widestGroups = groups;
        }
    }
    return steps;
}

// How many of the candidates may be added before the full stripe of the widest constraining
// logical drive passes the controller's safe limit; all of them when there is no limit.
std::uint16_t stripeLimitedCount(const ExpansionContext& context, const DriveSteps& steps, std::uint16_t dataDrives, std::uint16_t candidates)
{
    // Without a constraining logical drive, an owner or a stated limit there is nothing to
    // measure, so the candidates pass uncut.
    if (!steps.constrained || !context.owner || !context.owner->HasPrivateAttribute(Controller::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE)) {
        return candidates;
    }
    // The copy is kept in a local because get returns a pointer to the value inside it.
    const Common::Any held = context.owner->GetPrivateValue(Controller::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE);
    // A value held as another type than a 64-bit number reads as a limit of 0.
    const std::uint64_t limit = held.get<std::uint64_t>() != nullptr ? *held.get<std::uint64_t>() : 0;
    // Computed in 64 bits: the full stripe of a wide array overflows 32.
    const auto fullStripe = [&steps](std::uint64_t drives) { return drives * steps.widestStripe / steps.widestGroups; };
    std::uint16_t allowed = candidates;
    // Takes away one drive at a time until the stripe fits. With 10 data drives, a stripe of 256
    // over 2 groups and a limit of 1536, 12 drives give exactly 1536, so 2 of 4 candidates are
    // allowed. The test for 0 comes first and ends the loop before the count can wrap.
    while (allowed != 0 && fullStripe(std::uint64_t{dataDrives} + allowed) > limit) {
        --allowed;
    }
    return allowed;
}

CapabilityPtr unsignedText(const CapabilityPtr& node, const char* name, unsigned value)
{
    node->PublishAttribute(Core::Attribute(name, Core::AttributeValue(Common::printfText("%u", value))));
    return node;
}

// The drive class of one expand type, or the reason it cannot be offered.
CapabilityPtr driveClassFor(const ExpansionContext& context, bool addParityGroups, const char*& reason)
{
    // Returned only when the drives can be offered. Every early exit sets reason and returns an
    // empty pointer, and the caller relies on that pairing.
    const CapabilityPtr drives(new CapabilityClass(Core::AttributeValue(DeviceNames::ATTR_NAME_UNIQUE_ID),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_MULTIPLE),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    const bool predictiveSpareRebuild = context.controller && Creation::rebuildsPredictiveSpares(*context.controller);
    std::uint16_t candidates = 0;
    for (const DevicePtr& drive : context.pool) {
        // The drives are published while they are counted; if a check below fails, the whole class
        // is dropped with them.
        if (isCandidate(*drive, predictiveSpareRebuild, context.blocksPerDrive)) {
            drives->PublishCapability(Creation::instanceOf(drive->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), false));
            ++candidates;
        }
    }
    if (candidates == 0) {
        reason = Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE;
        return {};
    }
    const std::uint16_t dataDrives = dataDriveCount(*context.array);
    const DriveSteps steps = stepsOf(context.array, dataDrives, addParityGroups);
    // Taken from the full candidate count, before the rounding below, and compared only with the
    // size of one step.
    const std::uint16_t allowed = stripeLimitedCount(context, steps, dataDrives, candidates);
    // Drops the remainder that fills no whole step: 7 candidates at a step of 3 become 6, and 2
    // become 0, which the next check turns into a reason.
    candidates = static_cast<std::uint16_t>(candidates / steps.increment * steps.increment);
    if (candidates < steps.increment) {
        reason = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ENOUGH_DRIVES_FOR_PARITY_GROUPS;
        return {};
    }
    // Enough drives exist, but not even one step of them keeps the full stripe within the limit,
    // so the reason differs from the one above.
    if (allowed < steps.increment) {
        reason = Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_PHYSICAL_DRIVE_AND_STRIPE_SIZE_REACHED;
        return {};
    }
    const auto room = static_cast<std::uint16_t>(maxDrivesValue(context.controller) - dataDrives);
    unsignedText(drives, Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, std::max<unsigned>(steps.increment, 1));
    unsignedText(drives, Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, std::min(candidates, room));
    // For the expand type at hand this is the same number as the step used for the minimum,
    // because both are built from the same group sizes or group counts.
    unsignedText(drives, Cap::ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT,
                 addParityGroups ? steps.groupSizeMultiple : steps.parityGroupMultiple);
    return drives;
}

// One failed logical drive is enough, whatever the state of the others.
bool hasFailedLogicalDrive(const DevicePtr& array)
{
    return !findBelow(array, {isLogicalDrive(),
                                                 {LogicalNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_FAILED}})
                .empty();
}

// A device that is not a Schema::Array answers false, so the filter refuses it as well.
bool hasLogicalDrives(const Core::Device& device)
{
    const auto* array = dynamic_cast<const Schema::Array*>(&device);
    return array != nullptr && array->getLogicalDriveMap().count() != 0;
}

// Decides whether an array can be expanded now. The checks run in a fixed order and the first that
// fails supplies the reason, so moving a check changes what the user is told. The cheap state
// checks stand ahead of the capability, which needs several searches.
class WriteExpandArrayFilter : public Core::Filter {
public:
    explicit WriteExpandArrayFilter(const WriteExpandArray* operation) : m_operation(operation) {}

    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        FilterIsDataLogicalDevice dataDevice(false);
        FilterIsNotCaching notCaching;
        // The second filter is not run once the first has refused, so result keeps the first
        // refusal.
        if (!applySharedFilter(dataDevice, device, result) || !applySharedFilter(notCaching, device, result)) {
            return result;
        }
        if (!hasLogicalDrives(*device)) {
            return result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
        }
        FilterControllerStatus controllerStatus;
        FilterTransformationCapable transformation;
        FilterCacheStatus cacheStatus;
        if (!applySharedFilter(controllerStatus, device, result) || !applySharedFilter(transformation, device, result) ||
            !applySharedFilter(cacheStatus, device, result)) {
            return result;
        }
        if (!device->HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK)) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
        }
        if (hasFailedLogicalDrive(device)) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE);
        }
        // The cast is needed because GetCapability is not const. It works on locals and leaves the
        // operation's own members alone, and it has to stay that way for this call.
        const CapabilityPtr offer = const_cast<WriteExpandArray*>(m_operation)->GetCapability(device);
        const char* const reasonName = Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
        // GetCapability leaves a reason on the root only when no expand type could be offered.
        if (offer->HasAttribute(reasonName)) {
            const Common::string reason = offer->GetValueFor(reasonName);
            return result.SetUnavailable(reason.c_str());
        }
        const DevicePtr controller = findArrayController(findOwningController(device));
        // An array at its limit can still get this far, because its drive class is then published
        // with a maximum of 0. It is refused here with a reason of its own.
        if (dataDriveCount(*device) == maxDrivesValue(controller)) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_REACHED_MAXIMUM_PHYSICAL_DRIVES);
        }
        return result;
    }

private:
    // Not owned; the operation must outlive the filter.
    const WriteExpandArray* m_operation;
};

// The alignment the planner lays the expanded array out on: 512 bytes, or with alignment on
// the array's own alignment widened to every named drive's native block size.
std::uint32_t widenAlignment(std::uint32_t alignment, const Core::Device& drive)
{
    // With support switched off the drive's block size is not read, and the alignment stays at its
    // default of 512.
    if (!Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport) {
        return alignment;
    }
    // The least common multiple fits both sizes: a native block of 4096 widens 512 to 4096, while
    // an alignment that is already a multiple of 4096 stays as it is.
    return Common::leastCommonMultiple(Common::toNumber<std::uint32_t>(drive.GetValueFor(DriveNames::ATTR_NAME_NATIVE_BLOCK_SIZE)), alignment);
}

}  // namespace

WriteExpandArray::WriteExpandArray() : WriteOperation(Interface::ConfigMod::Array::OPERATION_WRITE_EXPAND_ARRAY) {}

// Tries the two expand types in turn and nests each offered one as type, then drive class, then
// drives. A type that fails leaves its reason on the root, which counts only if the other type
// fails or is passed over as well.
Common::shared_ptr<Core::Capability> WriteExpandArray::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const CapabilityPtr root(new Core::Capability);
    const ExpansionContext context = contextOf(device);
    const CapabilityPtr types = Creation::textClass(Expansion::ATTR_NAME_EXPAND_TYPE, Cap::ATTR_VALUE_ACTION_ABSOLUTE);
    const char* const reasonName = Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
    for (const char* type : {Expansion::ATTR_VALUE_EXPAND_TYPE_ORIGINAL, Expansion::ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS}) {
        // Compares addresses, which works because type is taken from a list of these very
        // constants.
        const bool addParityGroups = type == Expansion::ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS;
        // Adding groups needs both controller support and at least one RAID 50 or 60 drive. The
        // type is passed over without a reason, so a reason left by the original type remains.
        if (addParityGroups && (!context.multipleParityGroups || context.parityGroupedDrives == 0)) {
            continue;
        }
        const char* reason = nullptr;
        const CapabilityPtr drives = driveClassFor(context, addParityGroups, reason);
        if (!drives) {
            root->PublishAttribute(Core::Attribute(reasonName, Core::AttributeValue(reason)));
            continue;
        }
        // The first type that gets published becomes the default, so the order of the loop prefers
        // the original type.
        const CapabilityPtr instance = Creation::instanceOf(type, !Creation::firstChild(types));
        instance->PublishCapability(drives);
        types->PublishCapability(instance);
    }
    if (Creation::firstChild(types)) {
        // One offered type is enough for the operation to be available. A reason left by the other
        // type must go, since the filter reads its presence as a refusal.
        root->UnpublishAttribute(reasonName);
        root->PublishCapability(types);
    }
    return root;
}

// Collects all argument errors before giving up, so a bad drive does not stop the walk. The
// planner is reached only when the arguments and the drive limit have passed.
Core::OperationReturn WriteExpandArray::visit(Schema::Array& array)
{
    // Comes before the arguments, because the drive maps used below belong to a configuration that
    // must have been read.
    if (const auto unread = unreadConfiguration(array.GetSharedPtr())) {
        return *unread;
    }
    Core::OperationReturn result;
    if (!HasArgument(Expansion::ATTR_NAME_EXPAND_TYPE)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Expansion::ATTR_NAME_EXPAND_TYPE, result);
    }
    const DevicePtr owner = findOwningController(array.GetSharedPtr());
    const DevicePtr controller = findArrayController(owner);
    PhysicalDriveMap added(array);
    std::uint32_t alignment = DEFAULT_ALIGNMENT_BYTES;
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport) {
        alignment = Common::toNumber<std::uint32_t>(array.GetValueFor(ArrayNames::ATTR_NAME_ALIGNMENT_SIZE));
    }
    for (auto argument = BeginArgument(); argument != EndArgument(); ++argument) {
        if (argument->first != ACTION_SET || argument->second.first != DeviceNames::ATTR_NAME_UNIQUE_ID) {
            continue;
        }
        const Common::string uniqueId = argument->second.second.toString();
        // The search starts at the array's owning controller, so the id of a drive elsewhere is
        // unknown here and fails as invalid.
        const DevicePtr found = findFirstBelow(owner, {{DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueId.c_str()}});
        const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(found.get());
        // Only an unassigned physical drive can join the array: one that holds data of this
        // or another array, or is a spare, is refused like an unknown one.
        if (drive == nullptr || !found->HasAttributeAndIs(DriveNames::ATTR_NAME_DRIVE_TYPE, DriveNames::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED)) {
            publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, result);
            continue;
        }
        // A device number the controller's drive map cannot hold would be dropped silently.
        if (!added.setDrive(drive->getDeviceNumber())) {
            publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, result);
            continue;
        }
        // Reached by accepted drives only, so a refused drive does not influence the layout.
        alignment = widenAlignment(alignment, *drive);
    }
    const std::optional<std::uint16_t> limit = Creation::maxDrivesPerArray(controller);
    // With a limit of 16, an array of 14 data drives accepts 2 more and fails with 3. Without a
    // stated limit the check is skipped. This failure replaces an argument error recorded above.
    if (limit && array.getDataDriveMap().count() + added.count() > *limit) {
        result = Creation::failureWithReason(Expansion::ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY);
    }
    if (!result.IsSuccess()) {
        return result;
    }
    // Anything but this exact value is expanded in the original way.
    bool addParityGroups = GetArgumentValueFor(Expansion::ATTR_NAME_EXPAND_TYPE) == Expansion::ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS;
    VirtualArrayFactory factory;
    const Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(array.GetSharedPtr());
    plan->expand(added, addParityGroups, alignment);
    result = plan->commit(false);
    // The plan goes back to the factory whether or not the commit succeeded, and the caller
    // receives the commit's result.
    factory.releaseVirtualArray(plan);
    return result;
}

// The filter keeps a plain pointer to this operation, so it must not be used after the operation
// is gone.
Common::shared_ptr<Core::Filter> WriteExpandArray::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteExpandArrayFilter(this));
}

}  // namespace Operations
