// The older board's detection probe, firmware check, host information and reset.
#include <cerrno>
#include <cstdio>

#include <fcntl.h>

#include "mpconfig/ByteFields.h"
#include "mpconfig/Console.h"
#include "mpconfig/ProgramState.h"
#include "mpconfig/legacyboard/LegacyBoard.h"
#include "mpconfig/legacyboard/LegacyRequestLayer.h"
#include "platform/Host.h"

namespace Kelvat {

namespace {

constexpr std::size_t hostReplySize = 1024;
constexpr std::size_t serverNameOffset = 12;
constexpr std::size_t oldServerNumberOffset = 62;
constexpr std::size_t serverNumberOffset = 343;
constexpr unsigned resetSettleSeconds = 15;

} // namespace

int open_legacy_node()
{
    LegacyRequestArea* area = legacy_area();
    if (area == nullptr) {
        programState().legacy_errno = ENOMEM;
        return 1;
    }
    area->legacy_fd = Platform::host().open(legacyNodePath, O_RDWR);
    if (area->legacy_fd < 0) {
        programState().legacy_errno = errno;
        return 1;
    }
    return 0;
}

int detect_legacy_board()
{
    ProgramState& state = programState();
    state.fw_version = legacy_firmware_version();
    if (state.fw_version == 0.0f) {
        const bool unsupported = state.unsupported_model != 0;
        state.unsupported_model = 0;
        print_banner_out();
        std::fflush(stdout);
        std::fputs(unsupported ? "ERROR: KELVAT doesn't support RUDAK Card\n"
                               : "ERROR: Unable to communicate with the Management Processor.\n",
                   stderr);
        return -1;
    }
    if (state.user_min_fw > state.required_fw)
        state.required_fw = state.user_min_fw;
    if (state.required_fw > state.fw_version) {
        std::fprintf(stderr,
                     "ERROR: The current %s firmware version (%4.2f) is less than the specified \n\tminimum firmware "
                     "level.\n       Version %4.2f or greater is required.\n",
                     "RUDAK-II", static_cast<double>(state.fw_version), static_cast<double>(state.required_fw));
        return -1;
    }
    std::printf("Firmware Revision = %.2f Device type = RUDAK-II Driver name = trsrid\n",
                static_cast<double>(state.fw_version));
    return 0;
}

int print_legacy_host_info()
{
    const std::uint8_t* reply = legacy_get_host_info();
    if (reply == nullptr) {
        std::fputs("ERROR: Unable to retrieve host information\n", stderr);
        return 1;
    }
    const std::string name = textAt(reply, hostReplySize, serverNameOffset, hostReplySize);
    const std::string number = textAt(reply, hostReplySize, serverNumberOffset, hostReplySize);
    std::printf("Host Information:\n\t                Server Name: %s\n", name.c_str());
    if (!number.empty())
        std::printf("\t\t\tServer Number: %s\n", number.c_str());
    else
        std::printf("Server Number: %s\n", textAt(reply, hostReplySize, oldServerNumberOffset, hostReplySize).c_str());
    return 0;
}

int reset_legacy_board()
{
    if (legacy_request_reset() != 0)
        return 1;
    const int result = legacy_post_reset();
    std::fflush(stdout);
    sleep_seconds(resetSettleSeconds);
    return result == 0 ? 0 : 1;
}

} // namespace Kelvat
