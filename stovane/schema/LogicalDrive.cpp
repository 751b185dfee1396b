#include "schema/LogicalDrive.h"

#include <array>
#include <ctime>

#include "commands/ReplyConsistency.h"
#include "common/DefaultAllocator.h"
#include "common/List.h"
#include "common/PrintfText.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInterface.h"
#include "schema/LogicalDriveBlockAccess.h"
#include "schema/LogicalDriveCodes.h"
#include "schema/LogicalDriveDeletion.h"
#include "schema/OwningController.h"
#include "transport/CommandRouter.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations{};

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;
using StateList = Common::list<Core::AttributeValue, Common::DefaultAllocator>;

constexpr const char* UNIQUE_ID_TAG = ",LD:";

constexpr std::uint8_t ERASE_IN_PROGRESS_FLAG = 0x80;

// Status texts by the controller's unit status code.
constexpr std::array STATUS_BY_CODE{
    Names::ATTR_VALUE_STATUS_OK,
    Names::ATTR_VALUE_STATUS_FAILED,
    Names::ATTR_VALUE_STATUS_NOT_CONFIGURED,
    Names::ATTR_VALUE_STATUS_INTERIM_RECOVERY,
    Names::ATTR_VALUE_STATUS_READY_FOR_RECOVERY,
    Names::ATTR_VALUE_STATUS_RECOVERING,
    Names::ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED,
    Names::ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED,
    Names::ATTR_VALUE_STATUS_HARDWARE_IS_OVERHEATING,
    Names::ATTR_VALUE_STATUS_HARDWARE_HAS_OVERHEATED,
    Names::ATTR_VALUE_STATUS_EXPANDING,
    Names::ATTR_VALUE_STATUS_NOT_YET_AVAILABLE,
    Names::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION,
    Names::ATTR_VALUE_STATUS_DISABLED_FROM_SCSI_ID_CONFLICT,
    Names::ATTR_VALUE_STATUS_EJECTED,
    Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS,
    Names::ATTR_VALUE_STATUS_UNKNOWN,
    Names::ATTR_VALUE_STATUS_UNKNOWN,
    Names::ATTR_VALUE_STATUS_RPI_IN_PROGRESS,
    Names::ATTR_VALUE_STATUS_RPI_QUEUED,
    Names::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY,
    Names::ATTR_VALUE_STATUS_PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE,
    Names::ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION,
    Names::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING,
    Names::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF,
};
static_assert(STATUS_BY_CODE.size() == ReplyConsistency::UNIT_STATUS_CODE_COUNT, "a text for every defined unit status");

// Data distribution texts by mode; null where the mode is unknown.
constexpr std::array<const char*, 11> DISTRIBUTION_BY_MODE{
    Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_OS_MAPPING,
    Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_DIRECT_MAPPING,
    Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_MULTIPLE_BLOCK_INTERLEAVE_MAPPING,
    Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_BLOCK_INTERLEAVE_MAPPING,
    Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_BLOCK_INTERLEAVE_MAPPING,
    Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_MULTI_BLOCK_INTERLEAVE_MAPPING,
    Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_MIXED_DRIVE_CAPACITY_MAPPING,
    Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_MULTIPLE_PARITY_GROUP_MAPPING,
    nullptr,
    nullptr,
    Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_GROUP_INTERLEAVE_MAPPING,
};

constexpr std::array TRANSFORMATION_BY_CODE{
    Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK,
    Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_DRIVE_NOT_CONFIGURED,
    Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_DRIVE_FAILED,
    Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_NO_RESERVED_SECTORS,
};

struct ExpandFailure {
    std::uint8_t code;
    const char* value;
};

constexpr std::array EXPAND_FAILURES{
    ExpandFailure{0, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_SUCCESS},
    ExpandFailure{129, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_CACHE_BOARD_MISSING},
    ExpandFailure{130, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_PROGRESS_DATA_INVALID},
    ExpandFailure{131, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_FATAL_ERROR},
    ExpandFailure{132, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_SET_CONFIG_ISSUED},
    ExpandFailure{133, Names::ATTR_VALUE_EXPAND_FAILURE_REASON_FATAL_CACHE_ERROR},
};

void publish(Core::Device& device, const char* name, const Common::string& value)
{
    device.PublishAttribute(Core::Attribute(Common::string(name), Core::AttributeValue(value)));
}

std::tm localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// Withdraws the operating system's disk of a logical drive through the information manager,
// on the handle of the drive's volume. The answer is not examined: the drive is deleted
// either way.
class OperatingSystemDiskWithdrawal : public DiskWithdrawal {
public:
    void withdraw(Core::Device& drive) override
    {
        const auto* volume = dynamic_cast<const ConcreteSCSIDevice*>(&drive);
        if (volume == nullptr) {
            return;
        }
        ReveVad::REVEVAD_DEREG_NEW_DISK record{};
        std::uint32_t size = sizeof record;
        commandRouter().cacheModSetObjectInfo(volume->getHandle(), ReveVad::SetCode::deregNewDisk, 0, &record, &size);
    }
};

}  // namespace

LogicalDrive::LogicalDrive(const std::uint16_t& driveNumber, const Common::string& busId,
                           const Common::string& targetId, const Common::string& lunId, const Common::string& diskId,
                           const IMHandle& handle, const bool& inUseByOS,
                           const Common::string& accessName)
    : SchemaDevice(TOLKForwardDevice(), ConcreteSCSIDevice(handle))
{
    publish(*this, Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    publish(*this, Names::ATTR_NAME_DRIVE_NUMBER, Common::printfText("%u", unsigned{driveNumber}));
    publish(*this, Names::ATTR_NAME_VOLUME_BUS_ID, busId);
    publish(*this, Names::ATTR_NAME_VOLUME_TARGET_ID, targetId);
    publish(*this, Names::ATTR_NAME_VOLUME_LUN_ID, lunId);
    publish(*this, Names::ATTR_NAME_VOLUME_DISK_ID, diskId);
    publish(*this, Names::ATTR_NAME_DRIVE_IN_USE_BY_OS,
            inUseByOS ? Names::ATTR_VALUE_DRIVE_IN_USE_BY_OS_TRUE : Names::ATTR_VALUE_DRIVE_IN_USE_BY_OS_FALSE);
    if (!accessName.empty()) {
        publish(*this, Names::ATTR_NAME_DRIVE_ACCESS_NAME, accessName);
    }
}

bool LogicalDrive::IsSameDevice(const Core::Device* other) const
{
    if (other == nullptr ||
        !other->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        return false;
    }
    return other->GetValueFor(Names::ATTR_NAME_DRIVE_NUMBER) == GetValueFor(Names::ATTR_NAME_DRIVE_NUMBER);
}

Common::string LogicalDrive::pUniqueIDImpl() const
{
    return ownerUniqueID(*this) + UNIQUE_ID_TAG + GetValueFor(Names::ATTR_NAME_DRIVE_NUMBER);
}

std::uint16_t LogicalDrive::getDriveNumber() const
{
    return LogicalDriveCodes::driveNumber(*this);
}

bool LogicalDrive::isAccessible() const
{
    return LogicalDriveCodes::isAccessible(*this);
}

bool LogicalDrive::isDriveInUseByOS() const
{
    return HasAttributeAndIs(Names::ATTR_NAME_DRIVE_IN_USE_BY_OS, Names::ATTR_VALUE_DRIVE_IN_USE_BY_OS_TRUE);
}

void LogicalDrive::addState(const Common::string& state)
{
    StateList states;
    if (HasAttribute(Names::ATTR_NAME_STATE)) {
        const Core::AttributeValue current = GetValue(Names::ATTR_NAME_STATE);
        if (const StateList* held = current.GetAs<StateList>()) {
            states = *held;
        }
    }
    states.push_back(Core::AttributeValue(state));
    PublishAttribute(Core::Attribute(Common::string(Names::ATTR_NAME_STATE), Core::AttributeValue(states)));
}

bool LogicalDrive::destroySSDCache(const bool& forced)
{
    Core::OperationReturn outcome;
    return LogicalDriveDeletion::destroySSDCache(*this, forced, outcome);
}

Common::string LogicalDrive::decodeStatus(const LOGICAL_DRIVE_STATUS& status)
{
    const std::uint8_t code = status.bUnitStatus;
    const char* value = code < STATUS_BY_CODE.size() ? STATUS_BY_CODE[code] : Names::ATTR_VALUE_STATUS_UNKNOWN;
    if (code == 0 && (status.bUnitFlags & ERASE_IN_PROGRESS_FLAG) != 0) {
        value = Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS;
    }
    return value;
}

Common::string LogicalDrive::decodeFaultTolerance(const std::uint8_t& code, const std::uint8_t& distributionMode,
                                                  const std::uint16_t& drivesConsumed)
{
    return LogicalDriveCodes::decodeFaultTolerance(code, distributionMode, drivesConsumed);
}

Common::string LogicalDrive::decodeExpandFailureReason(const std::uint8_t& code)
{
    for (const ExpandFailure& failure : EXPAND_FAILURES) {
        if (failure.code == code) {
            return failure.value;
        }
    }
    return Names::ATTR_VALUE_EXPAND_FAILURE_REASON_ANY;
}

Common::string LogicalDrive::decodeDataDistributionMode(const std::uint8_t& mode)
{
    const char* value = mode < DISTRIBUTION_BY_MODE.size() ? DISTRIBUTION_BY_MODE[mode] : nullptr;
    return value != nullptr ? value : Names::ATTR_VALUE_DATA_DISTRIBUTION_MODE_UNKNOWN;
}

Common::string LogicalDrive::decodeTransformationCapabilityStatus(const std::uint8_t& code)
{
    return code < TRANSFORMATION_BY_CODE.size() ? TRANSFORMATION_BY_CODE[code]
                                                : Names::ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK;
}

std::uint32_t LogicalDrive::backupTimestampAt(const std::tm& local)
{
    const std::uint32_t year = static_cast<std::uint32_t>(local.tm_year + 1900);
    const std::uint32_t month = static_cast<std::uint32_t>(local.tm_mon + 1);
    return (year << 20) + ((month & 15) << 16) + ((static_cast<std::uint32_t>(local.tm_mday) & 31) << 11) +
           ((static_cast<std::uint32_t>(local.tm_hour) & 31) << 6) + (static_cast<std::uint32_t>(local.tm_min) & 63);
}

std::uint32_t LogicalDrive::signatureAt(const std::tm& local)
{
    const std::uint32_t time16 = ((static_cast<std::uint32_t>(local.tm_hour) << 11) +
                                  ((static_cast<std::uint32_t>(local.tm_min) & 63) << 5) +
                                  (static_cast<std::uint32_t>(local.tm_sec) & 31)) &
                                 0xFFFF;
    const std::uint32_t date16 = (static_cast<std::uint32_t>(local.tm_year + 1900 - 1980) << 9) +
                                 ((static_cast<std::uint32_t>(local.tm_mon) & 15) << 5) +
                                 (static_cast<std::uint32_t>(local.tm_mday) & 31);
    return (((date16 << 16) + time16 + 1) & 0x0FFFFFFF) | 0xA0000000;
}

void LogicalDrive::generateBackupTimestamp(std::uint32_t& timestamp)
{
    timestamp = backupTimestampAt(localNow());
}

void LogicalDrive::generateSignature(std::uint32_t& signature)
{
    signature = signatureAt(localNow());
}

void LogicalDrive::calculateUseableBlocks(const bool& noLimits, const bool& bootBoundaryMode, const bool& cacheCap,
                                          const std::uint64_t& totalBlocks, const std::uint8_t& sectorsPerTrack,
                                          const std::uint16_t& stripSize, const std::uint16_t& driveCount,
                                          const std::uint16_t& dataDriveCount, std::uint64_t& useableBlocks,
                                          const bool& clampToBootBoundary)
{
    LogicalDriveGeometry::calculateUseableBlocks(noLimits, bootBoundaryMode, cacheCap, totalBlocks, sectorsPerTrack,
                                                 stripSize, driveCount, dataDriveCount, useableBlocks,
                                                 clampToBootBoundary);
}

void LogicalDrive::fillDriveParameterTable(DRIVE_PARAM_TABLE& table, const std::uint8_t& heads,
                                           const std::uint8_t& sectorsPerTrack, const std::uint16_t& cylinders)
{
    LogicalDriveGeometry::fillDriveParameterTable(table, heads, sectorsPerTrack, cylinders);
}

bool LogicalDrive::calculateDataDriveCount(const Common::string& raidLevel, const std::uint16_t& driveCount,
                                           const std::uint8_t& parityGroups, std::uint16_t& dataDriveCount)
{
    return LogicalDriveGeometry::calculateDataDriveCount(raidLevel, driveCount, parityGroups, dataDriveCount);
}

bool LogicalDrive::requiresExtendedAddressing(TOLKDevice& controller, const LOGICAL_DRIVE_CONFIG& record)
{
    return LogicalDriveGeometry::requiresExtendedAddressing(controller, record);
}

void LogicalDrive::setConfigModVersion(TOLKDevice& controller, LOGICAL_DRIVE_CONFIG& record, bool keepAlignment)
{
    LogicalDriveGeometry::setConfigModVersion(controller, record, keepAlignment);
}

void LogicalDrive::getDataOffsetAndBlocksPerDrive(const Core::Device& device, const LOGICAL_DRIVE_CONFIG& record,
                                                  std::uint64_t& dataOffset, std::uint64_t& blocksPerDrive)
{
    LogicalDriveGeometry::getDataOffsetAndBlocksPerDrive(device, record, dataOffset, blocksPerDrive);
}

bool LogicalDrive::setDataOffset(const Core::Device& device, LOGICAL_DRIVE_CONFIG& record,
                                 const std::uint64_t& offset)
{
    return LogicalDriveGeometry::setDataOffset(device, record, offset);
}

Core::OperationReturn LogicalDrive::deleteLogicalDrives(Core::Device& device, const bool& forced, const bool& nested)
{
    OperatingSystemDiskWithdrawal withdrawal;
    return LogicalDriveDeletion::deleteLogicalDrives(device, forced, nested, withdrawal);
}

Core::OperationReturn LogicalDrive::deleteConfiguration(LogicalDrive& drive)
{
    return LogicalDriveDeletion::deleteConfiguration(drive);
}

void LogicalDrive::invalidateMasterBootRecord(LogicalDrive& drive)
{
    LogicalDriveBlockAccess access(drive, drive);
    LogicalDriveLabels::invalidateMasterBootRecord(access);
}

void LogicalDrive::invalidateGPTHeaders(LogicalDrive& drive)
{
    LogicalDriveBlockAccess access(drive, drive);
    LogicalDriveLabels::invalidateGPTHeaders(drive, access);
}

void LogicalDrive::writeDiskSignature(TOLKDevice& device, const std::uint16_t& driveNumber,
                                      const bool& behindStorageSystem, const LOGICAL_DRIVE_CONFIG& record)
{
    LogicalDriveLabels::writeDiskSignature(device, driveNumber, behindStorageSystem, record);
}

}  // namespace Schema
