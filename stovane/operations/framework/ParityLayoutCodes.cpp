#include "operations/framework/ParityLayoutCodes.h"

#include <array>


namespace Operations {

namespace {

// The record's codes, in the order of the layouts.
constexpr std::array<std::uint8_t, PARITY_DISTRIBUTIONS.size()> PARITY_DISTRIBUTION_CODES{0, 1, 2, 3};
constexpr std::uint8_t OTHER_PARITY_DISTRIBUTION = 0;
constexpr std::array<std::uint8_t, PARITY_SHIFTS.size()> PARITY_SHIFT_CODES{0, 4, 0x40};
constexpr std::uint8_t OTHER_PARITY_SHIFT = 4;

template <std::size_t N>
std::uint8_t codeOf(const std::array<const char*, N>& names, const std::array<std::uint8_t, N>& codes,
                    const Common::string& text, std::uint8_t other)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (text == names[i]) {
            return codes[i];
        }
    }
    return other;
}

} // namespace

std::uint8_t parityDistributionCode(const Common::string& distribution)
{
    return codeOf(PARITY_DISTRIBUTIONS, PARITY_DISTRIBUTION_CODES, distribution, OTHER_PARITY_DISTRIBUTION);
}

std::uint8_t parityShiftCode(const Common::string& shift) { return codeOf(PARITY_SHIFTS, PARITY_SHIFT_CODES, shift, OTHER_PARITY_SHIFT); }

} // namespace Operations
