/*
 * Reads lines from temporary files through readPlainLine, whose result tells only whether input
 * was left: an empty or dropped line also gives true with an empty string, and false comes at the
 * end of input.
 */
#include "cli/grammar/CommandLineLimits.h"
#include "cli/lineeditor/PlainLineReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::unique_ptr<std::FILE, FileCloser> inputOf(const std::string& text)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
    std::fputs(text.c_str(), file.get());
    // C requires a repositioning call between writing to a stream and reading from it; without
    // this one the read would also start at the end of the text.
    std::rewind(file.get());
    return file;
}

TEST(PlainLineReader, ReadsLinesUntilEndOfInput)
{
    auto input = inputOf("ctrl all show\n\nlast");
    std::string line;
    ASSERT_TRUE(LineEditor::readPlainLine(input.get(), line));
    EXPECT_EQ(line, "ctrl all show");
    ASSERT_TRUE(LineEditor::readPlainLine(input.get(), line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(LineEditor::readPlainLine(input.get(), line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(LineEditor::readPlainLine(input.get(), line));
}

TEST(PlainLineReader, ATooLongLineIsReportedAndDroppedNotTakenAsEndOfInput)
{
    const std::string longest(Grammar::MAX_PLAIN_LINE_LENGTH, 'a');
    auto input = inputOf(longest + "\n" + longest + "b\nnext\n");
    std::string line;
    ASSERT_TRUE(LineEditor::readPlainLine(input.get(), line));
    EXPECT_EQ(line, longest);

    testing::internal::CaptureStdout();
    ASSERT_TRUE(LineEditor::readPlainLine(input.get(), line));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(Grammar::LINE_TOO_LONG_MESSAGE) + "\n");
    EXPECT_EQ(line, "");

    // This line is whole because the rest of the long one was consumed up to its newline.
    ASSERT_TRUE(LineEditor::readPlainLine(input.get(), line));
    EXPECT_EQ(line, "next");
}

} // namespace
