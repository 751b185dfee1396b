/*
 * Runs escapeForTerminal over one table and checks that control bytes and malformed UTF-8 come out
 * as visible \xNN text, while newline, tab and well-formed UTF-8 pass through unchanged.
 */
#include "cli/lineeditor/TerminalText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using LineEditor::escapeForTerminal;

TEST(TerminalText, ControlBytesAreShownEscapedAndTextStays)
{
    struct Case {
        std::string text;
        std::string shown;
    };
    // The explicit length 7 keeps the zero byte inside "nul\0end", where a plain literal would end
    // early. Literals split as "\x9b" "31m" stop the hex escape from taking in the digits after
    // it.
    const Case cases[] = {
        {"Smart Array P440ar in Slot 1\n\tline", "Smart Array P440ar in Slot 1\n\tline"},
        {"", ""},
        {"slot=\x1b[2J", "slot=\\x1b[2J"},
        {"a\rb\bc\ad", "a\\x0db\\x08c\\x07d"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"\x1f \x20", "\\x1f  "},
        // UTF-8 text stays, C1 controls and bytes that are no UTF-8 do not.
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xbe", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xbe"},
        {"\xc2\xa0", "\xc2\xa0"},
        {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},
        {"\x9b" "31m", "\\x9b31m"},
        {"\xc3", "\\xc3"},
        {"\xc3(", "\\xc3("},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"\xe2\x82", "\\xe2\\x82"},
        {"\xff", "\\xff"},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(escapeForTerminal(item.text), item.shown) << item.shown;
    }
}

} // namespace
