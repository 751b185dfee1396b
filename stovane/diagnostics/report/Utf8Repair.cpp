/*
 * Turns arbitrary bytes into valid UTF-8 without control characters other than tab, line feed and
 * carriage return. repairUtf8 walks the text once, copies each sequence that sequenceLength
 * accepts and substitutes a replacement for each byte that fits none.
 */
#include "diagnostics/report/Utf8Repair.h"

#include <cstddef>
#include <cstdint>

namespace QVYUDCOMMON {

namespace {

constexpr char REPLACEMENT[] = "\xEF\xBF\xBD";
constexpr char RIGHT_SINGLE_QUOTE[] = "\xE2\x80\x99";
constexpr unsigned char WINDOWS_RIGHT_SINGLE_QUOTE = 0x92;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

bool isAllowedControl(unsigned char byte)
{
    return byte == '\t' || byte == '\n' || byte == '\r';
}

// The length of the valid sequence that starts at position, or 0 when none starts there.
std::size_t sequenceLength(std::string_view text, std::size_t position)
{
    const auto lead = static_cast<unsigned char>(text[position]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t lowest = 0;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        lowest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (position + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[position + i]);
        if (!isContinuation(byte)) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 80 99 starts with 0x2, becomes 0x80 and ends as
        // 0x2019.
        code = (code << 6) | (byte & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    const bool nonCharacter = code == 0xFFFE || code == 0xFFFF;
    // The lower bound refuses overlong forms, such as E0 80 80, which decodes to 0 although three
    // bytes must reach 0x800.
    if (code < lowest || code > 0x10FFFF || surrogate || nonCharacter) {
        return 0;
    }
    return length;
}

} // namespace

std::string repairUtf8(std::string_view text)
{
    std::string repaired;
    repaired.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const auto byte = static_cast<unsigned char>(text[position]);
        if (byte < 0x80) {
            const bool allowed = byte >= 0x20 || isAllowedControl(byte);
            repaired += allowed ? std::string(1, static_cast<char>(byte)) : std::string(REPLACEMENT);
            ++position;
            continue;
        }
        const std::size_t length = sequenceLength(text, position);
        if (length > 0) {
            repaired.append(text.substr(position, length));
            position += length;
            continue;
        }
        // Byte 0x92 becomes a quote only where it stands outside a valid sequence; as a
        // continuation byte it was copied above.
        repaired += byte == WINDOWS_RIGHT_SINGLE_QUOTE ? RIGHT_SINGLE_QUOTE : REPLACEMENT;
        // Moving on by one byte lets a valid character right after a broken lead survive; E2 41
        // gives one replacement and then "A".
        ++position;
    }
    return repaired;
}

} // namespace QVYUDCOMMON
