#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mpconfig/FakeLegacyDriver.h"
#include "mpconfig/KelvatState.h"
#include "mpconfig/legacyboard/LegacyBoard.h"
#include "support/TempDirectory.h"

namespace {

using KelvatTest::ReplyBytes;
using KelvatTest::u16Of;
using KelvatTest::u32Of;

std::uint32_t address(unsigned a, unsigned b, unsigned c, unsigned d) { return a << 24 | b << 16 | c << 8 | d; }

// An older board with two accounts besides the administrator.
class LegacyCaptureTest : public KelvatTest::FreshState {
protected:
    void SetUp() override
    {
        FreshState::SetUp();
        ASSERT_EQ(Kelvat::open_legacy_node(), 0);
        replies[0x53] = ReplyBytes(1024)
                            .u32(12, 0x1)
                            .u16(16, 636)
                            .text(18, "ldap.example")
                            .text(146, "CN=rudak,O=\"x\"")
                            .text(444, "OU=a&b")
                            .text(572, "OU=<c>")
                            .text(700, std::string(200, 'z'));
        replies[0x32] = ReplyBytes(1024)
                            .u32(16, 0x14)
                            .u32(32, address(192, 168, 0, 5))
                            .u32(36, address(255, 255, 255, 0))
                            .u32(40, address(192, 168, 0, 1))
                            .u32(44, address(10, 0, 0, 53))
                            .text(48, std::string(51, 'd'));
        replies[0x3D] = ReplyBytes(1024)
                            .u32(12, 0x01)
                            .u32(40, address(10, 0, 0, 9))
                            .u32(68, address(1, 2, 3, 0))
                            .u32(72, address(1, 2, 3, 254))
                            .text(92, std::string(128, 'e'));
        ReplyBytes list(1358);
        for (std::uint32_t index = 0; index < 25; ++index)
            list.u32(58 + 54 * index, 100 + index);
        replies[0x0C] = list;
        users[100] = ReplyBytes(1024).u16(12, 0x7F).text(16, "Admin").text(66, "Administrator");
        users[101] = ReplyBytes(1024).u16(12, 0x41).text(16, "Ann & Co").text(66, "ann");
        users[102] = ReplyBytes(1024).u16(12, 0x00).text(16, std::string(50, 'u')).text(66, "administrator");
        m_driver.answer = [this](const std::vector<std::uint8_t>& request) -> std::string {
            const std::uint16_t command = u16Of(request, 4);
            if (command == 0x08) {
                queriedUsers.push_back(u32Of(request, 8));
                const auto found = users.find(u32Of(request, 8));
                if (failUser == u32Of(request, 8))
                    return KelvatTest::FakeLegacyDriver::failRequest;
                return found != users.end() ? found->second : std::string(ReplyBytes(1024));
            }
            if (command == failCommand)
                return KelvatTest::FakeLegacyDriver::failRequest;
            return replies[command];
        };
    }

    std::string capture(int expected)
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Kelvat::capture_config_legacy(m_path.c_str()), expected);
        m_out = testing::internal::GetCapturedStdout();
        m_err = testing::internal::GetCapturedStderr();
        std::ifstream in(m_path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    KelvatTest::FakeLegacyDriver m_driver;
    TestSupport::TempDirectory m_folder{"kelvat-legacy-capture"};
    std::string m_path = m_folder.file("out.xml");
    std::map<std::uint16_t, std::string> replies;
    std::map<std::uint32_t, std::string> users;
    std::vector<std::uint32_t> queriedUsers;
    std::uint16_t failCommand = 0;
    std::uint32_t failUser = 0;
    std::string m_out;
    std::string m_err;
};

std::string withoutGeneratedLine(const std::string& file)
{
    std::istringstream lines(file);
    std::string line;
    std::string rest;
    for (int number = 1; std::getline(lines, line); ++number)
        if (number != 2)
            rest += line + "\n";
    return rest;
}

TEST_F(LegacyCaptureTest, WritesTheCapturedConfigurationFile)
{
    const std::string file = capture(0);
    EXPECT_EQ(queriedUsers.size(), 25U);
    EXPECT_EQ(withoutGeneratedLine(file),
              "<!-- KELVAT VERSION = \"4.0-10.0\" -->\n"
              "<TAVCL VERSION=\"2.1\">\n"
              " <LOGIN USER_LOGIN=\"Administrator\" PASSWORD=\"quindaro\">\n"
              "  <DIR_INFO MODE=\"write\">\n"
              "  <MOD_DIR_CONFIG>\n"
              "    <DIR_AUTHENTICATION_ENABLED VALUE = \"Y\"/>\n"
              "    <DIR_LOCAL_USER_ACCT VALUE = \"Y\"/>\n"
              "    <DIR_SERVER_ADDRESS VALUE = \"ldap.example\"/>\n"
              "    <DIR_SERVER_PORT VALUE = \"636\"/>\n"
              "    <DIR_OBJECT_DN VALUE = \"CN=rudak,O=&quot;x&quot;\"/>\n"
              "    <DIR_OBJECT_PASSWORD VALUE = \"\"/>\n"
              "    <DIR_USER_CONTEXT_1 VALUE = \"OU=a&amp;b\"/>\n"
              "    <DIR_USER_CONTEXT_2 VALUE = \"OU=&lt;c&gt;\"/>\n"
              "    <DIR_USER_CONTEXT_3 VALUE = \"" + std::string(128, 'z') + "\"/>\n"
              "  </MOD_DIR_CONFIG>\n"
              "  </DIR_INFO>\n"
              "  <TAV_INFO MODE=\"write\">\n"
              "  <MOD_NETWORK_SETTINGS>\n"
              "    <SPEED_AUTOSELECT VALUE = \"N\"/>\n"
              "    <NIC_SPEED VALUE = \"10\"/>\n"
              "    <FULL_DUPLEX VALUE = \"Y\"/>\n"
              "    <IP_ADDRESS VALUE = \"192.168.0.5\"/>\n"
              "    <SUBNET_MASK VALUE = \"255.255.255.0\"/>\n"
              "    <GATEWAY_IP_ADDRESS VALUE = \"192.168.0.1\"/>\n"
              "    <DNS_NAME VALUE = \"" + std::string(49, 'd') + "\"/>\n"
              "    <PRIM_DNS_SERVER value = \"10.0.0.53\"/>\n"
              "    <DHCP_ENABLE VALUE = \"Y\"/>\n"
              "    <DOMAIN_NAME VALUE = \"" + std::string(128, 'e') + "\"/>\n"
              "    <DHCP_GATEWAY VALUE = \"N\"/>\n"
              "    <DHCP_DNS_SERVER VALUE = \"N\"/>\n"
              "    <DHCP_STATIC_ROUTE VALUE = \"N\"/>\n"
              "    <DHCP_WINS_SERVER VALUE = \"N\"/>\n"
              "    <REG_WINS_SERVER VALUE = \"N\"/>\n"
              "    <PRIM_WINS_SERVER value = \"10.0.0.9\"/>\n"
              "    <STATIC_ROUTE_1 DEST = \"1.2.3.0\" GATEWAY = \"1.2.3.254\"/>\n"
              "    <STATIC_ROUTE_2 DEST = \"0.0.0.0\" GATEWAY = \"0.0.0.0\"/>\n"
              "    <STATIC_ROUTE_3 DEST = \"0.0.0.0\" GATEWAY = \"0.0.0.0\"/>\n"
              "  </MOD_NETWORK_SETTINGS>\n"
              "  </TAV_INFO>\n"
              "  <USER_INFO MODE=\"write\">\n"
              "  <ADD_USER\n"
              "    USER_NAME = \"Ann &amp; Co\"\n"
              "    USER_LOGIN = \"ann\"\n"
              "    PASSWORD = \"%user_password%\">\n"
              "    <ADMIN_PRIV value = \"Y\"/>\n"
              "    <CONFIG_RUDK_PRIV value = \"N\"/>\n"
              "    <LOGIN_PRIV value = \"Y\"/>\n"
              "    <REMOTE_CONS_PRIV value = \"N\"/>\n"
              "    <RESET_SERVER_PRIV value = \"N\"/>\n"
              "    <VIRTUAL_MEDIA_PRIV value = \"N\"/>\n"
              "  </ADD_USER>\n"
              "  <ADD_USER\n"
              "    USER_NAME = \"" + std::string(49, 'u') + "\"\n"
              "    USER_LOGIN = \"administrator\"\n"
              "    PASSWORD = \"%user_password%\">\n"
              "    <ADMIN_PRIV value = \"N\"/>\n"
              "    <CONFIG_RUDK_PRIV value = \"N\"/>\n"
              "    <LOGIN_PRIV value = \"N\"/>\n"
              "    <REMOTE_CONS_PRIV value = \"N\"/>\n"
              "    <RESET_SERVER_PRIV value = \"N\"/>\n"
              "    <VIRTUAL_MEDIA_PRIV value = \"N\"/>\n"
              "  </ADD_USER>\n"
              "  </USER_INFO>\n"
              " </LOGIN>\n"
              "</TAVCL>\n");
    EXPECT_EQ(m_out, "");
    EXPECT_EQ(m_err, "");
}

TEST_F(LegacyCaptureTest, AFailedQueryFailsTheCaptureAndKeepsTheOldFile)
{
    struct Case {
        const char* name;
        std::uint16_t command;
        std::uint32_t user;
        std::string out;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"directory", 0x53, 0, "", "ERROR: Unable to retrieve directory settings\n"},
        {"network", 0x32, 0, "", "ERROR: Unable to retrieve network settings\n"},
        {"dns", 0x3D, 0, "", "ERROR: Unable to retrieve DNS settings\n"},
        {"user list", 0x0C, 0, "", "ERROR: Unable to retrieve user information \n"},
        {"25th user", 0, 124, "ERROR: Unable to retrieve user information\n", ""},
    };
    std::ofstream(m_path) << "old contents\n";
    for (const Case& c : cases) {
        failCommand = c.command;
        failUser = c.user;
        EXPECT_EQ(capture(1), "old contents\n") << c.name;
        EXPECT_EQ(m_out, c.out) << c.name;
        EXPECT_EQ(m_err, c.err) << c.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path()), {}), 1) << c.name;
    }
}

TEST_F(LegacyCaptureTest, RefusesAnOutputFileItCannotOpen)
{
    m_path = m_folder.file("missing/out.xml");
    capture(1);
    EXPECT_EQ(m_err, "Invalid output file name\n");
    EXPECT_TRUE(m_driver.requests.empty());
}

} // namespace
