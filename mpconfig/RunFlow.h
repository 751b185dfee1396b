#pragma once

// The program's run: the board checks, the options and the script send; returns the exit code.
namespace Kelvat {

int run_kelvat(int argc, char** argv);
bool is_root_user();
int bind_channel_functions();
void print_selinux_hint();
int check_mgmt_enabled();
// The 60-second spinner while the board restarts after a script that announced a reset.
void wait_for_firmware_reset();

} // namespace Kelvat
