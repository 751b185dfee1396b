#include "common/NumberParsing.h"
#include "interface/ArrayShrinkJoinNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/transform/JoinPairing.h"
#include "operations/transform/WriteJoinArray.h"

namespace Operations {

namespace {

using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using Join::DevicePtr;
using Join::DriveList;

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace JoinNames = Interface::ConfigMod::Array;

// The attributes both drives of a pair must carry with equal texts.
constexpr const char* SAME_IN_A_PAIR[] = {
    DriveNames::ATTR_NAME_STRIPE_SIZE,
    DriveNames::ATTR_NAME_SECTORS,
    DriveNames::ATTR_NAME_ARRAY_ACCELERATOR,
    DriveNames::ATTR_NAME_DATA_OFFSET,
};

CapabilityPtr singleClass(const char* attributeName, const char* instanceType)
{
    return CapabilityPtr(new CapabilityClass(Core::AttributeValue(attributeName), Core::AttributeValue(instanceType),
                                             Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_SINGLE),
                                             Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                                             Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

CapabilityPtr instanceOf(const Common::string& value, bool isDefault)
{
    return CapabilityPtr(new CapabilityInstance(Core::AttributeValue(value), isDefault, false));
}

bool bothCarryTheSame(const Core::Device& first, const Core::Device& second, const char* name)
{
    return first.HasAttribute(name) && second.HasAttribute(name) && first.GetValueFor(name) == second.GetValueFor(name);
}

bool drivesJoin(const DevicePtr& controller, const DevicePtr& own, const DevicePtr& theirs)
{
    if (!Join::signaturesPair(*own, *theirs))
        return false;
    if (!own->HasAttributeAndIs(DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK) ||
        !theirs->HasAttributeAndIs(DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK) ||
        !WriteJoinArray::isJoinablePair(controller, own, theirs))
        return false;
    for (const char* name : SAME_IN_A_PAIR) {
        if (!bothCarryTheSame(*own, *theirs, name))
            return false;
    }
    return true;
}

// The candidate is another array of the same interface whose logical drives pair one for
// one with the selected array's.
bool isPartner(const DevicePtr& controller, const DevicePtr& array, const DevicePtr& candidate, DriveList& own, DriveList& theirs)
{
    if (!array->HasAttribute(ArrayNames::ATTR_NAME_ARRAY_NUMBER) || !candidate->HasAttribute(ArrayNames::ATTR_NAME_ARRAY_NUMBER) ||
        array->GetValueFor(ArrayNames::ATTR_NAME_ARRAY_NUMBER) == candidate->GetValueFor(ArrayNames::ATTR_NAME_ARRAY_NUMBER))
        return false;
    own = Join::drivesByOffset(array);
    theirs = Join::drivesByOffset(candidate);
    if (!bothCarryTheSame(*array, *candidate, ArrayNames::ATTR_NAME_INTERFACE) || own.empty() || own.size() != theirs.size())
        return false;
    for (std::size_t index = 0; index < own.size(); ++index) {
        if (!drivesJoin(controller, own[index], theirs[index]))
            return false;
    }
    return true;
}

std::uint64_t blocksOf(const Core::Device& drive)
{
    return Common::toNumber<unsigned long long>(drive.GetValueFor(DriveNames::ATTR_NAME_TOTAL_BLOCKS));
}

}  // namespace

bool WriteJoinArray::isJoinablePair(const Common::shared_ptr<Core::Device>& controller, const Common::shared_ptr<Core::Device>& first,
                                    const Common::shared_ptr<Core::Device>& second)
{
    const bool nWay = controller && Join::nWayMirroring(*controller);
    const bool firstRaid0 = Join::isRaid0(*first);
    const bool secondRaid0 = Join::isRaid0(*second);
    const bool levelsFit = (firstRaid0 && secondRaid0) || (nWay && firstRaid0 && Join::isMirrored(*second)) ||
                           (nWay && Join::isMirrored(*first) && secondRaid0);
    if (!levelsFit)
        return false;
    const auto perCopy = [nWay](const Core::Device& drive) { return nWay && Join::isMirrored(drive) ? blocksOf(drive) >> 1 : blocksOf(drive); };
    return perCopy(*first) == perCopy(*second);
}

Common::shared_ptr<Core::Capability> WriteJoinArray::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const CapabilityPtr root(new Core::Capability);
    const DevicePtr controller = findOwningController(device);
    const CapabilityPtr partners = singleClass(DeviceNames::ATTR_NAME_UNIQUE_ID, Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE);
    bool offered = false;
    for (const DevicePtr& candidate : arraysBelow(controller)) {
        DriveList own;
        DriveList theirs;
        if (!isPartner(controller, device, candidate, own, theirs))
            continue;
        const CapabilityPtr partner = instanceOf(candidate->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), !offered);
        partners->PublishCapability(partner);
        for (std::size_t index = 0; index < own.size(); ++index) {
            const CapabilityPtr pair = singleClass(DeviceNames::ATTR_NAME_UNIQUE_ID, Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE);
            partner->PublishCapability(pair);
            pair->PublishCapability(instanceOf(own[index]->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), true));
            pair->PublishCapability(instanceOf(theirs[index]->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), false));
        }
        offered = true;
    }
    if (!offered)
        return root;
    root->PublishCapability(partners);
    const CapabilityPtr expose = singleClass(JoinNames::ATTR_NAME_EXPOSE_JOIN_VOLUME, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING);
    expose->PublishCapability(instanceOf(Common::string(JoinNames::ATTR_VALUE_EXPOSE_JOIN_VOLUME_TRUE), true));
    expose->PublishCapability(instanceOf(Common::string(JoinNames::ATTR_VALUE_EXPOSE_JOIN_VOLUME_FALSE), false));
    root->PublishCapability(expose);
    return root;
}

}  // namespace Operations
