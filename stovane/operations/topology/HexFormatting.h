#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/String.h"

namespace Operations {

// One byte as two upper-case hexadecimal digits ("%02X").
Common::string formatHexByte(const std::uint8_t& byte);
// The bytes in order, two upper-case digits each, nothing between them.
Common::string hexBytes(const std::uint8_t* bytes, std::size_t count);
Common::string hexBytes(const std::vector<std::uint8_t>& bytes);
// A 32-bit value as eight upper-case digits, most significant byte first, whatever the
// machine's byte order.
Common::string dwordToHexString(std::uint32_t value);

}  // namespace Operations
