// Black-box tests of the help topics: the built program answers help searches on simulated
// machines, and each whole output is compared with its expected file in data/help.

#include <gtest/gtest.h>

#include <string>

#include "MachineCopy.h"
#include "StovaneProcess.h"

namespace {

using E2E::contentOf;
using E2E::contains;
using E2E::run;

// Both the expected outputs and the machine files are found under this folder. The closing slash
// lets a bare file name be appended. It has to stay above the two machine paths: constants of one
// source file are initialised from top to bottom, and those paths are built from it.
const std::string HELP_DATA = std::string(STOVANE_TEST_DATA) + "/help/";
// The machine of most searches. "help show" and "help rescan" run on this one and on the
// hypervisor one, each time against an expected file of its own, since the texts are laid out
// differently there.
const std::string PLAIN_MACHINE = HELP_DATA + "plain.json";
// The hypervisor edition's program file is installed: every laid-out text ends in a blank.
const std::string HYPERVISOR_MACHINE = HELP_DATA + "hypervisor.json";

// One search with the whole output and exit status it must give.
struct Case {
    const char* expected;
    // A reference, so copying a Case copies no path: the string it names must outlive the tests,
    // as the two constants above do.
    const std::string& machine;
    const char* command;
    // 1 in the rows that expect one of the no-match texts, 0 in the others.
    int status;
};

// GoogleTest finds this function through the namespace of Case, so the two must stay in the same
// one. Without it a failing case would be shown as raw bytes instead of its command.
void PrintTo(const Case& c, std::ostream* out) { *out << c.command; }

// Serves the table of cases and also the plain TEST_F tests below. Those have no parameter, so
// GetParam must not be called in them, nor in help(), which they share; that is why help() takes
// the machine and the command as arguments.
class HelpTopicsTest : public ::testing::TestWithParam<Case> {
protected:
    E2E::RunResult help(const std::string& machine, const std::string& command) const
    {
        // The command is handed over as one string, not split into words here, so quotes and
        // repeated blanks in it are left for the program to interpret.
        return run(m_copy.onCopyOf(machine, {command}));
    }

private:
    // GoogleTest builds a new fixture for each test, so no two tests share this object. Within one
    // test, repeated calls of help() use the same one.
    E2E::MachineCopy m_copy{"stovane-help"};
};

TEST_P(HelpTopicsTest, PrintsTheExpectedOutput)
{
    const Case& item = GetParam();
    const auto result = help(item.machine, item.command);
    // Output and status are both checked with EXPECT, so a wrong text does not hide a wrong
    // status. The comparison is exact, blanks at line ends included.
    EXPECT_EQ(result.output, contentOf(HELP_DATA + item.expected)) << item.command;
    EXPECT_EQ(result.status, item.status) << item.command;
}

// A row's position becomes part of its test's name, counted from 0: "help add" ends in _0 and
// "help xyz" in _23. A row put in the middle therefore renames the tests after it, which matters
// to anyone who selects tests by name.
const Case CASES[] = {
    // A command word alone: its fixed search, opened by its introduction or by nothing.
    {"add.txt", PLAIN_MACHINE, "help add", 0},
    {"create.txt", PLAIN_MACHINE, "help create", 0},
    {"delete.txt", PLAIN_MACHINE, "help delete", 0},
    {"diag.txt", PLAIN_MACHINE, "help diag", 0},
    {"modify.txt", PLAIN_MACHINE, "help modify", 0},
    {"remove.txt", PLAIN_MACHINE, "help remove", 0},
    {"rescan.txt", PLAIN_MACHINE, "help rescan", 0},
    {"shorthand.txt", PLAIN_MACHINE, "help shorthand", 0},
    {"show.txt", PLAIN_MACHINE, "help show", 0},
    {"target.txt", PLAIN_MACHINE, "help target", 0},
    // Free searches: single words, several words narrowing the result, quoted phrases.
    {"cache-ratio.txt", PLAIN_MACHINE, "help cache ratio", 0},
    {"ssp.txt", PLAIN_MACHINE, "help ssp", 0},
    {"ssp-modify.txt", PLAIN_MACHINE, "help ssp modify", 0},
    {"show-detail.txt", PLAIN_MACHINE, "help show detail", 0},
    {"array-controller-phrase.txt", PLAIN_MACHINE, "help \"array controller\"", 0},
    {"array-controller-phrase-ssp.txt", PLAIN_MACHINE, "help \"array controller\" ssp", 0},
    {"array-controller-words.txt", PLAIN_MACHINE, "help array controller", 0},
    {"version.txt", PLAIN_MACHINE, "help version", 0},
    {"page.txt", PLAIN_MACHINE, "help page", 0},
    {"command-placeholder.txt", PLAIN_MACHINE, "help <command>", 0},
    {"erase.txt", PLAIN_MACHINE, "help erase", 0},
    // A lower-case s is dropped on both sides: "sparetypes" finds "sparetype", "sep" finds "ep".
    {"sparetype.txt", PLAIN_MACHINE, "help sparetypes", 0},
    {"sep.txt", PLAIN_MACHINE, "help sep", 0},
    // Searches without a match.
    {"no-match-one-word.txt", PLAIN_MACHINE, "help xyz", 1},
    {"no-match-one-word.txt", PLAIN_MACHINE, "help re-enable", 1},
    // A quoted phrase no keyword line holds: the command still has two words.
    {"no-match-one-word.txt", PLAIN_MACHINE, "help \"physical drive\"", 1},
    // The shell expands the shorthand before the search, and "drivewritecache" is no keyword.
    {"no-match-one-word.txt", PLAIN_MACHINE, "help dwc", 1},
    {"no-match-several-words.txt", PLAIN_MACHINE, "help delete forced", 1},
    {"no-match-several-words.txt", PLAIN_MACHINE, "help controller autoconfig", 1},
    // The shell writes the word after "array" in capitals, as an array name, and a capital S
    // is not dropped: "SPARES" is no keyword, while "help spares array" finds the spares.
    {"no-match-several-words.txt", PLAIN_MACHINE, "help array spares", 1},
    // The hypervisor edition.
    {"hypervisor-heal.txt", HYPERVISOR_MACHINE, "help heal", 0},
    {"hypervisor-show.txt", HYPERVISOR_MACHINE, "help show", 0},
    {"hypervisor-rescan.txt", HYPERVISOR_MACHINE, "help rescan", 0},
};

INSTANTIATE_TEST_SUITE_P(Searches, HelpTopicsTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest refuses two tests of the same name, and several rows
                             // expect the same file: four use no-match-one-word.txt and three
                             // no-match-several-words.txt. The index keeps them apart, the first
                             // four ending in _23 to _26.
                             return E2E::expectedFileStem<Case>(info) + "_" + std::to_string(info.index);
                         });

// The shell collapses runs of blanks, so doubled blanks between the words change nothing.
TEST_F(HelpTopicsTest, BlanksBetweenTheWordsDoNotMatter)
{
    // Compared with the very file that the single-blank "help cache ratio" case expects, so the
    // two searches cannot drift apart.
    EXPECT_EQ(help(PLAIN_MACHINE, "help cache   ratio").output, contentOf(HELP_DATA + "cache-ratio.txt"));
}

// A search and a piece of text its output must hold. Unlike a Case, it leaves the rest of the
// output open, as one search may print several topics.
struct Reach {
    const char* search;
    // The topic's syntax line as printed.
    const char* syntaxLine;
};

// Every topic of the catalogue is found by its own keywords.
TEST_F(HelpTopicsTest, EveryTopicIsFoundByItsKeywords)
{
    // A search stands in several rows when it must find several topics: "implicit" has three, for
    // clear, show and set target. The text must then tell the topics apart. Both "replace" rows
    // begin with the same drives syntax, so each runs on into the next line, one to "Specifies the
    // drives", the other to "[spares=". A leading line break ties the text to the start of a line,
    // and blanks before a line break count.
    const Reach topics[] = {
        {"add", "<target> add [drives="},
        {"arrayaccelerator caching", "<target> modify [arrayaccelerator=enable|disable]|[caching=enable|disable]"},
        {"cacheratio", "<target> modify [cacheratio=#/#|?]"},
        {"boxname", "<target> modify [chassisname=\"ABC\"]"},
        {"chassisslot", "<target> modify [chassisslot=#|?]"},
        {"preferredpathmode", "<target> modify [preferredpathmode=automatic|manual|?]"},
        {"create", "<target> create [type=ld|ldcache]"},
        {"disconnect", "<target> delete [forced]"},
        {"standby", "<target> modify [redundantcontroller=disable]"},
        {"physicaldrive controller", "<target> modify [drivewritecache=enable|disable|?] [forced]"},
        {"expandpriority", "<target> modify [expandpriority=high|medium|low|?]"},
        {"extend", "<target> modify [size=#|min|max|maxmbr|?] [forced]"},
        {"repress", "<target> <command> [parameters] [forced]"},
        {"blink", "<target> modify [led=on|off][duration=1-86400]"},
        {"replace", "<target> modify [drives=[#:]#:#,[#:]#:#,[#:]#:#-[#:]#:#],...]\n   Specifies the drives"},
        {"manage spares", "<target> modify [spares=[#:]#:#,[#:]#:#,[#:]#:#-[#:]#:#],...|none]"},
        {"replace", "<target> modify [drives=[#:]#:#,[#:]#:#,[#:]#:#-[#:]#:#],...]         \n                [spares="},
        {"newarray", "<target> modify [newarray=]|[drives="},
        {"move drives", "<target> modify [drives=[#:]#:#,[#:]#:#,[#:]#:#-[#:]#:#],...][modifyparitygroup\n"},
        {"migrate", "<target> modify [raid=0|1|1adm|1+0|1+0adm|5|50|6|60|?]"},
        {"rebuildpriority", "<target> modify [rebuildpriority=high|medium|low|?]"},
        {"reenable", "<target> modify [reenable] [forced]"},
        {"remove drive", "<target> remove [drives=[#:]#:#,[#:]#:#,[#:]#:#-[#:]#:#]"},
        {"shrink", "<target> remove [spares=[#:]#:#,[#:]#:#,[#:]#:#-[#:]#:#],...|all]"},
        {"refresh", "<target> rescan \n"},
        {"layout", "<target> show [config] [detail] | [ssdinfo] [detail|summary]"},
        {"status", "<target> show [status]"},
        {"abbreviation", "   Shorthand symbols can be used"},
        {"tapedrive", "<target> show [config] [detail] | [ssdinfo] [detail|summary]"},
        {"hostmode", "<target> modify [adapterid|connectionname=#] [hostmode=\"ABC\"|?]"},
        {"connectionname", "<target> modify [adapterid=#] [connectionname=\"ABC\"]"},
        {"show ssp", "<target> show [ssp]"},
        {"ssp on", "<target> modify [ssp=on|off] [forced]"},
        {"unmask", "<target> modify [mask|unmask=#,#,...|all] [forced]"},
        {"diag", "<target> diag <file=filename>"},
        {"surfacescandelay", "<target> modify [surfacescandelay=0|1..30|?]"},
        {"surfacescanmode", "<target> modify [surfacescanmode=disable|idle|high|?]"},
        {"implicit", "\nclear target\n"},
        {"implicit", "\nshow target\n"},
        {"implicit", "\nset target <target>\n"},
        {"wwn", "<target> <command> [param[=value]]"},
        {"view", "\nset [view=logical|physical]\n"},
        {"view", "\nshow view\n"},
        {"exitonerror", "\nset [exitonerror=enable|disable]\n"},
        {"exitonerror", "\nshow exitonerror\n"},
        {"zoning", "<target> modify [configurationmode=0|1|2|3|4|5|6|7|?]"},
        {"zoning", "<target>  [ all | sepid ] show"},
        {"degradedperformanceoptimization", "<target> modify [degradedperformanceoptimization=disable|enable|?]"},
        {"elevatorsort", "<target> modify [elevatorsort=disable|enable|?]"},
        {"inconsistencyrepairpolicy", "<target> modify [inconsistencyrepairpolicy=disable|enable|?]"},
        {"queuedepth", "<target> modify [queuedepth=automatic|32|16|8|4|2|?]"},
        {"postprompttimeout", "<target> modify [postprompttimeout=0|1..255|?]"},
        {"mnpdelay", "<target> modify [mnpd=0-1440|?]"},
        {"nobatterywritecache", "<target> modify [nobatterywritecache=enable|disable|?]"},
        {"enableeraseddrive", "<target> modify [enableeraseddrive]"},
        {"erasepattern", "<target> modify [erase erasepattern=zero|random_zero|random_random_zero]"},
        {"stoperase", "<target> modify [stoperase]"},
        {"waitforcacheroom", "<target> modify [waitforcacheroom=enable|disable|?]"},
        {"surfaceanalysiseventnotify", "<target> modify [surfaceanalysiseventnotify=enable|disable|?]"},
        {"raid1writebuffering", "<target> modify [raid1writebuffering=enable|disable|?]"},
        {"bootcontroller", "<target> modify [bootcontroller=enable|?]"},
        {"bootvolume", "<target> modify [bootvolume=primary|secondary|none|?]"},
        {"enclosure", "\nenclosure [ all | port:box | serialnumber=xxxx ] show [ detail | status]\n"},
        {"paginate", "\n  stovane -page\n"},
        {"about", "\n  version\n"},
        {"ssdinfo", "<target> show ssdinfo [detail|summary]"},
        {"spareactivationmode", "<target> modify spareactivationmode=[failure|predictive]"},
        {"readcache", "<target>  readcache=[0|64|128|256]"},
        {"autoconfig", "<target>  autoconfig"},
        {"setcache", "<target> setcache [action=flushdisable|flushenable]"},
        {"heal", "<target> heal |[drives="},
        {"consolidatespace", "<target> modify consolidatespace"},
        {"disablepd", "<target> modify disablepd [forced]"},
        {"dedicated", "<target> modify sparetype"},
    };
    // The number of rows above, to be changed together with them. A mismatch ends the test before
    // any search is run.
    ASSERT_EQ(std::size(topics), 74u);
    for (const Reach& topic : topics) {
        // The program is started once for each row, on the plain machine.
        const auto result = help(PLAIN_MACHINE, std::string("help ") + topic.search);
        // EXPECT lets the loop go on after a miss, so one run names every topic that was not
        // found, each with the output printed instead.
        EXPECT_TRUE(contains(result.output, topic.syntaxLine)) << topic.search << "\n" << result.output;
        // A search that matches nothing exits with 1, so 0 confirms that the keywords matched.
        EXPECT_EQ(result.status, 0) << topic.search;
    }
}

} // namespace
