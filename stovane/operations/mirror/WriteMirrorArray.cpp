#include "operations/mirror/WriteMirrorArray.h"

#include <array>
#include <cstdint>

#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "core/FilterReturn.h"
#include "interface/ArrayShrinkJoinNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/MirrorArrayNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ChoiceCapability.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "operations/mirror/MirrorArrayPaths.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace Controller = Interface::StorageMod::ArrayController;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;
namespace MirrorNames = Interface::ConfigMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

using CapabilityPtr = Common::shared_ptr<Core::Capability>;

constexpr const char* REASON_NAME = Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;

// Drive states that never take part in a mirror (predictive failure is decided apart).
constexpr std::array UNUSABLE_STATES{
    Drive::ATTR_VALUE_STATUS_NOT_SUPPORTED,     Drive::ATTR_VALUE_STATUS_QUEUED_FOR_ERASE, Drive::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS,
    Drive::ATTR_VALUE_STATUS_ERASE_COMPLETED,   Drive::ATTR_VALUE_STATUS_ERASE_FAILED,     Drive::ATTR_VALUE_STATUS_ERASE_ABORTED,
};

std::uint64_t blocksOf(const Core::Device& device, const char* name)
{
    return Common::toNumber<unsigned long long>(device.GetValueFor(name));
}

bool isOfferedDrive(const Core::Device& drive, bool predictiveSpareRebuild, std::uint64_t floor)
{
    const Common::string status = drive.GetValueFor(Drive::ATTR_NAME_STATUS);
    for (const char* unusable : UNUSABLE_STATES) {
        if (status == unusable) {
            return false;
        }
    }
    if (predictiveSpareRebuild && status == Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE) {
        return false;
    }
    return blocksOf(drive, Drive::ATTR_NAME_TOTAL_BLOCKS) >= floor;
}

CapabilityPtr unavailable(const CapabilityPtr& root, const char* reason)
{
    root->PublishAttribute(Core::Attribute(REASON_NAME, Core::AttributeValue(reason)));
    return root;
}

// The array's status allows a mirror; an array with a logical drive being initialized says so.
const char* arrayStatusRefusal(const Core::Device& array)
{
    const char* refusal = nullptr;
    if (!array.HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK) &&
        !array.HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL)) {
        refusal = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK;
    }
    if (array.HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE)) {
        refusal = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE;
    }
    return refusal;
}

// Every logical drive of the array is OK and RAID 0; the first one that is not says why.
const char* logicalDriveRefusal(const DevicePtr& array)
{
    for (const DevicePtr& logicalDrive : logicalDrivesBelow(array)) {
        if (!logicalDrive->HasAttributeAndIs(LogicalNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_OK)) {
            return Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK;
        }
        if (!logicalDrive->HasAttributeAndIs(LogicalNames::ATTR_NAME_RAID, LogicalNames::ATTR_VALUE_RAID_0)) {
            return Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0;
        }
    }
    return nullptr;
}

}  // namespace

WriteMirrorArray::WriteMirrorArray() : WriteOperation(MirrorNames::OPERATION_WRITE_MIRROR_ARRAY) {}

Common::shared_ptr<Core::Filter> WriteMirrorArray::pFilterImpl() const
{
    // Whether the array can be mirrored now; the first step that refuses gives the reason.
    class WriteMirrorArrayFilter : public Core::Filter {
    public:
        explicit WriteMirrorArrayFilter(const WriteMirrorArray* operation) : m_operation(operation) {}

        Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
        {
            Core::FilterReturn result;
            const auto* array = dynamic_cast<const Schema::Array*>(device.get());
            if (array == nullptr) {
                return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE);
            }
            FilterIsDataLogicalDevice dataDevice(false);
            FilterIsNotCaching notCaching;
            FilterControllerStatus controllerStatus;
            if (!applySharedFilter(dataDevice, device, result) || !applySharedFilter(notCaching, device, result) ||
                !applySharedFilter(controllerStatus, device, result)) {
                return result;
            }
            if (array->getLogicalDriveMap().count() == 0) {
                return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED);
            }
            if (const char* refusal = arrayStatusRefusal(*device)) {
                return result.SetUnavailable(refusal);
            }
            if (const char* refusal = logicalDriveRefusal(device)) {
                return result.SetUnavailable(refusal);
            }
            // When neither way is open, the transformation's reason is the one given.
            Core::FilterReturn expandResult;
            Core::FilterReturn remirrorResult;
            if (!applyExpandExistingFilters(device, expandResult) && !applyTempRemirrorFilters(device, remirrorResult)) {
                return expandResult;
            }
            const CapabilityPtr capability =
                const_cast<WriteMirrorArray*>(m_operation)->GetCapability(device);
            if (capability->HasAttribute(REASON_NAME)) {
                const Common::string reason = capability->GetValueFor(REASON_NAME);
                result.SetUnavailable(reason.c_str());
            }
            return result;
        }

    private:
        const WriteMirrorArray* m_operation;
    };
    return Common::shared_ptr<Core::Filter>(new WriteMirrorArrayFilter(this));
}

Common::shared_ptr<Core::Capability> WriteMirrorArray::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const CapabilityPtr root(new Core::Capability);
    const auto* array = dynamic_cast<const Schema::Array*>(device.get());
    if (array == nullptr) {
        return unavailable(root, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE);
    }
    const DevicePtr controller = findOwningController(device);
    const DevicePtr arrayController = findFirstBelow(controller, {isArrayController()});
    const Common::string interfaceValue = device->GetValueFor(ArrayNames::ATTR_NAME_INTERFACE);
    const Devices candidates = findBelow(
        controller, {{DeviceNames::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE},
                     {Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED},
                     {Drive::ATTR_NAME_INTERFACE, interfaceValue.c_str()}});
    const std::uint64_t floor = blocksOf(*device, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE);
    const bool predictiveSpareRebuild =
        arrayController && arrayController->HasPrivateAttributeAndIs(Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                                                     Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    const CapabilityPtr mirrorTypes = closedChoiceClass(MirrorNames::ATTR_NAME_MIRROR_TYPE, {});
    const CapabilityPtr drives(new CapabilityClass(Core::AttributeValue(DeviceNames::ATTR_NAME_UNIQUE_ID),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_MULTIPLE),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    const auto needed = static_cast<std::uint16_t>(array->getDataDriveMap().count());
    std::uint32_t offered = 0;
    for (const DevicePtr& drive : candidates) {
        if (!isOfferedDrive(*drive, predictiveSpareRebuild, floor)) {
            continue;
        }
        drives->PublishCapability(CapabilityPtr(
            new CapabilityInstance(Core::AttributeValue(drive->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID)), false, false)));
        ++offered;
    }
    if (offered < needed) {
        return unavailable(root, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE);
    }
    Core::FilterReturn expandResult;
    Core::FilterReturn remirrorResult;
    const bool expandOpen = applyExpandExistingFilters(device, expandResult);
    const bool remirrorOpen = applyTempRemirrorFilters(device, remirrorResult);
    if (expandOpen) {
        mirrorTypes->PublishCapability(
            CapabilityPtr(new CapabilityInstance(Core::AttributeValue(MirrorNames::ATTR_VALUE_MIRROR_TYPE_EXPAND_EXISTING), true, false)));
    }
    if (remirrorOpen) {
        mirrorTypes->PublishCapability(CapabilityPtr(
            new CapabilityInstance(Core::AttributeValue(MirrorNames::ATTR_VALUE_MIRROR_TYPE_TEMP_REMIRROR), !expandOpen, false)));
    }
    const Common::string count = Common::printfText("%u", static_cast<unsigned>(needed));
    drives->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, Core::AttributeValue(count)));
    drives->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, Core::AttributeValue(count)));
    root->PublishCapability(mirrorTypes);
    root->PublishCapability(drives);
    return root;
}

}  // namespace Operations
