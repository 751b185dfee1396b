#pragma once

#include <cstdint>

namespace LibraryVersion {

// The version and release texts: a seven-character tag, a colon and the number.
inline constexpr const char* version = "VERSION:6.1";
inline constexpr const char* release = "RELEASE:29.0";

// Writes the version number, a minus sign and the release number ("6.1-29.0") with its
// terminating zero into `text`; false, and nothing written, when `size` is below 7 or below
// the text's length plus one, or when a number cannot be read from its text.
bool write(char* text, std::uint32_t size);

} // namespace LibraryVersion
