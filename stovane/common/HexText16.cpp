#include "common/HexText16.h"

#include "common/PrintfText.h"

namespace Common {

namespace {

constexpr unsigned BYTE_BITS = 8;
constexpr unsigned BYTE_MASK = 0xFF;

} // namespace

Common::string toHexString16(const std::uint16_t& value)
{
    const unsigned high = (value >> BYTE_BITS) & BYTE_MASK;
    const unsigned low = value & BYTE_MASK;
    return Common::printfText("%02X", high) + Common::printfText("%02X", low);
}

} // namespace Common
