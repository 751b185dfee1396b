#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "FakeChannelBoard.h"
#include "mpconfig/VykOperations.h"
#include "support/TempDirectory.h"

using namespace Kelvat;
using KelvatTest::Bytes;
using KelvatTest::FakeChannelBoard;

namespace {

Bytes reply(std::uint16_t command, std::size_t size)
{
    return FakeChannelBoard::packet(command, {}, size);
}

void putAddress(Bytes& bytes, std::size_t offset, std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
{
    bytes[offset] = d;
    bytes[offset + 1] = c;
    bytes[offset + 2] = b;
    bytes[offset + 3] = a;
}

struct Account {
    std::string name;
    std::string login;
    std::uint32_t privilegesA = 0;
    std::uint32_t privilegesB = 0;
};

// The settings of a board, as the replies to the five queries carry them.
struct BoardSettings {
    std::string dnsName = "board-dns";
    std::string domainName = "example.com";
    std::vector<Account> accounts{
        {"Administrator", "Administrator", 0xFF, 0xFF},
        {"Jane O'Neil", "jane", 0x8F, 0x8D},
        {"nobody", "", 0xFF, 0xFF},
        {"Second & <Admin>", "administrator", 0, 0},
    };

    Bytes directory() const
    {
        Bytes bytes = reply(0x8053, 1344);
        FakeChannelBoard::putU32(bytes, 12, 3);
        FakeChannelBoard::putU16(bytes, 16, 636);
        FakeChannelBoard::putText(bytes, 18, "ldap.example.com");
        FakeChannelBoard::putText(bytes, 146, "cn=board,ou=\"mgmt\"&co");
        FakeChannelBoard::putText(bytes, 402, "board-secret");
        FakeChannelBoard::putText(bytes, 444, "ou=a");
        FakeChannelBoard::putText(bytes, 572, "ou=b");
        FakeChannelBoard::putText(bytes, 700, "ou=c<3>");
        return bytes;
    }
    Bytes network() const
    {
        Bytes bytes = reply(0x8032, 276);
        FakeChannelBoard::putU32(bytes, 16, 0x14);
        putAddress(bytes, 32, 192, 168, 0, 1);
        putAddress(bytes, 36, 255, 255, 255, 0);
        putAddress(bytes, 40, 192, 168, 0, 254);
        putAddress(bytes, 44, 10, 0, 0, 53);
        FakeChannelBoard::putText(bytes, 48, dnsName);
        return bytes;
    }
    Bytes dhcpWins() const
    {
        Bytes bytes = reply(0x803D, 348);
        FakeChannelBoard::putU32(bytes, 12, 0x2A);
        putAddress(bytes, 40, 10, 0, 0, 2);
        putAddress(bytes, 68, 10, 1, 0, 0);
        putAddress(bytes, 72, 10, 1, 0, 1);
        putAddress(bytes, 84, 172, 16, 0, 0);
        putAddress(bytes, 88, 172, 16, 0, 1);
        FakeChannelBoard::putText(bytes, 92, domainName);
        return bytes;
    }
    Bytes userList() const
    {
        Bytes bytes = reply(0x800C, 1358);
        for (std::uint32_t entry = 0; entry < 12; ++entry)
            FakeChannelBoard::putU32(bytes, 58 + 54 * entry, 101 + entry);
        return bytes;
    }
    Bytes userRecord(std::size_t entry) const
    {
        Bytes bytes = reply(0x8059, 423);
        if (entry < accounts.size()) {
            const Account& account = accounts[entry];
            FakeChannelBoard::putU32(bytes, 16, account.privilegesA);
            FakeChannelBoard::putU32(bytes, 24, account.privilegesB);
            FakeChannelBoard::putText(bytes, 273, account.name);
            FakeChannelBoard::putText(bytes, 323, account.login);
            FakeChannelBoard::putText(bytes, 373, "user-secret");
        }
        return bytes;
    }
    std::deque<Bytes> replies() const
    {
        std::deque<Bytes> all{directory(), network(), dhcpWins(), userList()};
        for (std::size_t entry = 0; entry < 12; ++entry)
            all.push_back(userRecord(entry));
        return all;
    }
};

// The file the Parts give for the board above, captured on 7 March 2011 at 09:05:03.
const char expectedCapture[] =
    "<!-- KELVAT VERSION = \"4.0-10.0\" -->\n"
    "<!-- Generated 3/7/2011 9:5:3 -->\n"
    "<TAVCL VERSION=\"2.1\">\n"
    " <LOGIN USER_LOGIN=\"Administrator\" PASSWORD=\"quindaro\">\n"
    "  <DIR_INFO MODE=\"write\">\n"
    "  <MOD_DIR_CONFIG>\n"
    "    <DIR_AUTHENTICATION_ENABLED VALUE = \"Y\"/>\n"
    "    <DIR_LOCAL_USER_ACCT VALUE = \"N\"/>\n"
    "    <DIR_SERVER_ADDRESS VALUE = \"ldap.example.com\"/>\n"
    "    <DIR_SERVER_PORT VALUE = \"636\"/>\n"
    "    <DIR_OBJECT_DN VALUE = \"cn=board,ou=&quot;mgmt&quot;&amp;co\"/>\n"
    "    <DIR_OBJECT_PASSWORD VALUE = \"\"/>\n"
    "    <DIR_USER_CONTEXT_1 VALUE = \"ou=a\"/>\n"
    "    <DIR_USER_CONTEXT_2 VALUE = \"ou=b\"/>\n"
    "    <DIR_USER_CONTEXT_3 VALUE = \"ou=c&lt;3&gt;\"/>\n"
    "  </MOD_DIR_CONFIG>\n"
    "  </DIR_INFO>\n"
    "  <TAV_INFO MODE=\"write\">\n"
    "  <MOD_NETWORK_SETTINGS>\n"
    "    <SPEED_AUTOSELECT VALUE = \"Y\"/>\n"
    "    <NIC_SPEED VALUE = \"100\"/>\n"
    "    <FULL_DUPLEX VALUE = \"N\"/>\n"
    "    <IP_ADDRESS VALUE = \"192.168.0.1\"/>\n"
    "    <SUBNET_MASK VALUE = \"255.255.255.0\"/>\n"
    "    <GATEWAY_IP_ADDRESS VALUE = \"192.168.0.254\"/>\n"
    "    <DNS_NAME VALUE = \"board-dns\"/>\n"
    "    <PRIM_DNS_SERVER value = \"10.0.0.53\"/>\n"
    "    <DHCP_ENABLE VALUE = \"N\"/>\n"
    "    <DOMAIN_NAME VALUE = \"example.com\"/>\n"
    "    <DHCP_GATEWAY VALUE = \"Y\"/>\n"
    "    <DHCP_DNS_SERVER VALUE = \"N\"/>\n"
    "    <DHCP_STATIC_ROUTE VALUE = \"Y\"/>\n"
    "    <DHCP_WINS_SERVER VALUE = \"N\"/>\n"
    "    <REG_WINS_SERVER VALUE = \"Y\"/>\n"
    "    <PRIM_WINS_SERVER value = \"10.0.0.2\"/>\n"
    "    <STATIC_ROUTE_1 DEST = \"10.1.0.0\" GATEWAY = \"10.1.0.1\"/>\n"
    "    <STATIC_ROUTE_2 DEST = \"0.0.0.0\" GATEWAY = \"0.0.0.0\"/>\n"
    "    <STATIC_ROUTE_3 DEST = \"172.16.0.0\" GATEWAY = \"172.16.0.1\"/>\n"
    "  </MOD_NETWORK_SETTINGS>\n"
    "  </TAV_INFO>\n"
    "  <USER_INFO MODE=\"write\">\n"
    "  <ADD_USER\n"
    "    USER_NAME = \"Jane O&apos;Neil\"\n"
    "    USER_LOGIN = \"jane\"\n"
    "    PASSWORD = \"%user_password%\">\n"
    "    <ADMIN_PRIV value = \"Y\"/>\n"
    "    <REMOTE_CONS_PRIV value = \"N\"/>\n"
    "    <RESET_SERVER_PRIV value = \"Y\"/>\n"
    "    <VIRTUAL_MEDIA_PRIV value = \"Y\"/>\n"
    "    <CONFIG_VYK_PRIV value = \"Y\"/>\n"
    "  </ADD_USER>\n"
    "  <ADD_USER\n"
    "    USER_NAME = \"Second &amp; &lt;Admin&gt;\"\n"
    "    USER_LOGIN = \"administrator\"\n"
    "    PASSWORD = \"%user_password%\">\n"
    "    <ADMIN_PRIV value = \"N\"/>\n"
    "    <REMOTE_CONS_PRIV value = \"N\"/>\n"
    "    <RESET_SERVER_PRIV value = \"N\"/>\n"
    "    <VIRTUAL_MEDIA_PRIV value = \"N\"/>\n"
    "    <CONFIG_VYK_PRIV value = \"N\"/>\n"
    "  </ADD_USER>\n"
    "  </USER_INFO>\n"
    " </LOGIN>\n"
    "</TAVCL>\n";

std::string readFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The line of a text that starts with `start` (after its indentation), or empty.
std::string lineWith(const std::string& text, const std::string& start)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find(start) != std::string::npos)
            return line;
    return {};
}

class ConfigCaptureTest : public ::testing::Test {
protected:
    ConfigCaptureTest()
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }

    std::string capture(const BoardSettings& settings, int expectedResult = 0)
    {
        board.replies = settings.replies();
        EXPECT_EQ(capture_config(output.c_str()), expectedResult);
        return readFile(output);
    }

    KelvatTest::StillClockHost host;
    FakeChannelBoard board;
    TestSupport::TempDirectory folder{"kelvat-capture"};
    std::string output = folder.file("capture.xml");
};

} // namespace

TEST_F(ConfigCaptureTest, WritesTheBoardSettingsAsAWriteScript)
{
    EXPECT_EQ(capture(BoardSettings{}), expectedCapture);
    const std::uint16_t commands[] = {83, 50, 61, 12};
    ASSERT_EQ(board.sent.size(), 16U);
    for (std::size_t query = 0; query < 4; ++query) {
        EXPECT_EQ(board.sent[query].size(), 8U);
        EXPECT_EQ(FakeChannelBoard::u16(board.sent[query], 4), commands[query]);
    }
    for (std::uint32_t entry = 0; entry < 12; ++entry) {
        const Bytes& request = board.sent[4 + entry];
        ASSERT_EQ(request.size(), 12U);
        EXPECT_EQ(FakeChannelBoard::u16(request, 0), 12);
        EXPECT_EQ(FakeChannelBoard::u16(request, 4), 0x59);
        EXPECT_EQ(FakeChannelBoard::u32(request, 8), 101 + entry);
    }
}

TEST_F(ConfigCaptureTest, TheGenerationCommentCarriesTheHostsLocalTimeWithoutLeadingZeros)
{
    const std::pair<time_t, const char*> cases[] = {
        {1299488703, "<!-- Generated 3/7/2011 9:5:3 -->"},
        {1325375999, "<!-- Generated 12/31/2011 23:59:59 -->"},
        {1325376000, "<!-- Generated 1/1/2012 0:0:0 -->"},
    };
    for (const auto& [when, line] : cases) {
        host.now = {when, 0};
        EXPECT_EQ(lineWith(capture(BoardSettings{}), "Generated"), line);
    }
}

TEST_F(ConfigCaptureTest, OnlyTheAdministratorAndEmptyLoginsAreLeftOut)
{
    BoardSettings settings;
    settings.accounts = {{"Administrator", "Administrator", 1, 1}};
    const std::string onlyAdministrator = capture(settings);
    EXPECT_NE(onlyAdministrator.find("  <USER_INFO MODE=\"write\">\n  </USER_INFO>\n"), std::string::npos);

    settings.accounts = {{"a", "Administrator2", 0, 0}, {"b", "ADMINISTRATOR", 0, 0}};
    const std::string similar = capture(settings);
    EXPECT_NE(similar.find("USER_LOGIN = \"Administrator2\""), std::string::npos);
    EXPECT_NE(similar.find("USER_LOGIN = \"ADMINISTRATOR\""), std::string::npos);
}

TEST_F(ConfigCaptureTest, TextsLongerThanTheirFieldAreCutAsTheCaptureSays)
{
    struct Case {
        const char* what;
        std::size_t length;
        std::size_t written;
    };
    const Case cases[] = {
        {"DNS_NAME", 50, 50}, {"DNS_NAME", 51, 49}, {"DOMAIN_NAME", 128, 128}, {"DOMAIN_NAME", 129, 127},
        {"USER_NAME", 49, 49}, {"USER_NAME", 50, 49}, {"USER_LOGIN", 49, 49}, {"USER_LOGIN", 50, 49},
    };
    for (const Case& c : cases) {
        const std::string what = c.what;
        BoardSettings settings;
        const std::string text(c.length, 'n');
        if (what == "DNS_NAME")
            settings.dnsName = text;
        else if (what == "DOMAIN_NAME")
            settings.domainName = text;
        else if (what == "USER_NAME")
            settings.accounts = {{text, "login", 0, 0}};
        else
            settings.accounts = {{"name", text, 0, 0}};
        const std::string line = lineWith(capture(settings), what + " ");
        EXPECT_NE(line.find("\"" + std::string(c.written, 'n') + "\""), std::string::npos) << what << " " << c.length;
    }
}

TEST_F(ConfigCaptureTest, AFailedQueryFailsTheCaptureAndKeepsTheOldFile)
{
    struct Case {
        const char* name;
        std::size_t repliesKept; // replies answered before the one that fails
        const char* message;
    };
    const Case cases[] = {
        {"directory", 0, "ERROR: Unable to retrieve directory settings\n"},
        {"network", 1, "ERROR: Unable to retrieve network settings\n"},
        {"DHCP/WINS", 2, "ERROR: Unable to retrieve DHCP/WINS settings\n"},
        {"user list", 3, "ERROR: Unable to retrieve User information\n"},
        {"third user record", 6, "ERROR: Unable to retrieve User information\n"},
    };
    std::ofstream(output) << "old contents\n";
    for (const Case& c : cases) {
        std::deque<Bytes> replies = BoardSettings{}.replies();
        replies.resize(c.repliesKept);
        // A reply for another command fails a simple query; an exchange needs two of them.
        replies.push_back(reply(0x8002, 12));
        replies.push_back(reply(0x8002, 12));
        board.replies = replies;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(capture_config(output.c_str()), 1) << c.name;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message) << c.name;
        EXPECT_EQ(readFile(output), "old contents\n") << c.name;
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"capture.xml"}) << c.name;
    }
}

TEST_F(ConfigCaptureTest, ANonZeroStatusInAUserRecordDoesNotStopTheCapture)
{
    BoardSettings settings;
    std::deque<Bytes> replies = settings.replies();
    FakeChannelBoard::putU32(replies[5], 8, 0x1F);
    board.replies = replies;
    EXPECT_EQ(capture_config(output.c_str()), 0);
    EXPECT_EQ(readFile(output), expectedCapture);
}

TEST_F(ConfigCaptureTest, AnUnreadableClockFailsTheCaptureBeforeAnyQuery)
{
    std::ofstream(output) << "old contents\n";
    host.clockFails = true;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(capture(BoardSettings{}, 1), "old contents\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "ERROR: KELVAT could not retrieve current time from the system\n.");
    EXPECT_TRUE(board.sent.empty());
}

TEST_F(ConfigCaptureTest, AnOutputFileThatCannotBeOpenedQueriesNothing)
{
    output = folder.file("no-such-folder/capture.xml");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(capture_config(output.c_str()), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Invalid output file name\n");
    EXPECT_TRUE(board.sent.empty());
}

TEST_F(ConfigCaptureTest, TextFieldsAreReadWithinTheirFieldAndTheReplyReceived)
{
    BoardSettings settings;
    std::deque<Bytes> replies = settings.replies();
    // A server address that fills its field without a zero runs into the distinguished name.
    std::fill(replies[0].begin() + 18, replies[0].begin() + 146, 'S');
    // A short network reply: nothing after its end may come from the directory reply before it.
    replies[1].resize(40);
    FakeChannelBoard::putU16(replies[1], 0, 40);
    board.replies = replies;
    EXPECT_EQ(capture_config(output.c_str()), 0);
    const std::string file = readFile(output);
    EXPECT_EQ(lineWith(file, "DIR_SERVER_ADDRESS"), "    <DIR_SERVER_ADDRESS VALUE = \"" + std::string(128, 'S') + "\"/>");
    EXPECT_EQ(lineWith(file, "DNS_NAME"), "    <DNS_NAME VALUE = \"\"/>");
    EXPECT_EQ(lineWith(file, "PRIM_DNS_SERVER"), "    <PRIM_DNS_SERVER value = \"0.0.0.0\"/>");
}
