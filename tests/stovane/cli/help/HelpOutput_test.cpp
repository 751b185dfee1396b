/*
 * Checks the exact text of the help report and of the list of examples, down to line breaks,
 * indents and trailing blanks. Each test builds a HelpTopicList from a search and passes it to
 * searchHelpTopics or formatHelpExamples, which lay out the topics that were kept. The last tests
 * repeat this for the hypervisor edition, whose texts carry an extra blank. Expected texts are
 * tied to the wording of the help catalogue, so a change there has to be followed here.
 */
#include "cli/help/HelpOutput.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/help/HelpTopicList.h"
#include "cli/output/HypervisorEdition.h"
#include "support/ScratchHostIo.h"

namespace {

const std::string HEADING = "The following documentation pertains to your search:\n";
const std::string SHOW_INTRODUCTION =
    "The show command outputs information about a device or a list of devices.\n";

// The two topics that "cache ratio" keeps, as the report shows them after the heading.
const std::string CACHE_RATIO_BLOCKS =
    "\n"
    "<target> modify [arrayaccelerator=enable|disable]|[caching=enable|disable]\n"
    "   Enables or disables the caching for a given logical drive. The target can be\n"
    "   any valid logical drive target on a controller that supports caching\n"
    "   management.\n"
    "   \n"
    "<target> modify [cacheratio=#/#|?]\n"
    "   Sets the cache ratio for the controller. The first # is the read cache %.\n"
    "   The second # is the write cache %. The target can be any valid controller.\n"
    "   ";

class HelpOutputTest : public ::testing::Test {
protected:
    // The general text decides how the report opens: empty gives the fixed heading, a single blank
    // gives nothing, and other text stands in place of the heading.
    static std::string report(const std::string& search, const std::string& general = "")
    {
        return searchHelpTopics(HelpTopicList(search, general));
    }

    // Supplies the host files for each test. The hypervisor fixture creates its program file in
    // it, which changes the texts laid out.
    TestSupport::ScratchHostIo m_host;
};

// The name becomes part of the test's name, so it must be unique within the table and hold only
// letters and digits.
struct ReportCase {
    const char* name;
    std::string search;
    std::string general;
    std::string expected;
};

// GoogleTest finds this by the type of its argument and prints the name, where it would otherwise
// dump the bytes of the struct.
void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one from HelpOutputTest.
class HelpReportTest : public HelpOutputTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(HelpReportTest, LaysOutTheReport)
{
    EXPECT_EQ(report(GetParam().search, GetParam().general), GetParam().expected);
}

// Lines hold up to 79 characters. In the long introduction the first line reaches 77 with '?', so
// the word "keyword" moves to the next. Descriptions stand three blanks in and close with a line
// of that indent alone. In the rescan text the line ending in "level " is exactly 79 long with its
// blank, which is why that blank is kept.
INSTANTIATE_TEST_SUITE_P(
    Reports, HelpReportTest,
    ::testing::Values(
        ReportCase{"FixedHeadingThenAnEmptyLine", "cache ratio", "", HEADING + CACHE_RATIO_BLOCKS},
        // A single blank stands for no heading: the first syntax line opens the report.
        ReportCase{"SingleBlankGivesNoHeading", "cache ratio", " ", CACHE_RATIO_BLOCKS.substr(1)},
        ReportCase{"IntroductionInPlaceOfTheHeading", "cache ratio", SHOW_INTRODUCTION,
                   SHOW_INTRODUCTION + CACHE_RATIO_BLOCKS},
        ReportCase{"LongIntroductionIsLaidOutWithoutIndent", "xyz",
                   "The modify command changes the existing configuration. Where allowed, the '?' keyword queries "
                   "the current capabilities.\n",
                   "The modify command changes the existing configuration. Where allowed, the '?'\n"
                   "keyword queries the current capabilities.\n"},
        ReportCase{"NothingKeptGivesTheHeadingAlone", "xyz", "", HEADING},
        ReportCase{"NothingKeptWithASingleBlankGivesNothing", "xyz", " ", ""},
        // The shorthand topic, of the command "target" and with an empty syntax, has no syntax line.
        ReportCase{"NoSyntaxLineForAnEmptyTargetSyntax", "shorthand", "",
                   HEADING + "\n" +
                       "   Shorthand symbols can be used wherever regular target and command keywords\n"
                       "   are used in order to save keystrokes.\n"
                       "   "},
        ReportCase{"WholeCommandLineSyntaxHasNoPlaceholder", "version", "",
                   HEADING + "\n" +
                       "  version\n"
                       "   Displays the current version of the application and other software layers\n"
                       "   "},
        ReportCase{"EmptySyntaxKeepsThePrefix", "rescan", "",
                   HEADING + "\n" +
                       "<target> rescan \n"
                       "   The rescan command detects newly added controllers. The target does not need\n"
                       "   to be specified for this operation because rescan operates at the top level \n"
                       "   to discover new controllers.\n"
                       "   "},
        // The target sentence of a description that ends with a line feed starts its own line.
        ReportCase{"TargetSentenceAfterALineFeed", "dinfo", "",
                   HEADING + "\n" +
                       "<target> show ssdinfo [detail|summary]\n"
                       "   Provides a summary for solid state drives for the specified controller(s)\n"
                       "    The target can be any valid controller.\n"
                       "   "}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

// A topic of the command "target" shows its syntax as stored, without a prefix.
TEST_F(HelpOutputTest, ClearTargetStandsAloneOnItsLine)
{
    const std::string text = report("implicit");
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // opening and ignores the topics that follow.
    EXPECT_EQ(text.rfind(HEADING + "\nclear target\n   Clears the implicit target.", 0), 0u) << text;
}

TEST_F(HelpOutputTest, SeveralLineSyntaxStandsUnderItsFirstOption)
{
    const std::string text = report("create");
    // The indent of 16 is the length of "<target> create ", which puts later options under the
    // first one.
    EXPECT_EQ(text.rfind(HEADING + "\n<target> create [type=ld|ldcache]\n"
                                   "                [drives=[#:]#:#,[#:]#:#,[#:]#:#-[#:]#:#],...|all|allunassigned]\n",
                         0),
              0u)
        << text;
    // An option longer than the room is cut at the last column and goes on under itself.
    EXPECT_NE(text.find("\n                [drivetype=sas|satalogical|sata|saslogical|parallelscsi|ss_sas|\n"
                        "                ss_sata|?]\n"),
              std::string::npos)
        << text;
    // The syntax ends with a line feed: a line of the indent alone closes it.
    EXPECT_NE(text.find("\n                [datald]=#\n                \n   \n   [type=]"), std::string::npos) << text;
}

TEST_F(HelpOutputTest, SyntaxEndingWithALineFeedBreaksBeforeTheLastOption)
{
    const std::string text = report("diag");
    // The first line is 71 characters long. A blank and the 12 characters of the zip option would
    // make it 84, so the option moves down, indented by the 14 characters of "<target> diag ".
    EXPECT_NE(text.find("\n<target> diag <file=filename> [ris=on|off] [ssdrpt=on|off] [xml=on|off]\n"
                        "              [zip=on|off]\n"
                        "              \n"
                        "   The diag command"),
              std::string::npos)
        << text;
}

struct ExamplesCase {
    const char* name;
    std::string search;
    std::string expected;
};

void PrintTo(const ExamplesCase& c, std::ostream* out) { *out << c.name; }

// Takes its cases the same way as HelpReportTest, but checks the examples of the kept topics in
// place of their descriptions.
class HelpExamplesTest : public HelpOutputTest, public ::testing::WithParamInterface<ExamplesCase> {};

TEST_P(HelpExamplesTest, ListsTheExamplesIndented)
{
    EXPECT_EQ(formatHelpExamples(HelpTopicList(GetParam().search, "")), GetParam().expected);
}

// The first erasepattern example reaches 66 characters, and the 21 of " deleteaftererase=yes"
// would make it 87, so that word goes to the next line. The second example brings three blanks of
// its own, which add to the indent and make six.
INSTANTIATE_TEST_SUITE_P(
    Examples, HelpExamplesTest,
    ::testing::Values(
        ExamplesCase{"NothingKept", "xyz", "Examples:\n"},
        ExamplesCase{"TopicsFollowEachOther", "cache ratio",
                     "Examples:\n"
                     "   controller slot=3 logicaldrive 2 modify arrayaccelerator=enable\n"
                     "   controller slot=3 logicaldrive 2 modify caching=enable\n"
                     "   controller slot=1 modify cacheratio=25/75\n"},
        // A long example goes on under itself; one that starts with blanks keeps them.
        ExamplesCase{"LongExampleAndIndentedExample", "erasepattern",
                     "Examples:\n"
                     "   controller slot=5 logicaldrive 1 modify erase erasepattern=zero\n"
                     "   deleteaftererase=yes\n"
                     "      controller slot=5 physicaldrive 1E:1:1 modify erase erasepattern=zero\n"},
        // Examples that end with a line feed leave a line of the indent.
        ExamplesCase{"ExamplesEndingWithALineFeed", "heal",
                     "Examples:\n"
                     "   controller slot=5 array A heal drives=1:4,1:5\n"
                     "   \n"}),
    [](const ::testing::TestParamInfo<ExamplesCase>& info) { return info.param.name; });

// The hypervisor edition ends every laid-out text with a blank, which a full or empty
// unprefixed line drops.
class HypervisorEditionHelpTest : public HelpOutputTest {
protected:
    // The presence of this file selects the edition, so it has to exist before a test lays out a
    // text.
    void SetUp() override { m_host.createFile(Output::HYPERVISOR_EDITION_PROGRAM_FILE); }
};

TEST_F(HypervisorEditionHelpTest, EveryLaidOutTextEndsWithABlank)
{
    // The extra blank shows after the syntax and in the last line, which holds three blanks of
    // indent and one more. The blank after "drives of" has another cause: it is the break between
    // two words and fits as the 79th character.
    EXPECT_EQ(report("heal"), HEADING + "\n" +
                                  "<target> heal |[drives=[#:]#:#,[#:]#:#,[#:]#:#-[#:]#:#],...] \n"
                                  "   Specifies an existing array to \"heal\". A list of unassigned drives may be\n"
                                  "   specified to replace failed drives in the array. The number of unassigned\n"
                                  "   physical drives must be the same as the number of failed physical drives of \n"
                                  "   the specified array. The target can be any valid array target.\n"
                                  "    ");
    // Examples follow the same rule: the closing line holds the indent of three and the added
    // blank.
    EXPECT_EQ(formatHelpExamples(HelpTopicList("heal", "")), "Examples:\n"
                                                             "   controller slot=5 array A heal drives=1:4,1:5\n"
                                                             "    \n");
}

TEST_F(HypervisorEditionHelpTest, TheBlankOfAnIntroductionIsDropped)
{
    EXPECT_EQ(report("xyz", " "), "");
    // The introduction ends with a line feed, so the added blank would stand alone on a line
    // without indent; it is dropped and the text stays as it was.
    EXPECT_EQ(report("xyz", SHOW_INTRODUCTION), SHOW_INTRODUCTION);
}

// The syntax of a "target" topic is not laid out, so it gets no blank.
TEST_F(HypervisorEditionHelpTest, StoredSyntaxGetsNoBlank)
{
    // The expected opening is the same as in the ordinary edition.
    const std::string text = report("implicit");
    EXPECT_EQ(text.rfind(HEADING + "\nclear target\n   Clears the implicit target.", 0), 0u) << text;
}

} // namespace
