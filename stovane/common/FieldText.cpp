#include "common/FieldText.h"

#include <climits>
#include <cstring>

#include "common/NumberParsing.h"
#include "common/PrintfText.h"

namespace Common {

namespace {

constexpr char ZERO_TRIPLE_TEXT[] = "0:0:0";
constexpr int DOTTED_QUAD_PARTS = 4;

struct Date {
    unsigned year;
    unsigned month;
    unsigned day;
};

Common::string formatDate(const Date& date)
{
    return printfText("%u-%s%u-%s%u", date.year, date.month <= 9 ? "0" : "", date.month, date.day <= 9 ? "0" : "",
                      date.day);
}

// One "%d" conversion of the C library's formatted input: white space, an optional sign,
// at least one digit. Returns false when no number starts at p. Values beyond the range of
// int are held at its ends, which no byte equals.
bool readDecimal(const char*& p, int& value)
{
    while (NumberParsingDetail::isCSpace(*p)) {
        ++p;
    }
    const char* start = p;
    const bool negative = *p == '-';
    if (negative || *p == '+') {
        ++p;
    }
    if (!NumberParsingDetail::isDecimalDigit(*p)) {
        p = start;
        return false;
    }
    long long magnitude = 0;
    for (; NumberParsingDetail::isDecimalDigit(*p); ++p) {
        if (magnitude <= INT_MAX) {
            magnitude = magnitude * 10 + (*p - '0');
        }
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    value = static_cast<int>(signedValue > INT_MAX ? INT_MAX : (signedValue < INT_MIN ? INT_MIN : signedValue));
    return true;
}

// Reads "%d.%d.%d.%d" and returns how many numbers were read.
int readDottedQuad(const char* p, int (&numbers)[DOTTED_QUAD_PARTS])
{
    int count = 0;
    while (count < DOTTED_QUAD_PARTS && readDecimal(p, numbers[count])) {
        ++count;
        if (count < DOTTED_QUAD_PARTS && *p++ != '.') {
            break;
        }
    }
    return count;
}

} // namespace

Common::string asciiVersionToString(std::span<const std::uint8_t, 4> field)
{
    Common::string text;
    for (const std::uint8_t byte : field) {
        if (byte >= '0' && byte <= '9') {
            text += printfText("%u", static_cast<unsigned>(byte - '0'));
        } else if (byte == '.') {
            text += ".";
        }
    }
    return text;
}

Common::string dateToString(std::span<const std::uint8_t, 4> date)
{
    return formatDate({static_cast<unsigned>(date[0] << 8 | date[1]), date[2], date[3]});
}

Common::string dateToString(std::uint32_t packedDate)
{
    return formatDate({packedDate >> 16, (packedDate >> 8) & 0xFFu, packedDate & 0xFFu});
}

Common::string dottedQuadToString(std::span<const std::uint8_t, 4> bytes)
{
    return printfText("%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
}

Common::string dottedQuadToString(std::uint32_t address)
{
    std::uint8_t bytes[4];
    std::memcpy(bytes, &address, sizeof bytes);
    return dottedQuadToString(bytes);
}

bool parseDottedQuad(std::span<std::uint8_t, 4> bytes, const Common::string& text)
{
    int numbers[DOTTED_QUAD_PARTS] = {};
    const int count = readDottedQuad(text.c_str(), numbers);
    bool inRange = true;
    for (int i = 0; i < DOTTED_QUAD_PARTS; ++i) {
        bytes[i] = static_cast<std::uint8_t>(numbers[i]);
        inRange = inRange && numbers[i] == bytes[i];
    }
    return count == DOTTED_QUAD_PARTS && inRange;
}

Common::string bytesToColonHexText(std::span<const std::uint8_t, 6> bytes)
{
    Common::string text;
    for (const std::uint8_t byte : bytes) {
        text += printfText("%02X:", byte);
    }
    return text.substr(0, text.size() - 1);
}

Common::string zeroTripleText()
{
    return Common::string(ZERO_TRIPLE_TEXT);
}

} // namespace Common
