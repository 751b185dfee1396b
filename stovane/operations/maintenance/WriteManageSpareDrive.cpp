#include "operations/maintenance/WriteManageSpareDrive.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "commands/DriveMap.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "core/DeviceAssociation.h"
#include "core/FilterReturn.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/SpareDriveNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/ConfiguredControllerFilter.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "operations/maintenance/SpareMapRecords.h"
#include "schema/LogicalDrive.h"
#include "schema/PhysicalDrive.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace Controller = Interface::StorageMod::ArrayController;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Failure = Interface::ConfigMod::Array;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

using CapabilityPtr = Common::shared_ptr<Core::Capability>;

constexpr std::uint32_t DEDICATED = 0;
constexpr std::uint32_t ROAMING = 1;

// A candidate's states that never make a spare (predictive failure is decided apart).
constexpr const char* EXCLUDED_STATES[] = {
    Drive::ATTR_VALUE_STATUS_NOT_SUPPORTED,   Drive::ATTR_VALUE_STATUS_QUEUED_FOR_ERASE, Drive::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS,
    Drive::ATTR_VALUE_STATUS_ERASE_COMPLETED, Drive::ATTR_VALUE_STATUS_ERASE_FAILED,     Drive::ATTR_VALUE_STATUS_ERASE_ABORTED,
    Drive::ATTR_VALUE_STATUS_REBUILDING,
};

std::uint64_t numberOf(const Core::Device& device, const char* name)
{
    return Common::toNumber<unsigned long long>(device.GetValueFor(name));
}

bool predictiveActivation(const DevicePtr& controller)
{
    return controller && controller->HasPrivateAttributeAndIs(Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                                              Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
}

bool roamingSupported(const DevicePtr& controller)
{
    return controller && controller->HasPrivateAttributeAndIs(Controller::ATTR_NAME_ROAMING_SPARES_SUPPORTED,
                                                              Controller::ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE);
}

bool isRaid0(const Core::Device& logicalDrive)
{
    return logicalDrive.HasAttributeAndIs(LogicalNames::ATTR_NAME_RAID, LogicalNames::ATTR_VALUE_RAID_0);
}

bool isRoamingArray(const Core::Device& array)
{
    return array.HasAttributeAndIs(ArrayNames::ATTR_NAME_SPARE_REBUILD_MODE, ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING);
}

Devices spareArraysOf(Core::Device& drive)
{
    Devices arrays;
    if (!drive.HasAssociation(Drive::ASSOCIATION_SPARE_DRIVE)) {
        return arrays;
    }
    const Common::shared_ptr<Core::DeviceAssociation> association = drive.GetAssociation(Drive::ASSOCIATION_SPARE_DRIVE);
    for (auto device = association->BeginDevice(); device != association->EndDevice(); ++device) {
        arrays.push_back(*device);
    }
    return arrays;
}

// The spare drives below the owning device, then the unassigned ones.
Devices candidatesBelow(const DevicePtr& owner)
{
    Devices candidates = findBelow(
        owner, {{DeviceNames::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE}, {Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_SPARE}});
    for (const DevicePtr& drive : findBelow(owner, {{DeviceNames::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE},
                                                                       {Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED}})) {
        candidates.push_back(drive);
    }
    return candidates;
}

// What the capability and the execute read of the array and its controllers.
struct SpareContext {
    DevicePtr owner;
    DevicePtr controller;
    std::uint64_t minimumBlocks = 0;
    Common::string interfaceText;
    bool predictive = false;
    bool roaming = false;

    SpareContext(const DevicePtr& array, bool predictiveFromController)
        : owner(findOwningController(array))
        , controller(findFirstBelow(owner, {isArrayController()}))
        , minimumBlocks(numberOf(*array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE))
        , interfaceText(array->GetValueFor(ArrayNames::ATTR_NAME_INTERFACE))
        , predictive(predictiveActivation(predictiveFromController ? controller : owner))
        , roaming(roamingSupported(controller))
    {
    }
};

// The rules a drive class is filled under.
struct CandidateRules {
    bool roamingTest;
    bool sharedAllowed;
};

bool excludedByStatus(const Core::Device& drive, bool predictive)
{
    const Common::string status = drive.GetValueFor(Drive::ATTR_NAME_STATUS);
    if (std::any_of(std::begin(EXCLUDED_STATES), std::end(EXCLUDED_STATES), [&](const char* state) { return status == state; })) {
        return true;
    }
    return predictive && status == Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE;
}

bool offersPresentSpare(Core::Device& drive, const SpareContext& context, const CandidateRules& rules)
{
    const std::uint64_t blocks = numberOf(drive, Drive::ATTR_NAME_TOTAL_BLOCKS);
    if (blocks != 0 && blocks < context.minimumBlocks) {
        return false;
    }
    return rules.sharedAllowed || spareArraysOf(drive).size() <= 1;
}

bool offersNewDrive(Core::Device& drive, const SpareContext& context, const CandidateRules& rules)
{
    if (numberOf(drive, Drive::ATTR_NAME_TOTAL_BLOCKS) < context.minimumBlocks ||
        drive.GetValueFor(Drive::ATTR_NAME_INTERFACE) != context.interfaceText) {
        return false;
    }
    const bool spareElsewhere = drive.HasAttributeAndIs(Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_SPARE);
    if (!rules.sharedAllowed) {
        return !spareElsewhere;
    }
    if (rules.roamingTest && spareElsewhere) {
        const Devices served = spareArraysOf(drive);
        return served.begin() == served.end() || !isRoamingArray(**served.begin());
    }
    return true;
}

CapabilityPtr driveClass()
{
    return CapabilityPtr(new CapabilityClass(Core::AttributeValue(DeviceNames::ATTR_NAME_UNIQUE_ID),
                                             Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE),
                                             Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_MULTIPLE),
                                             Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                                             Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

// Fills the drive class with the candidates the rules let through; a spare of the array is
// the default and current choice. Answers how many drives it took.
std::uint16_t addSpareCandidates(const Devices& candidates, Core::Capability& drives, const PhysicalDriveMap& spares,
                                 const SpareContext& context, const CandidateRules& rules)
{
    std::uint16_t added = 0;
    for (const DevicePtr& drive : candidates) {
        const auto* physical = dynamic_cast<const Schema::PhysicalDrive*>(drive.get());
        if (physical == nullptr || excludedByStatus(*drive, context.predictive)) {
            continue;
        }
        const bool present = spares.isDriveSet(physical->getDeviceNumber());
        if (present ? !offersPresentSpare(*drive, context, rules) : !offersNewDrive(*drive, context, rules)) {
            continue;
        }
        drives.PublishCapability(CapabilityPtr(
            new CapabilityInstance(Core::AttributeValue(drive->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID)), present, present)));
        ++added;
    }
    if (added != 0) {
        drives.PublishAttribute(Core::Attribute(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM,
                                                Core::AttributeValue(Common::printfText("%u", static_cast<unsigned>(added)))));
        drives.PublishAttribute(Core::Attribute(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, Core::AttributeValue(Common::printfText("%u", 0U))));
    }
    return added;
}

bool holdsRaid0(const DevicePtr& array)
{
    const Devices logicalDrives = logicalDrivesBelow(array);
    return std::any_of(logicalDrives.begin(), logicalDrives.end(), [](const DevicePtr& drive) { return isRaid0(*drive); });
}

CapabilityPtr spareCapability(const DevicePtr& device)
{
    const CapabilityPtr root(new Core::Capability);
    auto* array = dynamic_cast<Schema::Array*>(device.get());
    if (array == nullptr) {
        return root;
    }
    const SpareContext context(device, false);
    const Devices candidates = candidatesBelow(context.owner);
    const PhysicalDriveMap& spares = array->getSpareDriveMap();
    if (!context.roaming) {
        const CapabilityPtr drives = driveClass();
        if (addSpareCandidates(candidates, *drives, spares, context, {false, true}) != 0) {
            root->PublishCapability(drives);
        }
        return root;
    }
    const bool roamingNow = isRoamingArray(*device);
    const CapabilityPtr modes(new CapabilityClass(Core::AttributeValue(ArrayNames::ATTR_NAME_SPARE_REBUILD_MODE),
                                                  Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_STRING),
                                                  Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_SINGLE),
                                                  Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                                                  Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    bool offered = false;
    const CapabilityPtr dedicated(
        new CapabilityInstance(Core::AttributeValue(ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED), true, !roamingNow));
    const CapabilityPtr dedicatedDrives = driveClass();
    if (addSpareCandidates(candidates, *dedicatedDrives, spares, context, {true, true}) != 0) {
        dedicated->PublishCapability(dedicatedDrives);
        modes->PublishCapability(dedicated);
        offered = true;
    }
    if (context.predictive || array->getLogicalDriveMap().count() == 0 || !holdsRaid0(device)) {
        const CapabilityPtr roaming(
            new CapabilityInstance(Core::AttributeValue(ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING), false, roamingNow));
        const CapabilityPtr roamingDrives = driveClass();
        if (addSpareCandidates(candidates, *roamingDrives, spares, context, {true, false}) != 0) {
            roaming->PublishCapability(roamingDrives);
            modes->PublishCapability(roaming);
            offered = true;
        }
    }
    if (offered) {
        root->PublishCapability(modes);
    }
    return root;
}

bool sharesSetBit(const DriveMap& first, const DriveMap& second)
{
    const std::size_t length = std::min(first.bytes().size(), second.bytes().size());
    for (std::size_t byte = 0; byte < length; ++byte) {
        if ((first.bytes()[byte] & second.bytes()[byte]) != 0) {
            return true;
        }
    }
    return false;
}

void fail(Core::OperationReturn& result, const char* reason)
{
    result.PublishAttribute(Core::Attribute(Result::ATTR_NAME_STATUS, Core::AttributeValue(Result::ATTR_VALUE_STATUS_FAILURE)));
    result.PublishAttribute(Core::Attribute(Result::ATTR_NAME_OPERATION_FAILURE_REASON, Core::AttributeValue(reason)));
}

// A drive may join the set when it is OK (or in predictive failure while spares are
// activated on failure only), large enough and of the array's interface. The interface
// reason replaces a size reason of the same drive.
void checkDrive(const Core::Device& drive, const SpareContext& context, Core::OperationReturn& result)
{
    const bool ok = drive.HasAttributeAndIs(Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK) ||
                    (!context.predictive && drive.HasAttributeAndIs(Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE));
    if (!ok) {
        fail(result, Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_STATUS_NOT_OK);
        return;
    }
    if (drive.HasAttribute(Drive::ATTR_NAME_TOTAL_BLOCKS) && numberOf(drive, Drive::ATTR_NAME_TOTAL_BLOCKS) < context.minimumBlocks) {
        fail(result, Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_SPARE_DRIVE_SIZE_TOO_SMALL);
    }
    if (drive.GetValueFor(Drive::ATTR_NAME_INTERFACE) != context.interfaceText) {
        fail(result, Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE);
    }
}

// Writes the new spare set and mode into one logical drive's configuration record.
void rewriteLogicalDrive(Schema::Array& array, const Schema::LogicalDrive& logicalDrive, const PhysicalDriveMap& spares,
                         std::uint32_t mode, bool roaming, bool alignment, Core::OperationReturn& result)
{
    TOLKDevice& channel = array;
    SpareMapRecords::rewriteRecord(array, logicalDrive.getDriveNumber(), result, [&](CommandBuffer& record) {
        if (!SpareMapRecords::rewriteDataDriveMap(channel, record) || !SpareMapRecords::writeSpareMap(channel, record, spares)) {
            return false;
        }
        if (roaming) {
            SpareMapRecords::setSpareRebuildMode(record, mode);
        }
        LOGICAL_DRIVE_CONFIG fields{};
        const std::size_t size = std::min(sizeof fields, record.size());
        std::memcpy(&fields, record.data(), size);
        Schema::LogicalDrive::setConfigModVersion(channel, fields, alignment);
        std::memcpy(record.data(), &fields, size);
        return true;
    });
}

// Whether the array's spares can be changed now; the first test that refuses gives the reason.
class WriteManageSpareDriveFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        auto* array = dynamic_cast<Schema::Array*>(device.get());
        if (array == nullptr) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE);
        }
        FilterIsDataLogicalDevice dataDevice;
        if (!applySharedFilter(dataDevice, device, result)) {
            return result;
        }
        if (!device->HasAttribute(ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE)) {
            return result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
        }
        FilterControllerStatus controllerStatus;
        if (!applySharedFilter(controllerStatus, device, result)) {
            return result;
        }
        return arrayAnswer(device, *array, result);
    }

private:
    Core::FilterReturn& arrayAnswer(const DevicePtr& device, Schema::Array& array, Core::FilterReturn& result) const
    {
        const bool predictive = predictiveActivation(findOwningController(device));
        if (device->HasAttributeAndIs(ArrayNames::ATTR_NAME_IS_ARRAY_TRANSFORMING, ArrayNames::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE)) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING);
        }
        if (array.getDataDriveMap().count() <= 1 && !(predictive && FilterConfiguredController().Apply(device).m_available)) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ONE_PHYSICAL_DRIVE);
        }
        if (array.getLogicalDriveMap().count() != 0 && !predictive &&
            !device->HasAttributeAndIs(ArrayNames::ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE, ArrayNames::ATTR_VALUE_HAS_FAULT_TOLERANT_DRIVE_TRUE)) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NEEDS_FAULT_TOLERANT_LOGICAL_DRIVE);
        }
        if (sharesSetBit(array.getDataDriveMap(), array.getFailedDriveMap())) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_DATA_DRIVE);
        }
        if (device->HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE)) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE);
        }
        if (device->HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_ERASING_DRIVE)) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
        }
        const CapabilityPtr capability = spareCapability(device);
        if (capability->BeginCapability() == capability->EndCapability()) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ASSIGNABLE_SPARES_NOT_AVAILABLE);
        }
        if (array.getActiveSpareDriveMap().count() != 0) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ACTIVE_SPARE);
        }
        return result;
    }
};

}  // namespace

WriteManageSpareDrive::WriteManageSpareDrive()
    : WriteOperation(Interface::ConfigMod::Array::OPERATION_WRITE_MANAGE_SPARE_DRIVE, newFilter<WriteManageSpareDriveFilter>)
{
}

Common::shared_ptr<Core::Capability> WriteManageSpareDrive::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    return spareCapability(device);
}

Core::OperationReturn WriteManageSpareDrive::visit(Schema::Array& array)
{
    if (const auto unread = unreadConfiguration(array.GetSharedPtr())) {
        return *unread;
    }
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    const DevicePtr device = array.GetSharedPtr();
    const SpareContext context(device, true);
    TOLKDevice& channel = array;
    PhysicalDriveMap spares(channel);
    std::uint32_t mode = array.getSpareRebuildMode();
    bool removeAll = false;
    for (auto argument = BeginArgument(); argument != EndArgument(); ++argument) {
        if (argument->first != ACTION_SET) {
            continue;
        }
        const Common::string value = argument->second.second.toString();
        if (argument->second.first == ArrayNames::ATTR_NAME_SPARE_REBUILD_MODE) {
            mode = value == ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED ? DEDICATED
                   : value == ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING ? ROAMING
                                                                                : mode;
        }
        if (argument->second.first == Failure::ATTR_NAME_REMOVE_ALL_SPARES) {
            removeAll = value == Failure::ATTR_VALUE_REMOVE_ALL_SPARES_TRUE;
        }
    }
    std::vector<DevicePtr> chosen;
    for (auto argument = BeginArgument(); argument != EndArgument() && result.IsSuccess(); ++argument) {
        if (argument->first != ACTION_SET || argument->second.first != DeviceNames::ATTR_NAME_UNIQUE_ID) {
            continue;
        }
        const Common::string uniqueId = argument->second.second.toString();
        const DevicePtr drive = findFirstBelow(context.owner, {{DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueId.c_str()}});
        const auto* physical = dynamic_cast<const Schema::PhysicalDrive*>(drive.get());
        // An id of no drive, of another kind of device, or of a drive the map cannot hold.
        if (physical == nullptr || physical->getDeviceNumber() >= spares.getMaxDrives()) {
            publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, result);
            continue;
        }
        checkDrive(*drive, context, result);
        chosen.push_back(drive);
        spares.setDrive(physical->getDeviceNumber());
    }
    if (result.IsSuccess() && chosen.empty() && !removeAll) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DeviceNames::ATTR_NAME_UNIQUE_ID, result);
    }
    if (!result.IsSuccess()) {
        return result;
    }
    for (const DevicePtr& drive : chosen) {
        drive->PublishAttribute(Core::Attribute(Drive::ATTR_NAME_DRIVE_TYPE, Core::AttributeValue(Drive::ATTR_VALUE_DRIVE_TYPE_SPARE)));
    }
    if (spares.count() == 0) {
        mode = DEDICATED;
    }
    if (array.getLogicalDriveMap().count() == 0) {
        array.setSpareDriveMap(spares);
        array.setSpareRebuildMode(mode);
        return result;
    }
    const bool alignment = Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport &&
                           device->HasAttributeAndIs(ArrayNames::ATTR_NAME_ARRAY_HAS_SPACE_BETWEEN_ADJACENT_DRIVES,
                                                     ArrayNames::ATTR_VALUE_ARRAY_HAS_SPACE_BETWEEN_ADJACENT_DRIVES_TRUE);
    for (const DevicePtr& logical : logicalDrivesBelow(device)) {
        const auto* logicalDrive = dynamic_cast<const Schema::LogicalDrive*>(logical.get());
        if (!result.IsSuccess()) {
            break;
        }
        if (logicalDrive == nullptr || (isRaid0(*logical) && !context.predictive)) {
            continue;
        }
        rewriteLogicalDrive(array, *logicalDrive, spares, mode, context.roaming, alignment, result);
    }
    return result;
}

}  // namespace Operations
