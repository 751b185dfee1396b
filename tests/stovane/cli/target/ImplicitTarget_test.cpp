/*
 * Exercises the object that remembers a target for later command lines. handleCommand either
 * answers a line itself, printing to the given stream and returning an empty string, or returns
 * the line to dispatch with the stored target in front. Resolution runs against a scripted
 * session: its device list decides whether a target is found, and its log shows the order of
 * resolving, locking and unlocking. Destroying the object also writes to that log, so scope
 * matters in these tests.
 */
#include "cli/target/ImplicitTarget.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "tests/stovane/cli/ShellSessionSupport.h"

namespace {

using ShellTest::script;

class ImplicitTargetTest : public ShellTest::ShellFixture {
protected:
    // Sets the implicit target T through a resolution that finds one device.
    void setResolvedTarget(CImplicitTarget& implicit, const std::string& text)
    {
        script().devices = {ShellTest::deviceEntry("c1")};
        EXPECT_EQ(implicit.handleCommand("set target " + text, false, false), "");
        // From here on the script finds no device, so a later "set target" fails unless the test
        // lists one again. Log and output are emptied too, so that the test sees only its own
        // steps.
        script().devices.clear();
        script().log.clear();
        takeOutput();
    }
};

struct PassThrough {
    const char* line;
    const char* withoutTarget;
    const char* withTarget;
};

// Lines that are not handled here go on to the dispatcher, with the implicit target (or one
// blank) in front unless they name their own controller.
TEST_F(ImplicitTargetTest, PutsTheTargetInFrontOfLinesWithoutTheirOwnController)
{
    // The last two rows mark the limits of the target forms: "set target" without a text and a
    // word that merely begins with "target" are both passed on.
    const PassThrough cases[] = {
        {"rescan", " rescan", "controller slot=3 rescan"},
        {"controller slot=1 show", "controller slot=1 show", "controller slot=1 show"},
        {"array A show", " array A show", "controller slot=3 array A show"},
        {"logicaldrive 1 delete", " logicaldrive 1 delete", "controller slot=3 logicaldrive 1 delete"},
        {"set view=physical", " set view=physical", "controller slot=3 set view=physical"},
        {"set target", " set target", "controller slot=3 set target"},
        {"targetx", " targetx", "controller slot=3 targetx"},
    };
    CImplicitTarget withoutTarget(&std::cout);
    CImplicitTarget withTarget(&std::cout);
    // Only this object gets a target, so each line is tried in both states.
    setResolvedTarget(withTarget, "controller slot=3");
    for (const PassThrough& item : cases) {
        EXPECT_EQ(withoutTarget.handleCommand(item.line, false, false), item.withoutTarget) << item.line;
        EXPECT_EQ(withTarget.handleCommand(item.line, false, false), item.withTarget) << item.line;
    }
    EXPECT_EQ(takeOutput(), "");
}

struct Answer {
    const char* line;
    bool physicalView;
    bool exitOnError;
    const char* printed;
};

TEST_F(ImplicitTargetTest, AnswersTheSettingsFormsItself)
{
    // Two questions on one line are answered in order, each with its own blank lines, as in "show
    // view show eoe". Clearing is confirmed even though no target is stored.
    const Answer cases[] = {
        {"show view", false, false, "\n   view=logical\n\n"},
        {"show view", true, false, "\n   view=physical\n\n"},
        {"show exitonerror", false, true, "\n   exitonerror=enabled\n\n"},
        {"show eoe", false, false, "\n   exitonerror=disabled\n\n"},
        {"show view show eoe", true, true, "\n   view=physical\n\n\n   exitonerror=enabled\n\n"},
        {"show target", false, false, "\n   Target not set.\n\n"},
        {"target", false, false, "\n   Target not set.\n\n"},
        {"clear target", false, false, "\n   Target Cleared.\n\n"},
    };
    for (const Answer& item : cases) {
        // A new object for each case keeps the target unset, which the target rows depend on.
        CImplicitTarget implicit(&std::cout);
        EXPECT_EQ(implicit.handleCommand(item.line, item.physicalView, item.exitOnError), "") << item.line;
        EXPECT_EQ(takeOutput(), item.printed) << item.line;
    }
}

// The locks the resolution took are given back at once: the implicit target holds none
// between commands.
TEST_F(ImplicitTargetTest, SetTargetResolvesQuietlyWithTheLockFlagAndShowsTheTarget)
{
    CImplicitTarget implicit(&std::cout);
    script().devices = {ShellTest::deviceEntry("c1")};
    EXPECT_EQ(implicit.handleCommand("set target controller slot=3", false, false), "");
    EXPECT_EQ(takeOutput(), "\n   \"controller slot=3\"\n\n");
    // One resolution that asks for locks, followed by one unlock, is the whole log; no lock may be
    // left after the command returns.
    EXPECT_EQ(script().log, (std::vector<std::string>{"resolve[controller slot=3] quiet=1 lock=1 word=", "unlock"}));
    EXPECT_EQ(implicit.m_targetText, "controller slot=3");
    implicit.handleCommand("show target", false, false);
    EXPECT_EQ(takeOutput(), "\n   controller slot=3\n\n");
}

TEST_F(ImplicitTargetTest, AFailedSetKeepsTheEarlierTarget)
{
    CImplicitTarget implicit(&std::cout);
    // No device is scripted, so the resolution fails. The message depends on whether an earlier
    // target exists, as the second half of the test shows.
    implicit.handleCommand("set target controller slot=9", false, false);
    EXPECT_EQ(takeOutput(), "   The target was not set.\n\n");
    EXPECT_EQ(implicit.m_targetText, "");

    setResolvedTarget(implicit, "controller slot=3");
    implicit.handleCommand("set target controller slot=9", false, false);
    EXPECT_EQ(takeOutput(), "   The target was not changed. Current target: \"controller slot=3\"\n\n");
    // The kept text must still work as a prefix, not just appear in the message.
    EXPECT_EQ(implicit.handleCommand("rescan", false, false), "controller slot=3 rescan");
}

// The stored target's storage systems are locked and unlocked before a new target is
// resolved, when it is cleared and when the object goes; never with no target stored.
TEST_F(ImplicitTargetTest, ReleasesTheStoredTarget)
{
    {
        CImplicitTarget implicit(&std::cout);
        implicit.handleCommand("clear target", false, false);
        EXPECT_TRUE(script().log.empty());
        setResolvedTarget(implicit, "controller slot=3");
        // The first lock and unlock belong to the stored slot 3 and the final unlock to the new
        // resolution. That resolution finds no device, so slot 3 stays stored.
        implicit.handleCommand("set target controller slot=4", false, false);
        EXPECT_EQ(script().log,
                  (std::vector<std::string>{"lock", "unlock", "resolve[controller slot=4] quiet=1 lock=1 word=", "unlock"}));
        script().log.clear();
    }
    // The object was destroyed at the end of the block, after the log was emptied, so these two
    // entries come from its destructor releasing slot 3.
    EXPECT_EQ(script().log, (std::vector<std::string>{"lock", "unlock"}));
}

TEST_F(ImplicitTargetTest, WithoutTargetResolutionNoTargetIsSetAndTheMissingServiceIsReported)
{
    // Removes the service that resolves targets. The command still counts as handled and returns
    // an empty string, but it reports the missing service and sets the error code before it says
    // that no target was set.
    ShellServices::services().makeTarget = nullptr;
    CImplicitTarget implicit(&std::cout);
    EXPECT_EQ(implicit.handleCommand("set target controller slot=3", false, false), "");
    EXPECT_EQ(takeOutput(), "\nError: Internal error: \"makeTarget\" is not installed.\n\n   The target was not set.\n\n");
    EXPECT_EQ(CError::getErrorCode(), 1);
}

} // namespace
