/*
 * Checks how a help search is split into words and which topics of the catalogue it keeps.
 * splitHelpKeywords turns a text into a set of words, and a topic is kept when its own words
 * include each word of the search. The first tests cover the splitting alone, and the later ones
 * build whole lists and compare the positions of the kept topics. Those positions count from 1 in
 * the unfiltered list, so the tables depend on the order of the catalogue.
 */
#include "cli/help/HelpTopicList.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "support/ScratchHostIo.h"

namespace {

using WordSet = HelpTopicList::WordSet;

// The expected value is a set, so neither the order nor the repetition of words in the text
// matters.
struct SplitCase {
    const char* name;
    std::string text;
    WordSet expected;
};

// Prints the readable name of the case in a failure message in place of the raw bytes.
void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class SplitHelpKeywordsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitHelpKeywordsTest, GivesTheWordSet)
{
    EXPECT_EQ(HelpTopicList::splitHelpKeywords(GetParam().text), GetParam().expected);
}

// Outside quotes a lower-case s is dropped before the letters are lowered: "sep" becomes "ep",
// while "SIZE" keeps its S and becomes "size". A blank ends a word even if nothing is left of it.
// In "s s" the first s vanishes and the blank ends an empty word; the second leaves nothing at the
// end of the text, where empty words are not added. For the same reason empty quotes count before
// a blank but not at the end.
INSTANTIATE_TEST_SUITE_P(
    Rules, SplitHelpKeywordsTest,
    ::testing::Values(
        SplitCase{"Empty", "", {}},
        SplitCase{"OneWord", "cache", {"cache"}},
        SplitCase{"TwoWords", "cache ratio", {"cache", "ratio"}},
        SplitCase{"RunOfBlanksEndsOneWord", "cache   ratio", {"cache", "ratio"}},
        SplitCase{"LeadingBlankGivesTheEmptyWord", " cache", {"", "cache"}},
        SplitCase{"LeadingRunGivesTheEmptyWordOnce", "   cache", {"", "cache"}},
        SplitCase{"TrailingBlankEndsTheLastWord", "cache ", {"cache"}},
        SplitCase{"SingleBlankIsTheEmptyWord", " ", {""}},
        SplitCase{"LowerCaseSDropped", "drives spares", {"drive", "pare"}},
        SplitCase{"OnlyLowerCaseSLeavesNothing", "sss", {}},
        SplitCase{"LoneSBetweenBlanksIsTheEmptyWord", "s s", {""}},
        SplitCase{"UpperCaseSKeptAndLowered", "SIZE Sparetype", {"size", "sparetype"}},
        SplitCase{"LetterCaseFolded", "Cache RATIO", {"cache", "ratio"}},
        SplitCase{"QuotedPhraseIsOneWord", "\"array controller\" ctrl", {"array controller", "ctrl"}},
        SplitCase{"QuotedPhraseKeepsItsS", "\"spares\"", {"spares"}},
        SplitCase{"QuotedPhraseLowered", "\"ARRAY Controller\"", {"array controller"}},
        SplitCase{"QuotedBlanksKept", "\"a  b\"", {"a  b"}},
        SplitCase{"QuoteContinuesTheWord", "ab\"c d\"ef g", {"abc def", "g"}},
        SplitCase{"UnclosedQuoteRunsToTheEnd", "x \"open end", {"x", "open end"}},
        SplitCase{"EmptyQuotesAtTheEndAddNothing", "x \"\"", {"x"}},
        SplitCase{"EmptyQuotesBeforeABlankAddTheEmptyWord", "\"\" x", {"", "x"}},
        SplitCase{"LineFeedIsPartOfAWord", "a\nb c", {"a\nb", "c"}},
        SplitCase{"OtherBytesKept", "re-enable <command> #", {"re-enable", "<command>", "#"}},
        SplitCase{"RepeatedWordOnce", "sep cn sep", {"ep", "cn"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

// The list is built over the scratch host so that no file of the real machine changes the
// texts.
class HelpTopicListTest : public ::testing::Test {
protected:
    // The catalogue positions (from 1) of the topics the search keeps.
    static std::vector<int> positionsKept(const std::string& search)
    {
        // Builds the full catalogue and the filtered list, then walks both together. An empty
        // search keeps everything, so the first list supplies the numbering.
        const HelpTopicList all("", "");
        const HelpTopicList kept(search, "");
        std::vector<int> positions;
        auto next = all.topics().begin();
        for (const HelpTopic& topic : kept.topics()) {
            // The walk only moves forward, so the kept topics must come in catalogue order.
            while (next != all.topics().end() && !sameTopic(*next, topic)) {
                ++next;
            }
            // Reaching the end means that the topic is unknown or out of order. ADD_FAILURE is
            // used because FAIL cannot return from a function with a result, and the break keeps
            // the end iterator from being read below.
            if (next == all.topics().end()) {
                ADD_FAILURE() << "a kept topic is not in catalogue order: " << topic.syntax;
                break;
            }
            positions.push_back(static_cast<int>(std::distance(all.topics().begin(), next)) + 1);
            // Steps past the match, so that one catalogue entry cannot account for two kept
            // topics.
            ++next;
        }
        return positions;
    }

    static bool sameTopic(const HelpTopic& a, const HelpTopic& b)
    {
        // All six texts take part. If one were left out, the walk could stop at an earlier topic
        // that looks alike and report its position.
        return a.keywords == b.keywords && a.description == b.description && a.examples == b.examples &&
               a.target == b.target && a.command == b.command && a.syntax == b.syntax;
    }

    TestSupport::ScratchHostIo m_host;
};

// Both ends are included: range(20, 22) gives 20, 21 and 22. A first position above the last gives
// an empty list.
std::vector<int> range(int first, int last)
{
    std::vector<int> positions;
    for (int position = first; position <= last; ++position) {
        positions.push_back(position);
    }
    return positions;
}

// Appends the parts as given, without sorting or removing duplicates. They must be listed in
// ascending order, because positionsKept returns its positions that way.
std::vector<int> joined(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> positions;
    for (const std::vector<int>& part : parts) {
        positions.insert(positions.end(), part.begin(), part.end());
    }
    return positions;
}

TEST_F(HelpTopicListTest, AnEmptySearchKeepsTheWholeCatalogue)
{
    const HelpTopicList list("", "");
    // The tables below refer to topics by position. A topic added or removed changes this count
    // and also shifts the positions after it.
    EXPECT_EQ(list.topics().size(), 74u);
    EXPECT_TRUE(list.matched());
}

TEST_F(HelpTopicListTest, KeepsBothTextsOfTheRequest)
{
    // The search text is kept as typed, with its leading blank and its capital, and not as the
    // words it is split into.
    const HelpTopicList list(" Cache", "intro\n");
    EXPECT_EQ(list.searchText(), " Cache");
    EXPECT_EQ(list.generalText(), "intro\n");
}

TEST_F(HelpTopicListTest, ASearchWithoutMatchLeavesAnEmptyUnmatchedList)
{
    // Each search fails for its own reason. "S" and "SIZE" keep their s, while the unquoted words
    // of the topics have lost theirs. The quoted phrase is one word, which no topic has. For
    // "delete forced", topics 8 and 56 have the first word and 13, 33 and 34 the second, but none
    // has both.
    for (const char* search : {"xyz", "S", "SIZE", "\"physical drive\"", "delete forced"}) {
        const HelpTopicList list(search, "");
        EXPECT_TRUE(list.topics().empty()) << search;
        EXPECT_FALSE(list.matched()) << search;
    }
}

// The two show topics share every text but the keyword line, so only that line tells them apart.
TEST_F(HelpTopicListTest, TopicsWithTheSameTextsButTheirKeywordsAreFoundApart)
{
    EXPECT_EQ(positionsKept("tape"), std::vector<int>{29});
    EXPECT_EQ(positionsKept("layout"), std::vector<int>{26});
}

// The positions are in ascending order; an empty list means that the search finds nothing.
struct FilterCase {
    const char* search;
    std::vector<int> kept;
};

// The quotes make leading and trailing blanks of a search visible in the output.
void PrintTo(const FilterCase& c, std::ostream* out) { *out << "\"" << c.search << "\""; }

class HelpTopicFilterTest : public HelpTopicListTest, public ::testing::WithParamInterface<FilterCase> {};

// Adding a word can only narrow the result, since a topic has to contain each of them. "remove"
// keeps 8, 23 and 24, and "remove spares" only 24.
TEST_P(HelpTopicFilterTest, KeepsTheTopicsWhoseWordsCoverTheSearch)
{
    EXPECT_EQ(positionsKept(GetParam().search), GetParam().kept) << '"' << GetParam().search << '"';
}

const std::vector<int> CACHE{2, 3, 54, 58, 70};
// The leading blank adds the empty word to the search. Topic 70 does not have that word and drops
// out.
const std::vector<int> CACHE_AFTER_BLANK{2, 3, 54, 58};
// Topics whose own words include the empty word. A search with a leading blank can keep only
// topics from this list, so " spares" leaves just 1 of the topics 1, 16, 24 and 67.
const std::vector<int> EMPTY_WORD_TOPICS =
    joined({range(1, 12), {14}, range(20, 22), range(25, 27), range(30, 37), range(46, 63)});
// Topics that have the quoted phrase as one word. Without quotes the search asks for two separate
// words and keeps only 8 and 14.
const std::vector<int> ARRAY_CONTROLLER_PHRASE =
    joined({{3, 4, 8, 10, 11, 14, 21, 25}, range(30, 37), range(48, 54), range(58, 63)});
// Topics 5, 6 and 9 have the word controller but not the phrase, which is the whole difference
// from the list above.
const std::vector<int> CONTROLLER = joined({{3, 4, 5, 6, 8, 9, 10, 11, 14, 21, 25}, range(30, 37), range(48, 54),
                                            range(58, 63)});
const std::vector<int> SHOW{14, 26, 27, 29, 32, 66, 67};
// Both "spare" and "spares" are reduced to "pare", so one list serves the two searches.
const std::vector<int> SPARE{1, 16, 24, 67};
// The word target alone keeps 28, 38 to 45 and 63. Adding set removes 28, 41 and 63, so "set
// target" gives the same list as "set".
const std::vector<int> SET{38, 39, 40, 42, 43, 44, 45};
const std::vector<int> DRIVE{1, 2, 5, 6, 7, 8, 10, 12, 14, 15, 17, 19, 20, 22, 23, 30, 31, 32, 33, 34, 55, 56, 57};

// The cases have no names of their own, because the blanks and quotes of the searches are not
// allowed in a test name. "sss" leaves no word at all, so there is nothing to cover and all 74
// topics are kept, while "s s" leaves the empty word and keeps fewer. "Post" finds the same topic
// as "post", since both lose their s and become "pot"; "POST" keeps it and finds nothing. "sep"
// finds topics through "ep" on both sides. Quoting "sparetype" preserves its s, so it no longer
// matches.
INSTANTIATE_TEST_SUITE_P(
    Searches, HelpTopicFilterTest,
    ::testing::Values(
        // Leading blanks and the empty word.
        FilterCase{"cache", CACHE}, FilterCase{"cache ", CACHE}, FilterCase{" cache", CACHE_AFTER_BLANK},
        FilterCase{"  cache", CACHE_AFTER_BLANK}, FilterCase{"Cache", CACHE}, FilterCase{" ", EMPTY_WORD_TOPICS},
        FilterCase{"s s", EMPTY_WORD_TOPICS}, FilterCase{"sss", range(1, 74)}, FilterCase{"heal", {71}},
        FilterCase{"heal ", {71}}, FilterCase{" heal", {}}, FilterCase{" spares", {1}}, FilterCase{" tape", {}},
        FilterCase{" diag", {35}}, FilterCase{" enableeraseddrive", {55}}, FilterCase{" disablepd", {}},
        FilterCase{"disablepd", {73}}, FilterCase{"s reenable", {22}}, FilterCase{"s gap", {}},
        FilterCase{"gap", {72}}, FilterCase{" target", {63}},
        // The dropped lower-case s.
        FilterCase{"sparetype", {1, 74}}, FilterCase{"sparetypes", {1, 74}}, FilterCase{"Sparetype", {}},
        FilterCase{"\"sparetype\"", {}}, FilterCase{"spares", SPARE}, FilterCase{"spare", SPARE},
        FilterCase{"ssdinfo", {66}}, FilterCase{"dinfo", {66}}, FilterCase{"ssp", {30, 31, 32, 33, 34}},
        FilterCase{"p", {30, 31, 32, 33, 34}}, FilterCase{"sep", {11, 46, 47}}, FilterCase{"es", {49}},
        FilterCase{"lights", {14}}, FilterCase{"sizes", {7, 12, 20}}, FilterCase{"size", {7, 12, 20}},
        FilterCase{"Consolidatespace", {72}}, FilterCase{"CONSOLIDATESPACE", {}}, FilterCase{"post", {52}},
        FilterCase{"Post", {52}}, FilterCase{"POST", {}}, FilterCase{"set", SET}, FilterCase{"et", SET},
        FilterCase{"set target", SET}, FilterCase{"SET", {}}, FilterCase{"Set", {}}, FilterCase{"version", {65}},
        FilterCase{"Version", {65}}, FilterCase{"VERSION", {}}, FilterCase{"controllers", CONTROLLER},
        FilterCase{"controller", CONTROLLER}, FilterCase{"drives", DRIVE}, FilterCase{"drive", DRIVE},
        // Quoted phrases.
        FilterCase{"\"array controller\"", ARRAY_CONTROLLER_PHRASE},
        FilterCase{"\"ARRAY CONTROLLER\"", ARRAY_CONTROLLER_PHRASE}, FilterCase{"array controller", {8, 14}},
        FilterCase{"\"array accelerator\"", {2, 3}}, FilterCase{"array accelerator", {2}},
        FilterCase{"\"raid array id\"", {4}}, FilterCase{"raid array id", {}},
        FilterCase{"\"array controller\" ssp", range(30, 34)},
        FilterCase{"\"array controller\" ctrl enclosure", {63}}, FilterCase{"array controller ctrl enclosure", {}},
        FilterCase{"selective storage presentation", range(30, 34)},
        FilterCase{"\"selective storage presentation\"", {}}, FilterCase{"\"physical drive\"", {}},
        FilterCase{"exit on error", {44, 45}}, FilterCase{"\"exit on error\"", {}},
        FilterCase{"world wide name", {41}}, FilterCase{"\"world wide name\"", {}},
        // Several words narrow the result.
        FilterCase{"cache ratio", {2, 3}}, FilterCase{"cache  ratio", {2, 3}}, FilterCase{"priority", {11, 21}},
        FilterCase{"rebuild priority", {21}}, FilterCase{"remove", {8, 23, 24}}, FilterCase{"remove spares", {24}},
        FilterCase{"modify spares", {16, 67}}, FilterCase{"move", {18, 19}}, FilterCase{"move drives", {19}},
        FilterCase{"ld move", {18}}, FilterCase{"replace", {15, 17}}, FilterCase{"physical drive", {1, 10, 14, 55, 56, 57}},
        FilterCase{"show", SHOW}, FilterCase{" show display print ", {26, 27, 32}}, FilterCase{"show status", {27}},
        FilterCase{"show detail", {26, 66}}, FilterCase{"show config", {26}}, FilterCase{"show ssdinfo", {66}},
        FilterCase{"show tape", {29}}, FilterCase{"show ssp", {32}}, FilterCase{"modify ssp", {30, 31, 33, 34}},
        FilterCase{"ssp on", {33}}, FilterCase{"write", {54, 60}}, FilterCase{"raid1 write", {60}},
        FilterCase{"erase", {55, 56, 57}}, FilterCase{"stop erase", {57}}, FilterCase{"delete", {8, 56}},
        FilterCase{"forced", {13, 33, 34}}, FilterCase{"delete forced", {}},
        FilterCase{"surfacescandelay", {36, 37}}, FilterCase{"surfacescanmode", {37}},
        FilterCase{"elevator sort", {49}}, FilterCase{"implicit", {38, 39, 40}}, FilterCase{"view", {42, 43}},
        FilterCase{"show target", {}}, FilterCase{"clear target", {}}, FilterCase{"show view", {}},
        // Only the keyword line and the command are searched.
        FilterCase{"reenable", {22}}, FilterCase{"failed", {22}}, FilterCase{"modify reenable", {22}},
        FilterCase{"re-enable", {}}, FilterCase{"drivewritecache", {}}, FilterCase{"dwc", {10}},
        FilterCase{"autoconfig", {69}}, FilterCase{"controller autoconfig", {}}, FilterCase{"drive movement", {}},
        FilterCase{"xml", {}}, FilterCase{"zip", {}}, FilterCase{"ssdrpt", {}}, FilterCase{"file", {}},
        FilterCase{"<command>", {13, 41}}, FilterCase{"#", {41}}, FilterCase{"tape", {29}},
        FilterCase{"rescan", {25}}, FilterCase{"refresh", {25}}, FilterCase{"system", {25}},
        FilterCase{"hostmode", {30}}, FilterCase{"host mode", {30}}, FilterCase{"mask", {34}},
        FilterCase{"unmask", {34}}, FilterCase{"connectionname", {30, 31, 34}}, FilterCase{"eoe", {44, 45}},
        FilterCase{"exitonerror", {44, 45}}, FilterCase{"ver", {65}}, FilterCase{"about", {65}},
        FilterCase{"page", {64}}, FilterCase{"pagination", {64}}, FilterCase{"paginate", {64}},
        FilterCase{"target", joined({{28}, range(38, 45), {63}})}));

} // namespace
