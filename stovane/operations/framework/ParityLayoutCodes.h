#pragma once

#include <cstdint>

#include "common/String.h"

// The codes of a parity layout in a configuration record: the distribution mode and the
// shift factor named by their attribute values; a text outside the list gives the default.
namespace Operations {

std::uint8_t parityDistributionCode(const Common::string& distribution);
std::uint8_t parityShiftCode(const Common::string& shift);

} // namespace Operations
