#pragma once

#include <string>

namespace Kelvat {

// Early scan for the -m value; 0 (none, or accepted), -1 when missing or not numeric.
int check_min_fw_argument(char** argv, int argc);

// The option loop. Returns 0 when a script is to be sent, -1 on any error or failed action;
// after a successful action it closes the board and ends the process with 0.
int parse_options(int argc, char** argv);

// The option loop without ending the process: `actionDone` tells that an action succeeded
// (the board has been closed) and the process is to end with 0.
int run_option_loop(int argc, char** argv, bool& actionDone);

// The longest receive time-out -t may set, in seconds: its milliseconds stay a positive 32-bit number.
constexpr long maxTimeoutSeconds = 2147483;

// Copies standard input into a new temporary file "tmpXMLinputFile%2d.xml" of the working
// directory; `counter` is the number tried last. 0 with `name` set, or -1 after a message.
int copy_standard_input(int& counter, std::string& name);

} // namespace Kelvat
