#pragma once

#include <cstdint>

namespace Common {

// The boot controller order: a copy of the system environment variable "TQHORD", a
// table of 8-byte controller records whose first record names the boot controller. A
// record holds the controller's 32-bit identifier (big-endian), its slot, its PCI bus
// and function, and 1 in its last byte; an all-zero record is a free place.
class BootUtils {
public:
    static constexpr std::uint32_t recordSize = 8;
    static constexpr std::uint32_t tableSize = 256;
    static constexpr std::uint16_t noPlace = 0xFFFF;

    // Reads the variable once; the length becomes the number of bytes read. A failed
    // read leaves the copy as it was.
    static void loadRecords();
    // Index of the first record with the slot and identifier, or -1.
    static int findRecord(std::uint8_t slot, std::uint32_t identifier);
    static bool isFirstRecord(std::uint8_t slot, std::uint32_t identifier);
    // Moves the record to the front and writes the variable; true when it is first now.
    static bool moveRecordToFirst(std::uint8_t slot, std::uint32_t identifier);
    // Writes the copy's length bytes to the variable and reads it again; the write's result.
    // A change that cannot be written is taken back from the copy.
    static bool saveRecords();
    // Puts a new record into the first free place (a zero record, else one past the end)
    // and saves; its index, or noPlace when the table is full or the write failed.
    static std::uint16_t addRecord(std::uint32_t identifier, std::uint8_t slot, std::uint8_t pciBus,
                                   std::uint8_t pciFunction);
    // Moves record `index` to the front; the records before it move back by one, none is
    // lost. The variable is not written.
    static void bringRecordToFront(std::uint32_t index);

    inline static std::uint8_t m_records[tableSize] = {};
    inline static std::uint32_t m_recordsLength = 0;
    inline static bool m_bRecordsValid = false;

private:
    static std::uint32_t recordCount();
    static bool recordMatches(std::uint32_t index, std::uint8_t slot, std::uint32_t identifier);
    static bool isFreePlace(std::uint32_t index);
    static std::uint32_t firstFreePlace();
};

} // namespace Common
