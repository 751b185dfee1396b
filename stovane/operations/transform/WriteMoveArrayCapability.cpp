#include <array>
#include <cstdint>

#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/transform/WriteMoveArray.h"
#include "schema/Array.h"
#include "schema/PhysicalDrive.h"

// The drives an array may move to, and how much each of them must hold.
namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace PhysicalNames = Interface::StorageMod::PhysicalDrive;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;

// A drive of one of these states is never a move target.
constexpr std::array<const char*, 6> UNUSABLE_STATES{
    PhysicalNames::ATTR_VALUE_STATUS_NOT_SUPPORTED,   PhysicalNames::ATTR_VALUE_STATUS_QUEUED_FOR_ERASE,
    PhysicalNames::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, PhysicalNames::ATTR_VALUE_STATUS_ERASE_COMPLETED,
    PhysicalNames::ATTR_VALUE_STATUS_ERASE_FAILED,    PhysicalNames::ATTR_VALUE_STATUS_ERASE_ABORTED};

bool isUnusable(const Common::string& status, bool predictiveRebuild)
{
    for (const char* state : UNUSABLE_STATES) {
        if (status == state) {
            return true;
        }
    }
    return predictiveRebuild && status == PhysicalNames::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE;
}

CapabilityPtr driveSetClass(std::uint32_t dataDriveCount)
{
    const CapabilityPtr drives(new CapabilityClass(Core::AttributeValue(DeviceNames::ATTR_NAME_UNIQUE_ID),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_MULTIPLE),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    const Common::string count = Common::printfText("%u", dataDriveCount);
    drives->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, Core::AttributeValue(count)));
    drives->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, Core::AttributeValue(count)));
    return drives;
}

// The root that tells that no drive but the array's own may be named.
CapabilityPtr withoutTargets(const CapabilityPtr& root)
{
    root->PublishAttribute(Core::Attribute(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                           Core::AttributeValue(Interface::ConfigMod::UnavailableOperationReason::
                                                                    ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE)));
    return root;
}

}  // namespace

Common::shared_ptr<Core::Capability> WriteMoveArray::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const CapabilityPtr root(new Core::Capability);
    const auto* array = dynamic_cast<const Schema::Array*>(device.get());
    const DevicePtr controller = findOwningController(device);
    if (array == nullptr || !controller) {
        return withoutTargets(root);
    }
    const Common::string interfaceText = device->GetValueFor(ArrayNames::ATTR_NAME_INTERFACE);
    const Devices candidates = findBelow(
        controller, {{DeviceNames::ATTR_NAME_TYPE, PhysicalNames::ATTR_VALUE_TYPE_PHYSICAL_DRIVE},
                     {PhysicalNames::ATTR_NAME_INTERFACE, interfaceText.c_str()}});
    const std::uint64_t need = arrayUsedBlocksPerDrive(device);
    const PhysicalDriveMap& dataDrives = array->getDataDriveMap();
    const CapabilityPtr drives = driveSetClass(dataDrives.count());
    const bool predictiveRebuild = controller->HasPrivateAttributeAndIs(ControllerNames::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                                                        ControllerNames::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    std::uint16_t candidateCount = 0;
    for (const DevicePtr& candidate : candidates) {
        const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(candidate.get());
        if (drive == nullptr || isUnusable(candidate->GetValueFor(PhysicalNames::ATTR_NAME_STATUS), predictiveRebuild)) {
            continue;
        }
        const Common::string uniqueId = candidate->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID);
        if (dataDrives.isDriveSet(drive->getDeviceNumber())) {
            drives->PublishCapability(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(uniqueId), true, true)));
            continue;
        }
        if (need > usableBlocksOf(*candidate) ||
            !candidate->HasAttributeAndIs(PhysicalNames::ATTR_NAME_DRIVE_TYPE, PhysicalNames::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED)) {
            continue;
        }
        drives->PublishCapability(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(uniqueId), false, false)));
        ++candidateCount;
    }
    if (candidateCount != 0) {
        root->PublishCapability(drives);
        return root;
    }
    return withoutTargets(root);
}

}  // namespace Operations
