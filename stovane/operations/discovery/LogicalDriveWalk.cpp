/*
 * Walks a controller's logical drives by number, reads two records for each and hands them to the
 * caller's step. Numbers may have gaps, so the walk counts what the step accepts and stops when
 * the count of the identify reply is reached. Read failures land in the shared result, which also
 * ends the walk.
 */
#include "operations/discovery/LogicalDriveWalk.h"

#include "operations/discovery/DriveMaps.h"
#include "operations/framework/ConfigurationRecordRead.h"
#include "operations/topology/CommandRecord.h"
#include "schema/ExecuteCommand.h"

namespace Operations::LogicalDriveWalk {

namespace {

constexpr std::uint8_t EXTENDED_COUNT_MARK = 0xFF;
constexpr std::size_t EXTENDED_COUNT_OFFSET = 154;

}  // namespace

bool isConfigured(LogicalDriveRecords& records)
{
    return replyOf(records.configuration).word(ASSIGNED_DRIVES_OFFSET) != 0;
}

std::uint16_t configuredCount(const ReplyView& identify)
{
    const std::uint8_t count = identify.byte(0);
    return count == EXTENDED_COUNT_MARK ? identify.word(EXTENDED_COUNT_OFFSET) : count;
}

void walk(TOLKDevice& controller, const ReplyView& identify, Core::OperationReturn& result, const Step& step)
{
    const std::uint16_t wanted = configuredCount(identify);
    const std::uint16_t limit = controller.getMaxLogicalDrives();
    std::uint16_t counted = 0;
    // With two configured drives at numbers 0 and 3, a step that counts only those sees 0, 1, 2
    // and 3, and then the walk stops. The limit ends it when the step never counts enough.
    for (std::uint16_t number = 0; result.IsSuccess() && number < limit && counted < wanted; ++number) {
        // Fresh records each round keep one number's reply from showing up under the next.
        LogicalDriveRecords records;
        records.configuration.setLogicalDriveNumber(number);
        records.status.setLogicalDriveNumber(number);
        // A failed configuration read skips the status read; the loop condition then sees the
        // failed result.
        if (!readConfigurationRecord(records.configuration, controller, controller, result) ||
            !readConfigurationRecord(records.status, controller, controller, result)) {
            continue;
        }
        counted += step(number, records) ? 1 : 0;
    }
}

PhysicalDriveMap originalDataDrives(TOLKDevice& controller, std::uint16_t number, LogicalDriveRecords& records,
                            Core::OperationReturn& result)
{
    // The flag is tested first, so no further command is sent for a drive without an original
    // configuration.
    if ((replyOf(records.configuration).byte(CONFIGURATION_FLAGS_OFFSET) & ORIGINAL_CONFIGURATION_FLAG) == 0) {
        return DriveMaps::emptyPhysicalMap(controller);
    }
    SenseLogicalDriveCommand<SenseOriginalLogicalDriveConfigurationTrait> original;
    original.setLogicalDriveNumber(number);
    if (!readConfigurationRecord(original, controller, controller, result) ||
        replyOf(original).word(ASSIGNED_DRIVES_OFFSET) == 0) {
        return DriveMaps::emptyPhysicalMap(controller);
    }
    return DriveMaps::readMap<DriveMaps::DataDrives>(controller, original);
}

}  // namespace Operations::LogicalDriveWalk
