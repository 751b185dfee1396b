// Stand-ins for the channel board's side until its own units replace them: every call
// fails as a missing board would, so the program links and the older board's path runs.
#include <cerrno>

#include "mpconfig/PacketExchange.h"
#include "mpconfig/ProgramState.h"
#include "mpconfig/VykOperations.h"

namespace Kelvat {

int open_channel()
{
    programState().channel_errno = ENOENT;
    return 1;
}
int send_simple_command(std::uint16_t, void*, std::uint16_t) { return 1; }
std::int32_t exchange_packet(const void*, std::uint16_t, void*, std::uint16_t) { return -1; }
std::uint32_t send_packet(std::uint16_t, std::uint16_t, const void*) { return 4; }
std::uint32_t send_file_reply(std::uint16_t, std::uint16_t, std::uint32_t, std::uint16_t, const void*) { return 4; }
std::uint16_t recv_004X(void*, std::uint16_t) { return 0; }
int check_flash_in_progress() { return 1; }
int reinit_channel(int) { return 1; }
int reset_channel() { return 1; }
std::uint32_t close_channel() { return 0; }
void shutdown_channel() {}
int send_script() { return 12; }
int capture_config(const char*) { return 1; }

} // namespace Kelvat
