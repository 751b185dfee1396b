#include "operations/drive_info/EraseProgress.h"

#include <cstddef>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "interface/DriveReadNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/drive_info/PerDriveArray.h"
#include "transport/TOLKDevice.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

constexpr std::uint16_t STATE_MASK = 0x0007;
constexpr unsigned PATTERN_SHIFT = 5;
constexpr std::uint16_t PATTERN_MASK = 0x0007;
constexpr unsigned PERCENT_SHIFT = 8;
constexpr std::uint16_t PERCENT_MASK = 0x007F;
constexpr unsigned WORD_BYTES = 2;
constexpr unsigned OFFSET_FIELD_BYTES = 4;

struct EraseArrayFields {
    std::uint64_t offsetField;
    std::uint64_t countField;
    std::uint32_t threshold;
};

constexpr EraseArrayFields PHYSICAL_DRIVE_WORDS{offsetof(ERASE_STATE, wOffsetToPhysicalDriveEraseState),
                                                offsetof(ERASE_STATE, wMaximumPhysicalDevicesSupported),
                                                TOLKDevice::PHYSICAL_DRIVE_THRESHOLD};
constexpr EraseArrayFields LOGICAL_DRIVE_WORDS{offsetof(ERASE_STATE, wOffsetToLogicalDriveEraseState),
                                               offsetof(ERASE_STATE, wMaximumLogicalDevicesSupported),
                                               TOLKDevice::LOGICAL_DRIVE_THRESHOLD};

const char* eraseStatusValue(std::uint8_t state)
{
    switch (state) {
    case EraseEntry::QUEUED:
        return Names::ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE;
    case EraseEntry::COMPLETED:
        return Names::ATTR_VALUE_ERASE_STATUS_COMPLETED;
    case EraseEntry::FAILED:
        return Names::ATTR_VALUE_ERASE_STATUS_FAILED;
    case EraseEntry::ABORTED:
        return Names::ATTR_VALUE_ERASE_STATUS_ABORTED;
    default:
        return Names::ATTR_VALUE_ERASE_STATUS_ERASING;
    }
}

const char* erasePatternValue(std::uint8_t pattern)
{
    constexpr const char* PATTERNS[] = {Names::ATTR_VALUE_ERASE_PATTERN_1, Names::ATTR_VALUE_ERASE_PATTERN_2,
                                        Names::ATTR_VALUE_ERASE_PATTERN_3, Names::ATTR_VALUE_ERASE_PATTERN_4};
    return pattern < std::size(PATTERNS) ? PATTERNS[pattern] : Names::ATTR_VALUE_ERASE_PATTERN_2;
}

} // namespace

EraseEntry::EraseEntry(std::uint16_t word)
    : state(static_cast<std::uint8_t>(word & STATE_MASK))
    , pattern(static_cast<std::uint8_t>((word >> PATTERN_SHIFT) & PATTERN_MASK))
    , percent(static_cast<std::uint8_t>((word >> PERCENT_SHIFT) & PERCENT_MASK))
{
}

EraseWordsPlace eraseWordsPlace(const ReplyFields& report, EraseArray kind, std::uint32_t limit)
{
    const EraseArrayFields& fields = kind == EraseArray::PhysicalDrives ? PHYSICAL_DRIVE_WORDS : LOGICAL_DRIVE_WORDS;
    const std::uint32_t count = limit > fields.threshold ? limit : report.word(fields.countField);
    return {PerDriveArray::locatedAt(report, {fields.offsetField, OFFSET_FIELD_BYTES, WORD_BYTES}), count};
}

std::optional<std::uint16_t> eraseWordOf(const ReplyFields& report, EraseArray kind, std::uint32_t limit, std::uint32_t drive)
{
    const EraseWordsPlace place = eraseWordsPlace(report, kind, limit);
    const PerDriveArray words(report, place.offset, place.count, WORD_BYTES);
    const std::optional<std::uint64_t> word = words.entry(drive);
    if (!word)
        return std::nullopt;
    return static_cast<std::uint16_t>(*word);
}

void publishEraseAttributes(Core::AttributeSource& drive, const EraseEntry& entry)
{
    Publish::text(drive, Names::ATTR_NAME_ERASE_STATUS, eraseStatusValue(entry.state));
    if (!entry.isRunning())
        return;
    Publish::text(drive, Names::ATTR_NAME_ERASE_PATTERN, erasePatternValue(entry.pattern));
    Publish::value(drive, Names::ATTR_NAME_ERASE_PERCENT_COMPLETE, Core::AttributeValue(entry.percent));
}

} // namespace Operations
