/*
 * Builds the tree of choices offered when drives move to an existing array or to a new one. A
 * caller asks newArrayGateOpen whether a new array may be offered, lets collectInterfaceGroups
 * fill the interface class, and hands that class and the existing targets to choicesRoot. An empty
 * class is how a missing choice is passed on, and hasChildren detects it. The result is either a
 * tree of choices or a root that carries a reason.
 */
#include "operations/transform/TransformChoices.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/CreationSupport.h"
#include "operations/creation/WriteCreateArray.h"
#include "operations/framework/DeviceSearches.h"
#include "transport/TOLKDevice.h"

namespace Operations::Transform {

namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
using Creation::instanceOf;

// The interface groups a new array may be made of, in the order they are offered; the first
// one offered is the default.
constexpr std::array NEW_ARRAY_INTERFACES{
    Drive::ATTR_VALUE_INTERFACE_SAS_SSD,
    Drive::ATTR_VALUE_INTERFACE_SAS,
    Drive::ATTR_VALUE_INTERFACE_SATA_SSD,
    Drive::ATTR_VALUE_INTERFACE_SATA,
};

std::uint64_t number64(const Core::Device& device, const char* name)
{
    return Common::toNumber<unsigned long long>(device.GetValueFor(name));
}

// The drive must first be one that a new array may use at all. Its size then counts without its
// RIS blocks, and a size equal to the need is enough.
bool canHold(const Core::Device& drive, bool predictiveSpareRebuild, std::uint64_t blocksPerDrive)
{
    if (!Creation::isOfferedForNewArray(drive, predictiveSpareRebuild)) {
        return false;
    }
    return number64(drive, Drive::ATTR_NAME_TOTAL_BLOCKS) - number64(drive, Drive::ATTR_NAME_RIS_BLOCKS) >= blocksPerDrive;
}

}  // namespace

CapabilityPtr deviceClass(const char* cardinality)
{
    return CapabilityPtr(new CapabilityClass(Core::AttributeValue(DeviceNames::ATTR_NAME_UNIQUE_ID),
                                             Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE), Core::AttributeValue(cardinality),
                                             Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                                             Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

bool newArrayGateOpen(const DevicePtr& owner, std::size_t arrayCount)
{
    FilterCreateArray createArray;
    const Core::FilterReturn answer = createArray.Apply(owner);
    if (answer.m_available) {
        return true;
    }
    // Only the reached array limit can be overruled below; a refusal for another reason closes the
    // gate.
    if (answer.GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON) !=
        Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_ARRAY_COUNT_REACHED) {
        return false;
    }
    auto* access = dynamic_cast<TOLKDevice*>(owner.get());
    // The limit comes from the command interface, so a device without one cannot pass this second
    // check.
    if (access == nullptr) {
        return false;
    }
    const std::size_t logicalDrives = logicalDrivesBelow(owner).size();
    // Being at the limit passes and being above it does not: with a limit of 64, 64 arrays pass
    // and 65 fail.
    return logicalDrives <= access->getMaxLogicalDrives() && arrayCount <= access->getMaxLogicalDrives();
}

void collectInterfaceGroups(const DevicePtr& owner, bool predictiveSpareRebuild, std::uint64_t blocksPerDrive,
                            std::uint16_t driveCount, const CapabilityPtr& interfaces)
{
    // Both vectors run parallel to NEW_ARRAY_INTERFACES, and one index selects the interface, its
    // drive class and its count.
    std::vector<CapabilityPtr> groups;
    std::vector<unsigned> counts(NEW_ARRAY_INTERFACES.size(), 0);
    for (std::size_t index = 0; index < NEW_ARRAY_INTERFACES.size(); ++index) {
        groups.push_back(deviceClass(Cap::ATTR_VALUE_CARDINALITY_MULTIPLE));
    }
    for (const DevicePtr& drive : Creation::unassignedDrivesBelow(owner)) {
        if (!canHold(*drive, predictiveSpareRebuild, blocksPerDrive)) {
            continue;
        }
        const Common::string interfaceValue = drive->GetValueFor(Drive::ATTR_NAME_INTERFACE);
        const auto group = std::find_if(NEW_ARRAY_INTERFACES.begin(), NEW_ARRAY_INTERFACES.end(),
                                        [&interfaceValue](const char* value) { return interfaceValue == value; });
        // Drives of an interface that is not in the list are passed over, since no group could
        // take them.
        if (group == NEW_ARRAY_INTERFACES.end()) {
            continue;
        }
        const auto index = static_cast<std::size_t>(group - NEW_ARRAY_INTERFACES.begin());
        // The drive is published before it is known whether its group gets large enough. A group
        // that stays too small is simply not attached below and disappears with the vector.
        groups[index]->PublishCapability(instanceOf(drive->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), false));
        ++counts[index];
    }
    const Common::string required = Common::printfText("%u", unsigned{driveCount});
    for (std::size_t index = 0; index < NEW_ARRAY_INTERFACES.size(); ++index) {
        // For a count of 4, six SAS drives and three SATA drives lead to a SAS group alone, from
        // which exactly 4 must be chosen.
        if (counts[index] < driveCount) {
            continue;
        }
        groups[index]->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, Core::AttributeValue(required)));
        groups[index]->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, Core::AttributeValue(required)));
        // The nesting is interface value, then device class, then drives, so choosing an interface
        // leads to the drives of that interface.
        const CapabilityPtr instance = instanceOf(NEW_ARRAY_INTERFACES[index], false);
        instance->PublishCapability(groups[index]);
        interfaces->PublishCapability(instance);
    }
}

bool hasChildren(const CapabilityPtr& node)
{
    return node->BeginCapability() != node->EndCapability();
}

CapabilityPtr choicesRoot(const char* typeArgument, const char* existingValue, const char* newValue, const CapabilityPtr& targets,
                          const CapabilityPtr& interfaces, const char* unavailableReason)
{
    const CapabilityPtr types = Creation::textClass(typeArgument, Cap::ATTR_VALUE_ACTION_ABSOLUTE);
    const bool existingArrays = hasChildren(targets);
    if (existingArrays) {
        const CapabilityPtr existing = instanceOf(existingValue, true);
        existing->PublishCapability(targets);
        types->PublishCapability(existing);
    }
    // The default goes to the first interface, so the order in which collectInterfaceGroups
    // published them decides it. This block must not run on an empty class, which has no first
    // child to mark.
    if (hasChildren(interfaces)) {
        (*interfaces->BeginCapability())
            ->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_DEFAULT_VALUE, Core::AttributeValue(Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE)));
        // The new array becomes the default only when no existing array is offered, so the two
        // types are not both marked.
        const CapabilityPtr newArray = instanceOf(newValue, !existingArrays);
        newArray->PublishCapability(interfaces);
        types->PublishCapability(newArray);
    }
    // Neither block above published a type, so the reason takes the place of an empty class.
    if (!hasChildren(types)) {
        return unavailableRoot(unavailableReason);
    }
    const CapabilityPtr root(new Core::Capability);
    root->PublishCapability(types);
    return root;
}

// The root has no children, so the reason attribute is all that a reader finds on it.
CapabilityPtr unavailableRoot(const char* reason)
{
    const CapabilityPtr root(new Core::Capability);
    root->PublishAttribute(Core::Attribute(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                           Core::AttributeValue(reason)));
    return root;
}

}  // namespace Operations::Transform
