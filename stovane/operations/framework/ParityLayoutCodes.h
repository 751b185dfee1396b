#pragma once

#include <array>
#include <cstdint>

#include "common/String.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"

// The parity layouts a logical drive may take, in the order they are offered, and their codes
// in a configuration record: the distribution mode and the shift factor named by their
// attribute values; a text outside the list gives the default.
namespace Operations {

inline constexpr std::array<const char*, 4> PARITY_DISTRIBUTIONS{
    Interface::StorageMod::LogicalDrive::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_ASYMMETRIC,
    Interface::StorageMod::LogicalDrive::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_ASYMMETRIC,
    Interface::StorageMod::LogicalDrive::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC,
    Interface::StorageMod::LogicalDrive::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC};
inline constexpr std::array<const char*, 3> PARITY_SHIFTS{
    Interface::StorageMod::LogicalDrive::ATTR_VALUE_PARITY_SHIFT_EVERY_STRIPE,
    Interface::StorageMod::LogicalDrive::ATTR_VALUE_PARITY_SHIFT_EVERY_16_STRIPES,
    Interface::StorageMod::LogicalDrive::ATTR_VALUE_PARITY_SHIFT_NEVER};

std::uint8_t parityDistributionCode(const Common::string& distribution);
std::uint8_t parityShiftCode(const Common::string& shift);

} // namespace Operations
