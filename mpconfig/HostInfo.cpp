#include "mpconfig/HostInfo.h"

#include <algorithm>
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
    std::uint32_t received = 0;
    if (send_simple_command(Command::hostInformation, reply, sizeof reply, received) != 0) {
        std::fputs("ERROR: Unable to retrieve Host/Server information\n", stderr);
        return 1;
    }
    // The texts are read only within their fields and the bytes that arrived.
    const std::size_t size = std::min<std::size_t>(received, sizeof reply);
    const std::string name = textAt(reply, size, serverNameOffset, serverNameWidth);
    const std::string number = textAt(reply, size, serverNumberOffset, size);
    std::printf("Host Information:\n\t\t\tServer Name: %s\n\t\t\tServer Number: %s\n", name.c_str(), number.c_str());
    return 0;
}

} // namespace Kelvat
