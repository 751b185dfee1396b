#include "operations/transform/WriteJoinArray.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "commands/BackgroundActivityCommands.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "common/NumberParsing.h"
#include "interface/ArrayShrinkJoinNames.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/planner/PlannerRules.h"
#include "operations/transform/JoinPairing.h"
#include "schema/ExecuteCommand.h"
#include "schema/LogicalDrive.h"
#include "transport/TOLKDevice.h"

namespace Operations {

namespace {

using Join::DevicePtr;
using Join::DriveList;

namespace ArrayNames = Interface::StorageMod::Array;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace JoinNames = Interface::ConfigMod::Array;
namespace Result = Interface::MAVEMod::OperationReturn;

using ReadConfiguration = SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait>;
using JoinLogicalDrive = SetLogicalDriveCommand<JoinSplitLogicalDriveTrait>;

constexpr std::uint16_t JOINED_MIRROR = 2;
constexpr std::uint16_t JOINED_N_WAY_MIRROR = 6;
constexpr std::uint8_t JOIN_REQUEST = 2;
constexpr std::uint8_t HIDDEN_FROM_HOST = 0x02;

Core::OperationReturn joinRefused(const char* reason)
{
    Core::OperationReturn result{Common::string(JoinNames::ATTR_VALUE_STATUS_FAILED)};
    result.PublishAttribute(Core::Attribute(Common::string(Result::ATTR_NAME_OPERATION_FAILURE_REASON), Core::AttributeValue(reason)));
    return result;
}

std::uint16_t numberOf(const DevicePtr& drive)
{
    const auto* logicalDrive = dynamic_cast<const Schema::LogicalDrive*>(drive.get());
    return logicalDrive != nullptr ? logicalDrive->getDriveNumber() : 0;
}

// The data drives of both arrays in one map of the selected array's size.
PhysicalDriveMap combinedDrives(const Schema::Array& array, const Schema::Array& partner)
{
    PhysicalDriveMap combined = array.getDataDriveMap();
    Planner::addDrives(combined, partner.getDataDriveMap());
    return combined;
}

// One pair of the join: the drive that receives the commands and the other one.
struct JoinPair {
    DevicePtr target;
    DevicePtr other;
    bool mirrored;
};

// Every drive of the selected array finds its partner's drive by signature; none without a
// RAID 1 drive when the controller cannot mirror more than two ways.
std::optional<Core::OperationReturn> checkPairs(const DriveList& own, const DriveList& partner, bool nWay)
{
    for (std::size_t index = 0; index < own.size(); ++index) {
        if (index >= partner.size() || !Join::signaturesPair(*own[index], *partner[index]))
            return joinRefused(JoinNames::ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH);
        if (!nWay && (own[index]->HasAttributeAndIs(DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_1) ||
                      partner[index]->HasAttributeAndIs(DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_1)))
            return joinRefused(JoinNames::ATTR_VALUE_OPERATION_FAILURE_REASON_FEATURE_UNSUPPORTED);
    }
    return std::nullopt;
}

// The configuration record of the target as the joined mirror of both arrays' drives.
bool joinedRecord(std::vector<std::uint8_t>& record, const JoinPair& pair, const PhysicalDriveMap& combined, bool nWay,
                  std::uint32_t physicalDriveLimit)
{
    if (record.size() < sizeof(LOGICAL_DRIVE_CONFIG) || !Join::placeDriveMap(record, combined, physicalDriveLimit))
        return false;
    LOGICAL_DRIVE_CONFIG fields{};
    std::memcpy(&fields, record.data(), sizeof fields);
    const std::uint16_t drives = Planner::driveCount(combined);
    fields.wOtherVolumeDriveNumber = numberOf(pair.other);
    if (nWay && pair.mirrored) {
        fields.wFaultToleranceMode = JOINED_N_WAY_MIRROR;
        fields.wDrivesConsumedForFaultTolerance = static_cast<std::uint16_t>(2 * drives / 3);
    } else {
        fields.wFaultToleranceMode = JOINED_MIRROR;
    }
    fields.wAssignedDrives = drives;
    fields.bBreakUpFlags = JOIN_REQUEST;
    fields.dwOtherVolumeSignature = 0;
    std::memcpy(record.data(), &fields, sizeof fields);
    return true;
}

template <class Command>
bool sendRecord(const std::vector<std::uint8_t>& record, std::uint16_t number, Schema::Array& array, Core::OperationReturn& result)
{
    Command command(static_cast<std::uint32_t>(record.size()));
    std::copy(record.begin(), record.end(), command.data());
    command.setLogicalDriveNumber(number);
    return executeCommand(command, array, result) && result.IsSuccess();
}

// Reads, joins and (when exposing a hidden volume) reveals one pair's target.
void joinPair(const JoinPair& pair, const PhysicalDriveMap& combined, bool nWay, bool exposing, Schema::Array& array,
              Core::OperationReturn& result)
{
    const std::uint16_t number = numberOf(pair.target);
    ReadConfiguration read;
    read.setLogicalDriveNumber(number);
    if (!executeWholeRead(read, array, result))
        return;
    std::vector<std::uint8_t> record(read.data(), read.data() + read.size());
    if (!joinedRecord(record, pair, combined, nWay, array.getMaxPhysicalDrives())) {
        result = Core::OperationReturn(Common::string(Result::ATTR_VALUE_STATUS_FAILURE));
        return;
    }
    if (!sendRecord<JoinLogicalDrive>(record, number, array, result))
        return;
    LOGICAL_DRIVE_CONFIG fields{};
    std::memcpy(&fields, record.data(), sizeof fields);
    if (!exposing || (fields.bBIOSDisableFlag & HIDDEN_FROM_HOST) == 0)
        return;
    ReadConfiguration check;
    check.setLogicalDriveNumber(number);
    if (!executeWholeRead(check, array, result))
        return;
    fields.bBIOSDisableFlag = static_cast<std::uint8_t>(fields.bBIOSDisableFlag & ~HIDDEN_FROM_HOST);
    std::memcpy(record.data(), &fields, sizeof fields);
    sendRecord<ChangeLogicalDriveConfiguration>(record, number, array, result);
}

}  // namespace

WriteJoinArray::WriteJoinArray() : WriteOperation(JoinNames::OPERATION_WRITE_JOIN_ARRAY) {}

Core::OperationReturn WriteJoinArray::visit(Schema::Array& array)
{
    if (const auto unread = unreadConfiguration(array.GetSharedPtr())) {
        return *unread;
    }
    Core::OperationReturn result;
    const DevicePtr self = array.GetSharedPtr();
    const DevicePtr controller = findOwningController(self);
    auto* access = dynamic_cast<TOLKDevice*>(controller.get());
    const bool nWay = controller && Join::nWayMirroring(*controller);
    const bool exposing = HasArgumentAndIs(JoinNames::ATTR_NAME_EXPOSE_JOIN_VOLUME, JoinNames::ATTR_VALUE_EXPOSE_JOIN_VOLUME_TRUE);
    const bool paused = exposing && access != nullptr;
    if (paused) {
        PauseBackgroundActivity pause;
        pause.execute(access);
    }
    LogicalDriveMap selected(array);
    DevicePtr partner;
    for (auto argument = BeginArgument(); argument != EndArgument(); ++argument) {
        if (argument->first != ACTION_SET || argument->second.first != DeviceNames::ATTR_NAME_UNIQUE_ID)
            continue;
        const DevicePtr found = findFirstBelow(
            controller, {{DeviceNames::ATTR_NAME_UNIQUE_ID, argument->second.second.toString().c_str()}});
        if (found && found->HasAttributeAndIs(DeviceNames::ATTR_NAME_TYPE, ArrayNames::ATTR_VALUE_TYPE_ARRAY)) {
            partner = found;
        } else if (found && found->HasAttribute(DriveNames::ATTR_NAME_DRIVE_NUMBER)) {
            const auto number = Common::toNumber<unsigned short>(found->GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER));
            if (number < selected.getMaxDrives())
                selected.setDrive(number);
        } else {
            publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, result);
        }
    }
    const auto* partnerArray = dynamic_cast<const Schema::Array*>(partner.get());
    if (partnerArray == nullptr || partner == self)
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, result);
    if (result.IsSuccess()) {
        const DriveList own = Join::drivesByOffset(self);
        const DriveList theirs = Join::drivesByOffset(partner);
        if (const std::optional<Core::OperationReturn> refused = checkPairs(own, theirs, nWay)) {
            result = *refused;
        } else {
            const PhysicalDriveMap combined = combinedDrives(array, *partnerArray);
            for (std::size_t index = 0; index < own.size() && result.IsSuccess(); ++index) {
                const bool ownTakes = selected.isDriveSet(numberOf(own[index]));
                const JoinPair pair{ownTakes ? own[index] : theirs[index], ownTakes ? theirs[index] : own[index],
                                    Join::isMirrored(*own[index]) || Join::isMirrored(*theirs[index])};
                joinPair(pair, combined, nWay, exposing, array, result);
            }
        }
    }
    if (paused) {
        ResumeBackgroundActivity resume;
        resume.execute(access);
    }
    return result;
}

}  // namespace Operations
