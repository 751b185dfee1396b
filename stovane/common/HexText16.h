#pragma once

#include <cstdint>

#include "common/String.h"

namespace Common {

// The four upper-case hexadecimal digits of a 16-bit code, high byte first, without prefix
// or suffix (callers add "0x" or "h)").
Common::string toHexString16(const std::uint16_t& value);

} // namespace Common
