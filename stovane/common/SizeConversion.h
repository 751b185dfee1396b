#pragma once

#include <cstdint>

#include "common/SizeUnits.h"
#include "common/String.h"

namespace Common {

// Conversions of sizes between 512-byte block counts and the units of SizeUnits.h, and
// their display texts. Units and modes are the codes of SizeUnits.h; any other unit code
// converts to 0, any other mode behaves as SIZE_MODE_PLAIN.

// The value in the unit as a block count, truncated toward zero. Negative or not-a-number
// values give 0; values beyond 64 bits give the largest count.
std::uint64_t convertToBlocks(double value, int unit, int mode);

// The block count in the wanted unit. For UNIT_AUTO, and in SIZE_MODE_MARKETED whatever the
// unit, the number of the display text is returned and unit is set to the unit of that text.
double convertFromBlocks(std::uint64_t blocks, int& unit, int mode);

// convertFromBlocks of the count that the text holds.
double convertBlocksText(const Common::string& blocksText, int& unit, int mode);

// The value converted from one unit to another through its block count.
void convertSize(double value, int fromUnit, int& toUnit, double& result, int mode);
void convertSizeText(const Common::string& valueText, int fromUnit, int& toUnit, double& result, int mode);

// convertToBlocks of the number that the text holds.
std::uint64_t convertSizeTextToBlocks(const Common::string& valueText, int unit, int mode);

// Display text of a block count: marketed style in SIZE_MODE_MARKETED, else automatic.
Common::string formatBlocks(std::uint64_t blocks, int mode);
Common::string formatSize(double value, int unit, int mode);
Common::string formatSizeText(const Common::string& valueText, int unit, int mode);
Common::string formatBlocksText(const Common::string& blocksText, int mode);

// The number at the start of the text by C strtod rules ("12.5GB" gives 12.5); 0 when the
// text holds no number.
double stringToDouble(const Common::string& text);

// The unsigned decimal number at the start of the text; 0 when there are no digits.
std::uint64_t stringToInt64(const Common::string& text);

} // namespace Common
