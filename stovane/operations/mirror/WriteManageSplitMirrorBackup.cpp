#include "operations/mirror/WriteManageSplitMirrorBackup.h"

#include <cstdint>
#include <string>

#include "interface/ArrayShrinkJoinNames.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/SplitMirrorNames.h"
#include "interface/StorageModNames.h"
#include "operations/config_maintenance/SplitRecords.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/OperationFramework.h"
#include "operations/transform/JoinPairing.h"
#include "schema/LogicalDrive.h"

namespace Operations {

namespace {

using namespace Split;
using DevicePtr = Common::shared_ptr<Core::Device>;

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Names = Interface::ConfigMod::Array;
namespace Result = Interface::MAVEMod::OperationReturn;

constexpr std::uint8_t REMIRROR_REQUEST = 0x02;      // bBreakUpFlags
constexpr std::uint8_t ROLL_BACK_REQUEST = 0x0E;
constexpr std::uint8_t HIDDEN_VOLUME = 0x02;         // bBIOSDisableFlag
constexpr std::uint8_t SPLIT_MIRROR_BACKUP = 0x02;   // bLogicalDriveProperty
constexpr std::uint16_t JOINED_MIRROR = 2;           // wFaultToleranceMode
constexpr std::uint16_t JOINED_N_WAY_MIRROR = 6;

enum class Mode { activate, join };

struct Plan {
    DevicePtr target;
    Mode mode;
    bool rollBack;
};

Core::OperationReturn refused(const char* reason)
{
    Core::OperationReturn result{Common::string(Names::ATTR_VALUE_STATUS_FAILED)};
    result.PublishAttribute(Core::Attribute(Common::string(Result::ATTR_NAME_OPERATION_FAILURE_REASON), Core::AttributeValue(reason)));
    return result;
}

std::uint16_t numberOf(const DevicePtr& drive)
{
    const auto* logicalDrive = dynamic_cast<const Schema::LogicalDrive*>(drive.get());
    return logicalDrive != nullptr ? logicalDrive->getDriveNumber() : 0;
}

bool isRaid1(const Core::Device& drive)
{
    return drive.HasAttributeAndIs(DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_1);
}

// The link to the partner dropped: visible to the host, no backup mark, no partner signature.
void unlink(LOGICAL_DRIVE_CONFIG& fields)
{
    fields.bBIOSDisableFlag = static_cast<std::uint8_t>(fields.bBIOSDisableFlag & ~HIDDEN_VOLUME);
    fields.bLogicalDriveProperty = static_cast<std::uint8_t>(fields.bLogicalDriveProperty & ~SPLIT_MIRROR_BACKUP);
    fields.dwOtherVolumeSignature = 0;
    fields.dwBackupTimestamp = 0;
}

// Each logical drive of the target rewritten without its link, in data-offset order.
void activate(Schema::Array& target, Core::OperationReturn& result)
{
    TOLKDevice& channel = target;
    for (const DevicePtr& drive : Join::drivesByOffset(target.GetSharedPtr())) {
        auto* logicalDrive = dynamic_cast<Schema::LogicalDrive*>(drive.get());
        if (logicalDrive == nullptr)
            continue;
        CommandBuffer record;
        if (!readRecord(target, logicalDrive->getDriveNumber(), record, result))
            return;
        editRecord(record, [&](LOGICAL_DRIVE_CONFIG& fields) {
            unlink(fields);
            stampConfigModVersion(channel, fields);
        });
        if (!sendRecord<SetConfiguration>(*logicalDrive, logicalDrive->getDriveNumber(), record, result))
            return;
    }
}

struct JoinContext {
    Schema::Array& array;
    const PhysicalDriveMap& joined;
    const LogicalDriveMap& addressedSide;
    bool nWay;
    bool rollBack;
};

// The partner's number, the joined drives at two or three copies, the join request and the
// link dropped; false when the record cannot hold the drive map.
bool joinedRecord(CommandBuffer& record, const JoinContext& context, const DevicePtr& partner, bool mirroredHalf)
{
    TOLKDevice& channel = context.array;
    if (!Join::placeDriveMap(record, context.joined, channel.getMaxPhysicalDrives()))
        return false;
    const auto drives = static_cast<std::uint16_t>(context.joined.count());
    editRecord(record, [&](LOGICAL_DRIVE_CONFIG& fields) {
        fields.wOtherVolumeDriveNumber = numberOf(partner);
        if (context.nWay && mirroredHalf) {
            fields.wFaultToleranceMode = JOINED_N_WAY_MIRROR;
            fields.wDrivesConsumedForFaultTolerance = static_cast<std::uint16_t>(2 * drives / 3);
        } else {
            fields.wFaultToleranceMode = JOINED_MIRROR;
        }
        fields.wAssignedDrives = drives;
        fields.bBreakUpFlags = context.rollBack ? ROLL_BACK_REQUEST : REMIRROR_REQUEST;
        unlink(fields);
        stampConfigModVersion(channel, fields);
    });
    return true;
}

// One pair joined: the drive of the addressed side takes the join naming the other; false once
// the walk must end.
bool joinPair(const JoinContext& context, const DevicePtr& own, const DevicePtr& theirs, Core::OperationReturn& result)
{
    if (!Join::signaturesPair(*own, *theirs)) {
        result = refused(Names::ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH);
        return false;
    }
    if (!context.nWay && (isRaid1(*own) || isRaid1(*theirs))) {
        result = refused(Names::ATTR_VALUE_OPERATION_FAILURE_REASON_FEATURE_UNSUPPORTED);
        return false;
    }
    const std::uint16_t ownNumber = numberOf(own);
    const bool ownAddressed = ownNumber < context.addressedSide.getMaxDrives() && context.addressedSide.isDriveSet(ownNumber);
    const DevicePtr& addressed = ownAddressed ? own : theirs;
    const DevicePtr& partner = ownAddressed ? theirs : own;
    CommandBuffer record;
    if (!readRecord(context.array, numberOf(addressed), record, result))
        return false;
    if (!joinedRecord(record, context, partner, Join::isMirrored(*own) || Join::isMirrored(*theirs))) {
        fail(result);
        return false;
    }
    return sendRecord<JoinSplitLogicalDrive>(context.array, numberOf(addressed), record, result);
}

void join(Schema::Array& array, Schema::Array& partner, const LogicalDriveMap& addressedSide, bool nWay, bool rollBack,
          Core::OperationReturn& result)
{
    const Join::DriveList own = Join::drivesByOffset(array.GetSharedPtr());
    const Join::DriveList theirs = Join::drivesByOffset(partner.GetSharedPtr());
    // A pair without its partner joins nothing at all.
    if (theirs.size() < own.size()) {
        result = refused(Names::ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH);
        return;
    }
    PhysicalDriveMap joined = array.getDataDriveMap();
    joined.addDrivesOf(partner.getDataDriveMap());
    const JoinContext context{array, joined, addressedSide, nWay, rollBack};
    for (std::size_t i = 0; i < own.size() && result.IsSuccess(); ++i) {
        if (!joinPair(context, own[i], theirs[i], result))
            return;
    }
}

}  // namespace

WriteManageSplitMirrorBackup::WriteManageSplitMirrorBackup()
    : WriteOperation(Names::OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP)
{
}

Core::OperationReturn WriteManageSplitMirrorBackup::visit(Schema::Array& array)
{
    if (const auto unread = unreadConfiguration(array.GetSharedPtr())) {
        return *unread;
    }
    Core::OperationReturn result;
    const DevicePtr self = array.GetSharedPtr();
    const DevicePtr controller = findOwningController(self);
    const bool nWay = controller && controller->HasPrivateAttributeAndIs(ControllerNames::ATTR_NAME_NWAY_MIRRORING_ENABLED,
                                                                         ControllerNames::ATTR_VALUE_NWAY_MIRRORING_ENABLED_TRUE);
    if (!HasArgument(Names::ATTR_NAME_SPLIT_MIRROR_ACTION)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Names::ATTR_NAME_SPLIT_MIRROR_ACTION, result);
        return result;
    }
    const std::string chosen = GetArgumentValueFor(Names::ATTR_NAME_SPLIT_MIRROR_ACTION).c_str();
    const bool orphan = self->HasAttributeAndIs(ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN);
    const DevicePtr match = orphan ? DevicePtr() : findMatchingSplitArray(self);
    auto* partner = dynamic_cast<Schema::Array*>(match.get());
    const bool activating = chosen == Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP;
    const bool joining = chosen == Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR || chosen == Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK;
    // An orphan can only be activated.
    if ((orphan && !activating) || (!activating && !joining)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Names::ATTR_NAME_SPLIT_MIRROR_ACTION, result);
        return result;
    }
    if (!orphan && partner == nullptr) {
        fail(result, Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND);
        return result;
    }
    if (activating) {
        activate(orphan ? array : *partner, result);
        return result;
    }
    const bool rollBack = chosen == Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK;
    LogicalDriveMap addressedSide(static_cast<TOLKDevice&>(array));
    markLogicalDriveNumbers(rollBack ? match : self, addressedSide);
    join(array, *partner, addressedSide, nWay, rollBack, result);
    return result;
}

}  // namespace Operations
