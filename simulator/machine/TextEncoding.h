#pragma once

#include <optional>
#include <string>

namespace Simulator {

// Bytes as upper-case hexadecimal digits, two per byte, and back (either case; an odd
// count or another character gives nothing).
std::string toHex(const std::string& bytes);
std::optional<std::string> fromHex(const std::string& digits);

// Bytes as base64 text, and back; malformed text gives nothing.
std::string toBase64(const std::string& bytes);
std::optional<std::string> fromBase64(const std::string& text);

} // namespace Simulator
