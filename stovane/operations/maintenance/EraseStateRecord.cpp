/*
 * Builds and sends the request that starts or clears the erase of one drive. postEraseStateRequest
 * senses the controller's record, requestRecord makes a changed copy of it, and the copy goes out
 * as an Erase Drive command of the same length. Both word arrays are located and bounds-checked
 * before any byte changes. The caller's result carries the outcome and also decides whether
 * anything is written.
 */
#include "operations/maintenance/EraseStateRecord.h"

#include <algorithm>

#include "operations/drive_info/EraseProgress.h"
#include "operations/framework/ReplyFields.h"
#include "operations/maintenance/SpareMapRecords.h"
#include "schema/ExecuteCommand.h"

namespace Operations::EraseStateRecord {

namespace {

constexpr std::uint32_t WORD_BYTES = 2;

// One array of words as it lies in the record: its first byte and its number of words.
struct WordArray {
    std::uint64_t offset = 0;
    std::uint32_t count = 0;
};

// The array of the kind; none when it has a location that does not lie inside the record.
// An array without a location has no words.
std::optional<WordArray> wordArrayOf(const CommandBuffer& record, DriveLimits limits, DriveKind kind)
{
    const bool physical = kind == DriveKind::Physical;
    const EraseWordsPlace place = eraseWordsPlace(ReplyFields(record), physical ? EraseArray::PhysicalDrives : EraseArray::LogicalDrives,
                                                  physical ? limits.physicalDrives : limits.logicalDrives);
    if (!place.offset)
        return WordArray{};
    // The offset is tested first so that the subtraction cannot wrap, and the product is taken in
    // 64 bits. In a record of 100 bytes, 8 words at offset 90 need 16 bytes where 10 remain, so
    // the answer is none.
    if (*place.offset > record.size() || std::uint64_t{place.count} * WORD_BYTES > record.size() - *place.offset)
        return std::nullopt;
    return WordArray{*place.offset, place.count};
}

void storeWord(CommandBuffer& record, std::uint64_t at, std::uint16_t word)
{
    // Low byte first: 0x8021 is stored as 0x21, 0x80. The caller must have checked that both bytes
    // lie inside the record.
    record[at] = static_cast<std::uint8_t>(word & 0xFF);
    record[at + 1] = static_cast<std::uint8_t>(word >> 8);
}

} // namespace

std::optional<CommandBuffer> requestRecord(const CommandBuffer& sensed, DriveLimits limits, DriveKind kind, std::uint32_t index,
                                           std::uint16_t word, WriteOrder order)
{
    const std::optional<WordArray> physical = wordArrayOf(sensed, limits, DriveKind::Physical);
    const std::optional<WordArray> logical = wordArrayOf(sensed, limits, DriveKind::Logical);
    // Both arrays must fit, not just the target's, because both are zeroed below.
    if (!physical || !logical)
        return std::nullopt;
    const WordArray& target = kind == DriveKind::Physical ? *physical : *logical;
    // An array without a location has a count of 0, so this refuses every index into it.
    if (index >= target.count)
        return std::nullopt;
    CommandBuffer record = sensed;
    const bool physicalFirst = order == WriteOrder::PhysicalFirst;
    // Each pass zeroes one array and then stores the word if the drive is of that kind. Where the
    // arrays overlap, the second pass clears what the first wrote there, a word included.
    for (const DriveKind written : {physicalFirst ? DriveKind::Physical : DriveKind::Logical,
                                    physicalFirst ? DriveKind::Logical : DriveKind::Physical}) {
        const WordArray& words = written == DriveKind::Physical ? *physical : *logical;
        std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(words.offset), std::size_t{words.count} * WORD_BYTES, 0);
        if (written == kind)
            storeWord(record, words.offset + std::uint64_t{index} * WORD_BYTES, word);
    }
    return record;
}

void postEraseStateRequest(TOLKDevice& controller, DriveKind kind, std::uint32_t index, std::uint16_t word, WriteOrder order,
                           Core::OperationReturn& result)
{
    SenseEraseState sense;
    const bool read = sense.execute(&controller);
    if (!result.IsSuccess())
        return;
    if (!read) {
        publishCommandFailure(sense, result);
        if (!result.IsSuccess())
            return;
    }
    const std::optional<CommandBuffer> request =
        requestRecord(sense.buffer(), {controller.getMaxLogicalDrives(), controller.getMaxPhysicalDrives()}, kind, index, word, order);
    if (!request) {
        SpareMapRecords::refuseRecord(result);
        return;
    }
    EraseDrive erase(static_cast<std::uint32_t>(request->size()));
    std::copy(request->begin(), request->end(), erase.data());
    executeCommand(erase, controller, result);
}

} // namespace Operations::EraseStateRecord
