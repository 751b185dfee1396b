#include "operations/framework/ParityLayoutCodes.h"

#include <array>
#include <utility>

#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"

namespace Operations {

namespace {

namespace DriveNames = Interface::StorageMod::LogicalDrive;

using Code = std::pair<const char*, std::uint8_t>;

constexpr std::array<Code, 4> PARITY_DISTRIBUTION_CODES{{
    {DriveNames::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_ASYMMETRIC, 0},
    {DriveNames::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_ASYMMETRIC, 1},
    {DriveNames::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC, 2},
    {DriveNames::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC, 3},
}};
constexpr std::uint8_t OTHER_PARITY_DISTRIBUTION = 0;

constexpr std::array<Code, 3> PARITY_SHIFT_CODES{{
    {DriveNames::ATTR_VALUE_PARITY_SHIFT_EVERY_STRIPE, 0},
    {DriveNames::ATTR_VALUE_PARITY_SHIFT_EVERY_16_STRIPES, 4},
    {DriveNames::ATTR_VALUE_PARITY_SHIFT_NEVER, 0x40},
}};
constexpr std::uint8_t OTHER_PARITY_SHIFT = 4;

template <std::size_t N>
std::uint8_t codeOf(const std::array<Code, N>& codes, const Common::string& text, std::uint8_t other)
{
    for (const auto& [name, code] : codes) {
        if (text == name) {
            return code;
        }
    }
    return other;
}

} // namespace

std::uint8_t parityDistributionCode(const Common::string& distribution)
{
    return codeOf(PARITY_DISTRIBUTION_CODES, distribution, OTHER_PARITY_DISTRIBUTION);
}

std::uint8_t parityShiftCode(const Common::string& shift) { return codeOf(PARITY_SHIFT_CODES, shift, OTHER_PARITY_SHIFT); }

} // namespace Operations
