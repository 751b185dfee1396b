// The checked parse: texts read by the quick scanner and texts left to the JSON parser give the
// same values, errors and keys given twice.
#include "simulator/machine/CheckedJsonParse.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using Simulator::JsonValue;
using Simulator::parseCheckedJson;

// The value of member "a" of the text's object as "kind value", or the parse's outcome.
std::string memberA(const std::string& text)
{
    const Simulator::CheckedJson parsed = parseCheckedJson(text);
    // Both failing outcomes are handled before the document is touched, so a text with an error or
    // a repeated key never reaches the value checks below. A repeated key is reported by its path,
    // as in `twice $.a`.
    if (!parsed.error.empty())
        return "error " + parsed.error;
    if (!parsed.duplicate.empty())
        return "twice " + parsed.duplicate;
    const JsonValue root = parsed.document.root();
    // `find` gives an index, and one equal to `size()` means that there is no such member. That
    // has to be ruled out before the index is passed to `at`.
    const std::size_t at = root.find("a");
    if (!root.isObject() || at == root.size())
        return "no a";
    const JsonValue a = root.at(at);
    // A number that is not whole, or lies outside 0 to 18446744073709551615, passes through all
    // the checks and ends as `other`: -1, 1.0, 1e2 and 18446744073709551616 do.
    if (a.isWholeNumber())
        return "whole " + std::to_string(a.wholeNumber());
    if (a.isText())
        return "text " + std::string(a.text());
    if (a.isBoolean())
        return a.boolean() ? "flag true" : "flag false";
    if (a.isList())
        return "list of " + std::to_string(a.size());
    if (a.isObject())
        return "object of " + std::to_string(a.size());
    return "other";
}

// One text and the string `memberA` has to make of it; `what` only names the case when the
// comparison fails.
struct Parsed {
    const char* what;
    std::string text;
    std::string outcome;
};

TEST(CheckedJsonParse, PlainAndOtherTextsReadAlike)
{
    // Columns in the errors count from 1: in `{"a": 01}` the 0 stands at column 7 and the 1, which
    // is unexpected, at column 8. Places in a path count from 0: in the deep case the second
    // element of `a` holds `c`, whose second element has `d` twice, hence `$.a[1].c[1].d`.
    const Parsed cases[] = {
        {"a whole number", R"({"a": 42})", "whole 42"},
        {"the largest number of 19 digits", R"({"a": 9999999999999999999})", "whole 9999999999999999999"},
        {"the largest whole number", R"({"a": 18446744073709551615})", "whole 18446744073709551615"},
        {"a whole number too large", R"({"a": 18446744073709551616})", "other"},
        {"a negative number", R"({"a": -1})", "other"},
        {"a fraction", R"({"a": 1.0})", "other"},
        {"an exponent", R"({"a": 1e2})", "other"},
        {"zero", R"({"a": 0})", "whole 0"},
        {"the literals", R"({"b": null, "a": true})", "flag true"},
        {"simple escapes", R"({"a": "q\"b\\s\/t\tn\n"})", "text q\"b\\s/t\tn\n"},
        {"a \\u escape", R"({"a": "\u00e9\u0041"})", "text \xC3\xA9" "A"},
        {"bytes of UTF-8", "{\"a\": \"M\xC3\xB6\"}", "text M\xC3\xB6"},
        {"a byte order mark", "\xEF\xBB\xBF{\"a\": []}", "list of 0"},
        {"blanks everywhere", " \t\r\n{ \"a\" : { \"b\" : [ 1 , 2 ] } } \n", "object of 1"},
        {"a leading zero", R"({"a": 01})",
         "error [json.exception.parse_error.101] parse error at line 1, column 8: syntax error while parsing object - unexpected number literal; expected '}'"},
        {"a comma before the end", R"({"a": [1,]})",
         "error [json.exception.parse_error.101] parse error at line 1, column 10: syntax error while parsing value - unexpected ']'; expected '[', '{', or a literal"},
        {"a broken literal", R"({"a": tru})",
         "error [json.exception.parse_error.101] parse error at line 1, column 10: syntax error while parsing value - invalid literal; last read: '\"a\": tru}'"},
        {"text after the document", R"({"a": 1} x)",
         "error [json.exception.parse_error.101] parse error at line 1, column 10: syntax error while parsing value - invalid literal; last read: '1} x'; expected end of input"},
        {"a control character in a string", "{\"a\": \"x\ty\"}",
         "error [json.exception.parse_error.101] parse error at line 1, column 9: syntax error while parsing value - invalid string: control character U+0009 (HT) must be escaped to \\u0009 or \\t; last read: '\"x<U+0009>'"},
        {"a key twice deep inside", R"({"a": [{"b": 1}, {"c": [0, {"d": 1, "d": 2}]}]})", "twice $.a[1].c[1].d"},
        {"a key twice, once escaped", R"({"a": 1, "\u0061": 2})", "twice $.a"},
        {"the first key twice, not a deeper one after it", R"({"a": 1, "a": {"b": 1, "b": 2}})", "twice $.a"},
    };
    for (const Parsed& c : cases)
        EXPECT_EQ(memberA(c.text), c.outcome) << c.what;
}

TEST(CheckedJsonParse, DeepNestingIsReadWithoutRecursion)
{
    const std::size_t depth = 200000;
    // Only the outermost list is counted, and its one element is the next list, hence `list of 1`.
    EXPECT_EQ(memberA("{\"a\": " + std::string(depth, '[') + std::string(depth, ']') + "}"), "list of 1");
    // The text before the brackets takes 6 columns and the brackets 200000, so the end of input is
    // met at column 200007.
    EXPECT_EQ(memberA("{\"a\": " + std::string(depth, '[')),
              "error [json.exception.parse_error.101] parse error at line 1, column 200007: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal");
}

} // namespace
