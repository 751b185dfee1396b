#pragma once

#include <cstdint>
#include <string>

// Bytes as upper-case hexadecimal text, two digits per byte, leading zeros kept.
namespace Common {

std::string byteToHexString(const std::uint8_t& byte);
// The bytes in order with the separator between them; empty for a count below 1.
std::string bytesToHexString(const std::uint8_t* bytes, int count, const std::string& separator);

} // namespace Common
