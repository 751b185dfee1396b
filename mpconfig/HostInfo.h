#pragma once

namespace Kelvat {

// Prints the host information that the channel board records; 0, or 1 when the board did not supply it.
int print_host_info();

} // namespace Kelvat
