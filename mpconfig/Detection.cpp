#include "mpconfig/Detection.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "mpconfig/Console.h"
#include "mpconfig/FirmwareCheck.h"
#include "mpconfig/HostInfo.h"
#include "mpconfig/PacketExchange.h"
#include "mpconfig/ProgramState.h"
#include "mpconfig/ReplayableCapture.h"
#include "mpconfig/VykOperations.h"
#include "mpconfig/legacyboard/LegacyBoard.h"

namespace Kelvat {

namespace {

constexpr float legacyRequiredFw = 1.13f;
constexpr float channelRequiredFw = 1.41f;

constexpr BoardOps legacyOps{detect_legacy_board, capture_config_legacy, nullptr, print_legacy_host_info,
                             reset_legacy_board,  send_script_legacy,    close_legacy_node};
constexpr BoardOps channelOps{vyk_check_fwrevision, capture_config, transform_config, print_host_info,
                              reset_channel,        send_script,    shutdown_channel};

bool missingOrAbsent(int error) { return error == ENOENT || error == ENODEV; }

} // namespace

int detect_management_processor()
{
    ProgramState& state = programState();
    if (open_legacy_node() == 0) {
        state.board_type = legacyBoard;
        state.required_fw = legacyRequiredFw;
        state.boardOps = legacyOps;
        return legacyBoard;
    }
    if (open_channel() == 0) {
        state.board_type = channelBoardUnidentified;
        state.required_fw = channelRequiredFw;
        state.boardOps = channelOps;
        return channelBoardUnidentified;
    }
    print_banner_out();
    std::fflush(stdout);
    state.board_type = noBoard;
    if (state.legacy_errno == ENOENT && state.channel_errno == ENOENT) {
        std::fputs("ERROR:  Could not find the Management Processor Device Node.\n\tPlease check if the Vyk driver "
                   "module is installed and running properly.\n\tACTION REQUIRED: Install/Re-install qv Farwatch "
                   "driver package('qv-vyk' RPM) for Vyk. \n",
                   stderr);
        return noBoard;
    }
    if (missingOrAbsent(state.legacy_errno) && missingOrAbsent(state.channel_errno)) {
        std::fputs("ERROR:  Couldn't detect Management Processor device.\n\tManagement Processor Driver module is not "
                   "running OR \n\tManagement Processor Hardware does not exist OR \n\tThere is some problem in "
                   "detecting Management Processor Hardware.\n",
                   stderr);
        return noBoard;
    }
    std::fputs("ERROR: A general system error occurred while detecting Management Processor. \nACTION REQUIRED: "
               "Check if Vyk and Vyk driver are up and running.\n",
               stderr);
    std::exit(-1);
}

} // namespace Kelvat
