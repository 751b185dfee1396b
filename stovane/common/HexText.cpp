#include "common/HexText.h"

namespace Common {

namespace {

constexpr char DIGITS[] = "0123456789ABCDEF";
constexpr unsigned DIGIT_BITS = 4;
constexpr std::uint8_t DIGIT_MASK = 0x0F;

} // namespace

std::string byteToHexString(const std::uint8_t& byte)
{
    return {DIGITS[byte >> DIGIT_BITS], DIGITS[byte & DIGIT_MASK]};
}

std::string bytesToHexString(const std::uint8_t* bytes, int count, const std::string& separator)
{
    std::string text;
    for (int index = 0; index < count; ++index) {
        if (index != 0)
            text += separator;
        text += byteToHexString(bytes[index]);
    }
    return text;
}

} // namespace Common
