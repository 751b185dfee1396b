/*
 * Builds the boards' reply packets from the machine's board description. vykReply and olderReply
 * are the entries: each picks a builder by the request's command, which makes a zero-filled packet
 * of a fixed size and writes fields at fixed offsets, and injectResponse then has the last word on
 * the finished reply. No value means that the board stays silent, either for an unknown command or
 * because the description asks for it. The put functions drop or cut what would pass the packet's
 * end, so some builders serve both boards with different sizes.
 */
#include "simulator/devices/boards/BoardReplies.h"

#include "simulator/devices/boards/BoardPackets.h"
#include "simulator/machine/BoardCatalogue.h"

namespace Simulator::Boards {

namespace {

// Reply sizes: what the host's receive buffer for each reply holds.
constexpr std::size_t STATUS_REPLY = 72;
constexpr std::size_t HOST_REPLY = 386;
constexpr std::size_t USER_LIST_REPLY = 1358;
constexpr std::size_t RESET_REPLY = 12;
constexpr std::size_t NETWORK_REPLY = 276;
constexpr std::size_t DHCP_REPLY = 348;
constexpr std::size_t FLASH_REPLY = 188;
constexpr std::size_t DIRECTORY_REPLY = 1344;
constexpr std::size_t USER_RECORD_REPLY = 423;
constexpr std::size_t MANAGEMENT_REPLY = 104;
constexpr std::size_t OLDER_REPLY = 1024;
constexpr std::size_t OLDER_HOST_REPLY = 400;

constexpr std::size_t USER_ENTRIES = 25;
constexpr std::size_t USER_ENTRY_FIRST = 58;
constexpr std::size_t USER_ENTRY_SIZE = 54;
// User identifiers count up from here by list position: index 0 is 0x101 and index 24, the last
// that is served, is 0x119.
constexpr std::uint32_t FIRST_USER_IDENTIFIER = 0x101;
constexpr std::uint32_t NO_SUCH_USER = 1;

// The flash-status sub-functions that ask whether a flash is in progress.
constexpr std::uint32_t FLASH_QUERY = 1;
constexpr std::uint32_t FLASH_QUERY_LATER = 5;

// A missing setting or attribute gives 0. Most settings keep their address in VALUE; the static
// routes use DEST and GATEWAY.
std::uint32_t address(const BoardSettingGroup& group, const std::string& name, const std::string& attribute = "VALUE")
{
    const BoardSetting* setting = group.find(name);
    const std::string* text = setting != nullptr ? setting->attribute(attribute) : nullptr;
    std::uint32_t word = 0;
    if (text != nullptr)
        parseAddress(*text, word);
    return word;
}

// Only an exact capital Y counts as yes.
bool yes(const BoardSettingGroup& group, const std::string& name) { return group.value(name) == "Y"; }

std::uint32_t bit(bool set, unsigned which) { return set ? 1U << which : 0; }

void putRoutes(std::string& reply, const BoardSettingGroup& network)
{
    constexpr std::size_t FIRST_ROUTE = 68;
    // Each route takes 8 bytes, destination then gateway: 68 and 72, 76 and 80, 84 and 88. The
    // third ends at 92, where dhcpReply puts the domain name.
    for (unsigned r = 0; r < 3; ++r) {
        const std::string name = "STATIC_ROUTE_" + std::to_string(r + 1);
        put32(reply, FIRST_ROUTE + 8 * r, address(network, name, "DEST"));
        put32(reply, FIRST_ROUTE + 8 * r + 4, address(network, name, "GATEWAY"));
    }
}

void putAddresses(std::string& reply, const BoardSettingGroup& network)
{
    put32(reply, 32, address(network, "IP_ADDRESS"));
    put32(reply, 36, address(network, "SUBNET_MASK"));
    put32(reply, 40, address(network, "GATEWAY_IP_ADDRESS"));
    put32(reply, 44, address(network, "PRIM_DNS_SERVER"));
    // The name may run past its 50 bytes, as the boards send it.
    putText(reply, 48, reply.size(), network.value("DNS_NAME"));
}

std::string directoryReply(std::uint16_t command, const ManagementBoardDescription& board, std::size_t size)
{
    const BoardSettingGroup& directory = board.groups.at("directory");
    std::string reply = packet(command, size);
    // Bit 1 has the opposite sense of its setting: it is set when local accounts are switched off.
    put32(reply, 12, bit(yes(directory, "DIR_AUTHENTICATION_ENABLED"), 0) | bit(directory.value("DIR_LOCAL_USER_ACCT") == "N", 1));
    // The leading "0" makes an empty port convert to 0 where std::stoul would throw. The
    // conversion is decimal all the same, so "0636" is 636.
    put16(reply, 16, static_cast<std::uint32_t>(std::stoul("0" + directory.value("DIR_SERVER_PORT"))));
    putText(reply, 18, 128, directory.value("DIR_SERVER_ADDRESS"));
    putText(reply, 146, 256, directory.value("DIR_OBJECT_DN"));
    putText(reply, 444, 128, directory.value("DIR_USER_CONTEXT_1"));
    putText(reply, 572, 128, directory.value("DIR_USER_CONTEXT_2"));
    // The last text may fill the rest of the packet: 644 bytes in a reply of 1344, 324 in the
    // older board's 1024.
    putText(reply, 700, size, directory.value("DIR_USER_CONTEXT_3"));
    return reply;
}

std::string userListReply(std::uint16_t command, const ManagementBoardDescription& board)
{
    std::string reply = packet(command, USER_LIST_REPLY);
    // Users past the 25th are left out, and unused entries keep the identifier 0.
    for (std::size_t i = 0; i < board.users.size() && i < USER_ENTRIES; ++i) {
        // Entry 2 starts at 58 + 2 * 54 = 166: its identifier is there and its login at 170, with
        // 50 bytes of room.
        put32(reply, USER_ENTRY_FIRST + USER_ENTRY_SIZE * i, userIdentifier(i));
        putText(reply, USER_ENTRY_FIRST + USER_ENTRY_SIZE * i + 4, USER_ENTRY_SIZE - 4, board.users[i].login);
    }
    return reply;
}

std::string hostReply(std::uint16_t command, const ManagementBoardDescription& board, std::size_t size, bool older)
{
    std::string reply = packet(command, size);
    putText(reply, 12, 50, board.serverName);
    // The older board has two layouts: the server number lies at 343 unless olderHostLayout asks
    // for 62, directly behind the 50-byte name, where the Vyk board has it too.
    if (older && !board.olderHostLayout)
        putText(reply, 343, size, board.serverNumber);
    else
        putText(reply, 62, size, board.serverNumber);
    return reply;
}

std::string vykUserRecord(const ManagementBoardDescription& board, std::uint32_t identifier)
{
    std::string reply = packet(Command::userRecord | Command::replyBit, USER_RECORD_REPLY);
    const BoardUser* user = userOf(board, identifier);
    if (user == nullptr) {
        // An unknown identifier still gets a full-sized reply, with the status set and the other
        // fields zero.
        put32(reply, Header::status, NO_SUCH_USER);
        return reply;
    }
    // An administrator who may also configure the board gets bits 0 and 7, 0x81. The same mask
    // goes into both fields below.
    const std::uint32_t privileges = bit(user->has("ADMIN_PRIV"), 0) | bit(user->has("REMOTE_CONS_PRIV"), 1) |
                                     bit(user->has("RESET_SERVER_PRIV"), 2) | bit(user->has("VIRTUAL_MEDIA_PRIV"), 3) |
                                     bit(user->has("CONFIG_VYK_PRIV"), 7);
    put32(reply, 16, privileges);
    put32(reply, 24, privileges);
    // Each name may run past its field into the next, which is written after it.
    putText(reply, 273, reply.size(), user->name);
    // Must follow the name: one of 60 bytes reaches from 273 to 332, and the login then overwrites
    // it from 323 on. Read as text, such a name therefore runs on into the login.
    putText(reply, 323, reply.size(), user->login);
    putText(reply, 373, 50, "");
    return reply;
}

std::string olderUserRecord(const ManagementBoardDescription& board, std::uint32_t identifier)
{
    std::string reply = packet(Command::olderUserRecord | Command::replyBit, OLDER_REPLY);
    const BoardUser* user = userOf(board, identifier);
    if (user == nullptr) {
        put32(reply, Header::status, NO_SUCH_USER);
        return reply;
    }
    // The bits are placed differently from the Vyk record, so the masks cannot be shared:
    // administration is bit 6 here and bit 0 there, and bit 3 stays clear. The field is 16 bits
    // wide.
    put16(reply, 12, bit(user->has("LOGIN_PRIV"), 0) | bit(user->has("RESET_SERVER_PRIV"), 1) | bit(user->has("REMOTE_CONS_PRIV"), 2) |
                         bit(user->has("VIRTUAL_MEDIA_PRIV"), 4) | bit(user->has("CONFIG_RUDK_PRIV"), 5) | bit(user->has("ADMIN_PRIV"), 6));
    // Each name may run past its field into the next, which is written after it.
    putText(reply, 16, reply.size(), user->name);
    // The fields lie 50 bytes apart, at 16, 66 and 116, and have to be written in that order for
    // the same overrun.
    putText(reply, 66, reply.size(), user->login);
    putText(reply, 116, 50, "");
    return reply;
}

std::string dhcpReply(std::uint16_t command, const BoardSettingGroup& network, std::size_t size, bool older)
{
    std::string reply = packet(command, size);
    // Only the older board tells here, in bit 0, whether DHCP is on; the Vyk board tells it in bit
    // 1 of its network settings.
    put32(reply, 12, bit(older && yes(network, "DHCP_ENABLE"), 0) | bit(yes(network, "DHCP_GATEWAY"), 1) | bit(yes(network, "DHCP_DNS_SERVER"), 2) |
                         bit(yes(network, "DHCP_STATIC_ROUTE"), 3) | bit(yes(network, "DHCP_WINS_SERVER"), 4) |
                         bit(yes(network, "REG_WINS_SERVER"), 5));
    put32(reply, 40, address(network, "PRIM_WINS_SERVER"));
    putRoutes(reply, network);
    putText(reply, 92, reply.size(), network.value("DOMAIN_NAME"));
    return reply;
}

} // namespace

std::uint32_t userIdentifier(std::size_t index) { return FIRST_USER_IDENTIFIER + static_cast<std::uint32_t>(index); }

// The inverse of userIdentifier. It stops at the same 25 users as the list, so a user who is not
// listed cannot be fetched by a guessed identifier either. The pointer leads into board.users and
// holds only while that list is unchanged.
const BoardUser* userOf(const ManagementBoardDescription& board, std::uint32_t identifier)
{
    if (identifier < FIRST_USER_IDENTIFIER || identifier - FIRST_USER_IDENTIFIER >= board.users.size() ||
        identifier - FIRST_USER_IDENTIFIER >= USER_ENTRIES)
        return nullptr;
    return &board.users[identifier - FIRST_USER_IDENTIFIER];
}

// Applies the description's prepared responses for this command to a finished reply; false means
// that no reply is to be sent. All matching entries are applied in turn, so a later status
// replaces an earlier one, and "none" ends the search at once.
bool injectResponse(const ManagementBoardDescription& board, std::uint16_t command, std::string& reply)
{
    for (const BoardResponse& response : board.responses) {
        if (!response.command || *response.command != command)
            continue;
        if (response.reply == "none")
            return false;
        // Flipping the low seven bits gives a command that differs from the one asked: 0x02 is
        // answered as 0x7D with the reply bit, 0x807D. A status of the same entry is still
        // written.
        if (response.reply == "other")
            put16(reply, Header::command, (command ^ 0x7F) | Command::replyBit);
        // This replaces the first four bytes after the header, whatever the builder put there.
        if (response.status)
            put32(reply, Header::status, *response.status);
    }
    return true;
}

std::optional<std::string> vykReply(const ManagementBoardDescription& board, const std::string& request)
{
    // A request too short to hold a command reads as 0, which no case takes, so it gets no reply.
    const auto command = static_cast<std::uint16_t>(get16(request, Header::command));
    const std::uint16_t answer = command | Command::replyBit;
    // at() throws when the group is missing, so a description needs its network group even for
    // commands that do not use it.
    const BoardSettingGroup& network = board.groups.at("network");
    std::string reply;
    switch (command) {
    case Command::status:
        reply = packet(answer, STATUS_REPLY);
        // Major version in the high byte, minor in the low: 2 and 31 give 0x021F.
        put16(reply, 16, board.firmwareMajor << 8 | board.firmwareMinor);
        put32(reply, 30, board.deviceType);
        reply[71] = static_cast<char>(board.generation);
        break;
    case Command::hostInformation:
        reply = hostReply(answer, board, HOST_REPLY, false);
        break;
    case Command::userList:
        reply = userListReply(answer, board);
        break;
    case Command::networkSettings:
        reply = packet(answer, NETWORK_REPLY);
        // Bits 3 and 4 stand for the slower choices, 10 and half duplex. A fixed 10 at half duplex
        // with DHCP on gives 2 + 8 + 16 = 26.
        put32(reply, 16, bit(yes(network, "DHCP_ENABLE"), 1) | bit(yes(network, "SPEED_AUTOSELECT"), 2) |
                             bit(network.value("NIC_SPEED") == "10", 3) | bit(!yes(network, "FULL_DUPLEX"), 4));
        putAddresses(reply, network);
        break;
    case Command::dhcpWinsSettings:
        reply = dhcpReply(answer, network, DHCP_REPLY, false);
        break;
    case Command::flashStatus: {
        reply = packet(answer, FLASH_REPLY);
        // Other sub-functions get status 0 even while a flash is in progress. A request that ends
        // before this field reads as 0.
        const std::uint32_t subFunction = get32(request, 8);
        if (board.flashInProgress && (subFunction == FLASH_QUERY || subFunction == FLASH_QUERY_LATER))
            put32(reply, Header::status, 1);
        break;
    }
    case Command::directorySettings:
        reply = directoryReply(answer, board, DIRECTORY_REPLY);
        break;
    case Command::userRecord:
        reply = vykUserRecord(board, get32(request, 8));
        break;
    case Command::management:
        reply = packet(answer, MANAGEMENT_REPLY);
        reply[20] = board.managementEnabled ? 1 : 0;
        break;
    case Command::reset:
        reply = packet(answer, RESET_REPLY);
        break;
    default:
        return std::nullopt;
    }
    // Comes after the switch so that it can override any field of the finished reply.
    if (!injectResponse(board, command, reply))
        return std::nullopt;
    return reply;
}

std::optional<std::string> olderReply(const ManagementBoardDescription& board, const std::string& request)
{
    const auto command = static_cast<std::uint16_t>(get16(request, Header::command));
    const std::uint16_t answer = command | Command::replyBit;
    const BoardSettingGroup& network = board.groups.at("network");
    std::string reply;
    switch (command) {
    case Command::status:
        reply = packet(answer, OLDER_REPLY);
        // Only the low four bits of the major version are kept here: 17 would be sent as 1.
        put16(reply, 16, (board.firmwareMajor & 0x0F) << 8 | board.firmwareMinor);
        reply[68] = board.firstModel ? 1 : 2;
        break;
    case Command::hostInformation:
        reply = hostReply(answer, board, OLDER_HOST_REPLY, true);
        break;
    case Command::olderUserRecord:
        reply = olderUserRecord(board, get32(request, 8));
        break;
    case Command::userList:
        reply = userListReply(answer, board);
        break;
    case Command::networkSettings:
        reply = packet(answer, OLDER_REPLY);
        // The sense is turned round against the Vyk reply: bit 2 means a fixed speed, bit 3 means
        // 100 and bit 4 full duplex. A fixed 100 at full duplex gives 4 + 8 + 16 = 28.
        put32(reply, 16, bit(!yes(network, "SPEED_AUTOSELECT"), 2) | bit(network.value("NIC_SPEED") == "100", 3) |
                             bit(yes(network, "FULL_DUPLEX"), 4));
        putAddresses(reply, network);
        break;
    case Command::dhcpWinsSettings:
        reply = dhcpReply(answer, network, OLDER_REPLY, true);
        break;
    case Command::directorySettings:
        reply = directoryReply(answer, board, OLDER_REPLY);
        break;
    case Command::reset:
        reply = packet(answer, RESET_REPLY);
        break;
    // The Vyk board's own commands, such as flashStatus, management and userRecord, end here
    // without a reply.
    default:
        return std::nullopt;
    }
    if (!injectResponse(board, command, reply))
        return std::nullopt;
    return reply;
}

} // namespace Simulator::Boards
