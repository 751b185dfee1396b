#include "common/TextEscaping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Common::escapeBackslashQuoted;
using Common::escapeQuotedField;
using Common::htmlBreaksToText;
using Common::newlinesToHtmlBreaks;

TEST(TextEscapingTest, HtmlBreaksAndLineFeeds)
{
    EXPECT_EQ(newlinesToHtmlBreaks("a\nb\n"), "a<BR/>b<BR/>");
    EXPECT_EQ(htmlBreaksToText("a<BR>b<BR/>c&nbsp;d"), "a\nb\nc d");
    EXPECT_EQ(htmlBreaksToText(newlinesToHtmlBreaks("x\ny")), "x\ny");
}

TEST(TextEscapingTest, QuotedFieldDoublesQuotesAndEscapesControlCharacters)
{
    EXPECT_EQ(escapeQuotedField("say \"hi\"\n"), "say \"\"hi\"\"\\n");
    EXPECT_EQ(escapeQuotedField("a\r\tb"), "a\\r\\tb");
}

TEST(TextEscapingTest, BackslashQuotedDropsCarriageReturns)
{
    EXPECT_EQ(escapeBackslashQuoted("line\r\n\"q\""), "line\\n\\\"q\\\"");
    EXPECT_EQ(escapeBackslashQuoted("tab\tstays"), "tab\tstays");
}

} // namespace
