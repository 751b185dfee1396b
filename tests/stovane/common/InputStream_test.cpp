#include "common/InputStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Common::InputStream;
using Common::InputStreamFromBuffer;
using Common::InputStreamFromFile;

Common::string bytes(const std::string& text)
{
    return Common::string(text.data(), static_cast<Common::size_type>(text.size()));
}

std::string plain(const Common::string& text)
{
    return std::string(text.c_str(), text.size());
}

// Reads with the given reader until the stream ends.
std::vector<std::string> readToEnd(InputStream& stream, InputStream::ReadFunction reader)
{
    std::vector<std::string> pieces;
    stream >> reader;
    for (int guard = 0; !stream.eof() && guard < 100; ++guard) {
        Common::string piece;
        stream >> piece;
        pieces.push_back(plain(piece));
    }
    return pieces;
}

// A file stream gives one more, empty, line for a text that ends with a line feed: the
// end of the file is found only by the read after it.
struct LineCase {
    const char* name;
    std::string text;
    std::vector<std::string> bufferLines;
    std::vector<std::string> fileLines;
};

const LineCase LINE_CASES[] = {
    {"LineFeedThenCarriageReturn", "ab\n\rcd", {"ab", "cd"}, {"ab", "cd"}},
    {"CarriageReturnThenLineFeed", "ab\r\ncd", {"ab\r", "cd"}, {"ab", "cd"}},
    {"NoLineFeed", "ab", {"ab"}, {"ab"}},
    {"TrailingLineFeed", "ab\n", {"ab"}, {"ab", ""}},
    {"EmptyLines", "\n\nx", {"", "", "x"}, {"", "", "x"}},
};

class InputFileTest : public ::testing::Test {
protected:
    void TearDown() override { std::remove(path.c_str()); }

    Common::string file(const std::string& contents)
    {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(contents.data(), 1, contents.size(), out);
        std::fclose(out);
        return Common::string(path.c_str());
    }

    std::string path = ::testing::TempDir() + "input_stream_test_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

TEST(InputStreamFromBufferTest, LinesEndAtLineFeedAndTakeACarriageReturnAfterIt)
{
    for (const LineCase& c : LINE_CASES) {
        InputStreamFromBuffer stream(bytes(c.text));
        EXPECT_EQ(readToEnd(stream, InputStream::readLine), c.bufferLines) << c.name;
    }
}

TEST_F(InputFileTest, LinesDropCarriageReturnsAndTheLastLineNeedsNoLineFeed)
{
    for (const LineCase& c : LINE_CASES) {
        InputStreamFromFile stream(file(c.text));
        EXPECT_EQ(readToEnd(stream, InputStream::readLine), c.fileLines) << c.name;
    }
}

TEST(InputStreamFromBufferTest, ZeroByteReadsAsEmptyAndKeepsTheBytesAfterIt)
{
    InputStreamFromBuffer stream(bytes(std::string("a\0bc", 4)));
    EXPECT_EQ(readToEnd(stream, InputStream::readChar), (std::vector<std::string>{"a", "", "b", "c"}));
}

TEST(InputStreamFromBufferTest, DefaultReaderTakesTheWholeRestOnce)
{
    InputStreamFromBuffer stream(bytes(std::string("first\nsecond\0third", 18)));
    Common::string line;
    stream >> InputStream::readLine >> line >> InputStream::readBuffer;
    Common::string rest;
    stream >> rest;
    EXPECT_EQ(plain(line), "first");
    EXPECT_EQ(plain(rest), std::string("second\0third", 12));
    EXPECT_TRUE(stream.eof());
    EXPECT_TRUE(stream.isOpen());

    Common::string untouched("kept");
    stream >> untouched;
    stream.readChar(untouched);
    stream.readLine(untouched);
    EXPECT_EQ(plain(untouched), "kept");
}

TEST_F(InputFileTest, ReadAllTakesEveryByteFromTheCurrentPosition)
{
    const std::string contents("head\nbody\0\r\nmore\0", 17);
    InputStreamFromFile stream(file(contents));
    Common::string text;
    stream >> InputStream::readLine >> text;
    EXPECT_EQ(plain(text), "head");
    stream >> InputStream::readBuffer >> text;
    EXPECT_EQ(plain(text), contents.substr(5));
}

TEST_F(InputFileTest, CharactersEndWithAnEmptyReadAtTheEnd)
{
    InputStreamFromFile stream(file(std::string("x\0", 2)));
    EXPECT_EQ(readToEnd(stream, InputStream::readChar), (std::vector<std::string>{"x", "", ""}));
}

TEST(InputStreamFromFileTest, MissingFileIsNotOpenAndAtItsEnd)
{
    InputStreamFromFile stream(Common::string("/nonexistent/dir/file.txt"));
    EXPECT_FALSE(stream.isOpen());
    EXPECT_TRUE(stream.eof());
    Common::string text("kept");
    stream >> text;
    stream.readLine(text);
    stream.readChar(text);
    EXPECT_EQ(plain(text), "kept");
}

TEST(InputStreamFromFileTest, FileWhoseSizeIsUnknownIsReadToItsEnd)
{
    InputStreamFromFile stream(Common::string("/proc/self/status"));
    ASSERT_TRUE(stream.isOpen());
    Common::string text;
    stream >> text;
    EXPECT_EQ(plain(text).rfind("Name:", 0), 0u);
    EXPECT_TRUE(stream.eof());
}

} // namespace
