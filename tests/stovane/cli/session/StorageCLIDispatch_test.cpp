/*
 * Follows a command from its text to its handler: the words are checked, the target is resolved,
 * the locks are taken, the handler runs and the locks are released. The fake target and the
 * recording handlers write to one log, script().log, so comparing it shows which steps ran and in
 * what order. Handlers also copy the parameters and the number of devices they find in the
 * session, and SetUp clears these copies. Commands that need no target, such as "rescan", leave
 * out resolution and locking.
 */
#include "cli/session/StorageCLI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "tests/stovane/cli/ShellSessionSupport.h"

namespace {

using ShellTest::record;
using ShellTest::script;

// Copies, because run() destroys its session before the test can look at what the handler was
// given.
CLI_HELPERS::ParameterList handedParameters;
std::size_t handedDevices = 0;

void recordHandler(const char* name, StorageCLI& session)
{
    record(name);
    handedParameters = session.m_utils->m_parameters;
    handedDevices = session.m_utils->m_targetDevices.size();
}

// Replaces the handlers these tests reach. Target resolution stays with the fake of the base
// fixture, which logs the steps around them.
void installRecordingHandlers()
{
    auto& services = ShellServices::services();
    services.modify = [](StorageCLI& session) { recordHandler("modify", session); };
    services.autoConfigure = [](StorageCLI& session) { recordHandler("autoconfig", session); };
    services.deleteDevices = [](StorageCLI& session) { recordHandler("delete", session); };
    // A flag that is set changes the logged name, so counting plain "remove" entries also checks
    // that both flags were clear.
    services.remove = [](StorageCLI& session, bool first, bool second) {
        recordHandler(first || second ? "remove with flags" : "remove", session);
    };
}

class DispatchTest : public ShellTest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        installRecordingHandlers();
        handedParameters.clear();
        handedDevices = 0;
        script().devices = {ShellTest::deviceEntry("c1")};
    }

    void run(const std::string& command)
    {
        StorageCLI session(&std::cout, false);
        session.execute(command);
    }
};

struct Refused {
    const char* command;
    const char* message;
};

// Every refusal reports with code 1 and stops before the target is touched.
TEST_F(DispatchTest, RefusesBadCommandWordsBeforeResolvingTheTarget)
{
    // The first four fail on a parameter, and the message names the word without its "=": a
    // missing value, an empty one and an unknown name are all refused, also behind a good
    // parameter. The last two have no valid command word.
    const Refused cases[] = {
        {"controller slot=1 modify raid", "Syntax error at \"raid\""},
        {"controller slot=1 modify drives=", "Syntax error at \"drives\""},
        {"controller slot=1 modify bogus=1", "Syntax error at \"bogus\""},
        {"controller slot=1 modify raid=5 bogus", "Syntax error at \"bogus\""},
        {"controller slot=1", "Invalid command. Type \"help\" for a list of valid commands."},
        {"controller slot=1 bogus", "Invalid command. Type \"help\" for a list of valid commands."},
    };
    for (const Refused& item : cases) {
        CError::m_nErrorCode = 0;
        // The log is emptied for each command, so that an empty log afterwards proves the target
        // was not touched.
        script().log.clear();
        run(item.command);
        EXPECT_NE(takeOutput().find(item.message), std::string::npos) << item.command;
        EXPECT_EQ(CError::getErrorCode(), 1) << item.command;
        EXPECT_TRUE(script().log.empty()) << item.command;
    }
}

TEST_F(DispatchTest, ARepeatedWordFoundByTheCommandFinderIsASyntaxError)
{
    // This finder answers "show" whatever the words are, which brings the repeated word to the
    // check that refuses it.
    ShellServices::services().findCommand = [](const CLI_HELPERS::WordList&) { return std::string("show"); };
    run("controller slot=1 show show");
    const std::string output = takeOutput();
    EXPECT_NE(output.find("Syntax error at \"show\""), std::string::npos);
    EXPECT_EQ(output.find("Invalid command"), std::string::npos);
    EXPECT_TRUE(script().log.empty());
}

TEST_F(DispatchTest, AChangingCommandIsLockedAroundItsHandlerAndGetsItsParameters)
{
    // "forced" has no "=" and "chassisname=" has nothing behind it, yet both are accepted and
    // reach the handler with an empty value, while "raid" without a value and "drives=" are
    // refused above.
    run("controller slot=1 modify raid=5 forced chassisname=");
    EXPECT_EQ(script().log, (std::vector<std::string>{"readonly=0",
                                                      "resolve[controller slot=1 modify raid=5 forced chassisname=] "
                                                      "quiet=0 lock=1 word=modify",
                                                      "lock", "modify", "unlock"}));
    EXPECT_EQ(handedParameters,
              (CLI_HELPERS::ParameterList{{"raid", "5"}, {"forced", ""}, {"chassisname", ""}}));
    EXPECT_EQ(handedDevices, 1u);
    EXPECT_EQ(CError::getErrorCode(), 0);
}

TEST_F(DispatchTest, AFailedResolutionLocksAndUnlocksButRunsNoHandler)
{
    // The scripted target now fails its resolution. The unlock still has to follow the lock, or a
    // failed command would leave its locks behind.
    script().errorCode = 1;
    run("controller slot=9 delete forced");
    EXPECT_EQ(script().log, (std::vector<std::string>{"readonly=0",
                                                      "resolve[controller slot=9 delete forced] quiet=0 lock=1 "
                                                      "word=delete",
                                                      "lock", "unlock"}));
}

// A lock refused after the resolution leaves the devices resolved; the command changes none
// of them without holding its locks.
TEST_F(DispatchTest, ALockRefusedAfterTheResolutionRunsNoHandler)
{
    script().lockErrorCode = 1;
    for (const char* command : {"controller slot=1 modify raid=5", "controller slot=1 delete forced",
                                "controller slot=1 remove drives=1:1", "controller slot=1 autoconfig"}) {
        script().log.clear();
        CError::m_nErrorCode = 0;
        run(command);
        // Stops the test on an empty log, where end() - 2 below would point before the first
        // entry.
        ASSERT_FALSE(script().log.empty()) << command;
        // The last two entries are compared because a handler that ran would have logged its name
        // between them.
        EXPECT_EQ(std::vector<std::string>(script().log.end() - 2, script().log.end()),
                  (std::vector<std::string>{"lock", "unlock"}))
            << command;
        // Still the 0 from SetUp, since no handler ran to copy a count.
        EXPECT_EQ(handedDevices, 0u) << command;
        EXPECT_EQ(CError::getErrorCode(), 1) << command;
    }
}

TEST_F(DispatchTest, ATargetWithNoDevicesRunsNoHandler)
{
    // An empty device list without an error code: the handler must be skipped for this reason
    // alone, and the unlock still comes last.
    script().devices.clear();
    run("controller slot=1 remove drives=1:1");
    EXPECT_EQ(script().log.back(), "unlock");
    EXPECT_EQ(std::count(script().log.begin(), script().log.end(), "remove"), 0);
}

TEST_F(DispatchTest, HelpAfterTheTargetResolvesAndLocksButRunsNothing)
{
    run("controller slot=1 help");
    EXPECT_EQ(script().log, (std::vector<std::string>{"readonly=0",
                                                      "resolve[controller slot=1 help] quiet=0 lock=1 word=help",
                                                      "lock", "unlock"}));
}

TEST_F(DispatchTest, RemoveIsCalledWithBothFlagsClear)
{
    run("controller slot=1 remove drives=1:1");
    EXPECT_EQ(std::count(script().log.begin(), script().log.end(), "remove"), 1);
}

TEST_F(DispatchTest, AutoconfigAloneRunsWithoutATarget)
{
    // The blanks around the word are dropped. The log holds the handler alone, so there was no
    // resolution and no lock, in contrast to the form with a target below.
    run("  autoconfig ");
    EXPECT_EQ(script().log, (std::vector<std::string>{"autoconfig"}));
    script().log.clear();
    run("controller slot=1 autoconfig");
    EXPECT_EQ(script().log, (std::vector<std::string>{"readonly=0",
                                                      "resolve[controller slot=1 autoconfig] quiet=0 lock=1 "
                                                      "word=autoconfig",
                                                      "lock", "autoconfig", "unlock"}));
}

TEST_F(DispatchTest, RescanGoesToTheTargetWithoutResolution)
{
    run("rescan");
    EXPECT_EQ(script().log, (std::vector<std::string>{"rescan quick=1"}));
    EXPECT_EQ(CError::getErrorCode(), 0);
}

TEST_F(DispatchTest, TheReadOnlyFlagIsHandedToTheTarget)
{
    StorageCLI session(&std::cout, false);
    session.setReadOnly(true);
    session.execute("controller slot=1 delete forced");
    // The flag is the first entry because the target is told of it before it resolves anything.
    EXPECT_EQ(script().log.front(), "readonly=1");
}

TEST_F(DispatchTest, TheImplicitTargetIsPutInFrontBeforeTheWordsAreSplit)
{
    StorageCLI session(&std::cout, false);
    session.execute("set target controller slot=3");
    // Drops what the first command may have logged, so that entry 0 is the read-only flag of the
    // next command and entry 1 its resolution.
    script().log.clear();
    session.execute("array A delete forced");
    EXPECT_EQ(script().log[1], "resolve[controller slot=3 array A delete forced] quiet=0 lock=1 word=delete");
    // The typed words "array A" join the stored target, giving four target words; the command
    // words start at "delete".
    EXPECT_EQ(session.m_targetWords, (CLI_HELPERS::WordList{"controller", "slot=3", "array", "A"}));
    EXPECT_EQ(session.m_commandWords, (CLI_HELPERS::WordList{"delete", "forced"}));
}

// Without target resolution a command that needs a target fails after its syntax checks.
TEST_F(DispatchTest, WithoutTargetResolutionATargetedCommandFails)
{
    // With the entry empty, the well-formed command fails with the internal error, while the one
    // below, whose "raid" has no value, still ends with code 1.
    ShellServices::services().makeTarget = nullptr;
    run("controller slot=1 modify raid=5");
    EXPECT_TRUE(script().log.empty());
    EXPECT_NE(takeOutput().find("Internal error: \"makeTarget\" is not installed."), std::string::npos);
    EXPECT_EQ(CError::getErrorCode(), 1);
    CError::m_nErrorCode = 0;
    run("controller slot=1 modify raid");
    EXPECT_EQ(CError::getErrorCode(), 1);
}

TEST_F(DispatchTest, ResetClearsThePreviousCommand)
{
    StorageCLI session(&std::cout, false);
    // Ends in a syntax error on purpose. The next command uses the same session, so an error flag
    // or a parameter left over from this one would show in the checks.
    session.execute("controller slot=1 modify raid");
    CError::m_nErrorCode = 0;
    session.execute("controller slot=1 modify raid=5");
    EXPECT_FALSE(session.m_utils->m_syntaxError);
    EXPECT_EQ(handedParameters, (CLI_HELPERS::ParameterList{{"raid", "5"}}));
}

} // namespace
