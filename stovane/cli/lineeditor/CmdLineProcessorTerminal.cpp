#include "cli/lineeditor/CmdLineProcessor.h"

#include <csignal>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr std::int32_t FALLBACK_COLUMNS = 80;
constexpr std::int32_t COLUMNS_NOT_USED = 4;

// The attributes saved by the last Set_Raw_Terminal. Two slots, so that a restore from a
// signal handler never reads a half-written copy: the new copy goes into the other slot and
// only then becomes the current one.
termios savedAttributes[2];
volatile std::sig_atomic_t currentSlot = -1;

} // namespace

void CmdLineProcessor::Set_Raw_Terminal()
{
    const int slot = currentSlot == 0 ? 1 : 0;
    if (tcgetattr(STDIN_FILENO, &savedAttributes[slot]) != 0) {
        return;
    }
    termios raw = savedAttributes[slot];
    cfmakeraw(&raw);
    raw.c_oflag |= OPOST;
    currentSlot = slot;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

void CmdLineProcessor::Restore_Terminal()
{
    const int slot = currentSlot;
    if (slot >= 0) {
        tcsetattr(STDIN_FILENO, TCSANOW, &savedAttributes[slot]);
    }
}

std::int32_t CmdLineProcessor::Get_Terminal_Width()
{
    winsize size{};
    const bool known = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0;
    const std::int32_t columns = known ? static_cast<std::int32_t>(size.ws_col) : FALLBACK_COLUMNS;
    return columns - COLUMNS_NOT_USED;
}
