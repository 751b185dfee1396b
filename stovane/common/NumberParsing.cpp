#include "common/NumberParsing.h"

#include <cstring>
#include <string>

namespace Common {

namespace {

constexpr std::size_t MAX_HEX_DIGITS = 8;

constexpr bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The value of one hexadecimal digit of a text; other characters give what their codes give.
constexpr int unsafeDigitValue(char c)
{
    const int upper = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : static_cast<unsigned char>(c);
    return isLetter(c) ? upper - 55 : upper - '0';
}

// The value of a real hexadecimal digit, -1 for any other character.
constexpr int checkedDigitValue(char c)
{
    const bool digit = NumberParsingDetail::isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    return digit ? unsafeDigitValue(c) : -1;
}

char digitAt(const Common::string& text, Common::size_type index)
{
    return index < text.size() ? text[index] : '0';
}

std::uint8_t pairValue(char high, char low)
{
    return static_cast<std::uint8_t>(static_cast<unsigned>(unsafeDigitValue(high) * 16 + unsafeDigitValue(low)));
}

} // namespace

int parseHex(const Common::string& text, std::uint32_t& value)
{
    const char* digits = text.c_str();
    const std::size_t length = std::strlen(digits);
    if (length == 0) {
        return HEX_EMPTY;
    }
    if (length > MAX_HEX_DIGITS) {
        return HEX_TOO_LONG;
    }
    value = 0;
    std::uint32_t weight = 1;
    for (std::size_t i = length; i-- > 0; weight *= 16) {
        const int digit = checkedDigitValue(digits[i]);
        if (digit < 0) {
            return HEX_NOT_A_DIGIT;
        }
        value += static_cast<std::uint32_t>(digit) * weight;
    }
    return HEX_PARSED;
}

std::uint8_t hexByteValue(const Common::string& text)
{
    return pairValue(digitAt(text, 0), digitAt(text, 1));
}

Common::string hexToBinaryString(const Common::string& text)
{
    std::string bytes;
    for (Common::size_type i = 0; i < text.size(); i += 2) {
        bytes.push_back(static_cast<char>(pairValue(digitAt(text, i), digitAt(text, i + 1))));
    }
    return Common::string(std::string_view(bytes));
}

} // namespace Common
