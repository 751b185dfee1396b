#include "operations/config_maintenance/WriteCreateSplitMirrorBackup.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "commands/DriveMapTemplates.h"
#include "commands/LogicalDriveCommand.h"
#include "commands/LogicalDriveLayouts.h"
#include "commands/TolkTraits.h"
#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/OperationFramework.h"
#include "operations/topology/DevicePublishing.h"
#include "schema/ExecuteCommand.h"
#include "schema/LogicalDrive.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

namespace Status = Interface::MAVEMod::OperationReturn;
namespace Drive = Interface::StorageMod::LogicalDrive;

using SenseConfiguration = SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait>;
using SetConfiguration = SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait>;
using JoinSplitLogicalDrive = SetLogicalDriveCommand<JoinSplitLogicalDriveTrait>;
using DriveAssignmentView = PhysicalDriveDriveMapTemplate3<CommandBuffer, 46u, 4u, 98u, 16u, 250u, 2u>;
using SpareAssignmentView = PhysicalDriveDriveMapTemplate3<CommandBuffer, 52u, 4u, 114u, 16u, 252u, 2u>;

constexpr std::uint8_t SPLIT_REQUEST = 1;            // bBreakUpFlags
constexpr std::uint8_t HIDDEN_VOLUME = 0x02;         // bBIOSDisableFlag
constexpr std::uint8_t SPLIT_MIRROR_BACKUP = 0x02;   // bLogicalDriveProperty
constexpr std::uint16_t THREE_WAY_MIRRORING = 6;     // wFaultToleranceMode
constexpr std::uint16_t TWO_WAY_MIRRORING = 2;
constexpr std::uint16_t NO_FAULT_TOLERANCE = 0;
constexpr std::uint8_t EXTENDED_CONFIG_MOD_VERSION = 15;
// The maps' sizes in bytes up to the limits whose maps have a fixed place.
constexpr unsigned SMALL_LOGICAL_MAP_BYTES = 4;
constexpr unsigned SMALL_PHYSICAL_MAP_BYTES = 16;
constexpr std::uint32_t ARGUMENT_ACTION = Core::DeviceOperation::ACTION_SET;
// The part of a volume signature made from the time; the top bits mark it as generated.
constexpr std::uint32_t SIGNATURE_BITS = 0x0FFFFFFF;

// One bit per drive number, sized as the controller's maps are.
using NumberSet = std::vector<bool>;

NumberSet numberSet(unsigned limit, unsigned threshold, unsigned smallBytes)
{
    const unsigned bytes = limit <= threshold ? smallBytes : (limit + 7) / 8;
    return NumberSet(bytes * 8, false);
}

void mark(NumberSet& set, unsigned number)
{
    if (number < set.size())
        set[number] = true;
}

// Every logical drive of the controller, of all its arrays.
NumberSet numbersInUse(const Common::shared_ptr<Core::Device>& controller, TOLKDevice& channel)
{
    NumberSet used = numberSet(channel.getMaxLogicalDrives(), TOLKDevice::LOGICAL_DRIVE_THRESHOLD, SMALL_LOGICAL_MAP_BYTES);
    for (const Common::shared_ptr<Core::Device>& device : findAllOfType(controller, Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        if (const auto* drive = dynamic_cast<const Schema::LogicalDrive*>(device.get()))
            mark(used, drive->getDriveNumber());
    }
    return used;
}

// The drives the unique-id arguments name; a name that finds no drive with a device number is
// reported, and every argument is still examined.
NumberSet selectedDrives(Core::DeviceOperation& operation, const Common::shared_ptr<Core::Device>& controller,
                         TOLKDevice& channel, Core::OperationReturn& result)
{
    namespace Device = Interface::MAVEMod::Device;
    const char* const deviceNumber = Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER;
    NumberSet selected = numberSet(channel.getMaxPhysicalDrives(), TOLKDevice::PHYSICAL_DRIVE_THRESHOLD, SMALL_PHYSICAL_MAP_BYTES);
    for (auto argument = operation.BeginArgument(); argument != operation.EndArgument(); ++argument) {
        if (argument->first != ARGUMENT_ACTION || argument->second.first != Device::ATTR_NAME_UNIQUE_ID)
            continue;
        Core::DeviceFinder finder(controller);
        finder.AddCriterion(argument->second);
        const Common::shared_ptr<Core::Device> drive = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
        if (!drive || !drive->HasAttribute(deviceNumber)) {
            publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Device::ATTR_NAME_UNIQUE_ID, result);
            continue;
        }
        unsigned short number = 0;
        Common::parseNumber(number, drive->GetValueFor(deviceNumber));
        mark(selected, number);
    }
    return selected;
}

std::vector<std::uint16_t> numbersOf(const DriveMap& map)
{
    std::vector<std::uint16_t> numbers;
    for (std::uint32_t n = 0; n < map.getMaxDrives(); ++n) {
        if (map.isDriveSet(n))
            numbers.push_back(static_cast<std::uint16_t>(n));
    }
    return numbers;
}

// The lowest free numbers, one per logical drive to split, each taken in turn; fewer than asked
// when the controller has no more.
std::vector<std::uint16_t> backupNumbers(NumberSet used, std::size_t wanted)
{
    std::vector<std::uint16_t> numbers;
    for (std::size_t n = 0; n < used.size() && numbers.size() < wanted; ++n) {
        if (!used[n])
            numbers.push_back(static_cast<std::uint16_t>(n));
    }
    return numbers;
}

void fail(Core::OperationReturn& result)
{
    result.PublishAttribute(Core::Attribute(Status::ATTR_NAME_STATUS, Core::AttributeValue(Status::ATTR_VALUE_STATUS_FAILURE)));
}

void refuse(const char* reason, Core::OperationReturn& result)
{
    fail(result);
    result.PublishAttribute(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON, Core::AttributeValue(reason)));
}

// Changes the fixed part of a configuration record in place.
template <class Change>
void editRecord(CommandBuffer& record, Change change)
{
    LOGICAL_DRIVE_CONFIG fields{};
    const std::size_t size = std::min(sizeof fields, record.size());
    std::memcpy(&fields, record.data(), size);
    change(fields);
    std::memcpy(record.data(), &fields, size);
}

// Writes the drives of the set into one assignment map of the record; false when the record
// does not hold the map's place (an extended offset of 0 or one past the record).
template <class View>
bool writeMap(TOLKDevice& channel, CommandBuffer& record, const NumberSet& drives)
{
    View view(channel, record);
    for (std::uint32_t n = 0; n < view.getMaxDrives(); ++n) {
        if (n < drives.size() && drives[n])
            view.setDrive(n);
        else
            view.clearDrive(n);
    }
    return view.writeBack(record);
}

struct SplitRequest {
    std::uint16_t backupNumber;
    std::uint32_t signature;
    const NumberSet& drives;
};

// The read record of a mirrored logical drive turned into its split request; false when a
// map cannot be written.
bool makeSplitRecord(TOLKDevice& channel, CommandBuffer& record, const SplitRequest& request)
{
    const auto assigned = static_cast<std::uint16_t>(std::count(request.drives.begin(), request.drives.end(), true));
    editRecord(record, [&](LOGICAL_DRIVE_CONFIG& fields) {
        fields.wOtherVolumeDriveNumber = request.backupNumber;
        fields.bBIOSDisableFlag |= HIDDEN_VOLUME;
        fields.wFaultToleranceMode = fields.wFaultToleranceMode == THREE_WAY_MIRRORING ? TWO_WAY_MIRRORING : NO_FAULT_TOLERANCE;
        fields.wAssignedDrives = assigned;
        fields.bBreakUpFlags = SPLIT_REQUEST;
        fields.dwOtherVolumeSignature = request.signature;
    });
    const NumberSet noSpares(request.drives.size(), false);
    return writeMap<DriveAssignmentView>(channel, record, request.drives) && writeMap<SpareAssignmentView>(channel, record, noSpares);
}

void makeBackupRecord(TOLKDevice& channel, CommandBuffer& record, std::uint32_t timestamp)
{
    editRecord(record, [&](LOGICAL_DRIVE_CONFIG& fields) {
        fields.bLogicalDriveProperty |= SPLIT_MIRROR_BACKUP;
        fields.dwBackupTimestamp = timestamp;
        const bool extendedVersion = fields.bConfigModMajorVer == EXTENDED_CONFIG_MOD_VERSION;
        Schema::LogicalDrive::setConfigModVersion(channel, fields, extendedVersion);
    });
}

// Reads one configuration record into the buffer; false on failure, which is in the result.
bool readRecord(Schema::Array& array, std::uint16_t number, CommandBuffer& record, Core::OperationReturn& result)
{
    SenseConfiguration command;
    command.setLogicalDriveNumber(number);
    if (!executeCommand(command, array, result) || !result.IsSuccess())
        return false;
    record = command.buffer();
    return true;
}

template <class Command>
bool sendRecord(Schema::Array& array, std::uint16_t number, const CommandBuffer& record, Core::OperationReturn& result)
{
    Command command(static_cast<std::uint32_t>(record.size()));
    std::copy(record.begin(), record.end(), command.data());
    command.setLogicalDriveNumber(number);
    return executeCommand(command, array, result) && result.IsSuccess();
}

// Splits one logical drive and marks its new volume as the backup; false once a step failed.
bool splitLogicalDrive(Schema::Array& array, std::uint16_t number, const SplitRequest& request, std::uint32_t timestamp,
                       Core::OperationReturn& result)
{
    TOLKDevice& channel = array;
    CommandBuffer record;
    if (!readRecord(array, number, record, result))
        return false;
    if (!makeSplitRecord(channel, record, request)) {
        fail(result);
        return false;
    }
    if (!sendRecord<JoinSplitLogicalDrive>(array, number, record, result) || !readRecord(array, request.backupNumber, record, result))
        return false;
    makeBackupRecord(channel, record, timestamp);
    return sendRecord<SetConfiguration>(array, request.backupNumber, record, result);
}

// The volume signatures of the controller's logical drives.
std::set<std::uint32_t> signaturesInUse(const Common::shared_ptr<Core::Device>& controller)
{
    std::set<std::uint32_t> signatures;
    for (const Common::shared_ptr<Core::Device>& drive : findAllOfType(controller, Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        if (drive->HasAttribute(Drive::ATTR_NAME_SIGNATURE))
            signatures.insert(Common::toNumber<std::uint32_t>(drive->GetValueFor(Drive::ATTR_NAME_SIGNATURE)));
    }
    return signatures;
}

// A signature made from the time, moved on past those in use: the time's signature repeats
// within one second, and a backup is paired with its logical drive by its signature.
std::uint32_t freshSignature(std::set<std::uint32_t>& inUse)
{
    std::uint32_t signature = 0;
    Schema::LogicalDrive::generateSignature(signature);
    while (inUse.count(signature) != 0)
        signature = ((signature + 1) & SIGNATURE_BITS) | (signature & ~SIGNATURE_BITS);
    inUse.insert(signature);
    return signature;
}

} // namespace

WriteCreateSplitMirrorBackup::WriteCreateSplitMirrorBackup() : Core::DeviceOperation(WRITE_OPERATION_FLAGS) {}

Core::OperationReturn WriteCreateSplitMirrorBackup::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    TOLKDevice& channel = array;
    const Common::shared_ptr<Core::Device> controller = Schema::findOwningController(array.GetSharedPtr());
    if (!controller) {
        refuse(Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED, result);
        return result;
    }
    const NumberSet used = numbersInUse(controller, channel);
    const NumberSet selected = selectedDrives(*this, controller, channel, result);
    std::uint32_t timestamp = 0;
    Schema::LogicalDrive::generateBackupTimestamp(timestamp);
    const std::vector<std::uint16_t> drives = numbersOf(array.getLogicalDriveMap());
    const std::vector<std::uint16_t> backups = backupNumbers(used, drives.size());
    // Every backup needs a number of its own before the first split.
    if (result.IsSuccess() && backups.size() < drives.size())
        refuse(Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED, result);
    std::set<std::uint32_t> signatures = signaturesInUse(controller);
    for (std::size_t i = 0; i < drives.size() && result.IsSuccess(); ++i) {
        const std::uint32_t signature = freshSignature(signatures);
        if (!splitLogicalDrive(array, drives[i], SplitRequest{backups[i], signature, selected}, timestamp, result))
            break;
    }
    return result;
}

Common::string WriteCreateSplitMirrorBackup::pNameImpl() const
{
    return Common::string(Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP);
}

int WriteCreateSplitMirrorBackup::pTypeImpl() const { return TYPE_WRITE; }

} // namespace Operations
