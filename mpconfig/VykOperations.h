#pragma once

// The channel board's operations that detection places in BoardOps and whose bodies live
// with the channel board's script transfer and capture.
namespace Kelvat {

// Sends script_file to the channel board; 0, or the failure code 12 to 20.
int send_script();
// Writes the board's directory, network and user settings as a script; 0 when written.
int capture_config(const char* file);

} // namespace Kelvat
