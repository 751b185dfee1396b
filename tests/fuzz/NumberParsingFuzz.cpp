// Number parsing over arbitrary text: decimal numbers in every width, hexadecimal numbers and
// digit pairs, the C-library style readers of the size conversions, and the simulator's
// hexadecimal texts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "common/NumberParsing.h"
#include "common/SizeConversion.h"
#include "simulator/machine/TextEncoding.h"

namespace {

// A decimal reader's result agrees in every width: the narrower value is the wider one cut.
void parseDecimal(const Common::string& text)
{
    const auto wide = Common::toNumber<std::uint64_t>(text);
    Fuzz::require(Common::toNumber<std::uint32_t>(text) == static_cast<std::uint32_t>(wide));
    Fuzz::require(Common::toNumber<std::uint16_t>(text) == static_cast<std::uint16_t>(wide));
    Fuzz::require(Common::toNumber<std::uint8_t>(text) == static_cast<std::uint8_t>(wide));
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
    stringToDouble(text);
    stringToInt64(text);
    parseSimulatorHex(bytes);
    return 0;
}
