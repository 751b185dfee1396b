/*
 * Makes arbitrary bytes displayable by copying the printable ones and spelling out the rest in
 * hexadecimal. escapeForTerminal scans for a prefix that needs no change, then decides position by
 * position: ASCII through keptAsIs, higher bytes through printableSequenceAt, which decodes a
 * whole UTF-8 sequence, and whatever both turn down through appendEscaped.
 */
#include "cli/lineeditor/TerminalText.h"

#include <cstddef>
#include <cstdint>

namespace LineEditor {

namespace {

constexpr unsigned char FIRST_PRINTABLE = 0x20;
constexpr unsigned char DEL = 0x7f;
constexpr char32_t FIRST_PRINTABLE_ABOVE_ASCII = 0xa0;
constexpr char32_t LAST_CODE_POINT = 0x10ffff;
constexpr char32_t FIRST_SURROGATE = 0xd800;
constexpr char32_t LAST_SURROGATE = 0xdfff;

bool keptAsIs(unsigned char c)
{
    return c == '\n' || c == '\t' || (c >= FIRST_PRINTABLE && c < DEL);
}

// The length of the UTF-8 sequence of a printable character starting at `at`; 0 when the
// bytes there are no such sequence.
std::size_t printableSequenceAt(const std::string& text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t codePoint = 0;
    // The smallest code point that needs this many bytes; a longer encoding than necessary falls
    // below it. The bytes c0 af decode to 0x2f, below 0x80, and are rejected.
    char32_t smallest = 0;
    if ((lead & 0xe0) == 0xc0) {
        length = 2;
        codePoint = lead & 0x1f;
        smallest = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        codePoint = lead & 0x0f;
        smallest = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop reads ahead, so a sequence cut off at the end of the text counts as
    // invalid.
    if (text.size() - at < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3f);
    }
    const bool valid = codePoint >= smallest && codePoint <= LAST_CODE_POINT &&
                       (codePoint < FIRST_SURROGATE || codePoint > LAST_SURROGATE);
    // Valid is not enough: c2 9b decodes properly to 0x9b, a C1 control, and still gives 0.
    return valid && codePoint >= FIRST_PRINTABLE_ABOVE_ASCII ? length : 0;
}

void appendEscaped(std::string& out, unsigned char c)
{
    constexpr const char DIGITS[] = "0123456789abcdef";
    out += "\\x";
    out += DIGITS[c >> 4];
    out += DIGITS[c & 0x0f];
}

} // namespace

std::string escapeForTerminal(const std::string& text)
{
    std::size_t clean = 0;
    while (clean < text.size() && keptAsIs(static_cast<unsigned char>(text[clean]))) {
        ++clean;
    }
    if (clean == text.size()) {
        return text;
    }
    std::string out = text.substr(0, clean);
    for (std::size_t at = clean; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (keptAsIs(c)) {
            out += static_cast<char>(c);
            ++at;
            continue;
        }
        const std::size_t length = c > DEL ? printableSequenceAt(text, at) : 0;
        if (length == 0) {
            appendEscaped(out, c);
            // Only the one byte is consumed, so e2 followed by "A" comes out as \xe2A with the "A"
            // kept.
            ++at;
            continue;
        }
        out.append(text, at, length);
        at += length;
    }
    return out;
}

} // namespace LineEditor
