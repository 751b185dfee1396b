/*
 * Checks the stylesheets built into the program by applying them to small responses and searching
 * the saved text. The mapping tests go through transformed(), which wraps a fragment in a
 * document, writes the stylesheet and input to a temporary folder, applies them and reads the
 * output back. The remaining tests call apply_xslt() themselves, to see what is left on disk after
 * a failure and that neither input nor stylesheet reaches other files.
 */
#include "mpconfig/BuiltInStylesheet.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>

#include "mpconfig/ChildProcess.h"
#include "mpconfig/KelvatState.h"
#include "support/TempDirectory.h"

namespace {

class StylesheetTest : public KelvatTest::FreshState {
protected:
    // Replaces a file of the same name, which lets transformed() run repeatedly in one test. The
    // temporary stream closes at the end of its statement, so the contents are written out before
    // the path is returned.
    std::string file(const std::string& name, const std::string& contents)
    {
        const std::string path = m_folder.file(name);
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    static std::string read(const std::string& path)
    {
        // A file that cannot be opened reads as an empty string, so checks for absent text alone
        // would also pass without any output.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Transforms `body` (the children of the transform input's root) for `boardType`.
    std::string transformed(const std::string& body, int boardType, bool* saved = nullptr)
    {
        const std::string style = file("style.xsl", Kelvat::built_in_stylesheet(boardType));
        const std::string input = file("input.xml", "<!-- KELVAT VERSION = \"4.0-10.0\" -->\n\n<!-- Device: Vyk2  "
                                                    "Firmware Version : 2.00 -->\n<TAVCL VERSION=\"2.0\">\n" +
                                                        body + "\n</TAVCL>");
        // The output is not removed between calls. After a failed run this may read the result of
        // the previous one, so callers that repeat it must look at `saved` too.
        const std::string output = m_folder.file("out.xml");
        const bool result = Kelvat::apply_xslt(output.c_str(), style.c_str(), input.c_str());
        if (saved != nullptr)
            *saved = result;
        return read(output);
    }

    // Without the recovery option the parser returns null for malformed text, and so for empty
    // text as well. The options keep it off the network and silent; xmlFreeDoc() accepts null.
    static bool wellFormed(const std::string& text)
    {
        xmlDocPtr document = xmlReadMemory(text.data(), static_cast<int>(text.size()), "out.xml", nullptr,
                                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        const bool parsed = document != nullptr;
        xmlFreeDoc(document);
        return parsed;
    }

    // The test framework makes a new fixture object for each test, so each one starts with its own
    // folder.
    TestSupport::TempDirectory m_folder{"kelvat-xslt"};
};

// Plain substring search, so the leading bracket in a part matters: "<VLAN_ID" does not match
// inside "<SHARED_NETWORK_PORT_VLAN_ID", while "VLAN_ID" would.
bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(StylesheetTest, WrapsTheResponsesInTheFixedLogin)
{
    bool saved = false;
    const std::string out = transformed("<GET_UNKNOWN><X VALUE=\"1\"/></GET_UNKNOWN>", Kelvat::vyk2, &saved);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(wellFormed(out)) << out;
    // Searching backwards from position 0 can match only at the very start, so the version comment
    // must come before everything else, with no XML declaration ahead of it.
    EXPECT_EQ(out.rfind("<!-- KELVAT VERSION = \"4.0-10.0\" -->", 0), 0U) << out;
    EXPECT_FALSE(holds(out, "<?xml"));
    EXPECT_TRUE(holds(out, "<TAVCL VERSION=\"2.0\">"));
    EXPECT_TRUE(holds(out, "<LOGIN USER_LOGIN=\"admin\" PASSWORD=\"quindaro\">"));
    EXPECT_TRUE(holds(out, "<GET_UNKNOWN>")) << "an element no template names is copied";
}

// One response fragment and what its transformation must and must not contain. The parts are
// looked for independently, so their order and number of occurrences are not checked; `name` only
// labels failures.
struct MappingCase {
    const char* name;
    std::string body;
    int boardType;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// Covers renamed elements, converted values, dropped settings and emptied passwords. Settings
// without a rule of their own are expected to come through unchanged, such as KEEP in the "global"
// row.
TEST_F(StylesheetTest, TurnsReadResponsesIntoWriteCommands)
{
    // Some values are recoded: serial speed 115200 becomes 5, and power saver MAX becomes 4 on a
    // Vyk 2 but 1 on an unidentified board. A power cap of OFF becomes 0, and from CAP = "250" W
    // only the quoted 250 remains. In the network row DHCP supplies the DNS servers but not the
    // gateway, so the three server addresses go and the gateway address stays. The last row holds
    // the UTF-8 bytes C3 A9, which are code point 233 and so come out as &#233;.
    const std::vector<MappingCase> cases = {
        {"network",
         "<GET_NETWORK_SETTINGS><MAC_ADDRESS VALUE=\"aa\"/><VLAN_ID VALUE=\"0\"/><SHARED_NETWORK_PORT_VLAN_ID "
         "VALUE=\"5\"/><VLAN ENABLED=\"Y\"/><DHCP_ENABLE VALUE=\"Y\"/><DHCP_GATEWAY VALUE=\"N\"/><DHCP_DNS_SERVER "
         "VALUE=\"Y\"/><IP_ADDRESS VALUE=\"1.2.3.4\"/><GATEWAY_IP_ADDRESS VALUE=\"1.2.3.1\"/><PRIM_DNS_SERVER "
         "VALUE=\"9\"/><SEC_DNS_SERVER VALUE=\"9\"/><TER_DNS_SERVER VALUE=\"9\"/><SUBNET_MASK "
         "VALUE=\"255.0.0.0\"/></GET_NETWORK_SETTINGS>",
         Kelvat::vyk2,
         {"<TAV_INFO mode=\"write\">", "<MOD_NETWORK_SETTINGS>", "<SHARED_NETWORK_PORT_VLAN_ID VALUE=\"5\"/>",
          "<VLAN_ENABLED VALUE=\"Y\"/>", "<GATEWAY_IP_ADDRESS", "<SUBNET_MASK"},
         {"MAC_ADDRESS", "<VLAN_ID", "<IP_ADDRESS", "PRIM_DNS_SERVER", "SEC_DNS_SERVER", "TER_DNS_SERVER"}},
        {"global",
         "<GET_GLOBAL_SETTINGS><SERIAL_CLI_SPEED VALUE=\"115200\"/><SERIAL_CLI_STATUS VALUE=\"odd\"/>"
         "<AUTHENTICATION_FAILURE_LOGGING VALUE=\"Enabled\" OTHER=\"x\"/><HIGH_PERFORMANCE_MOUSE VALUE=\"Automatic\"/>"
         "<KEEP VALUE=\"1\"/></GET_GLOBAL_SETTINGS>",
         Kelvat::vyk2,
         {"<MOD_GLOBAL_SETTINGS>", "<SERIAL_CLI_SPEED VALUE=\"5\"/>", "<SERIAL_CLI_STATUS VALUE=\"odd\"/>",
          "<AUTHENTICATION_FAILURE_LOGGING VALUE=\"Y\"/>", "<!--NOTE: Kelvat reports",
          "<HIGH_PERFORMANCE_MOUSE VALUE=\"Automatic\"/>", "<KEEP VALUE=\"1\"/>"},
         {"OTHER="}},
        {"directory",
         "<GET_DIR_CONFIG><DIR_GRPACCT3_NAME VALUE=\" \"/><DIR_GRPACCT3_PRIV VALUE=\"1\"/><DIR_GRPACCT1_NAME "
         "VALUE=\"\"/><DIR_SERVER_ADDRESS VALUE=\"d\"/></GET_DIR_CONFIG>",
         Kelvat::vyk2,
         {"<DIR_INFO mode=\"write\">", "<MOD_DIR_CONFIG>", "<DIR_GRPACCT3_PRIV VALUE=\"1\"/>", "<DIR_SERVER_ADDRESS"},
         {"DIR_GRPACCT3_NAME", "DIR_GRPACCT1_NAME"}},
        {"directory object password",
         "<GET_DIR_CONFIG><DIR_OBJECT_PASSWORD VALUE=\"Dir-Secret\"/><DIR_OBJECT_DN VALUE=\"CN=mp\"/></GET_DIR_CONFIG>",
         Kelvat::vyk2, {"<DIR_OBJECT_PASSWORD VALUE=\"\"/>", "<DIR_OBJECT_DN VALUE=\"CN=mp\"/>"}, {"Dir-Secret"}},
        {"password of another response",
         "<GET_SNMP_ZQ_SETTINGS><SNMP_PASSWORD VALUE=\"Snmp-Secret\" KEY=\"k\">Text-Secret</SNMP_PASSWORD>"
         "</GET_SNMP_ZQ_SETTINGS>",
         Kelvat::vyk2, {"<MOD_SNMP_ZQ_SETTINGS>", "<SNMP_PASSWORD VALUE=\"\" KEY=\"\"/>"}, {"Secret"}},
        {"users",
         "<GET_ALL_USER_INFO><GET_USER USER_NAME=\"A &amp; B\" USER_LOGIN=\"ab\" ADMIN_PRIV=\"Y\" "
         "REMOTE_CONS_PRIV=\"N\" OTHER=\"x\"/></GET_ALL_USER_INFO>",
         Kelvat::vyk2,
         {"<USER_INFO mode=\"write\">",
          "<ADD_USER USER_NAME=\"A &amp; B\" USER_LOGIN=\"ab\" PASSWORD=\"%user_password%\">",
          "<ADMIN_PRIV value=\"Y\"/>", "<REMOTE_CONS_PRIV value=\"N\"/>"},
         {"OTHER"}},
        {"power saver on an unidentified board", "<GET_HOST_POWER_SAVER HOST_POWER_SAVER=\"MAX\"/>",
         Kelvat::channelBoardUnidentified, {"<SET_HOST_POWER_SAVER HOST_POWER_SAVER=\"1\"/>"}, {}},
        {"power saver on a Vyk 2", "<GET_HOST_POWER_SAVER HOST_POWER_SAVER=\"MAX\"/>", Kelvat::vyk2,
         {"<SERVER_INFO mode=\"write\">", "<SET_HOST_POWER_SAVER HOST_POWER_SAVER=\"4\"/>"}, {}},
        {"power saver off on an unidentified board is copied", "<GET_HOST_POWER_SAVER HOST_POWER_SAVER=\"OFF\"/>",
         Kelvat::channelBoardUnidentified, {"<GET_HOST_POWER_SAVER HOST_POWER_SAVER=\"OFF\"/>"}, {"SET_HOST"}},
        {"single sign-on",
         "<GET_SSO_SETTINGS><TRUST_MODE VALUE=\"ALL\"/><SSO_SERVER ISSUED_TO=\"a\" ISSUED_BY=\"b\">CERT1</SSO_SERVER>"
         "<SSO_SERVER ISSUED_TO=\"c\" ISSUED_BY=\"d\">CERT2</SSO_SERVER></GET_SSO_SETTINGS>",
         Kelvat::vyk3,
         {"<SSO_INFO mode=\"write\">", "<TRUST_MODE VALUE=\"ALL\"/>", "<SSO_SERVER NAME=\"a\"/>",
          "<SSO_SERVER IMPORT_FROM=\"b\"/>", "<IMPORT_CERTIFICATE>CERT1</IMPORT_CERTIFICATE>",
          "<IMPORT_CERTIFICATE>CERT2</IMPORT_CERTIFICATE>"},
         {"ISSUED_TO"}},
        {"power cap off", "<GET_POWER_CAP><POWER_CAP>OFF</POWER_CAP></GET_POWER_CAP>", Kelvat::vyk3,
         {"<SET_POWER_CAP POWER_CAP=\"0\"/>"}, {}},
        {"power cap value", "<GET_POWER_CAP><POWER_CAP>CAP = \"250\" W</POWER_CAP></GET_POWER_CAP>", Kelvat::vyk3,
         {"<SET_POWER_CAP POWER_CAP=\"250\"/>"}, {}},
        {"diagnostic port", "<GET_DIAGPORT_SETTINGS><DP_SPEED VALUE=\"100\"/></GET_DIAGPORT_SETTINGS>", Kelvat::vyk4,
         {"<RACK_INFO mode=\"write\">", "<MOD_DIAGPORT_SETTINGS>", "<DP_SPEED VALUE=\"100\"/>"}, {}},
        {"non-ASCII text becomes a character reference", "<NOTE VALUE=\"caf\xC3\xA9\"/>", Kelvat::vyk2,
         {"caf&#233;"}, {}},
    };
    // The expectations do not stop the loop, so one run reports each broken row, with the row's
    // name and the full output.
    for (const MappingCase& c : cases) {
        bool saved = false;
        const std::string out = transformed(c.body, c.boardType, &saved);
        EXPECT_TRUE(saved) << c.name;
        EXPECT_TRUE(wellFormed(out)) << c.name << "\n" << out;
        for (const std::string& part : c.present)
            EXPECT_TRUE(holds(out, part)) << c.name << ": missing " << part << "\n" << out;
        for (const std::string& part : c.absent)
            EXPECT_FALSE(holds(out, part)) << c.name << ": kept " << part << "\n" << out;
    }
}

// Malformed input must make the call fail without touching a file already at the output path.
TEST_F(StylesheetTest, FailsAndKeepsTheOldFileForABrokenInput)
{
    const std::string style = file("style.xsl", Kelvat::built_in_stylesheet(Kelvat::vyk2));
    // The closing tag of the root arrives while the inner element is still open, so the parser
    // rejects the document.
    const std::string input = file("input.xml", "<TAVCL><unclosed></TAVCL>");
    const std::string output = file("out.xml", "old contents");
    // Keeps the expected error messages out of the test log; the capture must be ended before
    // another one starts.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Kelvat::apply_xslt(output.c_str(), style.c_str(), input.c_str()));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(read(output), "old contents");
    // An exact listing of the folder also shows a temporary file left behind by the failed call.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"input.xml", "out.xml", "style.xsl"}));
}

TEST_F(StylesheetTest, AResultThatCannotBeSavedWholeKeepsTheOldFile)
{
    const std::string style = file("style.xsl", Kelvat::built_in_stylesheet(Kelvat::vyk2));
    // The 3000-character name alone makes the result longer than the 1000-byte limit set below, so
    // the write fails part of the way through.
    const std::string input = file("input.xml", "<TAVCL><GET_NETWORK_SETTINGS><DNS_NAME VALUE=\"" +
                                                    std::string(3000, 'n') + "\"/></GET_NETWORK_SETTINGS></TAVCL>");
    const std::string output = file("out.xml", "old contents");
    // The limit applies to a whole process, so it is set in a child and cannot hinder later tests.
    // The stylesheet, input and old output are written before that, outside the limit.
    KelvatTest::ChildProcess child([&] {
        KelvatTest::ChildProcess::limitFileSize(1000);
        // Success is turned into exit code 1, so the 0 expected below means that apply_xslt()
        // returned false.
        return Kelvat::apply_xslt(output.c_str(), style.c_str(), input.c_str()) ? 1 : 0;
    });
    EXPECT_EQ(KelvatTest::exitCodeOf(child.wait()), 0);
    // libxml2 may tell of the failed write first, in its own words.
    EXPECT_TRUE(child.errors().ends_with("ERROR: Could not write " + output + ": File too large\n")) << child.errors();
    EXPECT_EQ(read(output), "old contents");
}

// Neither a stylesheet that does not exist nor one cut off inside its first tag may produce
// output. The output path starts out unused, so the one check at the end covers both calls.
TEST_F(StylesheetTest, FailsForAMissingOrBrokenStylesheet)
{
    const std::string input = file("input.xml", "<TAVCL/>");
    const std::string broken = file("broken.xsl", "<xsl:stylesheet");
    const std::string output = m_folder.file("out.xml");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Kelvat::apply_xslt(output.c_str(), m_folder.file("missing.xsl").c_str(), input.c_str()));
    EXPECT_FALSE(Kelvat::apply_xslt(output.c_str(), broken.c_str(), input.c_str()));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(StylesheetTest, DoesNotSubstituteExternalEntitiesOfTheInput)
{
    const std::string secret = file("secret.txt", "TOP-SECRET-CONTENT");
    // The document is built here rather than by transformed(), which would put the fragment inside
    // the root element, where a DOCTYPE is not allowed. The entity points to a file that does
    // exist, so its text would show up in the output if it were loaded.
    const std::string body = "<!DOCTYPE TAVCL [<!ENTITY leak SYSTEM \"file://" + secret +
                             "\">]>\n<TAVCL><GET_X>&leak;</GET_X></TAVCL>";
    const std::string style = file("style.xsl", Kelvat::built_in_stylesheet(Kelvat::vyk2));
    const std::string input = file("input.xml", body);
    const std::string output = m_folder.file("out.xml");
    testing::internal::CaptureStderr();
    // The result is deliberately not checked: refusing the input and saving it without the file's
    // text are both acceptable.
    Kelvat::apply_xslt(output.c_str(), style.c_str(), input.c_str());
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(holds(read(output), "TOP-SECRET-CONTENT"));
}

// A stylesheet that writes a second document to `target`.
std::string writerStylesheet(const std::string& target)
{
    // The path goes into the attribute unescaped, so it must hold no quotes, ampersands, angle
    // brackets or braces. The main result is a separate `out` element, so writing `target` is
    // purely a side effect.
    return "<xsl:stylesheet version=\"1.1\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
           "<xsl:template match=\"/\"><xsl:document href=\"" +
           target + "\"><x/></xsl:document><out/></xsl:template></xsl:stylesheet>";
}

TEST_F(StylesheetTest, ForbidsAStylesheetToWriteFiles)
{
    const std::string input = file("input.xml", "<TAVCL/>");
    // Unrestricted, the stylesheet does write its file.
    const std::string unrestricted = m_folder.file("unrestricted.txt");
    const std::string probe = file("probe.xsl", writerStylesheet(unrestricted));
    // Calls libxslt directly to prove that this stylesheet can write a file at all. Without this,
    // the check for an absent file below would also pass for a stylesheet that does nothing.
    xsltStylesheetPtr probeStyle = xsltParseStylesheetFile(reinterpret_cast<const xmlChar*>(probe.c_str()));
    ASSERT_NE(probeStyle, nullptr);
    xmlDocPtr probeInput = xmlReadFile(input.c_str(), nullptr, 0);
    xmlDocPtr probeResult = xsltApplyStylesheet(probeStyle, probeInput, nullptr);
    // The result document is of no interest, only the file written on the way. Freeing the
    // stylesheet also frees the document it was parsed from.
    xmlFreeDoc(probeResult);
    xmlFreeDoc(probeInput);
    xsltFreeStylesheet(probeStyle);
    // Stops the test here if the probe wrote nothing, since the rest would then prove nothing.
    ASSERT_TRUE(std::filesystem::exists(unrestricted));

    // A second target is needed, because the probe has already created the first one.
    const std::string planted = m_folder.file("planted.txt");
    const std::string style = file("writer.xsl", writerStylesheet(planted));
    const std::string output = m_folder.file("out.xml");
    testing::internal::CaptureStderr();
    // The attempt to write must fail the whole call, not merely be skipped while the main result
    // is saved.
    EXPECT_FALSE(Kelvat::apply_xslt(output.c_str(), style.c_str(), input.c_str()));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(planted));
}

} // namespace
