#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulator/machine/JsonTextWriter.h"

// The machine file's JSON text as the writer lays it out: escapes, nesting and indentation,
// empty containers, values of each kind, and text that is not UTF-8 refused.
namespace {

using Simulator::JsonTextWriter;

std::string quoted(const std::string& text)
{
    JsonTextWriter out;
    out.value(text);
    return out.take();
}

TEST(JsonTextWriterTest, StringsEscapeQuotesBackslashesAndControlCharactersAlone)
{
    struct Case {
        std::string text;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"", R"("")"},
        {"plain text/with slash", R"("plain text/with slash")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"C:\\dir", R"("C:\\dir")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("nul\0end", 7), R"("nul\u0000end")"},
        {"\x01\x1a\x1f", R"("\u0001\u001a\u001f")"},
        {"\x7f kept", "\"\x7f kept\""},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
        // Past the first eight bytes, and at the last byte of a word.
        {"abcdefghijklmnop\"", R"("abcdefghijklmnop\"")"},
        {"abcdefg\n", R"("abcdefg\n")"},
        {"abcdefgh\xc3\xa9ijklmnopq\t", "\"abcdefgh\xc3\xa9ijklmnopq\\t\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quoted(c.text), c.written) << c.written;
}

// The plain bytes are copied a word of eight at a time: a byte that needs an escape is found
// in every place of the first, second and third word, and after them.
TEST(JsonTextWriterTest, AnEscapeIsWrittenInEveryPlaceOfAText)
{
    struct Escaped {
        char byte;
        const char* written;
    };
    const Escaped escapes[] = {{'\\', R"(\\)"}, {'"', R"(\")"}, {'\n', R"(\n)"}, {'\x1f', R"(\u001f)"}};
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    for (const Escaped& escape : escapes) {
        for (std::size_t at = 0; at < letters.size(); ++at) {
            const std::string text = letters.substr(0, at) + escape.byte + letters.substr(at + 1);
            const std::string written = "\"" + letters.substr(0, at) + escape.written + letters.substr(at + 1) + "\"";
            EXPECT_EQ(quoted(text), written) << "at " << at;
        }
    }
}

TEST(JsonTextWriterTest, TextThatIsNotUtf8IsRefused)
{
    struct Case {
        const char* what;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"a continuation byte alone", "\x80"},
        {"no UTF-8 byte at all", "\xff"},
        {"an overlong form", "\xc0\x80"},
        {"a surrogate", "\xed\xa0\x80"},
        {"above U+10FFFF", "\xf4\x90\x80\x80"},
        {"cut short at the end", "abcdefgh\xe2\x82"},
    };
    for (const Case& c : cases) {
        JsonTextWriter out;
        EXPECT_THROW(out.value(c.text), std::invalid_argument) << c.what;
    }
}

TEST(JsonTextWriterTest, ContainersNestWithTwoSpacesALevelAndEmptyOnesStayOnTheirLine)
{
    JsonTextWriter out;
    out.openObject();
    out.member("name", "disk");
    out.member("count", 3u);
    out.member("on", true);
    out.member("off", false);
    out.openObject("empty");
    out.closeObject();
    out.openList("none");
    out.closeList();
    out.openList("items");
    out.openObject();
    out.member("size", std::numeric_limits<std::uint64_t>::max());
    out.closeObject();
    out.openList();
    out.closeList();
    out.value(0u);
    out.closeList();
    out.member("texts", std::vector<std::string>{"a", "b"});
    out.member("numbers", std::vector<unsigned>{});
    out.member("counters", std::map<std::string, std::uint64_t>{{"reads", 7}, {"errors", 0}});
    out.closeObject();
    EXPECT_EQ(out.take(true), R"({
  "name": "disk",
  "count": 3,
  "on": true,
  "off": false,
  "empty": {},
  "none": [],
  "items": [
    {
      "size": 18446744073709551615
    },
    [],
    0
  ],
  "texts": [
    "a",
    "b"
  ],
  "numbers": [],
  "counters": {
    "errors": 0,
    "reads": 7
  }
}
)");
}

TEST(JsonTextWriterTest, NamesAreEscapedAsStringsAre)
{
    JsonTextWriter out;
    out.openObject();
    out.member("tab\there", "\"");
    out.closeObject();
    EXPECT_EQ(out.take(), "{\n  \"tab\\there\": \"\\\"\"\n}");
}

TEST(JsonTextWriterTest, DeepAndLongTextsComeOutWhole)
{
    JsonTextWriter out;
    std::string expected;
    constexpr int LEVELS = 40;
    for (int level = 0; level < LEVELS; ++level) {
        out.openList();
        expected += "[\n" + std::string(2 * (level + 1), ' ');
    }
    const std::string line(100, 'x');
    constexpr int LINES = 2000;
    for (int i = 0; i < LINES; ++i) {
        out.value(line);
        expected += (i == 0 ? "" : ",\n" + std::string(2 * LEVELS, ' ')) + "\"" + line + "\"";
    }
    for (int level = LEVELS; level > 0; --level) {
        out.closeList();
        expected += "\n" + std::string(2 * (level - 1), ' ') + "]";
    }
    const std::string written = out.take();
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_EQ(written, expected);
    EXPECT_EQ(out.take(), "") << "the writer starts anew";
}

} // namespace
