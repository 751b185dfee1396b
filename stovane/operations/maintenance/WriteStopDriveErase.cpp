#include "operations/maintenance/WriteStopDriveErase.h"

#include <cstddef>

#include "commands/DriveMap.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "core/FilterReturn.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveEraseNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/maintenance/EraseFilterSteps.h"
#include "operations/maintenance/EraseStateRecord.h"
#include "operations/maintenance/SpareMapRecords.h"
#include "operations/transform/FilterIsNotBackupLogicalDevice.h"

namespace Operations {

namespace {

namespace DeviceNames = Interface::MAVEMod::Device;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Logical = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

using EraseStateRecord::DriveKind;

constexpr std::size_t BIOS_DISABLE_FLAG = offsetof(LOGICAL_DRIVE_CONFIG, bBIOSDisableFlag);
constexpr std::uint8_t HIDDEN_FROM_HOST = 0x02;

// A sanitize erase cannot be stopped once it runs.
bool sanitizeErase(const Core::Device& drive)
{
    for (const char* pattern : {Drive::ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE, Drive::ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE,
                                Drive::ATTR_VALUE_ERASE_PATTERN_OVERWRITE}) {
        if (drive.HasAttributeAndIs(Drive::ATTR_NAME_ERASE_PATTERN, pattern)) {
            return true;
        }
    }
    return false;
}

// Takes back the erase's mark in the logical drive's configuration record; its spares are
// cleared too when the array holds other logical drives. A record without the mark is not
// written.
void unmarkLogicalDrive(Schema::LogicalDrive& drive)
{
    Core::OperationReturn followUp{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    const DevicePtr array = arrayOf(drive.GetSharedPtr());
    auto* arrayChannel = dynamic_cast<TOLKDevice*>(array.get());
    SpareMapRecords::rewriteRecord(drive, drive.getDriveNumber(), followUp, [&](CommandBuffer& record) {
        if (record.size() <= BIOS_DISABLE_FLAG || (record[BIOS_DISABLE_FLAG] & HIDDEN_FROM_HOST) == 0) {
            return false;
        }
        record[BIOS_DISABLE_FLAG] &= static_cast<std::uint8_t>(~HIDDEN_FROM_HOST);
        if (array && arrayChannel != nullptr && logicalDrivesBelow(array).size() > 1) {
            return SpareMapRecords::writeSpareMap(*arrayChannel, record, PhysicalDriveMap(*arrayChannel));
        }
        return true;
    });
}

}  // namespace

Core::OperationReturn clearDriveErase(Core::Device& drive, TOLKDevice& channel)
{
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    auto* logical = dynamic_cast<Schema::LogicalDrive*>(&drive);
    auto* physical = dynamic_cast<Schema::PhysicalDrive*>(&drive);
    if (drive.HasAttributeAndIs(DeviceNames::ATTR_NAME_TYPE, Logical::ATTR_VALUE_TYPE_LOGICAL_DRIVE) && logical != nullptr) {
        EraseStateRecord::postEraseStateRequest(channel, DriveKind::Logical, logical->getDriveNumber(), EraseStateRecord::CLEAR_ERASE,
                                                EraseStateRecord::WriteOrder::LogicalFirst, result);
        if (result.IsSuccess()) {
            unmarkLogicalDrive(*logical);
        }
    } else if (physical != nullptr) {
        EraseStateRecord::postEraseStateRequest(channel, DriveKind::Physical, physical->getDeviceNumber(), EraseStateRecord::CLEAR_ERASE,
                                                EraseStateRecord::WriteOrder::LogicalFirst, result);
    }
    return result;
}

namespace {

// Whether a running erase can be stopped; the first test that refuses gives the reason.
class WriteStopDriveEraseFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        if (!device) {
            return result;
        }
        const bool physical = device->HasAttributeAndIs(DeviceNames::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
        if (device->HasAttributeAndIs(DeviceNames::ATTR_NAME_TYPE, Logical::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
            FilterIsNotBackupLogicalDevice notBackup;
            if (!applySharedFilter(notBackup, device, result)) {
                return result;
            }
        }
        if ((physical && !EraseFilterSteps::notInBackupArray(device, result)) || !EraseFilterSteps::notRemote(device, result) ||
            !EraseFilterSteps::controllerReady(device, result) || !EraseFilterSteps::hasEraseStatus(device, result)) {
            return result;
        }
        if (EraseFilterSteps::eraseCompleted(*device)) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_COMPLETED);
        }
        if (physical && sanitizeErase(*device)) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_CANNOT_BE_STOPPED);
        }
        return result;
    }
};

}  // namespace

WriteStopDriveErase::WriteStopDriveErase()
    : WriteOperation(Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_STOP_DRIVE_ERASE, newFilter<WriteStopDriveEraseFilter>)
{
}

Core::OperationReturn WriteStopDriveErase::visit(Schema::LogicalDrive& drive)
{
    return clearDriveErase(drive, drive);
}

Core::OperationReturn WriteStopDriveErase::visit(Schema::PhysicalDrive& drive)
{
    return clearDriveErase(drive, drive);
}

}  // namespace Operations
