#include "common/BootUtils.h"

#include <algorithm>
#include <array>

#include "common/SystemEV.h"

namespace Common {

namespace {

constexpr char variableName[] = "TQHORD";
constexpr std::uint32_t slotOffset = 4;
constexpr std::uint32_t busOffset = 5;
constexpr std::uint32_t functionOffset = 6;
constexpr std::uint32_t addedMarkOffset = 7;
constexpr std::uint8_t addedMark = 1;

// A record in the second place with this identifier stays second when another record
// is moved to the front.
constexpr std::array<std::uint8_t, 4> keptSecondIdentifier = {0x0E, 0x11, 0xFF, 0xFF};

std::uint8_t* record(std::uint32_t index) { return BootUtils::m_records + index * BootUtils::recordSize; }

std::uint32_t readIdentifier(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
           std::uint32_t{bytes[3]};
}

void writeIdentifier(std::uint8_t* bytes, std::uint32_t identifier)
{
    bytes[0] = static_cast<std::uint8_t>(identifier >> 24);
    bytes[1] = static_cast<std::uint8_t>(identifier >> 16);
    bytes[2] = static_cast<std::uint8_t>(identifier >> 8);
    bytes[3] = static_cast<std::uint8_t>(identifier);
}

// The copy as it was before a change, put back when the change cannot be written, so
// the copy never shows records that the variable does not hold.
struct Snapshot {
    static Snapshot take()
    {
        Snapshot snapshot;
        std::copy(BootUtils::m_records, BootUtils::m_records + BootUtils::tableSize, snapshot.bytes.begin());
        snapshot.length = BootUtils::m_recordsLength;
        return snapshot;
    }
    void restore() const
    {
        std::copy(bytes.begin(), bytes.end(), BootUtils::m_records);
        BootUtils::m_recordsLength = length;
    }

    std::array<std::uint8_t, BootUtils::tableSize> bytes;
    std::uint32_t length;
};

bool writeRecords(const Snapshot& before)
{
    std::uint32_t length = BootUtils::m_recordsLength;
    const bool written = writeEV(variableName, BootUtils::m_records, &length);
    if (!written)
        before.restore();
    BootUtils::m_bRecordsValid = false;
    BootUtils::loadRecords();
    return written;
}

} // namespace

std::uint32_t BootUtils::recordCount() { return m_recordsLength / recordSize; }

bool BootUtils::recordMatches(std::uint32_t index, std::uint8_t slot, std::uint32_t identifier)
{
    const std::uint8_t* bytes = record(index);
    return bytes[slotOffset] == slot && readIdentifier(bytes) == identifier;
}

bool BootUtils::isFreePlace(std::uint32_t index)
{
    const std::uint8_t* bytes = record(index);
    return std::all_of(bytes, bytes + recordSize, [](std::uint8_t byte) { return byte == 0; });
}

std::uint32_t BootUtils::firstFreePlace()
{
    const std::uint32_t count = recordCount();
    for (std::uint32_t index = 0; index < count; ++index) {
        if (isFreePlace(index))
            return index;
    }
    return count;
}

void BootUtils::loadRecords()
{
    if (m_bRecordsValid)
        return;
    std::uint8_t buffer[tableSize] = {};
    std::uint32_t length = tableSize;
    if (readEV(variableName, buffer, &length)) {
        m_recordsLength = std::min(length, tableSize);
        std::fill(std::copy(buffer, buffer + m_recordsLength, m_records), m_records + tableSize, 0);
    }
    m_bRecordsValid = true;
}

int BootUtils::findRecord(std::uint8_t slot, std::uint32_t identifier)
{
    loadRecords();
    const std::uint32_t count = recordCount();
    for (std::uint32_t index = 0; index < count; ++index) {
        if (recordMatches(index, slot, identifier))
            return static_cast<int>(index);
    }
    return -1;
}

bool BootUtils::isFirstRecord(std::uint8_t slot, std::uint32_t identifier)
{
    loadRecords();
    return recordCount() > 0 && recordMatches(0, slot, identifier);
}

bool BootUtils::moveRecordToFirst(std::uint8_t slot, std::uint32_t identifier)
{
    const int found = findRecord(slot, identifier);
    if (found < 0)
        return false;
    if (found == 0)
        return isFirstRecord(slot, identifier);
    const Snapshot before = Snapshot::take();
    bringRecordToFront(static_cast<std::uint32_t>(found));
    if (!writeRecords(before))
        return false;
    return isFirstRecord(slot, identifier);
}

bool BootUtils::saveRecords() { return writeRecords(Snapshot::take()); }

std::uint16_t BootUtils::addRecord(std::uint32_t identifier, std::uint8_t slot, std::uint8_t pciBus,
                                   std::uint8_t pciFunction)
{
    const std::uint32_t index = firstFreePlace();
    if ((index + 1) * recordSize > tableSize)
        return noPlace;
    const Snapshot before = Snapshot::take();
    std::uint8_t* bytes = record(index);
    writeIdentifier(bytes, identifier);
    bytes[slotOffset] = slot;
    bytes[busOffset] = pciBus;
    bytes[functionOffset] = pciFunction;
    bytes[addedMarkOffset] = addedMark;
    m_recordsLength = std::max(m_recordsLength, (index + 1) * recordSize);
    if (!writeRecords(before))
        return noPlace;
    return static_cast<std::uint16_t>(index);
}

void BootUtils::bringRecordToFront(std::uint32_t index)
{
    if (index == 0 || index >= recordCount())
        return;
    const bool keepSecond = index != 1 && std::equal(keptSecondIdentifier.begin(), keptSecondIdentifier.end(), record(1));
    std::rotate(record(0), record(index), record(index + 1));
    if (keepSecond)
        std::swap_ranges(record(1), record(2), record(2));
}

} // namespace Common
