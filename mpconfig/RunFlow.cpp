#include "mpconfig/RunFlow.h"

#include <cstdint>
#include <cstdio>

#include "mpconfig/BoardPackets.h"
#include "mpconfig/Console.h"
#include "mpconfig/Detection.h"
#include "mpconfig/Options.h"
#include "mpconfig/PacketExchange.h"
#include "mpconfig/ProgramState.h"
#include "mpconfig/RunTemporaries.h"
#include "mpconfig/StaleTemporaries.h"
#include "mpconfig/channel/TrsCi.h"
#include "platform/Host.h"

namespace Kelvat {

namespace {

constexpr std::size_t mgmtEnabledByte = 20;

constexpr char disabledText[] =
    "Vyk Farwatch functionality is Disabled.\nPlease enable Farwatch functionality before using this software.\n"
    "To Enable Farwatch functionality \n\tSet Vyk Security Override Switch to ON and \n\tUse Vyk ROM-based Setup "
    "Utility or Vyk Browser interface to enable farwatch functionality.\n\n";

// Exit codes of the run.
enum ExitCode : int {
    scriptSucceeded = 0,
    scriptFailed = 1,
    noBoardFound = 2,
    flashInProgress = 3,
    flashCheckFailed = 4,
    managementDisabled = 5,
    channelFunctionsMissing = 6,
    notRoot = 7,
    firmwareRefused = 8,
    badMinimumFirmware = 9,
    mgmtQueryFailed = 10,
    optionsFailed = 11,
};

void flushOut() { std::fflush(stdout); }

// Runs the checks and the send; `succeeded` tells whether "Script succeeded" is due.
int runChecksAndSend(int argc, char** argv, bool& succeeded)
{
    ProgramState& state = programState();
    if (!is_root_user()) {
        print_banner_err();
        std::fputs("You are not a root/superuser. Only root/superuser can access the utility.\n", stderr);
        return notRoot;
    }
    sweep_stale_temporaries(".");
    if (bind_channel_functions() != 0) {
        std::fputs("Error Loading the library libtrsci.so or libkelvat.so\n", stdout);
        return channelFunctionsMissing;
    }
    if (detect_management_processor() == 0)
        return noBoardFound;
    if (check_min_fw_argument(argv, argc) < 0) {
        std::fputs("ERROR: Please specify firmware level as numeric input.\n", stderr);
        print_usage();
        return badMinimumFirmware;
    }
    if (state.boardOps.check_firmware == nullptr || state.boardOps.check_firmware() != 0)
        return firmwareRefused;
    if (isChannelBoard(state.board_type)) {
        const int flash = check_flash_in_progress();
        if (flash == 3) {
            std::fputs("Firmware flash is in progress.Please wait for a while.\n", stderr);
            return flashInProgress;
        }
        if (flash == 1) {
            std::fputs("ERROR: General error detected while checking firmware flash\n", stderr);
            return flashCheckFailed;
        }
        if (check_mgmt_enabled() != 0) {
            print_banner_err();
            std::fputs("Could not get status of the Farwatch Functionality\n", stderr);
            return mgmtQueryFailed;
        }
        if (state.mgmt_disabled) {
            print_banner_err();
            std::fputs(disabledText, stderr);
            return managementDisabled;
        }
    }
    if (state.min_fw_given && argc == 3)
        return scriptSucceeded;
    if (parse_options(argc, argv) != 0)
        return optionsFailed;
    state.script_errors = 0;
    const int sent = state.boardOps.send != nullptr ? state.boardOps.send() : -1;
    if (sent != 0) {
        if (!state.alloc_failed && !state.script_read_error)
            std::fprintf(stderr, "Error processing the XML file : %s\n", state.script_file.c_str());
        return sent;
    }
    if (state.reset_pending)
        wait_for_firmware_reset();
    if (state.script_errors != 0) {
        std::fputs("Script failed \n", stdout);
        return scriptFailed;
    }
    succeeded = true;
    return scriptSucceeded;
}

void endRun(bool succeeded)
{
    ProgramState& state = programState();
    if (succeeded)
        std::fputs("Script succeeded \n", stdout);
    if (state.board_type != noBoard && state.boardOps.close != nullptr)
        state.boardOps.close();
    if (state.script_file_is_temporary && RunTemporaries::remove(state.script_file) != 0)
        std::fprintf(stderr, "Error deleting the temporary file %s\n", state.script_file.c_str());
    if (isChannelBoard(state.board_type) && !state.script_file.empty()) {
        flushOut();
        sleep_seconds(5);
    }
}

} // namespace

bool is_root_user() { return Platform::host().geteuid() == 0; }

int bind_channel_functions()
{
    ChannelFunctions& table = programState().channelFunctions;
    table = ChannelFunctions{TrsCiStatusText, TrsCiCreate, TrsCiFindDeviceNode, TrsCiSend, TrsCiRecv, TrsCiClose};
    if (table.TrsCiCreate == nullptr)
        return 1;
    if (table.TrsCiStatusText == nullptr || table.TrsCiFindDeviceNode == nullptr || table.TrsCiSend == nullptr ||
        table.TrsCiRecv == nullptr) {
        print_selinux_hint();
        return 1;
    }
    return 0;
}

void print_selinux_hint()
{
    std::fputs("Problem running kelvat on the machine\nRun kelvat after doing one of the following\n", stdout);
    std::fputs("\nTemporarily disable enforcement on a running system by\n", stdout);
    std::fputs("/usr/sbin/setenforce 0\n\t\tOR\n", stdout);
    std::fputs("Permanently disable enforcement during a system startup\n", stdout);
    std::fputs("change \"enforcing\" to \"disabled\" in \"/etc/selinux/config\" and reboot\n\n", stdout);
}

int check_mgmt_enabled()
{
    std::uint8_t reply[ReplySize::managementEnabled] = {};
    if (send_simple_command(Command::managementEnabled, reply, sizeof reply) != 0) {
        std::fputs("ERROR: Unable to communicate with the Management Processor.\n", stderr);
        return -1;
    }
    programState().mgmt_disabled = (reply[mgmtEnabledByte] & 1U) == 0;
    return 0;
}

void wait_for_firmware_reset()
{
    static constexpr const char* frames[] = {"\b\b| ", "\b\b/ ", "\b\b-- ", "\b\b\b\\ "};
    std::fputs("\nPlease wait while the firmware is reset. This might take a minute   ", stdout);
    flushOut();
    for (int round = 0; round < 15; ++round) {
        for (const char* frame : frames) {
            std::fputs(frame, stdout);
            sleep_seconds(1);
            flushOut();
        }
    }
    std::fputs("\b\b  \n", stdout);
    flushOut();
}

int run_kelvat(int argc, char** argv)
{
    print_banner_out();
    RunTemporaries::end_on_signals();
    bool succeeded = false;
    const int exitCode = runChecksAndSend(argc, argv, succeeded);
    endRun(succeeded);
    return exitCode;
}

} // namespace Kelvat
