/*
 * Checks how a typed target is judged word by word, before a device is looked up. A text is split
 * by the tokenizer and the words go as an iterator range to a CTarget rule; the tests compare the
 * verdict and the exact printed text. Two rules are run this way, one for where a wildcard may
 * stand and one for the order and form of the words. Two helpers that work on the same ranges are
 * called directly: one finds the end of the controller specifier, the other reads a parameter
 * value. The error code is a static shared by all targets, so it has to be cleared before a rule
 * runs.
 */
#include "cli/target/CommandTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/grammar/Tokenizer.h"
#include "tests/stovane/cli/TargetTestTree.h"

namespace {


// Messages are compared byte for byte, so the blank lines around the text and the seven-space
// indent of a continued line are part of what is checked.
const std::string WILDCARD = "\n"
                             "Error: After specifying a wildcard, you cannot specify any further devices in\n"
                             "       the target.\n"
                             "\n";
// The wildcard rule prints this, not the wildcard message, when it refuses a word that merely
// contains "all", such as "allx" or "serialnumber=ball1".
const std::string INVALID_COMMAND = "\n"
                                    "Error: Invalid command. Type \"help\" for a list of valid commands.\n"
                                    "\n";
const std::string EXPECTING_CONTROLLER = "\n"
                                         "Error: Expecting \"controller\" in target. Type \"help\" for more information.\n"
                                         "\n";

// For a passing target the output is empty, which also asserts that the rule prints nothing when
// it accepts.
struct WordCase {
    const char* target;
    bool passes;
    std::string output;
};

class TargetGrammarTest : public TargetTest::TreeFixture {
protected:
    // Taking the rule as a member pointer lets both tables go through the same steps. The target
    // is new on each call, so nothing kept in one object can reach the next case.
    bool check(const char* text, bool (CTarget::*rule)(CTarget::WordIterator, CTarget::WordIterator))
    {
        CTarget target(&std::cout);
        // The list needs a name of its own because the rule works on iterators into it; it must
        // live until the call returns.
        const CLI_HELPERS::WordList words = CLI_HELPERS::tokenize(text, false, ' ');
        // A refused case leaves the code at 1, and without this reset the next passing case would
        // still show it.
        CError::m_nErrorCode = 0;
        return (target.*rule)(words.begin(), words.end());
    }
};

TEST_F(TargetGrammarTest, AWildcardMayOnlyEndTheTarget)
{
    // A wildcard as the last word passes, and a word after it is refused, even a second "all". The
    // near misses matter most: "allunassigned" counts as a proper ending, "chassisname=smallbox"
    // passes although its value contains "all", and "ALL1" passes where the lower-case "ball1" is
    // refused.
    const WordCase cases[] = {
        {"controller all", true, ""},
        {"controller slot=1 physicaldrive allunassigned", true, ""},
        {"controller chassisname=smallbox", true, ""},
        {"controller serialnumber=ALL1", true, ""},
        {"", true, ""},
        {"controller all array A", false, WILDCARD},
        {"controller all logicaldrive 1", false, WILDCARD},
        {"controller slot=1 array all logicaldrive 2", false, WILDCARD},
        {"controller slot=1 physicaldrive all all", false, WILDCARD},
        {"controller serialnumber=ball1", false, INVALID_COMMAND},
        {"controller slot=1 ld allx", false, INVALID_COMMAND},
    };
    for (const WordCase& item : cases) {
        EXPECT_EQ(check(item.target, &CTarget::checkWildcardPlacement), item.passes) << item.target;
        // Taking the output also empties it, so a message from one case cannot show up in the
        // next.
        EXPECT_EQ(takeOutput(), item.output) << item.target;
        EXPECT_EQ(CError::m_nErrorCode, item.passes ? 0 : 1) << item.target;
    }
}

TEST_F(TargetGrammarTest, TheGrammarNamesTheFirstWordThatDoesNotFit)
{
    // Mostly one message comes out, for the first misfit: "slot= disk 1" reports the empty slot
    // and never reaches "disk". The iocabinet form is the exception and can report two:
    // "iocabinet=1" alone lacks both other words, and "iocabinet= iobay=2" names the missing
    // iochassis before the empty iocabinet. A keyword is not taken as an identifier, so "array
    // logicaldrive 1" still lacks its array. Line breaks depend on the quoted word: with
    // "enclosure" the first line would reach 80 columns, so "for" moves down, while with "slot=3"
    // it ends at 77 and stays.
    const WordCase cases[] = {
        {"controller slot=1", true, ""},
        {"controller all", true, ""},
        {"controller nonvt", true, ""},
        {"controller serialnumber=P1 logicaldrive 1", true, ""},
        {"controller wwn=500 physicaldrive 1I:1:1", true, ""},
        {"controller chassisname=\"Lab C\" enclosure 1E:3", true, ""},
        {"controller ctrlpath=9:1 tapedrive all", true, ""},
        {"controller chassisserialnumber=CSN1 sep all", true, ""},
        {"controller slot=1 zoningsep 250", true, ""},
        {"controller slot=1 array A", true, ""},
        {"controller slot=1 array A logicaldrive 1", true, ""},
        {"controller slot=1 array A ssdphysicaldrive all", true, ""},
        {"controller slot=1 array A tapedrive all", true, ""},
        {"controller iocabinet=1 iobay=2 iochassis=3", true, ""},
        {"controller iocabinet=1 iobay=2 iochassis=3 logicaldrive 1", true, ""},
        {"controller iocabinet=1 iochassis=3 iobay=2 array A", true, ""},
        {"", false, EXPECTING_CONTROLLER},
        {"array A", false, EXPECTING_CONTROLLER},
        {"controller", false, "\nError: Expecting parameters to identify controller\n\n"},
        {"controller slot", false, "\nError: Expecting \"slot=#\"\n\n"},
        {"controller slot=", false, "\nError: Expecting \"slot=#\"\n\n"},
        {"controller serialnumber", false, "\nError: Expecting \"serialnumber=#\"\n\n"},
        {"controller wwn=", false, "\nError: Expecting \"wwn=#\"\n\n"},
        {"controller chassisname", false, "\nError: Expecting \"chassisname=ABC\"\n\n"},
        {"controller ctrlpath", false, "\nError: Expecting \"ctrlpath=#:#\"\n\n"},
        {"controller chassisserialnumber=", false, "\nError: Expecting \"chassisserialnumber=#\"\n\n"},
        {"controller slot slot=3", false, "\n"
                                          "Error: Invalid target syntax. \"slot=3\" is not a valid target. Type \"help\" for\n"
                                          "       more details.\n"
                                          "\n"},
        {"controller port=1", false,
         "\n"
         "Error: The controller must be identified by slot, chassisname, wwn,\n"
         "       serialnumber, or IPF information.\n"
         "\n"},
        {"controller iocabinet=1", false, "\nError: Expecting \"iobay=#\"\n\n\nError: Expecting \"iochassis=#\"\n\n"},
        {"controller iocabinet= iobay=2", false, "\nError: Expecting \"iochassis=#\"\n\n\nError: Expecting \"iocabinet=#\"\n\n"},
        {"controller slot=1 array", false, "\nError: Expecting parameters to identify array\n\n"},
        {"controller slot=1 array logicaldrive 1", false, "\nError: Expecting parameters to identify array\n\n"},
        {"controller slot=1 array A enclosure 1", false, "\n"
                                                         "Error: Invalid target syntax. \"enclosure\" is not a valid target. Type \"help\"\n"
                                                         "       for more details.\n"
                                                         "\n"},
        {"controller slot=1 array A logicaldrive", false, "\nError: Expecting parameters to identify logicaldrive\n\n"},
        {"controller slot=1 logicaldrive", false, "\nError: Expecting parameters to identify logicaldrive\n\n"},
        {"controller slot=1 sep", false, "\nError: Expecting parameters to identify sep\n\n"},
        {"controller slot=1 disk 1", false, "\n"
                                            "Error: Invalid target syntax. \"disk\" is not a valid target. Type \"help\" for\n"
                                            "       more details.\n"
                                            "\n"},
        {"controller iocabinet=1 iobay=2 iochassis=3 disk 1", false, "\n"
                                                                     "Error: Invalid target syntax. \"disk\" is not a valid target. Type \"help\" for\n"
                                                                     "       more details.\n"
                                                                     "\n"},
        {"controller slot= disk 1", false, "\nError: Expecting \"slot=#\"\n\n"},
    };
    for (const WordCase& item : cases) {
        EXPECT_EQ(check(item.target, &CTarget::checkSyntax), item.passes) << item.target;
        EXPECT_EQ(takeOutput(), item.output) << item.target;
    }
}

// The specifier of the IPF form ends after its iobay and iochassis words; every other
// specifier is one word. The position never passes the last word.
TEST_F(TargetGrammarTest, TheControllerSpecifierEndsWhereTheNextKeywordStands)
{
    // The expected position is the number of words before it, counted from the start of the list
    // and including "controller".
    struct Case {
        const char* target;
        std::size_t next;
    };
    // With iobay=2 followed by "array", the specifier ends at 3 although iochassis is missing,
    // because only the words present are stepped over. A second iobay after a complete set is left
    // out, so the last case stops at 4 of 5 words. A lone "controller" gives 1 and an empty list
    // 0, both equal to the end, so the result must be compared with the end before it is
    // dereferenced.
    const Case cases[] = {
        {"controller slot=1 array A", 2},
        {"controller slot=1", 2},
        {"controller", 1},
        {"", 0},
        {"controller iocabinet=1 iobay=2 iochassis=3 array A", 4},
        {"controller iocabinet=1 iobay=2 array A", 3},
        {"controller iocabinet=1 iobay=2 iochassis=3", 4},
        {"controller iocabinet=1 iobay=2 iochassis=3 iobay=4", 4},
    };
    for (const Case& item : cases) {
        const CLI_HELPERS::WordList words = CLI_HELPERS::tokenize(item.target, false, ' ');
        // Subtracting the start turns the iterator into an index. The difference is signed, hence
        // the cast of the unsigned expected value.
        EXPECT_EQ(CTarget::afterControllerSpecifier(words.begin(), words.end()) - words.begin(),
                  static_cast<std::ptrdiff_t>(item.next))
            << item.target;
    }
}

TEST_F(TargetGrammarTest, AParameterValueIsTheFirstNonEmptyOne)
{
    // The list is written out by hand because the lookup needs only words. "iobay=" is passed over
    // as empty, "iobay=2" supplies the value and "iobay=3" is not reached.
    const CLI_HELPERS::WordList words{"controller", "iobay=", "iobay=2", "iobay=3"};
    EXPECT_EQ(CTarget::getParameterValue(words.begin(), words.end(), "iobay"), "2");
    // A missing name and an empty range both give an empty string, so a caller cannot tell an
    // absent parameter from one without a value.
    EXPECT_EQ(CTarget::getParameterValue(words.begin(), words.end(), "slot"), "");
    EXPECT_EQ(CTarget::getParameterValue(words.begin(), words.begin(), "iobay"), "");
}

} // namespace
