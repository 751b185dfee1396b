// The older board's configuration capture: its directory, network, DNS/DHCP and user settings
// written as a captured configuration file.
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "mpconfig/ByteFields.h"
#include "mpconfig/CapturedConfigFile.h"
#include "mpconfig/OutputFile.h"
#include "mpconfig/legacyboard/LegacyBoard.h"
#include "mpconfig/legacyboard/LegacyRequestLayer.h"
#include "platform/Host.h"

namespace Kelvat {

namespace {

// The driver fills at most this much of the reply buffer for a settings query.
constexpr std::size_t settingsReplySize = 1024;
constexpr std::size_t userListReplySize = 1358;
constexpr std::size_t userCount = 25;
constexpr std::size_t userListFirstId = 58;
constexpr std::size_t userListStride = 54;

// Directory settings reply.
constexpr std::size_t dirFlagsOffset = 12;
constexpr std::size_t dirPortOffset = 16;
constexpr std::size_t dirServerOffset = 18;
constexpr std::size_t dirObjectDnOffset = 146;
constexpr std::size_t dirContextOffsets[] = {444, 572, 700};
constexpr std::size_t dirContextWidth = 128;

// Network settings reply.
constexpr std::size_t netFlagsOffset = 16;
constexpr std::size_t ipOffset = 32;
constexpr std::size_t maskOffset = 36;
constexpr std::size_t gatewayOffset = 40;
constexpr std::size_t dnsServerOffset = 44;
constexpr std::size_t dnsNameOffset = 48;
constexpr std::size_t dnsNameWidth = 50;

// DNS settings reply.
constexpr std::size_t dnsFlagsOffset = 12;
constexpr std::size_t winsOffset = 40;
constexpr std::size_t routeOffsets[] = {68, 76, 84};
constexpr std::size_t domainOffset = 92;
constexpr std::size_t domainWidth = 128;

// User record reply.
constexpr std::size_t privilegeOffset = 12;
constexpr std::size_t userNameOffset = 16;
constexpr std::size_t loginOffset = 66;
constexpr std::size_t nameWidth = 50;

bool bit(std::uint32_t word, unsigned index) { return (word >> index & 1U) != 0; }

// A text longer than `width` is cut to width - 1 characters; one of exactly `width` stays whole.
std::string cutText(const std::uint8_t* reply, std::size_t size, std::size_t offset, std::size_t width)
{
    std::string text = textAt(reply, size, offset, width + 1);
    if (text.size() > width)
        text.resize(width - 1);
    return text;
}

int fail(const char* message)
{
    std::fputs(message, stderr);
    return 1;
}

int write_legacy_capture_header(std::FILE* file)
{
    write_capture_fixed(file, CaptureLine::versionComment);
    timespec now{};
    if (Platform::host().clock_gettime(CLOCK_REALTIME, &now) < 0) {
        std::fputs("ERROR: KELVAT could not retrieve current time from the system\n.", stdout);
        return -1;
    }
    std::tm local{};
    if (::localtime_r(&now.tv_sec, &local) == nullptr) {
        std::fputs("ERROR: KELVAT encountered some problems when trying to retrieve the current time.\n", stdout);
        return -1;
    }
    write_capture_generated(file, local);
    write_capture_fixed(file, CaptureLine::rootStart);
    write_capture_fixed(file, CaptureLine::loginStart);
    return 0;
}

void write_legacy_directory_section(std::FILE* file, const std::uint8_t* reply)
{
    const std::size_t size = settingsReplySize;
    const std::uint32_t flags = u32At(reply, size, dirFlagsOffset);
    write_capture_fixed(file, CaptureLine::dirInfoStart);
    write_capture_fixed(file, CaptureLine::modDirConfigStart);
    write_capture_flag(file, CaptureLine::dirAuthenticationEnabled, bit(flags, 0));
    write_capture_flag(file, CaptureLine::dirLocalUserAcct, !bit(flags, 1));
    write_capture_text(file, CaptureLine::dirServerAddress,
                       textAt(reply, size, dirServerOffset, dirObjectDnOffset - dirServerOffset));
    write_capture_number(file, CaptureLine::dirServerPort, u16At(reply, size, dirPortOffset));
    write_capture_text(file, CaptureLine::dirObjectDn,
                       textAt(reply, size, dirObjectDnOffset, dirContextOffsets[0] - dirObjectDnOffset));
    write_capture_text(file, CaptureLine::dirObjectPassword, "");
    const CaptureLine contexts[] = {CaptureLine::dirUserContext1, CaptureLine::dirUserContext2,
                                    CaptureLine::dirUserContext3};
    for (std::size_t index = 0; index < 3; ++index)
        write_capture_text(file, contexts[index], textAt(reply, size, dirContextOffsets[index], dirContextWidth));
    write_capture_fixed(file, CaptureLine::modDirConfigEnd);
    write_capture_fixed(file, CaptureLine::dirInfoEnd);
    std::fflush(file);
}

void write_legacy_network_section(std::FILE* file, const std::uint8_t* reply)
{
    const std::size_t size = settingsReplySize;
    const std::uint32_t flags = u32At(reply, size, netFlagsOffset);
    write_capture_fixed(file, CaptureLine::tavInfoStart);
    write_capture_fixed(file, CaptureLine::modNetworkSettingsStart);
    write_capture_flag(file, CaptureLine::speedAutoselect, !bit(flags, 2));
    write_capture_word(file, CaptureLine::nicSpeed, bit(flags, 3) ? CaptureLine::word100 : CaptureLine::word10);
    write_capture_flag(file, CaptureLine::fullDuplex, bit(flags, 4));
    write_capture_address(file, CaptureLine::ipAddress, u32At(reply, size, ipOffset));
    write_capture_address(file, CaptureLine::subnetMask, u32At(reply, size, maskOffset));
    write_capture_address(file, CaptureLine::gatewayIpAddress, u32At(reply, size, gatewayOffset));
    write_capture_text(file, CaptureLine::dnsName, cutText(reply, size, dnsNameOffset, dnsNameWidth));
    write_capture_address(file, CaptureLine::primDnsServer, u32At(reply, size, dnsServerOffset));
    std::fflush(file);
}

void write_legacy_dhcp_section(std::FILE* file, const std::uint8_t* reply)
{
    const std::size_t size = settingsReplySize;
    const std::uint32_t flags = u32At(reply, size, dnsFlagsOffset);
    write_capture_flag(file, CaptureLine::dhcpEnable, bit(flags, 0));
    write_capture_text(file, CaptureLine::domainName, cutText(reply, size, domainOffset, domainWidth));
    write_capture_flag(file, CaptureLine::dhcpGateway, bit(flags, 1));
    write_capture_flag(file, CaptureLine::dhcpDnsServer, bit(flags, 2));
    write_capture_flag(file, CaptureLine::dhcpStaticRoute, bit(flags, 3));
    write_capture_flag(file, CaptureLine::dhcpWinsServer, bit(flags, 4));
    write_capture_flag(file, CaptureLine::regWinsServer, bit(flags, 5));
    write_capture_address(file, CaptureLine::primWinsServer, u32At(reply, size, winsOffset));
    const CaptureLine routes[] = {CaptureLine::staticRoute1, CaptureLine::staticRoute2, CaptureLine::staticRoute3};
    for (std::size_t index = 0; index < 3; ++index)
        write_capture_route(file, routes[index], u32At(reply, size, routeOffsets[index]),
                            u32At(reply, size, routeOffsets[index] + 4));
    write_capture_fixed(file, CaptureLine::modNetworkSettingsEnd);
    write_capture_fixed(file, CaptureLine::tavInfoEnd);
    std::fflush(file);
}

void write_account(std::FILE* file, const std::uint8_t* reply)
{
    const std::size_t size = settingsReplySize;
    const std::uint16_t privileges = u16At(reply, size, privilegeOffset);
    write_capture_fixed(file, CaptureLine::addUserStart);
    write_capture_text(file, CaptureLine::userName, textAt(reply, size, userNameOffset, nameWidth - 1));
    write_capture_text(file, CaptureLine::userLogin, textAt(reply, size, loginOffset, nameWidth - 1));
    write_capture_text(file, CaptureLine::userPassword, capturedPasswordVariable);
    write_capture_flag(file, CaptureLine::adminPriv, bit(privileges, 6));
    write_capture_flag(file, CaptureLine::configRudkPriv, bit(privileges, 5));
    write_capture_flag(file, CaptureLine::loginPriv, bit(privileges, 0));
    write_capture_flag(file, CaptureLine::remoteConsPriv, bit(privileges, 2));
    write_capture_flag(file, CaptureLine::resetServerPriv, bit(privileges, 1));
    write_capture_flag(file, CaptureLine::virtualMediaPriv, bit(privileges, 4));
    write_capture_fixed(file, CaptureLine::addUserEnd);
}

int write_legacy_user_section(std::FILE* file, const std::uint8_t* list)
{
    write_capture_fixed(file, CaptureLine::userInfoStart);
    std::array<std::uint32_t, userCount> ids{};
    for (std::size_t index = 0; index < userCount; ++index)
        ids[index] = u32At(list, userListReplySize, userListFirstId + userListStride * index);
    for (const std::uint32_t id : ids) {
        const std::uint8_t* reply = legacy_get_user(id);
        if (reply == nullptr) {
            std::fputs("ERROR: Unable to retrieve user information\n", stdout);
            return -1;
        }
        const std::string login = textAt(reply, settingsReplySize, loginOffset, settingsReplySize);
        if (login.empty() || login == "Administrator")
            continue;
        write_account(file, reply);
    }
    write_capture_fixed(file, CaptureLine::userInfoEnd);
    return 0;
}

void write_legacy_capture_trailer(std::FILE* file)
{
    write_capture_fixed(file, CaptureLine::loginEnd);
    write_capture_fixed(file, CaptureLine::rootEnd);
}

// The whole file, written while the board is queried.
int write_legacy_capture(std::FILE* file)
{
    if (write_legacy_capture_header(file) != 0)
        return 1;
    const std::uint8_t* directory = legacy_get_directory_settings();
    if (directory == nullptr)
        return fail("ERROR: Unable to retrieve directory settings\n");
    write_legacy_directory_section(file, directory);
    const std::uint8_t* network = legacy_get_network_settings();
    if (network == nullptr)
        return fail("ERROR: Unable to retrieve network settings\n");
    write_legacy_network_section(file, network);
    const std::uint8_t* dns = legacy_get_dns_settings();
    if (dns == nullptr)
        return fail("ERROR: Unable to retrieve DNS settings\n");
    write_legacy_dhcp_section(file, dns);
    const std::uint8_t* list = legacy_get_user_list();
    if (list == nullptr)
        return fail("ERROR: Unable to retrieve user information \n");
    if (write_legacy_user_section(file, list) != 0)
        return 1;
    write_legacy_capture_trailer(file);
    return 0;
}

} // namespace

int capture_config_legacy(const char* path) { return write_output_file(path, write_legacy_capture); }

} // namespace Kelvat
