#pragma once

#include <cstdint>
#include <span>

#include "common/String.h"

namespace Common {

// Texts built from fixed-width binary fields of controller records.

// The digits and dots of a 4-byte ASCII version field, in order; every other byte is dropped.
Common::string asciiVersionToString(std::span<const std::uint8_t, 4> field);

// "YYYY-MM-DD" of a date record: big-endian 16-bit year, month byte, day byte.
Common::string dateToString(std::span<const std::uint8_t, 4> date);
// The same for a date packed as year << 16 | month << 8 | day.
Common::string dateToString(std::uint32_t packedDate);

// "%d.%d.%d.%d" of four bytes.
Common::string dottedQuadToString(std::span<const std::uint8_t, 4> bytes);
// The same for the four bytes of a 32-bit value in memory order, lowest address first.
Common::string dottedQuadToString(std::uint32_t address);

// True when the text reads as four decimal numbers separated by dots, each 0 to 255. Each
// number read is stored truncated to a byte (a number not read stores 0), also when the
// result is false.
bool parseDottedQuad(std::span<std::uint8_t, 4> bytes, const Common::string& text);

// Six bytes as upper-case two-digit hexadecimal joined by colons ("00:1A:2B:3C:4D:5E").
Common::string bytesToColonHexText(std::span<const std::uint8_t, 6> bytes);

// The fixed text "0:0:0".
Common::string zeroTripleText();

} // namespace Common
