// The channel board's configuration capture: five kinds of fixed-layout queries, written line
// by line as a write script while they are answered.
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "mpconfig/BoardPackets.h"
#include "mpconfig/CapturedConfigFile.h"
#include "mpconfig/OutputFile.h"
#include "mpconfig/PacketExchange.h"
#include "mpconfig/VykOperations.h"
#include "platform/Host.h"

namespace Kelvat {

namespace {

// Offsets in the replies, header included.
namespace Directory {
constexpr std::size_t flags = 12;
constexpr std::size_t port = 16;
constexpr std::size_t serverAddress = 18;
constexpr std::size_t objectDn = 146;
constexpr std::size_t userContext1 = 444;
constexpr std::size_t userContext2 = 572;
constexpr std::size_t userContext3 = 700;
constexpr std::size_t serverAddressWidth = 128;
constexpr std::size_t objectDnWidth = 256;
constexpr std::size_t userContextWidth = 128;
constexpr std::uint32_t authenticationEnabled = 1U << 0;
constexpr std::uint32_t localAccountsOff = 1U << 1;
} // namespace Directory

namespace Network {
constexpr std::size_t flags = 16;
constexpr std::size_t ipAddress = 32;
constexpr std::size_t subnetMask = 36;
constexpr std::size_t gateway = 40;
constexpr std::size_t primaryDns = 44;
constexpr std::size_t dnsName = 48;
constexpr std::size_t dnsNameWidth = 50;
constexpr std::uint32_t dhcpEnabled = 1U << 1;
constexpr std::uint32_t speedAutoselect = 1U << 2;
constexpr std::uint32_t speed10 = 1U << 3;
constexpr std::uint32_t notFullDuplex = 1U << 4;
} // namespace Network

namespace DhcpWins {
constexpr std::size_t flags = 12;
constexpr std::size_t primaryWins = 40;
constexpr std::size_t routes = 68;
constexpr std::size_t routeSize = 8;
constexpr std::size_t domainName = 92;
constexpr std::size_t domainNameWidth = 128;
} // namespace DhcpWins

namespace Users {
constexpr std::size_t firstIdentifier = 58;
constexpr std::size_t entrySize = 54;
constexpr int entries = 12;
constexpr std::size_t privilegesA = 16;
constexpr std::size_t privilegesB = 24;
constexpr std::size_t userName = 273;
constexpr std::size_t loginName = 323;
constexpr std::size_t nameWidth = 50;
} // namespace Users

constexpr std::size_t replyAreaSize = 1358;
constexpr std::size_t clearedHeaderSize = 12;
constexpr char administrator[] = "Administrator";

std::uint32_t u32At(const std::uint8_t* reply, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, reply + offset, sizeof value);
    return value;
}

std::uint16_t u16At(const std::uint8_t* reply, std::size_t offset)
{
    std::uint16_t value = 0;
    std::memcpy(&value, reply + offset, sizeof value);
    return value;
}

// A text that the board's field may overrun: read within the reply, then cut to `keep`
// characters when it is longer than `whole`.
std::string cutText(const std::uint8_t* reply, std::size_t offset, std::size_t capacity, std::size_t whole,
                    std::size_t keep)
{
    std::string text = field_text(reply, offset, capacity - offset);
    if (text.size() > whole)
        text.resize(keep);
    return text;
}

struct DhcpFlag {
    CaptureLine line;
    std::uint32_t bit;
};

constexpr std::array<DhcpFlag, 5> dhcpFlags{{
    {CaptureLine::dhcpGateway, 1U << 1},
    {CaptureLine::dhcpDnsServer, 1U << 2},
    {CaptureLine::dhcpStaticRoute, 1U << 3},
    {CaptureLine::dhcpWinsServer, 1U << 4},
    {CaptureLine::regWinsServer, 1U << 5},
}};

struct Privilege {
    CaptureLine line;
    std::uint32_t bit;
};

constexpr std::array<Privilege, 5> privileges{{
    {CaptureLine::adminPriv, 1U << 0},
    {CaptureLine::remoteConsPriv, 1U << 1},
    {CaptureLine::resetServerPriv, 1U << 2},
    {CaptureLine::virtualMediaPriv, 1U << 3},
    {CaptureLine::configVykPriv, 1U << 7},
}};

constexpr std::array<CaptureLine, 3> staticRoutes{CaptureLine::staticRoute1, CaptureLine::staticRoute2,
                                                  CaptureLine::staticRoute3};

class Capture {
public:
    explicit Capture(std::FILE* file) : m_file(file) {}

    int run();

private:
    bool writeHeader();
    bool query(std::uint16_t command, std::uint16_t capacity);
    void writeDirectory();
    void writeNetwork();
    void writeDhcpWins();
    bool writeUsers();
    void writeAccount();

    std::FILE* m_file;
    std::array<std::uint8_t, replyAreaSize> m_reply{};
    std::array<std::uint8_t, replyAreaSize> m_list{};
};

int fail(const char* message)
{
    std::fputs(message, stderr);
    return 1;
}

int Capture::run()
{
    write_capture_fixed(m_file, CaptureLine::versionComment);
    if (!writeHeader())
        return 1;
    if (!query(Command::directorySettings, ReplySize::directorySettings))
        return fail("ERROR: Unable to retrieve directory settings\n");
    writeDirectory();
    std::fflush(m_file);
    if (!query(Command::networkSettings, ReplySize::networkSettings))
        return fail("ERROR: Unable to retrieve network settings\n");
    writeNetwork();
    if (!query(Command::dhcpWinsSettings, ReplySize::dhcpWinsSettings))
        return fail("ERROR: Unable to retrieve DHCP/WINS settings\n");
    writeDhcpWins();
    if (!writeUsers())
        return fail("ERROR: Unable to retrieve User information\n");
    write_capture_fixed(m_file, CaptureLine::userInfoEnd);
    write_capture_fixed(m_file, CaptureLine::loginEnd);
    write_capture_fixed(m_file, CaptureLine::rootEnd);
    return 0;
}

bool Capture::writeHeader()
{
    timespec now{};
    if (Platform::host().clock_gettime(CLOCK_REALTIME, &now) < 0) {
        fail("ERROR: KELVAT could not retrieve current time from the system\n.");
        return false;
    }
    std::tm local{};
    if (::localtime_r(&now.tv_sec, &local) == nullptr) {
        fail("ERROR: KELVAT encountered some problems when trying to retrieve the current time.\n");
        return false;
    }
    write_capture_generated(m_file, local);
    write_capture_fixed(m_file, CaptureLine::rootStart);
    write_capture_fixed(m_file, CaptureLine::loginStart);
    return true;
}

// One settings query into the reply area, its header and status word cleared first.
bool Capture::query(std::uint16_t command, std::uint16_t capacity)
{
    std::memset(m_reply.data(), 0, clearedHeaderSize);
    return send_simple_command(command, m_reply.data(), capacity) == 0;
}

void Capture::writeDirectory()
{
    const std::uint8_t* const reply = m_reply.data();
    const std::uint32_t flags = u32At(reply, Directory::flags);
    write_capture_fixed(m_file, CaptureLine::dirInfoStart);
    write_capture_fixed(m_file, CaptureLine::modDirConfigStart);
    write_capture_flag(m_file, CaptureLine::dirAuthenticationEnabled, (flags & Directory::authenticationEnabled) != 0);
    write_capture_flag(m_file, CaptureLine::dirLocalUserAcct, (flags & Directory::localAccountsOff) == 0);
    write_capture_text(m_file, CaptureLine::dirServerAddress,
                       field_text(reply, Directory::serverAddress, Directory::serverAddressWidth));
    write_capture_number(m_file, CaptureLine::dirServerPort, u16At(reply, Directory::port));
    write_capture_text(m_file, CaptureLine::dirObjectDn, field_text(reply, Directory::objectDn, Directory::objectDnWidth));
    write_capture_text(m_file, CaptureLine::dirObjectPassword, "");
    write_capture_text(m_file, CaptureLine::dirUserContext1,
                       field_text(reply, Directory::userContext1, Directory::userContextWidth));
    write_capture_text(m_file, CaptureLine::dirUserContext2,
                       field_text(reply, Directory::userContext2, Directory::userContextWidth));
    write_capture_text(m_file, CaptureLine::dirUserContext3,
                       field_text(reply, Directory::userContext3, ReplySize::directorySettings - Directory::userContext3));
    write_capture_fixed(m_file, CaptureLine::modDirConfigEnd);
    write_capture_fixed(m_file, CaptureLine::dirInfoEnd);
}

void Capture::writeNetwork()
{
    const std::uint8_t* const reply = m_reply.data();
    const std::uint32_t flags = u32At(reply, Network::flags);
    write_capture_fixed(m_file, CaptureLine::tavInfoStart);
    write_capture_fixed(m_file, CaptureLine::modNetworkSettingsStart);
    write_capture_flag(m_file, CaptureLine::speedAutoselect, (flags & Network::speedAutoselect) != 0);
    write_capture_word(m_file, CaptureLine::nicSpeed,
                       (flags & Network::speed10) != 0 ? CaptureLine::word10 : CaptureLine::word100);
    write_capture_flag(m_file, CaptureLine::fullDuplex, (flags & Network::notFullDuplex) == 0);
    write_capture_address(m_file, CaptureLine::ipAddress, u32At(reply, Network::ipAddress));
    write_capture_address(m_file, CaptureLine::subnetMask, u32At(reply, Network::subnetMask));
    write_capture_address(m_file, CaptureLine::gatewayIpAddress, u32At(reply, Network::gateway));
    write_capture_text(m_file, CaptureLine::dnsName,
                       cutText(reply, Network::dnsName, ReplySize::networkSettings, Network::dnsNameWidth,
                               Network::dnsNameWidth - 1));
    write_capture_address(m_file, CaptureLine::primDnsServer, u32At(reply, Network::primaryDns));
    write_capture_flag(m_file, CaptureLine::dhcpEnable, (flags & Network::dhcpEnabled) != 0);
}

void Capture::writeDhcpWins()
{
    const std::uint8_t* const reply = m_reply.data();
    const std::uint32_t flags = u32At(reply, DhcpWins::flags);
    write_capture_text(m_file, CaptureLine::domainName,
                       cutText(reply, DhcpWins::domainName, ReplySize::dhcpWinsSettings, DhcpWins::domainNameWidth,
                               DhcpWins::domainNameWidth - 1));
    for (const DhcpFlag& flag : dhcpFlags)
        write_capture_flag(m_file, flag.line, (flags & flag.bit) != 0);
    write_capture_address(m_file, CaptureLine::primWinsServer, u32At(reply, DhcpWins::primaryWins));
    for (std::size_t route = 0; route < staticRoutes.size(); ++route) {
        const std::size_t offset = DhcpWins::routes + route * DhcpWins::routeSize;
        write_capture_route(m_file, staticRoutes[route], u32At(reply, offset), u32At(reply, offset + 4));
    }
    write_capture_fixed(m_file, CaptureLine::modNetworkSettingsEnd);
    write_capture_fixed(m_file, CaptureLine::tavInfoEnd);
}

bool Capture::writeUsers()
{
    write_capture_fixed(m_file, CaptureLine::userInfoStart);
    std::memset(m_list.data(), 0, clearedHeaderSize);
    if (send_simple_command(Command::userList, m_list.data(), ReplySize::userList) != 0)
        return false;
    std::memset(m_reply.data(), 0, ReplySize::userRecord);
    UserRecordRequest request;
    for (int entry = 0; entry < Users::entries; ++entry) {
        request.userIdentifier = u32At(m_list.data(), Users::firstIdentifier + Users::entrySize * entry);
        if (exchange_packet(&request, sizeof request, m_reply.data(), ReplySize::userRecord) == -1)
            return false;
        writeAccount();
    }
    return true;
}

void Capture::writeAccount()
{
    const std::uint8_t* const reply = m_reply.data();
    const std::string login = field_text(reply, Users::loginName, ReplySize::userRecord - Users::loginName);
    if (login.empty() || login == administrator)
        return;
    const std::size_t keep = Users::nameWidth - 1;
    write_capture_fixed(m_file, CaptureLine::addUserStart);
    write_capture_text(m_file, CaptureLine::userName,
                       cutText(reply, Users::userName, ReplySize::userRecord, keep, keep));
    write_capture_text(m_file, CaptureLine::userLogin, login.size() > keep ? login.substr(0, keep) : login);
    write_capture_text(m_file, CaptureLine::userPassword, capturedPasswordVariable);
    const std::uint32_t granted = u32At(reply, Users::privilegesA) & u32At(reply, Users::privilegesB);
    for (const Privilege& privilege : privileges)
        write_capture_flag(m_file, privilege.line, (granted & privilege.bit) != 0);
    write_capture_fixed(m_file, CaptureLine::addUserEnd);
}

} // namespace

int capture_config(const char* file)
{
    return write_output_file(file, [](std::FILE* output) {
        Capture capture(output);
        return capture.run();
    });
}

} // namespace Kelvat
