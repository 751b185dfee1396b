#pragma once

#include <cstdint>

#include "common/SizeUnits.h"
#include "common/String.h"

namespace Common {

// A size as display text: the number, one blank and the unit text.
struct CapacityText {
    Common::string text;
    // The number of the text as written, so it carries the text's rounding.
    double value = 0.0;
    // The SizeUnit of the text (UNIT_TB to UNIT_KB).
    int unit = UNIT_BLOCKS;
};

// The unit text of a SizeUnit ("TB", "GB", "MB", "KB"); empty for any other code.
Common::string unitText(int unit);

// Automatic style: 1024-based units, the largest one the count strictly exceeds
// ("1.5 TB", "512 MB", "1024 KB"); 0 to 2 blocks give "0 MB".
void autoCapacity(std::uint64_t blocks, CapacityText& out);

// Marketed style: the capacity under which the drive model is sold when the count is one
// of the known models, else the decimal style.
void marketedCapacity(std::uint64_t blocks, CapacityText& out);

// Fills out and sets found when the count is exactly that of a known drive model; otherwise
// found is false and out stays untouched.
void lookupMarketedCapacity(std::uint64_t blocks, CapacityText& out, bool& found);

// Decimal style: MB of 10^6 bytes, or GB of 10^9 bytes with one truncated decimal.
void decimalCapacity(std::uint64_t blocks, CapacityText& out);

} // namespace Common
