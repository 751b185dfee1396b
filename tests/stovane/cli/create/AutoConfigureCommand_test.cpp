#include "cli/create/AutoConfigureCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "cli/create/CreateCommand.h"
#include "cli/session/StorageCLI.h"
#include "interface/PresentationModNames.h"
#include "support/PrivateLockFolder.h"
#include "support/RefusalTexts.h"
#include "tests/stovane/cli/create/CreateTestMachine.h"

// The autoconfig command, and the create command, through the shell with its own target
// resolution over the test machine.
namespace {

using namespace CreateTest;

constexpr const char TWO_DRIVES_OF_SLOT_2[] =
    "OPERATION_WRITE_CREATE_ARRAY@c2 ATTR_NAME_UNIQUE_ID=AC:c2,PD:0 ATTR_NAME_UNIQUE_ID=AC:c2,PD:1";

// What the new array's create-logical-drive receives: the level, every other value its default.
std::string logicalDriveOnNewArray(const char* raid)
{
    return std::string("OPERATION_WRITE_CREATE_LOGICAL_DRIVE@N ATTR_NAME_ARRAY_ACCELERATOR=ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED "
                       "ATTR_NAME_RAID=") +
           raid +
           " ATTR_NAME_PARITY_INITIALIZATION_METHOD=ATTR_VALUE_PARITY_INITIALIZATION_METHOD_DEFAULT "
           "ATTR_NAME_STRIPE_SIZE=512 ATTR_NAME_USEABLE_BLOCKS=4194304";
}

// The access check's re-enumeration of slot 2, the new array of both its drives with one
// logical drive, and the re-enumeration after it.
Events configuredSlotTwo(const char* raid)
{
    return {"Application c2", TWO_DRIVES_OF_SLOT_2, "Refresh N", logicalDriveOnNewArray(raid), "Application c2"};
}

const std::string UNSUPPORTED_CONFIGURATION =
    "\nController: Vantis Tuvell in Slot 2 has an unsupported configuration. You may reconfigure the controller, but "
    "the existing configuration and data will be overwritten and potentially lost.\n";

// The report of a word the command does not take, the first of the words after "autoconfig".
std::string syntaxErrorAt(const std::string& words, const std::string& first)
{
    return "\nCommand Line Entered: \n   controller slot=2 autoconfig " + words + "\n\nError: \"" + first +
           "\"  See help for usage.\n\n";
}

class ShellCommandTest : public CreateFixture {
protected:
    void SetUp() override
    {
        CreateFixture::SetUp();
        installAutoConfigureCommand();
        installCreateCommand();
        offerCreateArray(machine->c2);
        onNewArray = [this](const DevicePtr& array) {
            offerCreateLogicalDrive(array, "1", newLogicalDriveFails);
            offerDeleteArray(array);
        };
        session = std::make_unique<StorageCLI>(&std::cout, false);
    }
    void TearDown() override
    {
        session.reset();
        CreateFixture::TearDown();
    }

    std::string run(const std::string& command)
    {
        CError::m_nErrorCode = 0;
        journal().clear();
        session->execute(command);
        return takeOutput();
    }

    std::unique_ptr<StorageCLI> session;
    bool newLogicalDriveFails = false;

private:
    TestSupport::PrivateLockFolder m_locks;
};

// Gives both unassigned drives of slot 2 a value of the attribute, different ones or the same.
void publishOnSlotTwoDrives(Machine& m, const char* attribute, const char* first, const char* second)
{
    publish(*m.x1, attribute, first);
    publish(*m.x2, attribute, second);
}

struct CommandCase {
    const char* name;
    const char* command;
    Events journal;
    std::string output;
    std::int32_t errorCode;
    std::function<void(Machine&)> prepare = [](Machine&) {};
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

const char* const MARKETING_BLOCKS = Interface::PresentationMod::PhysicalDrive::ATTR_NAME_MARKETING_BLOCKS;

// Slot 2 has two unassigned drives and no array; slot 1 has logical drives; slot 3 has one
// unassigned drive and does not offer array creation.
const CommandCase AUTOCONFIG_CASES[] = {
    {"TwoDrivesMakeARaid1LogicalDrive", "controller slot=2 autoconfig", configuredSlotTwo("ATTR_VALUE_RAID_1"), "", 0},
    {"ForcedRunsAsTheBareCommand", "controller slot=2 autoconfig forced", configuredSlotTwo("ATTR_VALUE_RAID_1"), "", 0},
    // The command chooses the level itself: a level the count takes, a query, a level it does
    // not take and no level at all are each a word it does not take.
    {"ALevelTheCountTakesIsASyntaxError", "controller slot=2 autoconfig raid=0", {"Application c2"},
     syntaxErrorAt("raid=0", "raid"), 1},
    {"DrivesOfOneTypeAndSizeAreConfigured", "controller slot=2 autoconfig", configuredSlotTwo("ATTR_VALUE_RAID_1"), "",
     0,
     [](Machine& m) {
         publishOnSlotTwoDrives(m, Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS,
                                Drive::ATTR_VALUE_INTERFACE_SAS);
         publishOnSlotTwoDrives(m, MARKETING_BLOCKS, "1000", "1000");
     }},
    {"ALevelQueryIsASyntaxError", "controller slot=2 autoconfig raid=?", {"Application c2"},
     syntaxErrorAt("raid=?", "raid"), 1},
    {"ALevelTheCountDoesNotTakeIsASyntaxError", "controller slot=2 autoconfig raid=5", {"Application c2"},
     syntaxErrorAt("raid=5", "raid"), 1},
    {"AnUnknownLevelIsASyntaxError", "controller slot=2 autoconfig raid=7", {"Application c2"},
     syntaxErrorAt("raid=7", "raid"), 1},
    {"DrivesOfTwoTypesAreRefused", "controller slot=2 autoconfig", {"Application c2"},
     "\nError: Automatic configuration needs unassigned physical drives of one type.\n"
     "       The unassigned drives are: physicaldrive 1:1 (SAS), physicaldrive 1:2\n"
     "       (SATA).\n\n",
     1,
     [](Machine& m) {
         publishOnSlotTwoDrives(m, Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS,
                                Drive::ATTR_VALUE_INTERFACE_SATA);
     }},
    {"DrivesOfTwoSizesAreRefused", "controller slot=2 autoconfig", {"Application c2"},
     "\nError: Automatic configuration needs unassigned physical drives of one size.\n"
     "       The unassigned drives are: physicaldrive 1:1 (524 MB), physicaldrive 1:2\n"
     "       (1.0 GB).\n\n",
     1,
     [](Machine& m) {
         publishOnSlotTwoDrives(m, MARKETING_BLOCKS, "1024000", "2048000");
         publishOnSlotTwoDrives(m, Drive::ATTR_NAME_TOTAL_BLOCKS, "1024000", "2048000");
     }},
    // A "forced" never reaches the create handler, which refuses a controller that warns of
    // its configuration unless it is given: the command drops it and runs as the bare one. The
    // access check has printed the warning first.
    {"ForcedNeverReachesTheCreateHandler", "controller slot=2 autoconfig forced", {"Application c2"},
     "\n" + UNSUPPORTED_CONFIGURATION + "\n" + UNSUPPORTED_CONFIGURATION + TestSupport::FORCED_REFUSAL,
     1,
     [](Machine& m) {
         publish(*m.c2, Controller::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS,
                 Controller::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG);
     }},
    {"ControllerWithLogicalDrivesIsRefusedByItsArrays", "controller slot=1 autoconfig", {"Application c1"},
     "\n"
     "Error: Automatic configuration needs a controller without logical drives.\n"
     "       Logical drives are configured on: array A, array B.\n"
     "\n",
     1},
    {"ControllerWithoutArrayCreationIsRefused", "controller slot=3 autoconfig", {"Application c3", "Application c3"},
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
     syntaxErrorAt("size=5", "size"), 1},
};

class AutoConfigureCases : public ShellCommandTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(AutoConfigureCases, ConfigureOnlyAFreeControllerWithALevelItsDrivesTake)
{
    const CommandCase& c = GetParam();
    c.prepare(*machine);
    EXPECT_EQ(run(c.command), c.output);
    EXPECT_EQ(journal(), c.journal);
    EXPECT_EQ(CError::getErrorCode(), c.errorCode);
}

INSTANTIATE_TEST_SUITE_P(Commands, AutoConfigureCases, ::testing::ValuesIn(AUTOCONFIG_CASES),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// The array made for a logical drive that could not be made goes again.
TEST_F(ShellCommandTest, FailedCreationIsReportedAndTheNewArrayDeleted)
{
    newLogicalDriveFails = true;
    EXPECT_EQ(run("controller slot=2 autoconfig"), INCOMPLETE);
    EXPECT_EQ(journal(), (Events{"Application c2", TWO_DRIVES_OF_SLOT_2, "Refresh N",
                                 logicalDriveOnNewArray("ATTR_VALUE_RAID_1"), "OPERATION_WRITE_DELETE_ARRAY@N",
                                 "Application c2"}));
    EXPECT_EQ(CError::getErrorCode(), 1);
}

// Once one controller has been refused, the next is left alone.
TEST_F(ShellCommandTest, AFailureStopsTheOtherControllers)
{
    const std::string refusal = run("controller all autoconfig");
    EXPECT_NE(refusal.find("Logical drives are configured on: array A, array B."), std::string::npos) << refusal;
    const Events performed = journal();
    EXPECT_EQ(std::find(performed.begin(), performed.end(), TWO_DRIVES_OF_SLOT_2), performed.end());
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
