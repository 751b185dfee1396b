/*
 * Escapes text for display and, separately, detects control characters in it. Both work on bytes
 * cast to unsigned char, since a signed char would make bytes from 0x80 up compare below 0x20.
 */
#include "simulator/machine/PrintableText.h"

namespace Simulator {

namespace {

constexpr unsigned char firstPrintable = 0x20;
constexpr unsigned char lastPrintable = 0x7E;
constexpr unsigned char deleteCharacter = 0x7F;
constexpr char hexDigits[] = "0123456789ABCDEF";
// U+0080 to U+009F, the second block of control characters, in UTF-8: 0xC2 0x80 to 0xC2 0x9F.
constexpr unsigned char utf8C1Lead = 0xC2;
constexpr unsigned char lastC1Follower = 0x9F;

} // namespace

std::string printable(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= firstPrintable && byte <= lastPrintable) {
            result += c;
            continue;
        }
        result += "\\x";
        // High digit first: 0x1B becomes \x1B. A backslash already in the text is printable and
        // stays single.
        result += hexDigits[byte >> 4];
        result += hexDigits[byte & 0x0F];
    }
    return result;
}

bool hasControlCharacter(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < firstPrintable || byte == deleteCharacter)
            return true;
        const bool controlBlock = i + 1 < text.size() && byte == utf8C1Lead &&
                                  static_cast<unsigned char>(text[i + 1]) <= lastC1Follower;
        if (controlBlock)
            return true;
    }
    return false;
}

} // namespace Simulator
