// Operations still to be written; each fails as an unusable board would.
#include <cerrno>

#include "mpconfig/FirmwareCheck.h"
#include "mpconfig/HostInfo.h"
#include "mpconfig/ProgramState.h"
#include "mpconfig/ReplayableCapture.h"
#include "mpconfig/legacyboard/LegacyBoard.h"

namespace Kelvat {

int vyk_check_fwrevision() { return -1; }
int print_host_info() { return 1; }
int transform_config(const char*) { return 1; }
int open_legacy_node()
{
    programState().legacy_errno = ENOENT;
    return 1;
}
int detect_legacy_board() { return -1; }
int capture_config_legacy(const char*) { return 1; }
int print_legacy_host_info() { return 1; }
int reset_legacy_board() { return 1; }
int send_script_legacy() { return -1; }
void close_legacy_node() {}

} // namespace Kelvat
