#include "operations/config_maintenance/WriteCreateSplitMirrorBackup.h"

#include <cstdint>
#include <set>
#include <vector>

#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/StorageModNames.h"
#include "operations/config_maintenance/SplitRecords.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/OperationFramework.h"
#include "schema/LogicalDrive.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

using namespace Split;

constexpr std::uint8_t SPLIT_MIRROR_BACKUP = 0x02;   // bLogicalDriveProperty

void makeBackupRecord(TOLKDevice& channel, CommandBuffer& record, std::uint32_t timestamp)
{
    editRecord(record, [&](LOGICAL_DRIVE_CONFIG& fields) {
        fields.bLogicalDriveProperty |= SPLIT_MIRROR_BACKUP;
        fields.dwBackupTimestamp = timestamp;
        stampConfigModVersion(channel, fields);
    });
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
    if (!sendRecord<JoinSplitLogicalDrive>(array, number, record, result) || !readRecord(array, request.newNumber, record, result))
        return false;
    makeBackupRecord(channel, record, timestamp);
    return sendRecord<SetConfiguration>(array, request.newNumber, record, result);
}

} // namespace

WriteCreateSplitMirrorBackup::WriteCreateSplitMirrorBackup()
    : WriteOperation(Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP)
{
}

Core::OperationReturn WriteCreateSplitMirrorBackup::visit(Schema::Array& array)
{
    if (const auto unread = unreadConfiguration(array.GetSharedPtr())) {
        return *unread;
    }
    Core::OperationReturn result;
    TOLKDevice& channel = array;
    const Common::shared_ptr<Core::Device> controller = Schema::findOwningController(array.GetSharedPtr());
    if (!controller) {
        fail(result, Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED);
        return result;
    }
    const NumberSet used = numbersInUse(controller, channel);
    unsigned named = 0;
    const NumberSet selected = selectedDrives(*this, controller, channel, result, named);
    std::uint32_t timestamp = 0;
    Schema::LogicalDrive::generateBackupTimestamp(timestamp);
    const std::vector<std::uint16_t> drives = numbersOf(array.getLogicalDriveMap());
    const std::vector<std::uint16_t> backups = freeNumbers(used, drives.size());
    // Every backup needs a number of its own before the first split.
    if (result.IsSuccess() && backups.size() < drives.size())
        fail(result, Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED);
    std::set<std::uint32_t> signatures = signaturesInUse(controller);
    for (std::size_t i = 0; i < drives.size() && result.IsSuccess(); ++i) {
        const std::uint32_t signature = freshSignature(signatures);
        if (!splitLogicalDrive(array, drives[i], SplitRequest{backups[i], signature, selected, true}, timestamp, result))
            break;
    }
    return result;
}

} // namespace Operations
