#include <algorithm>

#include "commands/LogicalDriveCommand.h"
#include "commands/TolkTraits.h"
#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/LogicalDriveCreationNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/config_maintenance/RestoreDefaultControllerSettings.h"
#include "operations/creation/LogicalDriveCacheSteps.h"
#include "operations/creation/LogicalDriveCreationRun.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "schema/BusRescanSetting.h"
#include "schema/ExecuteCommand.h"
#include "schema/LogicalDrive.h"
#include "transport/ConcreteSCSIDevice.h"

// The second half of logical-drive creation: the record goes to the controller once per
// volume, a caching volume is bound to the drive it caches, and the device tree and the
// operating system learn of the new drives.
namespace Operations {

namespace {

namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace CreationNames = Interface::ConfigMod::LogicalDrive;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Status = Interface::MAVEMod::OperationReturn;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

constexpr std::uint8_t ACCELERATED_IO_PATH = 0x08;
constexpr const char* AUTO_REENUMERATE_YES = "YES";

Core::OperationReturn failure(const char* status = Status::ATTR_VALUE_STATUS_FAILURE)
{
    return Core::OperationReturn(Common::string(status));
}

// Clears a logical drive on the controller: its record goes back without assigned drives.
// What the controller answers is not looked at.
void clearLogicalDrive(Schema::Array& array, std::uint16_t number)
{
    Core::OperationReturn scratch;
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense;
    sense.setLogicalDriveNumber(number);
    if (!executeCommand(sense, array, scratch) || !scratch.IsSuccess()) {
        return;
    }
    std::vector<std::uint8_t> record = sense.buffer();
    reinterpret_cast<LOGICAL_DRIVE_CONFIG*>(record.data())->wAssignedDrives = 0;
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(static_cast<std::uint32_t>(record.size()));
    set.buffer() = record;
    set.setLogicalDriveNumber(number);
    executeCommand(set, array, scratch);
}

Common::string numberList(const std::vector<std::uint16_t>& numbers)
{
    Common::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        text = Common::printfText("%s%s%u", text.c_str(), i == 0 ? "" : ",", static_cast<unsigned>(numbers[i]));
    }
    return text;
}

}  // namespace

// The data logical drive a caching volume will serve: a data logical drive of the owning
// controller's arrays that is not cached yet. It is checked before anything is sent.
bool WriteCreateLogicalDrive::findPrimaryLogicalDrive(LogicalDriveCreationRun& run)
{
    if (!m_appliedToArray) {
        run.primaryNumber = m_primaryLogicalDriveNumber;
        return true;
    }
    const Common::string wanted = GetArgumentValueFor(DriveNames::ATTR_NAME_PRIMARY_LUN_TO_CACHE);
    DevicePtr primary;
    for (const DevicePtr& drive : logicalDrivesBelow(run.owner)) {
        if (drive->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID) == wanted) {
            primary = drive;
            break;
        }
    }
    if (wanted.empty() || !primary ||
        !primary->HasAttributeAndIs(DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA) ||
        primary->HasAttributeAndIs(DriveNames::ATTR_NAME_CACHING_ASSOCIATION,
                                   DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN)) {
        run.result = failure(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
        return false;
    }
    run.primaryNumber = Common::toNumber<std::uint16_t>(primary->GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER));
    return true;
}

void WriteCreateLogicalDrive::commitVolumes(LogicalDriveCreationRun& run)
{
    Schema::Array& array = run.array;
    TOLKDevice& channel = array;
    LOGICAL_DRIVE_CONFIG& record = run.record();
    if (isAcceleratedIOPathArray(array.GetSharedPtr(), run.controller)) {
        record.bMoreUnitFlags |= ACCELERATED_IO_PATH;
    }
    NumberList numbers{run.number};
    if (run.volumeCount > 1) {
        numbers.clear();
        pickLogicalDriveNumbers(run.existing, numbers, run.volumeCount);
        run.number = numbers.front();
        if (isRapidParityInitialization(record)) {
            run.record().bFastParityInitialization = 0;
        }
    }
    for (std::size_t pass = 0; pass < run.volumeCount && run.result.IsSuccess(); ++pass) {
        Schema::LogicalDrive::setConfigModVersion(channel, run.record(), run.realign);
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(static_cast<std::uint32_t>(run.recordBytes.size()));
        set.buffer() = run.recordBytes;
        set.setLogicalDriveNumber(run.number);
        if (!executeCommand(set, array, run.result) || !run.result.IsSuccess()) {
            publishFailureReason(run.result, Interface::ConfigMod::Array::ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR);
            return;
        }
        run.configured.push_back(run.number);
        applyLogicalDriveCacheSetting(*this, array, run.number, run.result);
        if (!run.result.IsSuccess()) {
            run.failedStep = CreationNames::ATTR_VALUE_FAILED_CREATION_STEP_CACHE_SETTING;
            return;
        }
        // The next volume's place comes from this record: a short one would put it on this one.
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> readBack;
        readBack.setLogicalDriveNumber(run.number);
        if (!executeWholeRead(readBack, array, run.result)) {
            run.result = failure();
            run.failedStep = CreationNames::ATTR_VALUE_FAILED_CREATION_STEP_READ_BACK;
            return;
        }
        std::vector<std::uint8_t> readBackBytes = readBack.buffer();
        readBackBytes.resize(std::max(readBackBytes.size(), sizeof(LOGICAL_DRIVE_CONFIG)), 0);
        const auto& created = *reinterpret_cast<const LOGICAL_DRIVE_CONFIG*>(readBackBytes.data());
        if (!isRapidParityInitialization(run.record()) && !m_cachingVolume) {
            const bool behindStorageSystem = run.owner->HasAttributeAndIs(
                DeviceNames::ATTR_NAME_TYPE, Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
            Schema::LogicalDrive::writeDiskSignature(channel, run.number, behindStorageSystem, created);
        }
        if (pass + 1 == run.volumeCount) {
            break;
        }
        run.number = numbers[pass + 1];
        std::uint64_t dataOffset = 0;
        std::uint64_t blocksPerDrive = 0;
        Schema::LogicalDrive::getDataOffsetAndBlocksPerDrive(array, created, dataOffset, blocksPerDrive);
        run.nextDataOffset = dataOffset + blocksPerDrive;
        run.created.setDrive(run.number);
        if (Mask::m_EnableLDAlignmentSupport) {
            const std::uint64_t unaligned = run.nextDataOffset;
            if (!fitsInFreeSpace(array, run.nextDataOffset, blocksPerDrive, run.alignmentSize)) {
                publishFailureReason(run.result, CreationNames::ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_ALL_VOLUMES_CREATED);
                return;
            }
            run.realign = run.realign || run.nextDataOffset != unaligned;
        }
        Schema::LogicalDrive::setDataOffset(array, run.record(), run.nextDataOffset);
    }
}

// A caching volume that cannot be bound (or whose cache use could not be set) would be left
// hidden and caching nothing: it is taken out again, whatever step failed.
void WriteCreateLogicalDrive::completeCachingVolume(LogicalDriveCreationRun& run)
{
    if (run.result.IsSuccess()) {
        if (configureCachingLogicalDrive(*this, run.array, run.primaryNumber, run.number, run.result)) {
            return;
        }
        run.result = failure();
    }
    clearLogicalDrive(run.array, run.number);
    run.array.removeLogicalDrive(run.number);
    run.configured.pop_back();
}

// Volumes the controller took before a later step failed stay configured: the controller's
// subtree is read again so that the tree shows them, and the result names them and the step
// that failed.
void WriteCreateLogicalDrive::reportPartialCreation(LogicalDriveCreationRun& run)
{
    if (run.configured.empty() || !run.owner) {
        return;
    }
    LogicalReenumeratePredicate2 predicate;
    run.owner->Reenumerate(predicate);
    nameCreatedDrives(run);
}

void WriteCreateLogicalDrive::nameCreatedDrives(LogicalDriveCreationRun& run)
{
    run.result.PublishAttribute(Core::Attribute(Common::string(CreationNames::ATTR_NAME_CREATED_DRIVE_NUMBERS),
                                                Core::AttributeValue(numberList(run.configured).c_str())));
    const char* step = run.failedStep != nullptr ? run.failedStep : CreationNames::ATTR_VALUE_FAILED_CREATION_STEP_NEXT_VOLUME;
    run.result.PublishAttribute(
        Core::Attribute(Common::string(CreationNames::ATTR_NAME_FAILED_CREATION_STEP), Core::AttributeValue(step)));
}

void WriteCreateLogicalDrive::updateDeviceTree(LogicalDriveCreationRun& run)
{
    run.result.PublishAttribute(Core::Attribute(Common::string(DriveNames::ATTR_NAME_DRIVE_NUMBER),
                                                Core::AttributeValue(Common::printfText("%u", run.number).c_str())));
    bool reenumerated = false;
    if (run.firstOnController) {
        // The controller's first logical drive brings its settings back to their defaults;
        // with predictive spare rebuild on, before the tree is read anew. A restore that fails
        // leaves the drive made, and the result says so.
        LogicalReenumeratePredicate2 predicate;
        Core::OperationReturn restored;
        if (run.owner->HasPrivateAttributeAndIs(ControllerNames::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                                ControllerNames::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED)) {
            run.owner->Refresh();
            restored = restoreDefaultControllerSettings(run.owner);
            run.owner->Reenumerate(predicate);
        } else {
            run.owner->Reenumerate(predicate);
            restored = restoreDefaultControllerSettings(run.owner);
        }
        if (!restored.IsSuccess()) {
            run.result = restored;
            run.failedStep = CreationNames::ATTR_VALUE_FAILED_CREATION_STEP_DEFAULT_SETTINGS;
            nameCreatedDrives(run);
        }
        reenumerated = true;
    }
    if (BusRescanSetting::isRescanAfterConfigurationEnabled() && !reenumerated) {
        if (auto* scsi = dynamic_cast<ConcreteSCSIDevice*>(run.owner.get())) {
            scsi->rescan();
        }
    }
    if (!run.firstOnController && HasArgumentAndIs(DriveNames::ATTR_NAME_AUTO_REENUMERATE, AUTO_REENUMERATE_YES)) {
        addCreatedLogicalDrives(run.array, run.created);
    }
}

}  // namespace Operations
