#pragma once

#include <cstdint>

namespace Common {

// The multiple of 5 nearest to the value (remainders 1 and 2 round down, 3 and 4 round up).
std::uint8_t roundToMultipleOfFive(std::uint8_t value);

// The least common multiple of the two values; a zero operand counts as 1. When the result
// does not fit in 32 bits its low 32 bits are returned.
std::uint32_t leastCommonMultiple(std::uint32_t a, std::uint32_t b);

} // namespace Common
