#include "diagnostics/report/TextReplacingStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stovane/diagnostics/report/ReportTreeFixtures.h"

namespace {

struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string expected;
};

// Every occurrence is replaced wherever the writes cut the text; a part of the text that is
// left at the end without the rest passes on unchanged.
TEST(TextReplacingStream, ReplacesEveryOccurrenceAcrossTheWrites)
{
    const Case cases[] = {
        {"within one write", {"a save b save c"}, "a kept b kept c"},
        {"cut by the writes", {"a sa", "v", "e b s", "ave"}, "a kept b kept"},
        {"a start left at the end", {"a sav"}, "a sav"},
        {"repeated starts", {"ssssave"}, "ssskept"},
        {"none", {"text", "", "more"}, "textmore"},
    };
    for (const Case& c : cases) {
        ReportTest::TextStream out;
        QVYUDCOMMON::TextReplacingStream stream(out, "save", "kept");
        for (const std::string& piece : c.pieces) {
            stream.write(piece.data(), piece.size());
        }
        stream.close();
        EXPECT_EQ(out.text, c.expected) << c.name;
    }
}

// A write longer than the stream's pieces is replaced the same way.
TEST(TextReplacingStream, ALongWriteIsReplacedThroughout)
{
    std::string text;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        text += "0123456789save";
        expected += "0123456789kept";
    }
    ReportTest::TextStream out;
    QVYUDCOMMON::TextReplacingStream stream(out, "save", "kept");
    stream.write(text.data(), text.size());
    stream.close();
    EXPECT_EQ(out.text, expected);
}

} // namespace
