#pragma once

#include <cstdint>

// What the program writes on the terminal in more than one place, and its waits.
namespace Kelvat {

// The two banner lines, on standard output or standard error.
void print_banner_out();
void print_banner_err();
// The usage text, on standard output.
void print_usage();
// printf-style output on standard error; the callers write only when debug_level is above 1.
int debug_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// True when debug lines are written.
bool debugging();
// Fixed waits, through the host seam so that a simulated machine only moves its clock.
void sleep_seconds(unsigned seconds);
void sleep_milliseconds(unsigned milliseconds);

} // namespace Kelvat
