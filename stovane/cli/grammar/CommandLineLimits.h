#pragma once

#include <cstddef>
#include <cstdint>

namespace Grammar {

// The longest line the line editor accepts.
inline constexpr std::int32_t MAX_EDITOR_LINE_LENGTH = 252;
// The editor's redraw never echoes a character past this index.
inline constexpr std::int32_t MAX_ECHO_INDEX = 253;
// The longest line read at the plain prompt (without line editing).
inline constexpr std::size_t MAX_PLAIN_LINE_LENGTH = 1023;
// Shown instead of running a line that is too long.
inline constexpr const char* LINE_TOO_LONG_MESSAGE = "Invalid Command - command line too long.";

} // namespace Grammar
