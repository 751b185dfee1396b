#include "cli/create/AutoConfigureCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "cli/StorageCLI.h"
#include "cli/create/CreateCommand.h"
#include "support/PrivateLockFolder.h"
#include "tests/stovane/cli/create/CreateTestMachine.h"

// The autoconfig command, and the create command, through the shell with its own target
// resolution over the test machine.
namespace {

using namespace CreateTest;

constexpr const char AUTO_CONFIGURE[] = "OPERATION_WRITE_AUTO_CONFIGURE_STORAGE";

const std::string RAID_LISTING = "\nAvailable options are:\n   0\n   1\n   5 (default value)\n";

std::string configured(const char* controller, const char* raid)
{
    return std::string(AUTO_CONFIGURE) + "@" + controller + " ATTR_NAME_RAID=" + raid;
}

std::string configuredWithoutLevel(const char* controller) { return std::string(AUTO_CONFIGURE) + "@" + controller; }

class ShellCommandTest : public CreateFixture {
protected:
    void SetUp() override
    {
        CreateFixture::SetUp();
        installAutoConfigureCommand();
        installCreateCommand();
        offerAutoConfigure(machine->c2, c2Fails);
        session = std::make_unique<StorageCLI>(&std::cout, false);
    }
    void TearDown() override
    {
        session.reset();
        CreateFixture::TearDown();
    }

    // Offers the automatic configuration with RAID 0, 1 and 5 (the default) as choices.
    void offerAutoConfigure(const ControllerNode& controller, bool& fails)
    {
        auto operation = action(AUTO_CONFIGURE, [&fails](Core::Device&) { return fails ? failure() : Core::OperationReturn(); });
        CapabilityPtr root = capabilityNode({});
        root->PublishCapability(listedArgument(Volume::ATTR_NAME_RAID,
                                                {Volume::ATTR_VALUE_RAID_0, Volume::ATTR_VALUE_RAID_1,
                                                 Volume::ATTR_VALUE_RAID_5},
                                                2));
        dynamic_cast<TestAction*>(operation.get())->capability = root;
        controller->addOperation(operation);
    }

    std::string run(const std::string& command)
    {
        CError::m_nErrorCode = 0;
        journal().clear();
        session->execute(command);
        return takeOutput();
    }

    std::unique_ptr<StorageCLI> session;
    bool c2Fails = false;

private:
    TestSupport::PrivateLockFolder m_locks;
};

struct CommandCase {
    const char* name;
    const char* command;
    Events journal;
    std::string output;
    std::int32_t errorCode;
};

// The journal holds the access check's re-enumeration of the controller, what ran, and the
// re-enumeration after it. Slot 2 has two unassigned drives of one type and no array; slot 1
// has logical drives; slot 3 does not offer the configuration.
const CommandCase AUTOCONFIG_CASES[] = {
    {"ConfiguresWithTheChosenRaid", "controller slot=2 autoconfig raid=1",
     {"Application c2", configured("c2", "ATTR_VALUE_RAID_1"), "Application c2"}, "", 0},
    {"WithoutRaidTheControllerChoosesPerArray", "controller slot=2 autoconfig",
     {"Application c2", configuredWithoutLevel("c2"), "Application c2"}, "", 0},
    {"ForcedOfOlderScriptsChangesNothing", "controller slot=2 autoconfig forced",
     {"Application c2", configuredWithoutLevel("c2"), "Application c2"}, "", 0},
    {"QueryListsTheRaidLevels", "controller slot=2 autoconfig raid=?", {"Application c2"}, RAID_LISTING + "\n", 0},
    {"UnknownRaidIsRefusedNeverDefaulted", "controller slot=2 autoconfig raid=7", {"Application c2"},
     "\nError: \"raid=7\" is not a valid option for Vantis Tuvell in Slot 2"
         "\n" + RAID_LISTING + "\n",
     1},
    {"ControllerWithLogicalDrivesIsRefusedByItsArrays", "controller slot=1 autoconfig", {"Application c1"},
     "\n"
     "Error: Automatic configuration needs a controller without logical drives.\n"
     "       Logical drives are configured on: array A, array B.\n"
     "\n",
     1},
    {"ControllerWithoutTheOperationIsRefused", "controller slot=3 autoconfig", {"Application c3"},
     "\n"
     "Error: This operation is not supported with the current configuration. Use the \n"
     "       \"show\" command on devices to show additional details about the\n"
     "       configuration.\n"
     "\n",
     1},
    {"ArrayTargetIsRefused", "controller slot=1 array A autoconfig", {"Application c1"},
     "\nError: The specified target must be a controller.\n\n", 1},
    {"WithoutTargetTheCommandIsRefused", "autoconfig", {},
     "\n"
     "Error: The autoconfig command needs a controller target, for example\n"
     "       \"controller slot=1 autoconfig\".\n"
     "\n", 1},
    {"LeftOverParameterIsASyntaxError", "controller slot=2 autoconfig size=5", {"Application c2"},
     "\nCommand Line Entered: \n   controller slot=2 autoconfig size=5\n\nError: \"size\"  See help for usage.\n\n",
     1},
};

class AutoConfigureCases : public ShellCommandTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(AutoConfigureCases, ConfigureOnlyAFreeControllerWithAKnownRaid)
{
    const CommandCase& c = GetParam();
    EXPECT_EQ(run(c.command), c.output);
    EXPECT_EQ(journal(), c.journal);
    EXPECT_EQ(CError::getErrorCode(), c.errorCode);
}

INSTANTIATE_TEST_SUITE_P(Commands, AutoConfigureCases, ::testing::ValuesIn(AUTOCONFIG_CASES),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

TEST_F(ShellCommandTest, FailedConfigurationIsReportedAndTheControllerStillReenumerated)
{
    c2Fails = true;
    EXPECT_EQ(run("controller slot=2 autoconfig raid=5"), INCOMPLETE);
    EXPECT_EQ(journal(), (Events{"Application c2", configured("c2", "ATTR_VALUE_RAID_5"), "Application c2"}));
    EXPECT_EQ(CError::getErrorCode(), 1);
}

// Once one controller has been refused, the next is left alone.
TEST_F(ShellCommandTest, AFailureStopsTheOtherControllers)
{
    bool thirdFails = false;
    offerAutoConfigure(machine->c3, thirdFails);
    const std::string refusal = run("controller all autoconfig raid=5");
    EXPECT_NE(refusal.find("Logical drives are configured on: array A, array B."), std::string::npos) << refusal;
    const Events performed = journal();
    EXPECT_EQ(std::find(performed.begin(), performed.end(), configured("c2", "ATTR_VALUE_RAID_5")), performed.end());
    EXPECT_EQ(std::find(performed.begin(), performed.end(), configured("c3", "ATTR_VALUE_RAID_5")), performed.end());
}

// The bare command after a targeted one in the same session configures nothing: the
// earlier command's devices are not its target.
TEST_F(ShellCommandTest, BareCommandNeverTakesTheTargetOfAnEarlierCommand)
{
    run("controller slot=2 autoconfig raid=?");
    EXPECT_EQ(run("autoconfig"),
              "\n"
              "Error: The autoconfig command needs a controller target, for example\n"
              "       \"controller slot=1 autoconfig\".\n"
              "\n");
    EXPECT_EQ(journal(), Events{});
}

TEST_F(ShellCommandTest, CreateOnAnArrayTargetReachesTheArray)
{
    offerCreateLogicalDrive(machine->arrayB);
    EXPECT_EQ(run("controller slot=1 array B create type=logicaldrive raid=1 size=1000"), "");
    EXPECT_EQ(journal(),
              (Events{"Application c1",
                      std::string(CREATE_LOGICAL_DRIVE) +
                          "@B ATTR_NAME_ARRAY_ACCELERATOR=ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED ATTR_NAME_RAID=ATTR_VALUE_RAID_1"
                          " ATTR_NAME_PARITY_INITIALIZATION_METHOD=ATTR_VALUE_PARITY_INITIALIZATION_METHOD_DEFAULT"
                          " ATTR_NAME_STRIPE_SIZE=512 ATTR_NAME_USEABLE_BLOCKS=2048000",
                      "Application c1"}));
    EXPECT_EQ(CError::getErrorCode(), 0);
}

} // namespace
