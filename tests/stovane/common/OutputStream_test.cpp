#include "common/OutputStream.h"

#include "support/RecordingOutputStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Common::OutputStreamToBuffer;
using Common::OutputStreamToFile;

std::string plain(const Common::string& text)
{
    return std::string(text.c_str(), text.size());
}

std::string pattern(std::size_t length, char seed)
{
    std::string text(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(seed + i % 251);
    return text;
}

void write(Common::OutputStream& stream, const std::string& text)
{
    stream.write(text.data(), text.size());
}

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes of these lengths, each followed by a join when `joinAfter` is set.
struct BufferCase {
    const char* name;
    std::vector<std::size_t> lengths;
    bool joinAfter;
};

const BufferCase BUFFER_CASES[] = {
    {"ExactlyOneChunk", {8192}, false},
    {"JoinBetweenWrites", {10, 5}, true},
    {"AcrossChunks", {8000, 500, 9000, 0, 1}, false},
    {"JoinAcrossChunks", {8191, 2, 16384}, true},
};

TEST(OutputStreamToBufferTest, KeepsEveryByteInOrder)
{
    for (const BufferCase& c : BUFFER_CASES) {
        OutputStreamToBuffer stream;
        std::string expected;
        for (std::size_t length : c.lengths) {
            const std::string piece = pattern(length, static_cast<char>(expected.size()));
            write(stream, piece);
            expected += piece;
            EXPECT_EQ(stream.size(), expected.size()) << c.name;
            if (c.joinAfter) {
                EXPECT_EQ(plain(stream.str()), expected) << c.name;
            }
        }
        EXPECT_EQ(plain(stream.str()), expected) << c.name;
        EXPECT_EQ(stream.size(), expected.size()) << c.name;
        EXPECT_EQ(std::string(stream.c_str(), stream.size()), expected) << c.name;
    }
}

TEST(OutputStreamToBufferTest, ZeroBytesSurviveTheJoin)
{
    OutputStreamToBuffer stream;
    const std::string text("a\0b\0\0c", 6);
    write(stream, text);
    stream.flush();
    write(stream, text);
    EXPECT_EQ(plain(stream.str()), text + text);
}

TEST(OutputStreamToBufferTest, ReadCopiesFromAPositionAndPadsWithBlanks)
{
    OutputStreamToBuffer stream;
    const std::string text = pattern(9000, 'A');
    write(stream, text);
    const struct {
        std::size_t position;
        std::size_t length;
        std::size_t copied;
    } cases[] = {{0, 16, 16}, {8190, 4, 4}, {8996, 10, 4}, {9000, 5, 0}, {20000, 5, 0}};
    for (const auto& c : cases) {
        std::string destination(c.length, 'x');
        EXPECT_EQ(stream.read(c.position, destination.data(), c.length), c.copied) << c.position;
        const std::string head = c.copied == 0 ? "" : text.substr(c.position, c.copied);
        EXPECT_EQ(destination, head + std::string(c.length - c.copied, ' ')) << c.position;
    }
}

TEST(OutputStreamToBufferTest, ClearEmptiesTextAndChunks)
{
    OutputStreamToBuffer stream;
    EXPECT_TRUE(stream.empty());
    write(stream, "joined");
    stream.flush();
    write(stream, "pending");
    EXPECT_FALSE(stream.empty());
    stream.clear();
    EXPECT_TRUE(stream.empty());
    EXPECT_EQ(plain(stream.str()), "");
    write(stream, "again");
    EXPECT_EQ(plain(stream.str()), "again");
}

class OutputFileTest : public ::testing::Test {
protected:
    void TearDown() override { std::remove(path.c_str()); }

    std::string path = ::testing::TempDir() + "output_stream_test_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

TEST_F(OutputFileTest, FalseTruncatesAndTrueAppends)
{
    {
        OutputStreamToFile first(Common::string(path.c_str()), false);
        write(first, "old");
    }
    {
        OutputStreamToFile truncating(Common::string(path.c_str()), false);
        write(truncating, "new");
        EXPECT_EQ(contents(path), "new");
    }
    OutputStreamToFile appending(Common::string(path.c_str()), true);
    write(appending, std::string("+\0", 2));
    EXPECT_EQ(contents(path), std::string("new+\0", 5));
    EXPECT_TRUE(appending.isOpen());
    EXPECT_FALSE(appending.failed());
    EXPECT_TRUE(appending.close());
    EXPECT_FALSE(appending.isOpen());
}

TEST_F(OutputFileTest, DefaultFileIsNamedAfterTheApplication)
{
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    {
        OutputStreamToFile log(false);
        write(log, "line");
    }
    const std::string text = contents("application.exe.log");
    std::remove("application.exe.log");
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(text, "line");
}

TEST(OutputStreamToFileTest, UnopenedFileDropsWritesAndReportsFailure)
{
    OutputStreamToFile stream(Common::string("/nonexistent/dir/out.log"), false);
    EXPECT_FALSE(stream.isOpen());
    write(stream, "dropped");
    EXPECT_TRUE(stream.failed());
    EXPECT_FALSE(stream.close());
}

TEST(OutputStreamToFileTest, FailedWriteIsReportedNotClaimedAsSuccess)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    OutputStreamToFile stream(Common::string("/dev/full"), false);
    ASSERT_TRUE(stream.isOpen());
    EXPECT_FALSE(stream.failed());
    write(stream, "no room");
    EXPECT_TRUE(stream.failed());
    EXPECT_FALSE(stream.close());
}

TEST(OutputStreamToConsoleTest, WritesTextUninterpreted)
{
    Common::OutputStreamToConsole console;
    ::testing::internal::CaptureStdout();
    write(console, std::string("100% %s %d\0end\n", 16));
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string("100% %s %d\0end\n", 16));
}

TEST(OutputStreamToLogTest, WritesOneMessageUpToTheZeroByteOrTheLength)
{
    TestSupport::RecordedDebugLog log;
    Common::OutputStreamToLog stream;
    const char unterminated[] = {'a', 'b', 'c', 'd'};
    stream.write(unterminated, 3);
    write(stream, std::string("ab\0cd", 5));
    EXPECT_EQ(log.sink().logMessages(), (std::vector<std::string>{"abc", "ab"}));
}

} // namespace
