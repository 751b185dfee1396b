#include "cli/session/StorageCLI.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "tests/stovane/cli/ShellSessionSupport.h"

namespace {

using ShellTest::record;
using ShellTest::script;

constexpr const char* SET_SYNTAX_ERROR = "\nError: Syntax error. Use \"help set\" to see supported settings.\n\n";
constexpr const char* EXPECTING_TYPE = "\nError: Expecting \"type=logicaldrive\" | \"type=ldcache\"\n\n";

class SessionTest : public ShellTest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        session = std::make_unique<StorageCLI>(&std::cout, false);
    }

    void runSet(const CLI_HELPERS::ParameterList& parameters)
    {
        session->m_utils->m_parameters = parameters;
        session->set();
    }

    void runCreate(const CLI_HELPERS::ParameterList& parameters)
    {
        session->m_utils->m_parameters = parameters;
        session->create();
    }

    std::unique_ptr<StorageCLI> session;
};

struct ViewCase {
    const char* value;
    bool physical;
    const char* printed;
};

TEST_F(SessionTest, ViewTakesItsWordsAndTheirInitials)
{
    const ViewCase cases[] = {
        {"physical", true, "\n   view=physical\n\n"},
        {"l", false, "\n   view=logical\n\n"},
        {"p", true, "\n   view=physical\n\n"},
        {"logical", false, "\n   view=logical\n\n"},
    };
    for (const ViewCase& test : cases) {
        SCOPED_TRACE(test.value);
        runSet({{"view", test.value}});
        EXPECT_EQ(session->m_physicalView, test.physical);
        EXPECT_EQ(takeOutput(), test.printed);
        EXPECT_TRUE(session->m_utils->m_parameters.empty());
    }
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(SessionTest, UnknownViewIsASyntaxErrorBetweenTheEmptyLines)
{
    runSet({{"view", "p"}});
    takeOutput();
    for (const char* value : {"Physical", "", "phys"}) {
        SCOPED_TRACE(value);
        CError::m_nErrorCode = 0;
        runSet({{"view", value}});
        EXPECT_TRUE(session->m_physicalView);
        EXPECT_EQ(takeOutput(), std::string("\n") + SET_SYNTAX_ERROR + "\n");
        EXPECT_EQ(CError::m_nErrorCode, 1);
    }
}

TEST_F(SessionTest, ExitOnErrorSetsTheSessionAndTheProcessMode)
{
    runSet({{"exitonerror", "enable"}});
    EXPECT_TRUE(session->m_exitOnError);
    EXPECT_TRUE(CError::m_shouldExitOnError);
    EXPECT_EQ(takeOutput(), "\n   exitonerror=enabled\n\n");

    runSet({{"exitonerror", "disable"}});
    EXPECT_FALSE(session->m_exitOnError);
    EXPECT_FALSE(CError::m_shouldExitOnError);
    EXPECT_EQ(takeOutput(), "\n   exitonerror=disabled\n\n");
}

TEST_F(SessionTest, UnknownExitOnErrorValueKeepsTheSettingAndStillSetsTheMode)
{
    runSet({{"exitonerror", "enable"}});
    takeOutput();
    CError::m_shouldExitOnError = false;
    runSet({{"exitonerror", "on"}});
    EXPECT_TRUE(session->m_exitOnError);
    EXPECT_TRUE(CError::m_shouldExitOnError);
    EXPECT_EQ(takeOutput(), std::string("\n") + SET_SYNTAX_ERROR + "\n");
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

TEST_F(SessionTest, OnlyTheFirstSettingCounts)
{
    runSet({{"view", "physical"}, {"exitonerror", "enable"}});
    EXPECT_TRUE(session->m_physicalView);
    EXPECT_FALSE(session->m_exitOnError);
    EXPECT_EQ(takeOutput(), "\n   view=physical\n\n");
}

TEST_F(SessionTest, SetWithoutParametersIsASyntaxError)
{
    runSet({});
    EXPECT_EQ(takeOutput(), SET_SYNTAX_ERROR);
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

TEST_F(SessionTest, SetOfAnotherParameterDoesNothing)
{
    runSet({{"raid", "5"}, {"view", "physical"}});
    EXPECT_FALSE(session->m_physicalView);
    EXPECT_EQ(takeOutput(), "");
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(SessionTest, ExitOnErrorSetInsideAListStopsItAtTheNextError)
{
    runSet({{"exitonerror", "enable"}});
    EXPECT_FALSE(CError::m_errorEncountered);
    runCreate({});
    EXPECT_TRUE(CError::m_errorEncountered);
}

// The create handlers of the parameter subsystem, recording what they were handed.
CLI_HELPERS::ParameterList handedParameters;
bool cachingAnswer = true;

void installCreateHandlers()
{
    auto& services = ShellServices::services();
    services.validateCreateParameters = [](StorageUTILS& utils) {
        record("create logicaldrive");
        handedParameters = utils.m_parameters;
    };
    services.createCachingLogicalDrive = [](StorageUTILS& utils) {
        record("create ldcache");
        handedParameters = utils.m_parameters;
        return cachingAnswer;
    };
}

class CreateTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        installCreateHandlers();
        handedParameters.clear();
        cachingAnswer = true;
        // The session's target for the rescan after a caching logical drive.
        session->m_target = ShellTest::makeFakeTarget(&std::cout);
    }
};

TEST_F(CreateTest, LogicalDriveHandsTheRemainingParametersOn)
{
    runCreate({{"type", "logicaldrive"}, {"raid", "5"}, {"forced", ""}});
    EXPECT_EQ(script().log, std::vector<std::string>{"create logicaldrive"});
    EXPECT_EQ(handedParameters, (CLI_HELPERS::ParameterList{{"raid", "5"}, {"forced", ""}}));
}

TEST_F(CreateTest, CachingLogicalDriveRescansOnlyWhenTheHandlerAsks)
{
    runCreate({{"type", "ldcache"}, {"datald", "1"}});
    EXPECT_EQ(script().log, std::vector<std::string>{"create ldcache"});
    EXPECT_EQ(handedParameters, (CLI_HELPERS::ParameterList{{"datald", "1"}}));

    script().log.clear();
    cachingAnswer = false;
    runCreate({{"type", "ldcache"}});
    ASSERT_EQ(script().log.size(), 2u);
    EXPECT_EQ(script().log[0], "create ldcache");
    EXPECT_EQ(script().log[1].rfind("rescan", 0), 0u);
}

TEST_F(CreateTest, AnyOtherFirstParameterIsRefused)
{
    const CLI_HELPERS::ParameterList cases[] = {
        {},
        {{"raid", "5"}, {"type", "logicaldrive"}},
        {{"type", "array"}},
        {{"type", "LogicalDrive"}},
        {{"type", ""}},
    };
    for (const CLI_HELPERS::ParameterList& parameters : cases) {
        CError::m_nErrorCode = 0;
        runCreate(parameters);
        EXPECT_EQ(takeOutput(), EXPECTING_TYPE);
        EXPECT_EQ(CError::m_nErrorCode, 1);
    }
    EXPECT_TRUE(script().log.empty());
}

} // namespace
