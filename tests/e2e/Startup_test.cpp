#include <gtest/gtest.h>

#include "StovaneProcess.h"

namespace {

using E2E::contains;
using E2E::Launch;
using E2E::run;

TEST(StartupTest, MopupRemovesTheLockForAnyUser)
{
    for (const bool unprivileged : {false, true}) {
        const auto result = run(Launch{{"-mopup"}, {}, unprivileged});
        EXPECT_EQ(result.output, "Removing Locks\n");
        EXPECT_EQ(result.status, 0);
    }
}

TEST(StartupTest, MopupWithOtherWordsIsAnOrdinaryCommand)
{
    const auto result = run(Launch{{"-mopup;show", "view"}});
    EXPECT_FALSE(contains(result.output, "Removing Locks"));
    EXPECT_TRUE(contains(result.output, "Invalid command")) << result.output;
    EXPECT_TRUE(contains(result.output, "view=logical")) << result.output;
    EXPECT_EQ(result.status, 1);
}

// A refused start is a failure: the message and status 1.
TEST(StartupTest, AStartByAnotherUserThanRootIsRefusedWithStatusOne)
{
    const auto result = run(Launch{{"version"}, {}, true});
    EXPECT_TRUE(contains(result.output, "Error: You need to have administrator rights to continue.")) << result.output;
    EXPECT_FALSE(contains(result.output, "ZAM CLI Version"));
    EXPECT_EQ(result.status, 1);
}

TEST(StartupTest, VersionPrintsTheProgramVersion)
{
    const auto result = run(Launch{{"version"}});
    EXPECT_EQ(result.output.rfind("\n   ZAM CLI Version: 9.40.12.0\n", 0), 0u) << result.output;
    EXPECT_EQ(result.output.substr(result.output.size() - 2), "\n\n");
    EXPECT_EQ(result.status, 0);
}

TEST(StartupTest, HelpOptionPrintsTheSyntaxTextAndExitsZero)
{
    for (const char* option : {"-help", "-h"}) {
        const auto result = run(Launch{{option}});
        EXPECT_TRUE(contains(result.output, "CLI Syntax\n")) << option;
        EXPECT_EQ(result.status, 0) << option;
    }
}

// Option names are compared whole and case-sensitively; anything else is part of the command.
TEST(StartupTest, AnOptionInOtherLetterCaseIsPartOfTheCommand)
{
    const auto asOption = run(Launch{{"-page", "-nocmdlinehistory"}});
    EXPECT_TRUE(contains(asOption.output, "Detecting Controllers...")) << asOption.output;
    EXPECT_EQ(asOption.status, 0);

    const auto asWord = run(Launch{{"-Page", "-nocmdlinehistory"}});
    EXPECT_FALSE(contains(asWord.output, "Detecting Controllers...")) << asWord.output;
    EXPECT_TRUE(contains(asWord.output, "Invalid command")) << asWord.output;
    EXPECT_EQ(asWord.status, 1);
}

TEST(StartupTest, EmbeddedModeStillShowsEachCommandsOutput)
{
    for (const char* value : {"ZAMCLI=TRUE", "ZAMCLI=true", "ZAMCLI=TRUEX"}) {
        const auto result = run(Launch{{"show view"}, {value}});
        EXPECT_EQ(result.output, "\n   view=logical\n\n") << value;
        EXPECT_EQ(result.status, 0) << value;
    }
}

} // namespace
