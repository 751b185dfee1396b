// Size parsing over arbitrary text: the simulator's size texts of the machine file ("300 GB",
// "256 KiB") and the size conversions of the device model, with any unit and mode codes.
// A size text that is accepted reads back the same after it is written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "common/SizeConversion.h"
#include "simulator/machine/SizeText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::FuzzInput input(data, size);
    const int unit = input.take<std::int8_t>();
    const int mode = input.take<std::int8_t>();
    const std::string bytes = input.takeRest();

    if (const auto parsed = Simulator::parseSize(bytes)) {
        Fuzz::require(Simulator::parseSize(Simulator::formatSize(*parsed)) == parsed);
    }

    const Common::string text(bytes.c_str());
    Common::convertSizeTextToBlocks(text, unit, mode);
    int toUnit = unit;
    double result = 0;
    Common::convertSizeText(text, unit, toUnit, result, mode);
    int shownUnit = unit;
    Common::convertBlocksText(text, shownUnit, mode);
    Common::formatSizeText(text, unit, mode);
    Common::formatBlocksText(text, mode);
    return 0;
}
