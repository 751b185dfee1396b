#pragma once

#include <cstddef>
#include <cstdio>

namespace Kelvat {

// Judges one piece of a board's response (`text`, `length` bytes followed by a zero byte),
// writes what the user should see to `output` and leaves the verdict in script_errors and
// reset_pending; 0, or -1 when the checking ran out of memory.
int parse_response(const char* text, std::size_t length, std::FILE* output);

} // namespace Kelvat
