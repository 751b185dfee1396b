#include "mpconfig/CapturedConfigFile.h"

#include <array>
#include <cstring>

namespace Kelvat {

namespace {

constexpr std::array<const char*, static_cast<std::size_t>(CaptureLine::count)> lineTemplates{
    "<!-- KELVAT VERSION = \"4.0-10.0\" -->\n",
    "<!-- Generated %s %s -->\n",
    "<TAVCL VERSION=\"2.1\">\n",
    " <LOGIN USER_LOGIN=\"Administrator\" PASSWORD=\"quindaro\">\n",
    "  <DIR_INFO MODE=\"write\">\n",
    "  <MOD_DIR_CONFIG>\n",
    "    <DIR_AUTHENTICATION_ENABLED VALUE = \"%s\"/>\n",
    "    <DIR_LOCAL_USER_ACCT VALUE = \"%s\"/>\n",
    "    <DIR_SERVER_ADDRESS VALUE = \"%s\"/>\n",
    "    <DIR_SERVER_PORT VALUE = \"%i\"/>\n",
    "    <DIR_OBJECT_DN VALUE = \"%s\"/>\n",
    "    <DIR_OBJECT_PASSWORD VALUE = \"%s\"/>\n",
    "    <DIR_USER_CONTEXT_1 VALUE = \"%s\"/>\n",
    "    <DIR_USER_CONTEXT_2 VALUE = \"%s\"/>\n",
    "    <DIR_USER_CONTEXT_3 VALUE = \"%s\"/>\n",
    "  </MOD_DIR_CONFIG>\n",
    "  </DIR_INFO>\n",
    "  <TAV_INFO MODE=\"write\">\n",
    "  <MOD_NETWORK_SETTINGS>\n",
    "    <SPEED_AUTOSELECT VALUE = \"%s\"/>\n",
    "    <NIC_SPEED VALUE = \"%s\"/>\n",
    "    <FULL_DUPLEX VALUE = \"%s\"/>\n",
    "    <IP_ADDRESS VALUE = \"%u.%u.%u.%u\"/>\n",
    "    <SUBNET_MASK VALUE = \"%u.%u.%u.%u\"/>\n",
    "    <GATEWAY_IP_ADDRESS VALUE = \"%u.%u.%u.%u\"/>\n",
    "    <DNS_NAME VALUE = \"%s\"/>\n",
    "    <PRIM_DNS_SERVER value = \"%u.%u.%u.%u\"/>\n",
    "    <DHCP_ENABLE VALUE = \"%s\"/>\n",
    "    <DOMAIN_NAME VALUE = \"%s\"/>\n",
    "    <DHCP_GATEWAY VALUE = \"%s\"/>\n",
    "    <DHCP_DNS_SERVER VALUE = \"%s\"/>\n",
    "    <DHCP_STATIC_ROUTE VALUE = \"%s\"/>\n",
    "    <DHCP_WINS_SERVER VALUE = \"%s\"/>\n",
    "    <REG_WINS_SERVER VALUE = \"%s\"/>\n",
    "    <PRIM_WINS_SERVER value = \"%u.%u.%u.%u\"/>\n",
    "    <STATIC_ROUTE_1 DEST = \"%u.%u.%u.%u\" GATEWAY = \"%u.%u.%u.%u\"/>\n",
    "    <STATIC_ROUTE_2 DEST = \"%u.%u.%u.%u\" GATEWAY = \"%u.%u.%u.%u\"/>\n",
    "    <STATIC_ROUTE_3 DEST = \"%u.%u.%u.%u\" GATEWAY = \"%u.%u.%u.%u\"/>\n",
    "  </MOD_NETWORK_SETTINGS>\n",
    "  </TAV_INFO>\n",
    "  <USER_INFO MODE=\"write\">\n",
    "  </USER_INFO>\n",
    "  <ADD_USER\n",
    "    USER_NAME = \"%s\"\n",
    "    USER_LOGIN = \"%s\"\n",
    "    PASSWORD = \"%s\">\n",
    "    <ADMIN_PRIV value = \"%s\"/>\n",
    "    <REMOTE_CONS_PRIV value = \"%s\"/>\n",
    "    <RESET_SERVER_PRIV value = \"%s\"/>\n",
    "    <VIRTUAL_MEDIA_PRIV value = \"%s\"/>\n",
    "    <CONFIG_VYK_PRIV value = \"%s\"/>\n",
    "    <CONFIG_RUDK_PRIV value = \"%s\"/>\n",
    "    <LOGIN_PRIV value = \"%s\"/>\n",
    "  </ADD_USER>\n",
    " </LOGIN>\n",
    "</TAVCL>\n",
    "Y",
    "N",
    "100",
    "10",
};

unsigned byteOf(std::uint32_t address, unsigned fromTop) { return (address >> (24 - 8 * fromTop)) & 0xFF; }

} // namespace

const char* capture_line(CaptureLine line) { return lineTemplates[static_cast<std::size_t>(line)]; }

std::string escape_xml_text(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text) {
        switch (character) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += character; break;
        }
    }
    return escaped;
}

std::string field_text(const void* buffer, std::size_t offset, std::size_t limit)
{
    const char* const start = static_cast<const char*>(buffer) + offset;
    return std::string(start, ::strnlen(start, limit));
}

void write_capture_fixed(std::FILE* file, CaptureLine line) { std::fputs(capture_line(line), file); }

void write_capture_text(std::FILE* file, CaptureLine line, std::string_view text)
{
    std::fprintf(file, capture_line(line), escape_xml_text(text).c_str());
}

void write_capture_flag(std::FILE* file, CaptureLine line, bool yes)
{
    write_capture_word(file, line, yes ? CaptureLine::wordYes : CaptureLine::wordNo);
}

void write_capture_word(std::FILE* file, CaptureLine line, CaptureLine word)
{
    std::fprintf(file, capture_line(line), capture_line(word));
}

void write_capture_number(std::FILE* file, CaptureLine line, int number)
{
    std::fprintf(file, capture_line(line), number);
}

void write_capture_address(std::FILE* file, CaptureLine line, std::uint32_t address)
{
    std::fprintf(file, capture_line(line), byteOf(address, 0), byteOf(address, 1), byteOf(address, 2),
                 byteOf(address, 3));
}

void write_capture_route(std::FILE* file, CaptureLine line, std::uint32_t destination, std::uint32_t gateway)
{
    std::fprintf(file, capture_line(line), byteOf(destination, 0), byteOf(destination, 1), byteOf(destination, 2),
                 byteOf(destination, 3), byteOf(gateway, 0), byteOf(gateway, 1), byteOf(gateway, 2),
                 byteOf(gateway, 3));
}

void write_capture_generated(std::FILE* file, const std::tm& time)
{
    char date[64];
    char clock[64];
    std::snprintf(date, sizeof date, "%d/%d/%d", time.tm_mon + 1, time.tm_mday, time.tm_year + 1900);
    std::snprintf(clock, sizeof clock, "%d:%d:%d", time.tm_hour, time.tm_min, time.tm_sec);
    std::fprintf(file, capture_line(CaptureLine::generatedComment), date, clock);
}

} // namespace Kelvat
