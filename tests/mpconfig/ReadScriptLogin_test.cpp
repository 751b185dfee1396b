#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "FakeChannelBoard.h"
#include "mpconfig/ReplayableCapture.h"
#include "support/TempDirectory.h"

using KelvatTest::Bytes;
using KelvatTest::FakeChannelBoard;

namespace {

constexpr char passwordVariable[] = "KELVAT_LOGIN_PASSWORD";
constexpr char declaration[] = "<?xml version=\"1.0\"?>\r\n";
constexpr char configurationHeader[] = "<FWCFG VERSION=\"2.24\">";

Bytes nextRequest()
{
    Bytes bytes = FakeChannelBoard::packet(0x8043, {}, 12);
    FakeChannelBoard::putU32(bytes, 8, 0x80000001);
    return bytes;
}

// The capture of a Vyk 3 board run in a folder of its own, with the login password setting
// as the case gives it, and the scripts the board received.
class ReadScriptLoginTest : public ::testing::Test {
protected:
    ReadScriptLoginTest() : m_previous(::get_current_dir_name()) {}
    ~ReadScriptLoginTest() override
    {
        ::unsetenv(passwordVariable);
        if (m_previous != nullptr && ::chdir(m_previous) != 0)
            ADD_FAILURE() << "folder not restored";
        std::free(m_previous);
    }

    // The scripts the board received, each without the declaration and header that open it.
    std::vector<std::string> capturedScripts(const char* password)
    {
        if (password == nullptr)
            ::unsetenv(passwordVariable);
        else
            ::setenv(passwordVariable, password, 1);
        EXPECT_EQ(::chdir(folder.path().c_str()), 0);
        board.sent.clear();
        board.replies.clear();
        for (int request = 0; request < 20; ++request)
            board.replies.push_back(nextRequest());
        ::testing::internal::CaptureStderr();
        Kelvat::transform_config(folder.file("capture.xml").c_str());
        errors = ::testing::internal::GetCapturedStderr();
        std::vector<std::string> scripts;
        for (const Bytes& packet : board.sent) {
            const std::string text(packet.begin() + 8, packet.end());
            if (text == declaration)
                scripts.emplace_back();
            else if (text != configurationHeader && !scripts.empty())
                scripts.back() += text;
        }
        return scripts;
    }

    KelvatTest::StillClockHost host;
    FakeChannelBoard board;
    TestSupport::TempDirectory folder{"kelvat-login"};
    std::string errors;

private:
    char* m_previous;
};

TEST_F(ReadScriptLoginTest, EveryReadScriptLogsInWithTheSettingOrTheBuiltInPassword)
{
    struct Case {
        const char* name;
        const char* setting;  // null: unset
        const char* sent;     // the password attribute's text in the scripts
    };
    const Case cases[] = {
        {"unset", nullptr, "quindaro"},
        {"empty", "", "quindaro"},
        {"set", "Fjord-7", "Fjord-7"},
        // Markup and a script variable reference stay the password's own characters.
        {"reserved characters", "a\"<&'>%user_password%", "a&quot;&lt;&amp;&apos;&gt;&#37;user_password&#37;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string login = std::string("<LOGIN USER_LOGIN=\"adminname\" PASSWORD=\"") + c.sent + "\">";
        const std::vector<std::string> scripts = capturedScripts(c.setting);
        ASSERT_EQ(scripts.size(), 3U);
        EXPECT_EQ(scripts[0].rfind("<TAVCL VERSION=\"2.0\">\n                  " + login + "\n\n\t<TAV_INFO MODE=\"read\">\n", 0),
                  0U)
            << scripts[0];
        EXPECT_EQ(scripts[0].find("PASSWORD", scripts[0].find(login) + login.size()), std::string::npos) << scripts[0];
        EXPECT_EQ(scripts[1], "<TAVCL VERSION=\"2.0\">" + login +
                                  "<RACK_INFO MODE=\"read\"><GET_DIAGPORT_SETTINGS/></RACK_INFO></LOGIN></TAVCL>\n\n");
        EXPECT_EQ(scripts[2], "<TAVCL VERSION=\"2.0\">" + login +
                                  "<SERVER_INFO MODE=\"read\"><GET_POWER_CAP/></SERVER_INFO></LOGIN></TAVCL>\n\n");
        EXPECT_EQ(errors, "");
    }
}

} // namespace
