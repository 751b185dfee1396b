/*
 * Gathers what a split needs from the controller and the operation's arguments, and turns a
 * logical drive's configuration record into the record of the new one. Number sets are indexed by
 * drive number and sized from the channel's limits; the set of used numbers is what the search for
 * free ones takes, and the set of used signatures is what a fresh signature is checked against. A
 * split request then carries number, signature and drives into the record, whose fields are edited
 * first and whose drive maps are written after.
 */
#include "operations/config_maintenance/SplitRecords.h"

#include "commands/DriveMapTemplates.h"
#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/OperationFramework.h"
#include "schema/LogicalDrive.h"

namespace Operations::Split {

namespace {

namespace Status = Interface::MAVEMod::OperationReturn;
namespace Drive = Interface::StorageMod::LogicalDrive;

using DriveAssignmentView = PhysicalDriveDriveMapTemplate3<CommandBuffer, 46u, 4u, 98u, 16u, 250u, 2u>;
using SpareAssignmentView = PhysicalDriveDriveMapTemplate3<CommandBuffer, 52u, 4u, 114u, 16u, 252u, 2u>;

constexpr std::uint8_t SPLIT_REQUEST = 1;            // bBreakUpFlags
constexpr std::uint8_t HIDDEN_VOLUME = 0x02;         // bBIOSDisableFlag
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

// Sizes the set in whole bytes, like the maps. Above the threshold the limit is rounded up: 100
// drives give 107 / 8 = 13 bytes, so 104 entries.
NumberSet numberSet(unsigned limit, unsigned threshold, unsigned smallBytes)
{
    const unsigned bytes = limit <= threshold ? smallBytes : (limit + 7) / 8;
    return NumberSet(bytes * 8, false);
}

// A number beyond the set is dropped rather than written outside it.
void mark(NumberSet& set, unsigned number)
{
    if (number < set.size())
        set[number] = true;
}

// Writes the drives of the set into one assignment map of the record; false when the record
// does not hold the map's place (an extended offset of 0 or one past the record).
template <class View>
bool writeMap(TOLKDevice& channel, CommandBuffer& record, const NumberSet& drives)
{
    View view(channel, record);
    // Every position is either set or cleared, so no drive from the map already in the record
    // survives. Positions past the end of the set count as not selected.
    for (std::uint32_t n = 0; n < view.getMaxDrives(); ++n) {
        if (n < drives.size() && drives[n])
            view.setDrive(n);
        else
            view.clearDrive(n);
    }
    return view.writeBack(record);
}

} // namespace

NumberSet numbersInUse(const Common::shared_ptr<Core::Device>& controller, TOLKDevice& channel)
{
    NumberSet used = numberSet(channel.getMaxLogicalDrives(), TOLKDevice::LOGICAL_DRIVE_THRESHOLD, SMALL_LOGICAL_MAP_BYTES);
    for (const Common::shared_ptr<Core::Device>& device : findAllOfType(controller, Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        if (const auto* drive = dynamic_cast<const Schema::LogicalDrive*>(device.get()))
            mark(used, drive->getDriveNumber());
    }
    return used;
}

// Counts every unique id argument in named, whether or not its drive is found. Three ids with one
// unknown give named 3, two marked drives and an invalid-argument status in the result; the same
// id given twice gives named 2 but one marked drive.
NumberSet selectedDrives(Core::DeviceOperation& operation, const Common::shared_ptr<Core::Device>& controller, TOLKDevice& channel,
                         Core::OperationReturn& result, unsigned& named)
{
    namespace Device = Interface::MAVEMod::Device;
    const char* const deviceNumber = Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER;
    NumberSet selected = numberSet(channel.getMaxPhysicalDrives(), TOLKDevice::PHYSICAL_DRIVE_THRESHOLD, SMALL_PHYSICAL_MAP_BYTES);
    named = 0;
    for (auto argument = operation.BeginArgument(); argument != operation.EndArgument(); ++argument) {
        if (argument->first != ARGUMENT_ACTION || argument->second.first != Device::ATTR_NAME_UNIQUE_ID)
            continue;
        ++named;
        // The argument itself, name and value, is the search criterion, looked for from the
        // controller downwards.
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

// Takes the lowest free numbers first: with 0, 1 and 3 used and two wanted it returns 2 and 4. The
// list is shorter than wanted when the set runs out, so its size has to be checked before use.
std::vector<std::uint16_t> freeNumbers(const NumberSet& used, std::size_t wanted)
{
    std::vector<std::uint16_t> numbers;
    for (std::size_t n = 0; n < used.size() && numbers.size() < wanted; ++n) {
        if (!used[n])
            numbers.push_back(static_cast<std::uint16_t>(n));
    }
    return numbers;
}

std::set<std::uint32_t> signaturesInUse(const Common::shared_ptr<Core::Device>& controller)
{
    std::set<std::uint32_t> signatures;
    for (const Common::shared_ptr<Core::Device>& drive : findAllOfType(controller, Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        if (drive->HasAttribute(Drive::ATTR_NAME_SIGNATURE))
            signatures.insert(Common::toNumber<std::uint32_t>(drive->GetValueFor(Drive::ATTR_NAME_SIGNATURE)));
    }
    return signatures;
}

// Adds the signature it returns to the set, so that several calls with the same set give different
// signatures.
std::uint32_t freshSignature(std::set<std::uint32_t>& inUse)
{
    std::uint32_t signature = 0;
    Schema::LogicalDrive::generateSignature(signature);
    // On a clash only the low 28 bits count up and the top four stay as they were, wrapping within
    // that range: 0x5FFFFFFF is followed by 0x50000000.
    while (inUse.count(signature) != 0)
        signature = ((signature + 1) & SIGNATURE_BITS) | (signature & ~SIGNATURE_BITS);
    inUse.insert(signature);
    return signature;
}

// Expects the record to hold the configuration of the mirrored drive being split, since the new
// fault tolerance is derived from the old. The fields are changed before the maps are written, so
// after a false return the record is already partly edited.
bool makeSplitRecord(TOLKDevice& channel, CommandBuffer& record, const SplitRequest& request)
{
    const auto assigned = static_cast<std::uint16_t>(std::count(request.drives.begin(), request.drives.end(), true));
    editRecord(record, [&](LOGICAL_DRIVE_CONFIG& fields) {
        fields.wOtherVolumeDriveNumber = request.newNumber;
        if (request.hidden)
            fields.bBIOSDisableFlag |= HIDDEN_VOLUME;
        // The new drive has one mirror copy fewer: three-way mirroring (6) becomes two-way (2),
        // and any other mode, two-way included, becomes 0.
        fields.wFaultToleranceMode = fields.wFaultToleranceMode == THREE_WAY_MIRRORING ? TWO_WAY_MIRRORING : NO_FAULT_TOLERANCE;
        fields.wAssignedDrives = assigned;
        fields.bBreakUpFlags = SPLIT_REQUEST;
        fields.dwOtherVolumeSignature = request.signature;
    });
    // An all-false set makes the second map write clear every spare the record still lists.
    const NumberSet noSpares(request.drives.size(), false);
    return writeMap<DriveAssignmentView>(channel, record, request.drives) && writeMap<SpareAssignmentView>(channel, record, noSpares);
}

// The major version already in the record decides whether the extended form is stamped, so it has
// to be read before the call that sets the version.
void stampConfigModVersion(TOLKDevice& channel, LOGICAL_DRIVE_CONFIG& fields)
{
    const bool extendedVersion = fields.bConfigModMajorVer == EXTENDED_CONFIG_MOD_VERSION;
    Schema::LogicalDrive::setConfigModVersion(channel, fields, extendedVersion);
}

// A null reason publishes the failure status alone.
void fail(Core::OperationReturn& result, const char* reason)
{
    result.PublishAttribute(Core::Attribute(Status::ATTR_NAME_STATUS, Core::AttributeValue(Status::ATTR_VALUE_STATUS_FAILURE)));
    if (reason != nullptr)
        result.PublishAttribute(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON, Core::AttributeValue(reason)));
}

} // namespace Operations::Split
