#pragma once

#include <cstdint>
#include <optional>

#include "core/AttributeSource.h"
#include "operations/framework/ReplyFields.h"

namespace Operations {

// One drive's entry of the controller's erase progress report.
struct EraseEntry {
    static constexpr std::uint8_t QUEUED = 1;
    static constexpr std::uint8_t ERASING = 2;
    static constexpr std::uint8_t COMPLETED = 3;
    static constexpr std::uint8_t FAILED = 4;
    static constexpr std::uint8_t ABORTED = 5;

    explicit EraseEntry(std::uint16_t word);

    // Queued or erasing: the pattern and percentage mean something.
    bool isRunning() const { return state == QUEUED || state == ERASING; }

    std::uint8_t state;
    std::uint8_t pattern;
    std::uint8_t percent;
};

// Which drives' words of an erase progress report.
enum class EraseArray { PhysicalDrives, LogicalDrives };

// Where the words of one kind lie in an erase progress report: the offset its location field
// holds (none when that field is outside the report or holds 0) and the number of words, the
// controller's limit beyond the drive threshold, else the count the report itself gives.
struct EraseWordsPlace {
    std::optional<std::uint64_t> offset;
    std::uint32_t count = 0;
};
EraseWordsPlace eraseWordsPlace(const ReplyFields& report, EraseArray kind, std::uint32_t limit);

// The erase word of one drive: the report's array of the kind holds one word per drive of the
// controller's limit (on controllers within the drive threshold, of the count the report
// itself gives) at the offset the report names. None when the drive's word is not inside the
// array or the reply.
std::optional<std::uint16_t> eraseWordOf(const ReplyFields& report, EraseArray kind, std::uint32_t limit, std::uint32_t drive);

// Publishes the erase status and, while queued or erasing, the pattern and the percentage
// (one byte). Logical and physical drives name the three attributes alike.
void publishEraseAttributes(Core::AttributeSource& drive, const EraseEntry& entry);

} // namespace Operations
