/*
 * Checks that parameter values cannot change how a command is understood. The first test covers
 * the function that strips values from a line. The others cover two places where a value could be
 * mistaken for a command: the read-only test and the handling of the implicit target.
 */
#include "cli/grammar/CommandWords.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "cli/session/ReadOnlyCommand.h"
#include "cli/target/ImplicitTarget.h"
#include "tests/stovane/cli/ShellSessionSupport.h"

// The shell's own commands and the read-only test look at a command's words, never at the
// values of its parameters.
namespace {

TEST(CommandWords, ValuesAreLeftOutWholeQuotesIncluded)
{
    // The name and its equals sign stay, and the value goes up to its closing quote. In
    // connectionname="a = b" the inner blanks and equals sign therefore do not end it early.
    const struct {
        const char* line;
        const char* words;
    } cases[] = {
        {"controller slot=1 show", "controller slot= show"},
        {"controller chassisname=show", "controller chassisname="},
        {"controller slot=1 logicaldrive 1 modify logicaldrivelabel=\"show view\"", "controller slot= logicaldrive 1 modify logicaldrivelabel="},
        {"modify connectionname=\"a = b\" adapterid=1", "modify connectionname= adapterid="},
        {"show view show eoe", "show view show eoe"},
        {"", ""},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(Grammar::withoutParameterValues(item.line), item.words) << item.line;
    }
}

TEST(CommandWords, AValueThatEndsLikeAShowFormDoesNotMakeAWriteReadOnly)
{
    // A line such as modify chassisname=show ends in the text of a show command but still writes.
    // Asking for help on modify only reads, although modify itself writes.
    const struct {
        const char* command;
        bool readOnly;
    } cases[] = {
        {"controller chassisname=Lab show", true},
        {"controller chassisname=show show detail", true},
        {"controller slot=1 modify chassisname=show", false},
        {"controller slot=1 logicaldrive 1 modify logicaldrivelabel=\"my show config\"", false},
        {"controller chassisname=connectionname show", true},
        {"controller slot=1 modify adapterid=1 connectionname=show", false},
        {"help connectionname", false},
        {"help modify", true},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(CLI_HELPERS::isReadOnlyCommand(item.command), item.readOnly) << item.command;
    }
}

class ImplicitTargetWords : public ShellTest::ShellFixture {};

TEST_F(ImplicitTargetWords, AValueThatReadsLikeAShellCommandIsPassedOn)
{
    const char* const lines[] = {
        "controller slot=1 logicaldrive 1 modify logicaldrivelabel=\"show view\"",
        "controller slot=1 modify chassisname=\"clear target\"",
        "controller slot=1 modify adapterid=1 connectionname=\"show target\"",
        "controller slot=1 modify chassisname=\"x set target y\"",
    };
    for (const char* line : lines) {
        // A new object for each line, so that no target set by one line can affect the next.
        CImplicitTarget implicit(&std::cout);
        // The line must come back unchanged. Together with the empty output this shows that the
        // quoted text was not run as a shell command.
        EXPECT_EQ(implicit.handleCommand(line, false, false), line);
        EXPECT_EQ(takeOutput(), "") << line;
    }
}

} // namespace
