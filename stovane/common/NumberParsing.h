#pragma once

#include <concepts>
#include <cstdint>
#include <limits>

#include "common/String.h"

namespace Common {

namespace NumberParsingDetail {

// White space as the C library classifies it in the C locale.
constexpr bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace NumberParsingDetail

// Reads a decimal number: leading white space, one optional sign, then digits up to the
// first byte that is not a digit. A minus sign negates in the width of T (-1 gives the
// largest value). A number too large for T gives the largest value of T, whatever its sign,
// never a smaller number wrapped round: a range check then refuses it instead of taking a
// value the user never typed. No digits give 0.
template <std::unsigned_integral T>
void parseNumber(T& value, const Common::string& text)
{
    constexpr T LARGEST = std::numeric_limits<T>::max();
    const char* p = text.c_str();
    while (NumberParsingDetail::isCSpace(*p)) {
        ++p;
    }
    const bool negative = *p == '-';
    if (negative || *p == '+') {
        ++p;
    }
    T result = 0;
    bool tooLarge = false;
    for (; NumberParsingDetail::isDecimalDigit(*p); ++p) {
        const auto digit = static_cast<unsigned>(*p - '0');
        tooLarge = tooLarge || result > (LARGEST - digit) / 10u;
        result = tooLarge ? LARGEST : static_cast<T>(result * 10u + digit);
    }
    if (tooLarge) {
        value = LARGEST;
        return;
    }
    value = negative ? static_cast<T>(0u - result) : result;
}

// The value that parseNumber reads from the text.
template <std::unsigned_integral T>
T toNumber(const Common::string& text)
{
    T value = 0;
    parseNumber(value, text);
    return value;
}

// Result codes of parseHex.
inline constexpr int HEX_PARSED = 0;
inline constexpr int HEX_EMPTY = 1;
inline constexpr int HEX_TOO_LONG = 2;
inline constexpr int HEX_NOT_A_DIGIT = 4;

// Reads up to eight hexadecimal digits into value. An empty or too long text leaves value
// untouched; at a character that is not a hexadecimal digit value keeps the sum of the
// digits to its right.
int parseHex(const Common::string& text, std::uint32_t& value);

// The byte that the first two characters of the text give as hexadecimal digits. The digits
// are not checked; a missing character counts as the digit 0.
std::uint8_t hexByteValue(const Common::string& text);

// The bytes that the text's hexadecimal digit pairs encode, one byte per pair (zero bytes
// included). A final unpaired digit is read as if followed by 0.
Common::string hexToBinaryString(const Common::string& text);

} // namespace Common
