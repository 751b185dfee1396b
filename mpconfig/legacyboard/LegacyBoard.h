#pragma once

// The older board's operations that detection places in BoardOps.
namespace Kelvat {

// Opens the older board's node; 0 when open, 1 after saving errno in legacy_errno.
int open_legacy_node();
int detect_legacy_board();
int capture_config_legacy(const char* file);
int print_legacy_host_info();
int reset_legacy_board();
int send_script_legacy();
void close_legacy_node();

} // namespace Kelvat
