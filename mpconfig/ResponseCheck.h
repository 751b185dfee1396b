#pragma once

#include <cstddef>
#include <cstdio>

// Judging the board's response to a script, one piece at a time.
namespace Kelvat {

// The board's product name in its notice that it resets at the end of a script.
inline constexpr char boardProductName[] = "QV Farwatch Management Processor";

// Judges one piece of `length` bytes (read only within them), writes what the user is meant
// to see to `out` (standard output or the log) or standard error, and leaves the verdict in
// script_errors and reset_pending. 0, or -1 when the checking ran out of memory.
int parse_response(const char* piece, std::size_t length, std::FILE* out);

} // namespace Kelvat
