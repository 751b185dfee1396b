#include "common/Multiples.h"

#include <numeric>

namespace Common {

namespace {

constexpr unsigned FIVE = 5;

} // namespace

std::uint8_t roundToMultipleOfFive(std::uint8_t value)
{
    const unsigned remainder = value % FIVE;
    if (remainder <= 2) {
        return static_cast<std::uint8_t>(value - remainder);
    }
    return static_cast<std::uint8_t>(value + (FIVE - remainder));
}

std::uint32_t leastCommonMultiple(std::uint32_t a, std::uint32_t b)
{
    const std::uint64_t left = a == 0 ? 1 : a;
    const std::uint64_t right = b == 0 ? 1 : b;
    return static_cast<std::uint32_t>(std::lcm(left, right));
}

} // namespace Common
