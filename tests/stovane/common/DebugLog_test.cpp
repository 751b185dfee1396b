#include "common/DebugLog.h"

#include "support/RecordingOutputStream.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using Common::DebugLog;
using TestSupport::RecordedDebugLog;
using TestSupport::RecordingOutputStream;

// A sink that tells when it is destroyed.
class WatchedSink : public RecordingOutputStream {
public:
    explicit WatchedSink(bool& destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~WatchedSink() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

TEST(DebugLogTest, WithoutSinksWritingDoesNothing)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    DebugLog().write("nobody listens");
    DebugLog().hexDump("abc", 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    RecordedDebugLog log;
    DebugLog().write("heard");
    EXPECT_EQ(log.sink().logMessages(), std::vector<std::string>{"heard"}) << "nothing is kept for later sinks";
}

TEST(DebugLogTest, EverySinkGetsTheFivePiecesInRegistrationOrder)
{
    RecordedDebugLog log;
    auto* second = new RecordingOutputStream;
    DebugLog().addOutputStream(Common::shared_ptr<Common::OutputStream>(second));
    DebugLog().write("message\n");

    const std::vector<std::string>& pieces = log.sink().pieces;
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[0], "[");
    EXPECT_TRUE(std::regex_match(pieces[1], std::regex(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] \d\d:\d\d:\d\d \d{4,})")))
        << pieces[1];
    EXPECT_EQ(pieces[2], "] ");
    EXPECT_EQ(pieces[3], "message\n");
    EXPECT_EQ(pieces[4], "\r\n");
    EXPECT_EQ(second->pieces, pieces);
}

TEST(DebugLogTest, RemovingSinksReleasesThem)
{
    bool destroyed = false;
    DebugLog().addOutputStream(Common::shared_ptr<Common::OutputStream>(new WatchedSink(destroyed)));
    EXPECT_FALSE(destroyed);
    DebugLog().removeAllOutputStreams();
    EXPECT_TRUE(destroyed);
}

TEST(DebugLogTest, DisabledLogWritesNothingUntilEnabled)
{
    RecordedDebugLog log;
    DebugLog().disable();
    DebugLog().write("hidden");
    DebugLog().printf("%s", "hidden");
    DebugLog().enable();
    DebugLog().write("shown");
    EXPECT_EQ(log.sink().logMessages(), std::vector<std::string>{"shown"});
}

TEST(DebugLogTest, PrintfFormatsAndCutsLongTexts)
{
    RecordedDebugLog log;
    DebugLog().printf("%d-%s", 42, "x");
    DebugLog().printf("%s", std::string(3000, 'y').c_str());
    const std::vector<std::string> messages = log.sink().logMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "42-x");
    EXPECT_EQ(messages[1], std::string(2047, 'y'));
}

const std::string HEADER = "      00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 0123456789ABCDEF\n";
const std::string RULE = "      " + std::string(64, '-') + "\n";

TEST(DebugLogTest, HexDumpWritesRowsWithAlignedCharacterColumn)
{
    RecordedDebugLog log;
    const std::string bytes = "A\nBCDEFGHIJKLMNOPQRS";
    DebugLog().hexDump(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    const std::vector<std::string> expected = {
        HEADER,
        RULE,
        " 000  41 0A 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F A.BCDEFGHIJKLMNO",
        "\n",
        " 010  50 51 52 53 " + std::string(36, ' ') + "PQRS",
        "\n",
    };
    EXPECT_EQ(log.sink().logMessages(), expected);
}

TEST(DebugLogTest, HexDumpOfNothingWritesOnlyTheHeader)
{
    for (std::int32_t length : {0, -5}) {
        RecordedDebugLog log;
        DebugLog().hexDump("abc", length);
        EXPECT_EQ(log.sink().logMessages(), (std::vector<std::string>{HEADER, RULE})) << length;
    }
}

} // namespace
