#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/String.h"

// The server-name table of a storage system's controller, read with Read Server Name (0xD7)
// and replaced whole with Write Server Name (0xD6): a 16-bit entry count (host order once the
// payload converter ran), then 32-byte entries of a 16-byte connection name and a 16-byte
// initiator identifier. The identifier is kept either as its 8 bytes (byte form: world wide
// names and SAS addresses) or as up to 16 characters (text form); the table does not say
// which, the controller's kind does.
namespace ServerNameTable {

inline constexpr std::size_t TABLE_SIZE = 2048;
inline constexpr std::size_t COUNT_OFFSET = 0;
inline constexpr std::size_t ENTRIES_OFFSET = 2;
inline constexpr std::size_t ENTRY_SIZE = 32;
inline constexpr std::size_t NAME_OFFSET = 0;
inline constexpr std::size_t NAME_WIDTH = 16;
inline constexpr std::size_t ID_OFFSET = 16;
inline constexpr std::size_t ID_WIDTH = 16;
inline constexpr std::size_t ID_BYTES = 8;
// 63 entries: a 64th would not fit behind the count.
inline constexpr std::size_t CAPACITY = (TABLE_SIZE - ENTRIES_OFFSET) / ENTRY_SIZE;

struct Entry {
    // Byte form: 16 upper-case hexadecimal digits, byte 0 first; text form: the characters.
    Common::string initiatorId;
    Common::string connectionName;
};
using Entries = std::vector<Entry>;

// The entries in table order. The count is bounded by the entries that the bytes hold and by
// the table's capacity, so a count above 63 never reads past the table.
Entries read(const std::uint8_t* table, std::size_t size, bool byteForm);

// The whole table of the first 63 entries, every other byte zero; texts longer than their
// field are cut to it.
std::vector<std::uint8_t> write(const Entries& entries, bool byteForm);

} // namespace ServerNameTable
