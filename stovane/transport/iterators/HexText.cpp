#include "transport/iterators/HexText.h"

#include <cstdio>

namespace HexText {

std::string byteToHexString(const std::uint8_t& byte)
{
    char digits[3] = {};
    std::snprintf(digits, sizeof digits, "%02X", byte);
    return digits;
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

} // namespace HexText
