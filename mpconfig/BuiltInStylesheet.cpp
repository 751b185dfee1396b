#include "mpconfig/BuiltInStylesheet.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include "mpconfig/OutputFile.h"
#include "mpconfig/ProgramState.h"
#include "platform/Host.h"

namespace Kelvat {

namespace {

const char* const pieceHeader =
    "<?xml version=\"1.0\"?>\n"
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
    "<xsl:output method=\"xml\" omit-xml-declaration=\"yes\" indent=\"yes\" encoding=\"ascii\"/>\n\n";

const char* const pieceBase =
    "<xsl:template match=\"node()|@*\">\n"
    "  <xsl:copy><xsl:apply-templates select=\"@*\"/><xsl:apply-templates select=\"child::node()\"/></xsl:copy>\n"
    "</xsl:template>\n"
    "<xsl:template match=\"//node()[.='']\">\n"
    "  <xsl:copy-of select=\".\"/>\n"
    "</xsl:template>\n"
    "<xsl:template match=\"/TAVCL\">\n"
    "  <TAVCL VERSION=\"2.0\"><LOGIN USER_LOGIN=\"admin\" PASSWORD=\"quindaro\">"
    "<xsl:apply-templates select=\"child::node()\"/></LOGIN></TAVCL>\n"
    "</xsl:template>\n\n";

// A template that writes `open`, the result of applying templates to `select`, then `close`.
std::string wrapper(const std::string& match, const std::string& open, const std::string& select,
                    const std::string& close)
{
    return "<xsl:template match=\"" + match + "\">\n  " + open + "<xsl:apply-templates select=\"" + select + "\"/>" +
           close + "\n</xsl:template>\n";
}

// A template that writes `body` (possibly nothing) for what `match` names.
std::string writes(const std::string& match, const std::string& body)
{
    if (body.empty())
        return "<xsl:template match=\"" + match + "\"/>\n";
    return "<xsl:template match=\"" + match + "\">" + body + "</xsl:template>\n";
}

std::string pieceNetwork()
{
    const std::string at = "/TAVCL/GET_NETWORK_SETTINGS";
    const std::string dhcp = at + "[DHCP_ENABLE/@VALUE='Y'";
    std::string piece = wrapper(at, "<TAV_INFO mode=\"write\"><MOD_NETWORK_SETTINGS>", "child::node()",
                                "</MOD_NETWORK_SETTINGS></TAV_INFO>");
    piece += writes(at + "/MAC_ADDRESS", "");
    piece += writes(at + "[SHARED_NETWORK_PORT_VLAN_ID/@VALUE='0']/SHARED_NETWORK_PORT_VLAN_ID", "");
    piece += writes(at + "[VLAN_ID/@VALUE='0']/VLAN_ID", "");
    piece += writes(at + "[VLAN/@ENABLED='N']/VLAN", "<VLAN_ENABLED VALUE=\"N\"/>");
    piece += writes(at + "[VLAN/@ENABLED='Y']/VLAN", "<VLAN_ENABLED VALUE=\"Y\"/>");
    piece += writes(dhcp + "]/IP_ADDRESS", "");
    piece += writes(dhcp + " and DHCP_GATEWAY/@VALUE='Y']/GATEWAY_IP_ADDRESS", "");
    for (const char* server : {"PRIM_DNS_SERVER", "SEC_DNS_SERVER", "TER_DNS_SERVER"})
        piece += writes(dhcp + " and DHCP_DNS_SERVER/@VALUE='Y']/" + server, "");
    return piece + "\n";
}

using ValueMap = std::vector<std::pair<const char*, const char*>>;

const ValueMap disabledEnabled = {{"Disabled", "N"}, {"Enabled", "Y"}};

const std::vector<std::pair<const char*, ValueMap>>& globalMappings()
{
    static const std::vector<std::pair<const char*, ValueMap>> mappings = {
        {"SERIAL_CLI_STATUS",
         {{"Disabled", "1"}, {"Enabled-No Authentication", "2"}, {"Enabled-Authentication Required", "3"}}},
        {"HIGH_PERFORMANCE_MOUSE", {{"Disabled", "N"}, {"Enabled", "Y"}, {"Automatic", "Automatic"}}},
        {"AUTHENTICATION_FAILURE_LOGGING",
         {{"Disabled", "0"},
          {"Enabled-every failure", "1"},
          {"Enabled-every 2nd failure", "2"},
          {"Enabled-every 3rd failure", "3"},
          {"Enabled-every 5th failure", "5"},
          {"Enabled", "Y"}}},
        {"KEY_UP_KEY_DOWN", disabledEnabled},
        {"CONSOLE_CAPTURE_ENABLE", disabledEnabled},
        {"CONSOLE_CAPTURE_BOOT_BUFFER_ENABLE", disabledEnabled},
        {"CONSOLE_CAPTURE_FAULT_BUFFER_ENABLE", disabledEnabled},
        {"INTERACTIVE_CONSOLE_REPLAY_ENABLE", disabledEnabled},
        {"CAPTURE_AUTO_EXPORT_ENABLE", disabledEnabled},
        {"SHARED_CONSOLE_ENABLE", disabledEnabled},
        {"SERIAL_CLI_SPEED", {{"9600", "1"}, {"19200", "2"}, {"38400", "3"}, {"57600", "4"}, {"115200", "5"}}},
    };
    return mappings;
}

constexpr char mouseNote[] =
    "NOTE: Kelvat reports \"script failed\" when \"HIGH_PERFORMANCE_MOUSE\" setting is attempted under the "
    "following conditions: 1. When Vyk Remote Console is open. The error message displayed here will be \"This "
    "setting cannot be changed while remote console is connected.\" 2. When Vyk Virtual Media is connected. The "
    "error message displayed will be \"This setting can not be changed while virtual media is connected.\"";

std::string pieceGlobal()
{
    const std::string at = "/TAVCL/GET_GLOBAL_SETTINGS";
    std::string piece = wrapper(at, "<TAV_INFO mode=\"write\"><MOD_GLOBAL_SETTINGS>", "child::node()",
                                "</MOD_GLOBAL_SETTINGS></TAV_INFO>");
    for (const auto& [element, values] : globalMappings()) {
        std::string body;
        if (std::string(element) == "HIGH_PERFORMANCE_MOUSE")
            body += std::string("<xsl:comment>") + mouseNote + "</xsl:comment>";
        body += "<xsl:copy><xsl:attribute name=\"VALUE\"><xsl:choose>";
        for (const auto& [from, to] : values)
            body += std::string("<xsl:when test=\"@VALUE='") + from + "'\">" + to + "</xsl:when>";
        body += "<xsl:otherwise><xsl:value-of select=\"@VALUE\"/></xsl:otherwise></xsl:choose></xsl:attribute>"
                "</xsl:copy>";
        piece += writes(at + "/" + element, body);
    }
    return piece + "\n";
}

std::string pieceDirectory()
{
    const std::string at = "/TAVCL/GET_DIR_CONFIG";
    std::string piece =
        wrapper(at, "<DIR_INFO mode=\"write\"><MOD_DIR_CONFIG>", "child::node()", "</MOD_DIR_CONFIG></DIR_INFO>");
    for (const char* value : {"", " "}) {
        for (int account = 1; account <= 6; ++account) {
            for (const char* part : {"_NAME", "_PRIV"}) {
                const std::string element = "DIR_GRPACCT" + std::to_string(account) + part;
                piece += writes(at + "[" + element + "/@VALUE='" + value + "']/" + element, "");
            }
        }
    }
    // A capture never holds a password: a setting of any response named as one, the directory
    // object's password first of all, is written with its attributes emptied and no content.
    piece += writes("/TAVCL/*/*[contains(name(.), 'PASSWORD')]",
                    "<xsl:copy><xsl:for-each select=\"@*\"><xsl:attribute name=\"{name(.)}\"/></xsl:for-each>"
                    "</xsl:copy>");
    return piece + "\n";
}

std::string pieceUsers()
{
    const std::string at = "/TAVCL/GET_ALL_USER_INFO";
    const std::string privileges = "@*[contains(name(.), 'PRIV')]";
    std::string piece = wrapper(at, "<USER_INFO mode=\"write\">", "child::node()", "</USER_INFO>");
    piece += wrapper(at + "/GET_USER",
                     "<ADD_USER USER_NAME=\"{@USER_NAME}\" USER_LOGIN=\"{@USER_LOGIN}\" PASSWORD=\"%user_password%\">",
                     privileges, "</ADD_USER>");
    piece += writes(at + "/GET_USER/" + privileges,
                    "<xsl:element name=\"{name(.)}\"><xsl:attribute name=\"value\"><xsl:value-of select=\".\"/>"
                    "</xsl:attribute></xsl:element>");
    return piece + "\n";
}

std::string pieceSettingsWrapper(const std::string& response, const std::string& modification)
{
    return wrapper("/TAVCL/" + response, "<TAV_INFO mode=\"write\"><" + modification + ">", "child::node()",
                   "</" + modification + "></TAV_INFO>") +
           "\n";
}

std::string piecePowerSaver(int boardType)
{
    const std::string element = "GET_HOST_POWER_SAVER";
    const auto saver = [&](const std::string& predicate, const char* number) {
        return writes("/TAVCL[" + predicate + "]/" + element,
                      std::string("<SERVER_INFO mode=\"write\"><SET_HOST_POWER_SAVER HOST_POWER_SAVER=\"") + number +
                          "\"/></SERVER_INFO>");
    };
    const std::string absolute = "/TAVCL/" + element + "/@HOST_POWER_SAVER=";
    const bool unidentified = boardType == channelBoardUnidentified;
    std::string piece = saver(element + "/@HOST_POWER_SAVER='AUTO'", "3");
    piece += saver(absolute + "'MIN'", "2");
    piece += saver(absolute + "'MAX'", unidentified ? "1" : "4");
    if (!unidentified)
        piece += saver(absolute + "'OFF'", "1");
    return piece + "\n";
}

std::string pieceSingleSignOn()
{
    const std::string at = "/TAVCL/GET_SSO_SETTINGS";
    std::string piece = "<xsl:template match=\"" + at +
                        "\">\n  <SSO_INFO mode=\"write\"><MOD_SSO_SETTINGS><xsl:apply-templates "
                        "select=\"*[not(contains(name(.), 'SSO_SERVER'))]\"/></MOD_SSO_SETTINGS>"
                        "<xsl:apply-templates select=\"SSO_SERVER\"/></SSO_INFO>\n</xsl:template>\n";
    piece += writes(at + "/SSO_SERVER", "<SSO_SERVER NAME=\"{@ISSUED_TO}\"/><SSO_SERVER IMPORT_FROM=\"{@ISSUED_BY}\"/>"
                                        "<IMPORT_CERTIFICATE><xsl:value-of select=\".\"/></IMPORT_CERTIFICATE>");
    return piece + "\n";
}

std::string piecePowerCap()
{
    const std::string at = "/TAVCL/GET_POWER_CAP";
    std::string piece = "<xsl:variable name=\"P\" select=\"" + at + "/POWER_CAP\"/>\n";
    piece += wrapper(at, "<SERVER_INFO mode=\"write\">", "child::node()", "</SERVER_INFO>");
    piece += writes(at + "[(contains(POWER_CAP, &quot;OFF&quot;))]/POWER_CAP", "<SET_POWER_CAP POWER_CAP=\"0\"/>");
    piece += writes(at + "[not(contains(POWER_CAP, &quot;OFF&quot;))]/POWER_CAP",
                    "<SET_POWER_CAP POWER_CAP=\"{substring-before(substring-after($P,'&quot;'),'&quot;')}\"/>");
    return piece + "\n";
}

std::string pieceDeepCopy(const std::string& response, const std::string& open, const std::string& close)
{
    return writes("/TAVCL/" + response, open + "<xsl:copy-of select=\"/TAVCL/" + response + "/*\"/>" + close) + "\n";
}

// The whole file's bytes through the host seam; false when it cannot be read.
bool readWhole(const char* path, std::string& contents)
{
    std::FILE* file = Platform::host().fopen(path, "rb");
    if (file == nullptr)
        return false;
    contents.clear();
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        contents.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

// Parsed with no network access, no entity substitution and no DTD loading.
xmlDocPtr parseFile(const char* path)
{
    std::string contents;
    if (!readWhole(path, contents))
        return nullptr;
    return xmlReadMemory(contents.data(), static_cast<int>(contents.size()), path, nullptr, XML_PARSE_NONET);
}

xsltSecurityPrefsPtr lockedDownPrefs()
{
    xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
    if (prefs == nullptr)
        return nullptr;
    for (const xsltSecurityOption option :
         {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY, XSLT_SECPREF_READ_NETWORK,
          XSLT_SECPREF_WRITE_NETWORK}) {
        if (xsltSetSecurityPrefs(prefs, option, xsltSecurityForbid) != 0) {
            xsltFreeSecurityPrefs(prefs);
            return nullptr;
        }
    }
    return prefs;
}

// Applies the parsed stylesheet under the locked-down preferences; the result, or null.
xmlDocPtr transform(xsltStylesheetPtr style, xmlDocPtr input)
{
    xsltSecurityPrefsPtr prefs = lockedDownPrefs();
    if (prefs == nullptr)
        return nullptr;
    xmlDocPtr result = nullptr;
    xsltTransformContextPtr context = xsltNewTransformContext(style, input);
    if (context != nullptr && xsltSetCtxtSecurityPrefs(prefs, context) == 0) {
        result = xsltApplyStylesheetUser(style, input, nullptr, nullptr, nullptr, context);
        if (context->state != XSLT_STATE_OK && result != nullptr) {
            xmlFreeDoc(result);
            result = nullptr;
        }
    }
    if (context != nullptr)
        xsltFreeTransformContext(context);
    xsltFreeSecurityPrefs(prefs);
    return result;
}

} // namespace

std::string built_in_stylesheet(int boardType)
{
    std::string text = pieceHeader;
    text += pieceBase;
    text += pieceNetwork();
    text += pieceGlobal();
    text += pieceDirectory();
    text += pieceUsers();
    text += pieceSettingsWrapper("GET_TWOFACTOR_SETTINGS", "MOD_TWOFACTOR_SETTINGS");
    text += pieceSettingsWrapper("GET_SNMP_ZQ_SETTINGS", "MOD_SNMP_ZQ_SETTINGS");
    text += piecePowerSaver(boardType);
    text += pieceSingleSignOn();
    text += piecePowerCap();
    text += pieceDeepCopy("GET_SERVER_AUTO_PWR", "<SERVER_INFO mode=\"write\">", "</SERVER_INFO>");
    text += pieceDeepCopy("GET_DIAGPORT_SETTINGS", "<RACK_INFO mode=\"write\"><MOD_DIAGPORT_SETTINGS>",
                          "</MOD_DIAGPORT_SETTINGS></RACK_INFO>");
    text += "</xsl:stylesheet>\n";
    return text;
}

bool apply_xslt(const char* outputPath, const char* stylesheetPath, const char* inputPath)
{
    OutputFile output;
    const bool opened = output.open(outputPath) == OutputFile::Opened::yes;
    bool saved = false;
    xmlDocPtr styleDocument = parseFile(stylesheetPath);
    // A compiled stylesheet owns its document; one that does not compile leaves it to be freed here.
    xsltStylesheetPtr style = styleDocument != nullptr ? xsltParseStylesheetDoc(styleDocument) : nullptr;
    if (style == nullptr && styleDocument != nullptr)
        xmlFreeDoc(styleDocument);
    xmlDocPtr input = style != nullptr ? parseFile(inputPath) : nullptr;
    xmlDocPtr result = input != nullptr ? transform(style, input) : nullptr;
    if (opened && result != nullptr) {
        saved = xsltSaveResultToFile(output.stream(), result, style) >= 0 && output.commit();
        output.discard();
        if (!saved && output.error() != 0)
            output.printFailure();
    }
    if (style != nullptr)
        xsltFreeStylesheet(style);
    if (result != nullptr)
        xmlFreeDoc(result);
    if (input != nullptr)
        xmlFreeDoc(input);
    xsltCleanupGlobals();
    xmlCleanupParser();
    return saved;
}

} // namespace Kelvat
