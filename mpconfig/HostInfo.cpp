#include "mpconfig/HostInfo.h"

#include <cstdio>

#include "mpconfig/BoardPackets.h"
#include "mpconfig/ByteFields.h"
#include "mpconfig/PacketExchange.h"

namespace Kelvat {

namespace {

constexpr std::size_t serverNameOffset = 12;
constexpr std::size_t serverNameWidth = 50;
constexpr std::size_t serverNumberOffset = 62;

} // namespace

int print_host_info()
{
    std::uint8_t reply[ReplySize::hostInformation] = {};
    if (send_simple_command(Command::hostInformation, reply, sizeof reply) != 0) {
        std::fputs("ERROR: Unable to retrieve Host/Server information\n", stderr);
        return 1;
    }
    const std::string name = textAt(reply, sizeof reply, serverNameOffset, serverNameWidth);
    const std::string number = textAt(reply, sizeof reply, serverNumberOffset, sizeof reply - serverNumberOffset);
    std::printf("Host Information:\n\t\t\tServer Name: %s\n\t\t\tServer Number: %s\n", name.c_str(), number.c_str());
    return 0;
}

} // namespace Kelvat
