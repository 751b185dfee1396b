#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "commands/ConfigurationRecordMaps.h"
#include "commands/DriveMap.h"
#include "commands/LogicalDriveCommand.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "commands/TolkTraits.h"
#include "common/Multiples.h"
#include "common/NumberParsing.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/MirrorArrayNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/mirror/WriteMirrorArray.h"
#include "operations/planner/VirtualArrayFactory.h"
#include "schema/ExecuteCommand.h"
#include "schema/LogicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "transport/TOLKDevice.h"
#include "common/SizeUnits.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;
namespace MirrorNames = Interface::ConfigMod::Array;
namespace Result = Interface::MAVEMod::OperationReturn;

using ReadConfiguration = SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait>;
using SetConfiguration = SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait>;
using JoinLogicalDrive = SetLogicalDriveCommand<JoinSplitLogicalDriveTrait>;
using Record = std::vector<std::uint8_t>;

// The temporary logical drive: a striped RAID 0 volume of 512-byte blocks, hidden from the
// host, on the default port, parity fields at their defaults.
constexpr std::uint16_t TEMPORARY_PORT = 2;
constexpr std::uint8_t DISTRIBUTION_STRIPED = 2;
constexpr std::uint16_t FAULT_TOLERANCE_NONE = 0;
using Common::BLOCK_BYTES;
constexpr std::uint8_t PARITY_DISTRIBUTION_DEFAULT = 0;
constexpr std::uint8_t PARITY_SHIFT_DEFAULT = 4;
constexpr std::uint8_t HIDDEN_FROM_HOST = 0x02;
// The logical drive's record as the join request: a mirror over old and new drives.
constexpr std::uint16_t FAULT_TOLERANCE_MIRROR = 2;
constexpr std::uint8_t JOIN_REQUEST = 2;

Core::OperationReturn plainFailure()
{
    return Core::OperationReturn(Common::string(Result::ATTR_VALUE_STATUS_FAILURE));
}

std::uint64_t numberOf(const Core::Device& device, const char* name)
{
    return Common::toNumber<unsigned long long>(device.GetValueFor(name));
}

std::uint16_t driveNumberOf(const DevicePtr& logicalDrive)
{
    const auto* drive = dynamic_cast<const Schema::LogicalDrive*>(logicalDrive.get());
    return drive != nullptr ? drive->getDriveNumber() : 0;
}

// The array's logical drives by rising data offset (neighbours exchanged while their
// offsets are not strictly ascending).
std::vector<DevicePtr> byDataOffset(const DevicePtr& array)
{
    std::vector<std::pair<std::uint32_t, DevicePtr>> drives;
    for (const DevicePtr& drive : logicalDrivesBelow(array)) {
        drives.emplace_back(Common::toNumber<unsigned int>(drive->GetValueFor(LogicalNames::ATTR_NAME_DATA_OFFSET)), drive);
    }
    for (std::size_t pass = 1; pass < drives.size(); ++pass) {
        for (std::size_t first = 0; first + pass < drives.size(); ++first) {
            if (!(drives[first].first < drives[first + 1].first)) {
                std::swap(drives[first], drives[first + 1]);
            }
        }
    }
    std::vector<DevicePtr> sorted;
    for (auto& entry : drives) {
        sorted.push_back(std::move(entry.second));
    }
    return sorted;
}

LOGICAL_DRIVE_CONFIG fieldsOf(const Record& record)
{
    LOGICAL_DRIVE_CONFIG fields{};
    std::memcpy(&fields, record.data(), std::min(sizeof fields, record.size()));
    return fields;
}

void storeFields(Record& record, const LOGICAL_DRIVE_CONFIG& fields)
{
    std::memcpy(record.data(), &fields, std::min(sizeof fields, record.size()));
}

// Writes the drives into the record's data-drive map, in the place the controller's drive
// limit chooses; false when that place lies outside the record.
bool placeDrives(TOLKDevice& controller, Record& record, const DriveMap& drives)
{
    LogicalDriveDataDriveMap places(controller, drives);
    return places.writeBack(record);
}

std::optional<Record> readRecord(std::uint16_t number, Schema::Array& array, Core::OperationReturn& result)
{
    ReadConfiguration read;
    read.setLogicalDriveNumber(number);
    if (!executeWholeRead(read, array, result)) {
        return std::nullopt;
    }
    return Record(read.data(), read.data() + read.size());
}

template <class Command>
bool sendRecord(const Record& record, std::uint16_t number, Schema::Array& array, Core::OperationReturn& result)
{
    Command command(static_cast<std::uint32_t>(record.size()));
    std::copy(record.begin(), record.end(), command.data());
    command.setLogicalDriveNumber(number);
    return executeCommand(command, array, result) && result.IsSuccess();
}

// What the temporary re-mirror needs of the controller and the new drives.
struct Remirror {
    Schema::Array& array;
    TOLKDevice& channel;
    const DevicePtr& controller;
    const PhysicalDriveMap& newDrives;
    const DriveMap& combined;
    std::uint16_t temporary;
};

// The temporary logical drive's record, made from the record read for its number and the
// logical drive's own record.
bool temporaryRecord(const Remirror& run, const DevicePtr& logicalDrive, const Record& own, Record& temporary)
{
    const LOGICAL_DRIVE_CONFIG source = fieldsOf(own);
    LOGICAL_DRIVE_CONFIG fields = fieldsOf(temporary);
    std::uint32_t signature = 0;
    Schema::LogicalDrive::generateSignature(signature);
    fields.dwSignature = signature;
    fields.wCPCPort = TEMPORARY_PORT;
    fields.bDataDistributionMode = DISTRIBUTION_STRIPED;
    if (run.controller && run.controller->HasAttribute(Controller::ATTR_NAME_PHYSICAL_DRIVE_COUNT)) {
        fields.wPhysicalDrives = static_cast<std::uint16_t>(numberOf(*run.controller, Controller::ATTR_NAME_PHYSICAL_DRIVE_COUNT));
    }
    fields.wAssignedDrives = static_cast<std::uint16_t>(run.newDrives.count());
    fields.wFaultToleranceMode = FAULT_TOLERANCE_NONE;
    fields.qwBigBlocksInLogicalDrive = source.qwBigBlocksInLogicalDrive;
    fields.wBlockSize = BLOCK_BYTES;
    fields.logicalDriveParamTable = source.logicalDriveParamTable;
    fields.wDistribution = source.wDistribution;
    fields.wOS = source.wOS;
    fields.bParityDistributionMode = PARITY_DISTRIBUTION_DEFAULT;
    fields.bParityShiftFactor = PARITY_SHIFT_DEFAULT;
    fields.bBIOSDisableFlag = static_cast<std::uint8_t>(fields.bBIOSDisableFlag | HIDDEN_FROM_HOST);
    fields.bConfigModMajorVer = source.bConfigModMajorVer;
    fields.bConfigModMinorVer = source.bConfigModMinorVer;
    fields.bGUIMajorVer = source.bGUIMajorVer;
    fields.bGUIMinorVer = source.bGUIMinorVer;
    fields.bGUIOptions = source.bGUIOptions;
    fields.bLogicalDriveProperty = source.bLogicalDriveProperty;
    fields.bLogicalDriveAlignment = source.bLogicalDriveAlignment;
    std::memcpy(fields.bScratchPad, source.bScratchPad, sizeof fields.bScratchPad);
    fields.bDriveTypeMixFlag = 0;
    Schema::LogicalDrive::setDataOffset(run.array, fields, numberOf(*logicalDrive, LogicalNames::ATTR_NAME_DATA_OFFSET));
    storeFields(temporary, fields);
    return placeDrives(run.channel, temporary, run.newDrives);
}

// The logical drive's own record as the join request with the temporary logical drive.
bool joinRecord(const Remirror& run, Record& own)
{
    LOGICAL_DRIVE_CONFIG fields = fieldsOf(own);
    fields.wFaultToleranceMode = FAULT_TOLERANCE_MIRROR;
    fields.wOtherVolumeDriveNumber = run.temporary;
    fields.wAssignedDrives = static_cast<std::uint16_t>(run.combined.count());
    fields.bBreakUpFlags = JOIN_REQUEST;
    fields.dwOtherVolumeSignature = 0;
    storeFields(own, fields);
    return placeDrives(run.channel, own, run.combined);
}

// Gives the temporary number back after a failed join: its record again, with no drives.
void releaseTemporary(const Remirror& run)
{
    Core::OperationReturn release{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    std::optional<Record> record = readRecord(run.temporary, run.array, release);
    if (!record) {
        return;
    }
    LOGICAL_DRIVE_CONFIG fields = fieldsOf(*record);
    fields.wAssignedDrives = 0;
    storeFields(*record, fields);
    sendRecord<SetConfiguration>(*record, run.temporary, run.array, release);
}

// Mirrors one logical drive; false when the walk must end (the failure is on the result).
bool remirrorOne(const Remirror& run, const DevicePtr& logicalDrive, Core::OperationReturn& result)
{
    const std::uint16_t number = driveNumberOf(logicalDrive);
    std::optional<Record> own = readRecord(number, run.array, result);
    if (!own) {
        return false;
    }
    std::optional<Record> temporary = readRecord(run.temporary, run.array, result);
    if (!temporary) {
        return false;
    }
    if (fieldsOf(*temporary).wAssignedDrives != 0 || !temporaryRecord(run, logicalDrive, *own, *temporary) ||
        !joinRecord(run, *own)) {
        result = plainFailure();
        return false;
    }
    if (!sendRecord<SetConfiguration>(*temporary, run.temporary, run.array, result)) {
        return false;
    }
    if (!sendRecord<JoinLogicalDrive>(*own, number, run.array, result)) {
        releaseTemporary(run);
        return false;
    }
    return true;
}

// The lowest logical-drive number no logical drive of the controller holds; none when all
// numbers the controller offers are taken.
std::optional<std::uint16_t> freeLogicalDriveNumber(TOLKDevice& channel, const DevicePtr& controller)
{
    LogicalDriveMap used(channel);
    for (const DevicePtr& drive : logicalDrivesBelow(controller)) {
        used.setDrive(driveNumberOf(drive));
    }
    const std::uint32_t limit = std::min<std::uint32_t>(used.getMaxDrives(), channel.getMaxLogicalDrives());
    for (std::uint32_t number = 0; number < limit; ++number) {
        if (!used.isDriveSet(number)) {
            return static_cast<std::uint16_t>(number);
        }
    }
    return std::nullopt;
}

Core::OperationReturn remirror(Schema::Array& array, const DevicePtr& controller, const PhysicalDriveMap& newDrives,
                               const std::vector<DevicePtr>& logicalDrives)
{
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    TOLKDevice& channel = array;
    const std::optional<std::uint16_t> temporary = freeLogicalDriveNumber(channel, controller);
    if (!temporary) {
        return plainFailure();
    }
    // Sized for the controller, as the record's drive map is.
    PhysicalDriveMap combined(channel);
    combined.addDrivesOf(array.getDataDriveMap());
    combined.addDrivesOf(newDrives);
    const Remirror run{array, channel, controller, newDrives, combined, *temporary};
    for (const DevicePtr& logicalDrive : logicalDrives) {
        if (!remirrorOne(run, logicalDrive, result)) {
            break;
        }
    }
    return result;
}

Core::OperationReturn expandExisting(const DevicePtr& array, const PhysicalDriveMap& newDrives, std::uint32_t alignment,
                                     const std::vector<DevicePtr>& logicalDrives)
{
    VirtualArrayFactory factory;
    const Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(array);
    bool addParityGroups = false;
    plan->expand(newDrives, addParityGroups, alignment);
    const Common::string level(newDrives.count() == 1 ? LogicalNames::ATTR_VALUE_RAID_1 : LogicalNames::ATTR_VALUE_RAID_10);
    for (const DevicePtr& drive : logicalDrives) {
        plan->migrateLogicalDrive(static_cast<std::uint16_t>(numberOf(*drive, LogicalNames::ATTR_NAME_DRIVE_NUMBER)), level, 0,
                                  static_cast<std::uint16_t>(numberOf(*drive, LogicalNames::ATTR_NAME_STRIPE_SIZE)),
                                  Common::string(), Common::string());
    }
    Core::OperationReturn result = plan->commit(false);
    factory.releaseVirtualArray(plan);
    return result;
}

}  // namespace

Core::OperationReturn WriteMirrorArray::visit(Schema::Array& array)
{
    if (const auto unread = unreadConfiguration(array.GetSharedPtr())) {
        return *unread;
    }
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    const char* uniqueId = DeviceNames::ATTR_NAME_UNIQUE_ID;
    if (!HasArgument(uniqueId)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, uniqueId, result);
    }
    if (!HasArgument(MirrorNames::ATTR_NAME_MIRROR_TYPE)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, MirrorNames::ATTR_NAME_MIRROR_TYPE, result);
    }
    const DevicePtr device = array.GetSharedPtr();
    const DevicePtr controller = findOwningController(device);
    const bool expanding =
        HasArgumentAndIs(MirrorNames::ATTR_NAME_MIRROR_TYPE, MirrorNames::ATTR_VALUE_MIRROR_TYPE_EXPAND_EXISTING);
    TOLKDevice& channel = array;
    PhysicalDriveMap newDrives(channel);
    const bool aligning = Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport;
    std::uint32_t alignment =
        aligning ? Common::toNumber<unsigned int>(device->GetValueFor(ArrayNames::ATTR_NAME_ALIGNMENT_SIZE)) : 0;
    for (auto argument = BeginArgument(); argument != EndArgument(); ++argument) {
        if (argument->first != ACTION_SET || argument->second.first != uniqueId) {
            continue;
        }
        const Common::string id = argument->second.second.toString();
        const DevicePtr found = findFirstBelow(controller, {{uniqueId, id.c_str()}});
        const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(found.get());
        // Only an unassigned drive may receive the mirror: a drive of an array or a spare
        // would have its data overwritten.
        if (drive == nullptr || !found->HasAttributeAndIs(Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED)) {
            publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, uniqueId, result);
            continue;
        }
        if (aligning) {
            alignment = Common::leastCommonMultiple(
                Common::toNumber<unsigned int>(found->GetValueFor(Drive::ATTR_NAME_NATIVE_BLOCK_SIZE)), alignment);
        }
        newDrives.setDrive(drive->getDeviceNumber());
    }
    if (result.IsSuccess() && array.getDataDriveMap().count() != newDrives.count()) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, uniqueId, result);
    }
    if (!result.IsSuccess()) {
        return result;
    }
    const std::vector<DevicePtr> logicalDrives = byDataOffset(device);
    if (expanding) {
        return expandExisting(device, newDrives, alignment, logicalDrives);
    }
    return remirror(array, controller, newDrives, logicalDrives);
}

}  // namespace Operations
