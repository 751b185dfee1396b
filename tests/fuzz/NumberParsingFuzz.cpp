// Number parsing over arbitrary text: decimal numbers in every width (saturating, never wrapping), hexadecimal numbers and
// digit pairs, the C-library style readers of the size conversions, and the simulator's
// hexadecimal texts.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "FuzzInput.h"
#include "common/NumberParsing.h"
#include "common/SizeConversion.h"
#include "simulator/machine/TextEncoding.h"

namespace {

// Whether the text's number carries a minus sign: after leading white space, as the reader reads.
bool negative(const Common::string& text)
{
    const char* p = text.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    return *p == '-';
}

// A narrower reader gives the wider one's value cut to its width when the number's digits fit the
// width, and its largest value when they do not: never a smaller number wrapped round.
template <std::unsigned_integral T>
void agreesWithWide(const Common::string& text, std::uint64_t wide)
{
    const std::uint64_t magnitude = negative(text) ? 0 - wide : wide;
    const T expected = magnitude > std::numeric_limits<T>::max() ? std::numeric_limits<T>::max() : static_cast<T>(wide);
    Fuzz::require(Common::toNumber<T>(text) == expected);
}

void parseDecimal(const Common::string& text)
{
    const auto wide = Common::toNumber<std::uint64_t>(text);
    agreesWithWide<std::uint32_t>(text, wide);
    agreesWithWide<std::uint16_t>(text, wide);
    agreesWithWide<std::uint8_t>(text, wide);
}

void parseHexadecimal(const Common::string& text)
{
    std::uint32_t value = 0x5A5A5A5A;
    const int result = Common::parseHex(text, value);
    Fuzz::require(result == Common::HEX_PARSED || result == Common::HEX_EMPTY || result == Common::HEX_TOO_LONG ||
                  result == Common::HEX_NOT_A_DIGIT);
    Common::hexByteValue(text);
    Fuzz::require(Common::hexToBinaryString(text).size() == (text.size() + 1) / 2);
}

void parseSimulatorHex(const std::string& text)
{
    if (const auto bytes = Simulator::fromHex(text)) {
        Fuzz::require(bytes->size() * 2 == text.size());
        Fuzz::require(Simulator::fromHex(Simulator::toHex(*bytes)) == bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Common::string text(bytes.c_str());
    parseDecimal(text);
    parseHexadecimal(text);
    Common::stringToDouble(text);
    Common::stringToInt64(text);
    parseSimulatorHex(bytes);
    return 0;
}
