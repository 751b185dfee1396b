#include "common/String.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string_view>
#include <unordered_set>

namespace {

using namespace std::string_view_literals;
using Common::npos;

Common::string bytes(std::string_view text)
{
    return Common::string(text);
}

TEST(StringConstruction, CountsEveryByteOfAnExplicitLength)
{
    const Common::string s("a\0b", 3);
    EXPECT_EQ(s.size(), 3u);
    EXPECT_EQ(s.view(), "a\0b"sv);
    EXPECT_EQ(s.c_str()[3], '\0');
}

TEST(StringConstruction, NposLengthStopsAtTheFirstNul)
{
    EXPECT_EQ(Common::string("a\0b", npos).size(), 1u);
    EXPECT_EQ(Common::string("hello", 2, npos), "llo");
    EXPECT_EQ(Common::string("hello", 1, 3), "ell");
}

TEST(StringConstruction, NulCharacterConstructsButDoesNotAssign)
{
    EXPECT_EQ(Common::string('\0').size(), 1u);
    Common::string s("abc");
    s = '\0';
    EXPECT_TRUE(s.empty());
    s = 'x';
    EXPECT_EQ(s, "x");
}

TEST(StringSharing, CopiesShareOneBuffer)
{
    const Common::string original("shared");
    const Common::string copy(original);
    EXPECT_EQ(copy.c_str(), original.c_str());
    EXPECT_EQ(original.shareCount(), 2u);
}

TEST(StringSharing, ChangingACopyLeavesTheOriginal)
{
    const Common::string original("base");
    Common::string copy(original);
    copy += "-more";
    EXPECT_EQ(original, "base");
    EXPECT_EQ(copy, "base-more");
    EXPECT_EQ(original.shareCount(), 1u);
    EXPECT_EQ(copy.shareCount(), 1u);
}

TEST(StringSharing, AssigningASharerKeepsTextAndCount)
{
    Common::string s("text");
    Common::string sharer(s);
    s = sharer;
    const Common::string& self = s;
    s = self;
    EXPECT_EQ(s, "text");
    EXPECT_EQ(s.shareCount(), 2u);
}

TEST(StringSharing, AssignsFromItsOwnBytes)
{
    Common::string s("abcdef");
    s.assign(s.c_str() + 2, 3);
    EXPECT_EQ(s, "cde");
}

TEST(StringSharing, AppendingItselfDoublesIt)
{
    Common::string s("ab");
    s += s;
    EXPECT_EQ(s, "abab");
}

TEST(StringConcatenation, ResultsNeverShareWithOperands)
{
    const Common::string left("ab");
    const Common::string empty;
    const Common::string joined = left + empty;
    EXPECT_EQ(joined, "ab");
    EXPECT_EQ(left.shareCount(), 1u);
    EXPECT_EQ("<" + left + ">", "<ab>");
    EXPECT_EQ(bytes("a\0"sv) + bytes("b\0"sv), bytes("a\0b\0"sv));
}

struct EqualityCase {
    std::string_view left;
    std::string_view right;
    bool equal;
};

const EqualityCase kEqualityCases[] = {
    {"abc", "abc", true},
    {"abc", "abd", false},
    {"ab", "abc", false},
    {"a\0b"sv, "a\0b"sv, true},
    {"a\0b"sv, "a\0c"sv, false},
    {"a\0b"sv, "a", false},
    {"", "", true},
};

TEST(StringComparison, EqualityAndInequalityAlwaysDisagree)
{
    for (const auto& c : kEqualityCases) {
        const Common::string left = bytes(c.left);
        const Common::string right = bytes(c.right);
        EXPECT_EQ(left == right, c.equal) << c.left;
        EXPECT_EQ(left != right, !c.equal) << c.left;
    }
}

TEST(StringComparison, CTextComparesOverTheWholeSize)
{
    const Common::string withNul("a\0b", 3);
    EXPECT_FALSE(withNul == "a");
    EXPECT_TRUE(withNul != "a");
    EXPECT_TRUE(Common::string("port") == "port");
    EXPECT_TRUE("port" == Common::string("port"));
    EXPECT_FALSE(Common::string("por") == "port");
}

TEST(StringComparison, OrdersByUnsignedBytes)
{
    EXPECT_LT(Common::string("abc"), Common::string("abd"));
    EXPECT_LT(Common::string("ab"), "abc");
    EXPECT_FALSE(Common::string("abc") < "abc");
    EXPECT_LT(Common::string("z"), "\xe9");
}

struct SearchCase {
    std::string_view text;
    std::string_view pattern;
    Common::size_type pos;
    Common::size_type expected;
};

const SearchCase kFindCases[] = {
    {"hello", "l", 0, 2},
    {"hello", "l", 3, 3},
    {"hello", "lo", 0, 3},
    {"hello", "hello", 0, 0},
    {"hello", "", 5, 5},
    {"hello", "", 6, npos},
    {"hello", "l", 4, npos},
    {"ab", "abc", 0, npos},
    {"hello", "xyz", 0, npos},
    {"a\0b"sv, "\0b"sv, 0, 1},
    {"", "", 0, 0},
};

TEST(StringSearch, FindsForwards)
{
    for (const auto& c : kFindCases) {
        const Common::string text = bytes(c.text);
        EXPECT_EQ(text.find(c.pattern.data(), c.pos, c.pattern.size()), c.expected)
            << c.text << " / " << c.pattern << " from " << c.pos;
    }
}

const SearchCase kRfindCases[] = {
    {"hello", "hello", npos, 0},
    {"a", "a", npos, 0},
    {"ab", "abc", npos, npos},
    {"hello", "l", npos, 3},
    {"hello", "l", 2, 2},
    {"hello", "l", 1, npos},
    {"hello", "h", 100, 0},
    {"hello", "lo", 4, 3},
    {"hello", "", npos, 4},
    {"hello", "", 2, 2},
    {"", "", npos, 0},
    {"", "a", npos, npos},
};

TEST(StringSearch, FindsBackwards)
{
    for (const auto& c : kRfindCases) {
        const Common::string text = bytes(c.text);
        EXPECT_EQ(text.rfind(c.pattern.data(), c.pos, c.pattern.size()), c.expected)
            << c.text << " / " << c.pattern << " from " << c.pos;
    }
}

TEST(StringSearch, OperandFormsAgree)
{
    const Common::string s("a-b-c");
    EXPECT_EQ(s.find('-'), 1u);
    EXPECT_EQ(s.find("-", 2), 3u);
    EXPECT_EQ(s.find(Common::string("b-")), 2u);
    EXPECT_EQ(s.rfind('-'), 3u);
    EXPECT_EQ(s.rfind("-", 2), 1u);
    EXPECT_EQ(s.rfind(Common::string("a")), 0u);
}

TEST(StringSearch, NotFoundComparesEqualToMinusOne)
{
    const Common::string s("abc");
    const int forward = s.find('z');
    const int backward = s.rfind("zz");
    EXPECT_EQ(forward, -1);
    EXPECT_EQ(backward, -1);
    EXPECT_EQ(s.find('z'), 0xFFFFFFFFu);
}

TEST(StringPieces, SubstrTakesCountedBytesOrUpToTheNul)
{
    const Common::string s("ab\0cd", 5);
    EXPECT_EQ(s.substr(1, 3), bytes("b\0c"sv));
    EXPECT_EQ(s.substr(), "ab");
    EXPECT_EQ(s.substr(3), "cd");
}

TEST(StringPieces, SubstrClampsPositionsPastTheEnd)
{
    const Common::string s("abc");
    EXPECT_EQ(s.substr(7), "");
    EXPECT_EQ(s.substr(1, 50), "bc");
}

TEST(StringPieces, ReplaceKeepsNulBytesOfTheTail)
{
    Common::string s("ab\0cd", 5);
    s.replace(0, 1, "XY");
    EXPECT_EQ(s, bytes("XYb\0cd"sv));
    s.replace(2, 1, Common::string());
    EXPECT_EQ(s, bytes("XY\0cd"sv));
}

TEST(StringPieces, ReplaceClampsAndLeavesSharersAlone)
{
    Common::string s("hello");
    const Common::string sharer(s);
    s.replace(3, 10, Common::string("p!"));
    EXPECT_EQ(s, "help!");
    EXPECT_EQ(sharer, "hello");
    s.replace(9, 1, "?");
    EXPECT_EQ(s, "help!?");
}

struct TrimCase {
    std::string_view text;
    std::string_view left;
    std::string_view right;
    std::string_view both;
};

const TrimCase kTrimCases[] = {
    {" \t a b \r\n", "a b \r\n", " \t a b", "a b"},
    {" \t\r\n", "", "", ""},
    {"", "", "", ""},
    {"\va\v", "\va\v", "\va\v", "\va\v"},
    {"\fx", "\fx", "\fx", "\fx"},
    {"plain", "plain", "plain", "plain"},
};

TEST(StringTrim, RemovesBlanksTabsAndLineEndsOnly)
{
    for (const auto& c : kTrimCases) {
        const Common::string s = bytes(c.text);
        EXPECT_EQ(s.trimLeft(), bytes(c.left)) << c.text;
        EXPECT_EQ(s.trimRight(), bytes(c.right)) << c.text;
        EXPECT_EQ(s.trim(), bytes(c.both)) << c.text;
    }
}

TEST(StringTransform, UpperCasesAsciiLettersOnly)
{
    const Common::string s("abz AZ 09 \x80\xe9\xff\0q", 15);
    EXPECT_EQ(s.toUpper(), bytes("ABZ AZ 09 \x80\xe9\xff\0Q"sv));
    EXPECT_EQ(s[0], 'a');
}

TEST(StringStandardUse, WorksAsAKeyOfStandardContainers)
{
    std::map<Common::string, int> ordered{{Common::string("b"), 2}, {Common::string("a"), 1}};
    EXPECT_EQ(ordered.begin()->first, "a");
    std::unordered_set<Common::string> hashed{Common::string("x"), Common::string("x"), bytes("x\0"sv)};
    EXPECT_EQ(hashed.size(), 2u);
    std::ostringstream out;
    out << bytes("a\0b"sv);
    EXPECT_EQ(out.str(), "a\0b"sv);
}

}  // namespace
