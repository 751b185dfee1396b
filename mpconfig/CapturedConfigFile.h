#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

namespace Kelvat {

// The captured configuration file: a write script of the board's directory, network and user
// settings. Both board families write it from the one table of line templates below.
enum class CaptureLine : std::size_t {
    versionComment, generatedComment, rootStart, loginStart,
    dirInfoStart, modDirConfigStart, dirAuthenticationEnabled, dirLocalUserAcct, dirServerAddress,
    dirServerPort, dirObjectDn, dirObjectPassword, dirUserContext1, dirUserContext2, dirUserContext3,
    modDirConfigEnd, dirInfoEnd,
    tavInfoStart, modNetworkSettingsStart, speedAutoselect, nicSpeed, fullDuplex, ipAddress, subnetMask,
    gatewayIpAddress, dnsName, primDnsServer, dhcpEnable, domainName, dhcpGateway, dhcpDnsServer,
    dhcpStaticRoute, dhcpWinsServer, regWinsServer, primWinsServer, staticRoute1, staticRoute2, staticRoute3,
    modNetworkSettingsEnd, tavInfoEnd,
    userInfoStart, userInfoEnd,
    addUserStart, userName, userLogin, userPassword,
    adminPriv, remoteConsPriv, resetServerPriv, virtualMediaPriv, configVykPriv, configRudkPriv, loginPriv,
    addUserEnd,
    loginEnd, rootEnd,
    // The value words.
    wordYes, wordNo, word100, word10,
    count,
};

// The template of a line (a printf format) or a value word.
const char* capture_line(CaptureLine line);

// The variable that stands for every account's password in a captured file.
inline constexpr char capturedPasswordVariable[] = "%user_password%";

// The text with the five characters that XML reserves written as their entity references.
std::string escape_xml_text(std::string_view text);

// The text of a zero-terminated field: its bytes up to the first zero, at most `limit` of them.
std::string field_text(const void* buffer, std::size_t offset, std::size_t limit);

// Writers of one line each.
void write_capture_fixed(std::FILE* file, CaptureLine line);
void write_capture_text(std::FILE* file, CaptureLine line, std::string_view text); // escaped
void write_capture_flag(std::FILE* file, CaptureLine line, bool yes);               // "Y" or "N"
void write_capture_word(std::FILE* file, CaptureLine line, CaptureLine word);
void write_capture_number(std::FILE* file, CaptureLine line, int number);
// An IPv4 address held most significant byte first in the dotted form.
void write_capture_address(std::FILE* file, CaptureLine line, std::uint32_t address);
void write_capture_route(std::FILE* file, CaptureLine line, std::uint32_t destination, std::uint32_t gateway);
// The generation comment: date "%d/%d/%d" (month, day, year) and time "%d:%d:%d".
void write_capture_generated(std::FILE* file, const std::tm& time);

} // namespace Kelvat
