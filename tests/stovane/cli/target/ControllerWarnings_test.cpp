/*
 * Checks the warnings about a controller's disabled configuration and about drives flagged as
 * members of an unsupported one, the refusal of a command that lacks the forced flag, and the rule
 * that decides whether a controller is a redundant standby. The tests publish attributes on the
 * nodes of a small device tree, call the helper and compare the captured text exactly, blanks and
 * line ends included. The fixture holds the controller that its tests change. Loops rely on
 * takeOutput handing over only what was printed since its previous call.
 */
#include "cli/target/ControllerWarnings.h"

#include <gtest/gtest.h>

#include <string>

#include "interface/StorageModNames.h"
#include "tests/stovane/cli/ModelFacadeSupport.h"
#include "tests/stovane/cli/ShellSessionSupport.h"

namespace {

using CoreTest::Attach;
using CoreTest::MakeTyped;
using CoreTest::Node;
using CoreTest::Publish;
using ShellTest::makeDrive;

namespace ArrayController = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace StorageSystem = Interface::StorageMod::StorageSystem;

constexpr const char* CONTROLLER_NAME = "Vantis Quindel in Slot 3";
constexpr const char* UNSUPPORTED_CONFIG_TEXT =
    "has an unsupported configuration. You may reconfigure the controller, but the existing configuration and "
    "data will be overwritten and potentially lost.";
constexpr const char* UNSUPPORTED_DRIVES_TEXT =
    "The following physical drive(s) is part of a logical drive that is not supported by the current "
    "configuration. Any configuration command (e.g. logical drive creation, array expansion, etc.) or "
    "modification to the controller will result in the loss of all existing data on the disabled logical "
    "drive(s).";
// Name and value of the attribute that puts a drive on the list, kept together so that both can go
// into makeDrive's attribute list as one pair.
constexpr const char* FLAGGED[] = {Drive::ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER,
                                   Drive::ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE};

// The controller has no parent, drives, status or redundancy attributes, so it gives no warning
// until a test adds the cause it is about.
Node makeController()
{
    Node controller = MakeTyped("ctrl", ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    Publish(*controller, ArrayController::ATTR_NAME_CONTROLLER_NAME, ArrayController::ATTR_VALUE_CONTROLLER_NAME_QUINDEL);
    Publish(*controller, ArrayController::ATTR_NAME_SLOT, "3");
    return controller;
}

// Opens with two line ends and keeps the text on the line of the controller name, whereas
// unsupportedBlock opens with one and puts its text on the next line. Printed one after the other,
// the blocks are one blank line apart.
std::string disabledBlock(const std::string& text)
{
    return std::string("\n\nController: ") + CONTROLLER_NAME + " " + text + "\n";
}

// The caller passes the locations with their leading blank and separators, since those blanks are
// part of what is checked.
std::string unsupportedBlock(const std::string& locations)
{
    return std::string("\nController: ") + CONTROLLER_NAME + "\n" + UNSUPPORTED_DRIVES_TEXT + "\n" + locations + "\n";
}

class ControllerWarningsTest : public ShellTest::ShellFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the facade assigned after it is the one the test body
        // finds.
        ShellFixture::SetUp();
        ShellServices::services().facade = &ShellTest::modelFacade();
    }

    void setStatus(const char* status)
    {
        Publish(*controller, ArrayController::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS, status);
    }

    // Reads the member at the time of the call, so a test that replaces the controller gets the
    // answer for the new one.
    bool warn() { return CLI_HELPERS::warnControllerConfiguration(controller); }

    // GoogleTest builds a new fixture object for each test, so drives and statuses added in one
    // test do not reach the next.
    Node controller = makeController();
};

TEST_F(ControllerWarningsTest, HealthyControllerPrintsNothing)
{
    setStatus(ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK);
    // The flag counts by its value: "FALSE" has to be treated like the missing flag of pd2.
    Attach(*controller, makeDrive("pd1", {{Drive::ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER, "FALSE"}}));
    Attach(*controller, makeDrive("pd2", {}));

    EXPECT_FALSE(warn());
    EXPECT_EQ(takeOutput(), "");
}

TEST_F(ControllerWarningsTest, ControllerWithoutStatusAttributeIsNotDisabled)
{
    // A missing status must not be taken for an unknown one, which would print the general text
    // expected by the last StatusCase.
    EXPECT_FALSE(warn());
    EXPECT_EQ(takeOutput(), "");
}

TEST_F(ControllerWarningsTest, DisabledConfigurationAloneGivesOnlyTheControllerLine)
{
    setStatus(ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG);

    EXPECT_TRUE(warn());
    EXPECT_EQ(takeOutput(), disabledBlock(UNSUPPORTED_CONFIG_TEXT));
}

struct StatusCase {
    const char* status;
    const char* text;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// StatusCase; otherwise a failing case would be shown as raw bytes instead of its status.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.status; }

// The base fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DisabledStatusTextTest : public ControllerWarningsTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(DisabledStatusTextTest, StatusSelectsItsText)
{
    setStatus(GetParam().status);
    EXPECT_TRUE(warn());
    EXPECT_EQ(takeOutput(), disabledBlock(GetParam().text));
}

// The last status is one without a text of its own: it must still return true and print a general
// sentence, not pass as healthy. The unsupported-configuration status is absent because the test
// above covers it.
INSTANTIATE_TEST_SUITE_P(
    Statuses, DisabledStatusTextTest,
    ::testing::Values(
        StatusCase{ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED,
                   "contains more logical drives than are supported in the current configuration. Any configuration "
                   "command (e.g. logical drive creation, array expansion, etc.) or modification to the controller "
                   "will result in the loss of all existing data on the disabled volume(s)."},
        StatusCase{ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_EXPANDER_FOUND_ON_YPK,
                   "is connected to a SAS expander which is not supported due to a missing cache module, out of date "
                   "firmware, or unsupported configuration. Access to the storage may be disabled. If access to the "
                   "storage is available, making any configuration change will lead to potential data loss on those "
                   "logical drives."},
        StatusCase{ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_DRIVE_INDEX_ON_YPK,
                   "is operating without a cache module and has an invalid physical drive connection. Any "
                   "configuration command (e.g. logical drive creation, array expansion, etc.) or modification to "
                   "the controller will result in the loss of all existing data on the disabled volume(s)."},
        StatusCase{"ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_NEW_IN_LATER_FIRMWARE",
                   "has an unknown disabled configuration status message. Any configuration command (e.g. logical "
                   "drive creation, array expansion, etc.) or modification to the controller will result in the "
                   "loss of all existing data on the disabled volume(s)."}));

// Four drives give three locations. pd1 prints 1I:1:1; pd2 has no flag and is left out; pd3 hangs
// below a cage, so the search must go deeper than the controller's direct children, and without a
// port it prints :1:2; pd4 has only SCSI values and prints 2:5. Each location has its own leading
// blank and they are joined by a comma and a blank, hence two blanks after each comma.
TEST_F(ControllerWarningsTest, FlaggedDrivesAreListedOnOneLineAfterTheDisabledBlock)
{
    setStatus(ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG);
    Attach(*controller, makeDrive("pd1", {{FLAGGED[0], FLAGGED[1]},
                                          {Drive::ATTR_NAME_PORT, "1I"},
                                          {Drive::ATTR_NAME_BOX, "1"},
                                          {Drive::ATTR_NAME_BAY, "1"}}));
    Attach(*controller, makeDrive("pd2", {{Drive::ATTR_NAME_BOX, "1"}, {Drive::ATTR_NAME_BAY, "9"}}));
    Node cage = Attach(*controller, MakeTyped("cage", Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE));
    Attach(*cage, makeDrive("pd3", {{FLAGGED[0], FLAGGED[1]}, {Drive::ATTR_NAME_BOX, "1"}, {Drive::ATTR_NAME_BAY, "2"}}));
    Attach(*controller, makeDrive("pd4", {{FLAGGED[0], FLAGGED[1]}, {Drive::ATTR_NAME_SCSI_BUS, "2"},
                                          {Drive::ATTR_NAME_SCSI_ID, "5"}}));

    EXPECT_TRUE(warn());
    EXPECT_EQ(takeOutput(), disabledBlock(UNSUPPORTED_CONFIG_TEXT) + unsupportedBlock(" 1I:1:1,  :1:2,  2:5"));
}

// The quiet question gives the same answer for each cause and prints nothing.
TEST_F(ControllerWarningsTest, QuietQuestionAnswersLikeTheWarningWithoutPrinting)
{
    EXPECT_FALSE(Target::hasControllerConfigurationWarnings(controller));
    Attach(*controller, makeDrive("pd1", {{FLAGGED[0], FLAGGED[1]}}));
    EXPECT_TRUE(Target::hasControllerConfigurationWarnings(controller));
    // A fresh controller drops the flagged drive, so the next yes can come from the status alone.
    controller = makeController();
    setStatus(ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG);
    EXPECT_TRUE(Target::hasControllerConfigurationWarnings(controller));
    EXPECT_EQ(takeOutput(), "");
}

struct LocationCase {
    const char* name;
    // The list only refers to its elements. They live as long as the local array of cases that is
    // brace-initialised with them, so a case must not be copied out of that scope.
    std::initializer_list<std::pair<const char*, const char*>> location;
    const char* printed;
};

// A bus alone prints without a colon, while an id without a bus prints nothing but the leading
// blank. A box without a bay does not select the box form, so the last case uses bus 0. A flagged
// drive with no location at all still gets its block.
TEST_F(ControllerWarningsTest, LocationLeavesOutTheMissingParts)
{
    const LocationCase cases[] = {
        {"bus without id", {{Drive::ATTR_NAME_SCSI_BUS, "2"}}, " 2"},
        {"id without bus", {{Drive::ATTR_NAME_SCSI_ID, "5"}}, " "},
        {"nothing", {}, " "},
        {"box without bay", {{Drive::ATTR_NAME_BOX, "1"}, {Drive::ATTR_NAME_SCSI_BUS, "0"}}, " 0"},
    };
    for (const LocationCase& location : cases) {
        SCOPED_TRACE(location.name);
        // Without a new controller the drives of earlier cases would stay attached and add their
        // locations to the line.
        controller = makeController();
        Node drive = Attach(*controller, makeDrive("pd", {{FLAGGED[0], FLAGGED[1]}}));
        for (const auto& [name, value] : location.location) {
            Publish(*drive, name, value);
        }
        EXPECT_TRUE(warn());
        EXPECT_EQ(takeOutput(), unsupportedBlock(location.printed));
    }
}

TEST_F(ControllerWarningsTest, ForcedRefusalReportsAnErrorWhateverTheWarning)
{
    const std::string expected =
        "\nError: The command was not executed. Under this environment you must use the\n"
        "       \"forced\" flag to complete the operation.\n\n";
    for (const char* warning : {"Deleting a logical drive loses its data.", ""}) {
        // The code is static and would still be 1 after the first pass, so without this reset the
        // second pass would prove nothing.
        CError::m_nErrorCode = 0;
        EXPECT_FALSE(CLI_HELPERS::confirmForcedEnvironment(warning, false));
        EXPECT_EQ(takeOutput(), expected);
        EXPECT_EQ(CError::m_nErrorCode, 1);
    }
}

// The switch has to be on before the refusal, which then raises m_errorEncountered. The returned
// answer is ignored because the test above checks it.
TEST_F(ControllerWarningsTest, ForcedRefusalStopsAnExitOnErrorRun)
{
    CError::m_shouldExitOnError = true;
    CLI_HELPERS::confirmForcedEnvironment("risk", false);
    EXPECT_TRUE(CError::m_errorEncountered);
}

// Redundant pairs: a controller inside a storage system with other controllers.
struct StandbyCase {
    const char* name;
    const char* redundantState;  // nullptr: not published
    const char* parentType;
    // Includes the tested controller: 2 attaches one more beside it, 3 attaches two more.
    int controllers;
    const char* redundancyMode;  // nullptr: not published
    const char* ioSlot;          // of the tested controller; nullptr: not published
    bool standby;
};

// A published standby state settles the answer, even at slot 0 outside a storage system. Without
// it, the rows say yes for exactly two controllers in a storage system when the tested slot is
// published and is not "0", unless the mode is active-standby. With the same slot "1", one or
// three controllers or a parent of another type give no.
const StandbyCase STANDBY_CASES[] = {
    {"standby state", ArrayController::ATTR_VALUE_REDUNDANT_STATE_STANDBY, "ATTR_VALUE_TYPE_MOD_ROOT", 1, nullptr,
     "0", true},
    {"pair, other slot", nullptr, StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM, 2, nullptr, "1", true},
    {"pair, slot 0", nullptr, StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM, 2, nullptr, "0", false},
    {"pair without slot", nullptr, StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM, 2, nullptr, nullptr, false},
    {"active-standby pair", nullptr, StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM, 2,
     StorageSystem::ATTR_VALUE_REDUNDANCY_MODE_ACTIVE_STANDBY, "1", false},
    {"active-standby, standby state", ArrayController::ATTR_VALUE_REDUNDANT_STATE_STANDBY,
     StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM, 2, StorageSystem::ATTR_VALUE_REDUNDANCY_MODE_ACTIVE_STANDBY,
     "1", true},
    {"other mode", nullptr, StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM, 2, "ATTR_VALUE_REDUNDANCY_MODE_OTHER", "1",
     true},
    {"single controller", nullptr, StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM, 1, nullptr, "1", false},
    {"three controllers", nullptr, StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM, 3, nullptr, "1", false},
    {"in the server", nullptr, "ATTR_VALUE_TYPE_MOD_ROOT", 2, nullptr, "1", false},
};

TEST(RedundantStandby, DecidesByStateThenByPairAndSlot)
{
    for (const StandbyCase& test : STANDBY_CASES) {
        SCOPED_TRACE(test.name);
        // The parent is held by a device above it, as every parent in a device tree is.
        Node top = MakeTyped("top", "");
        Node parent = Attach(*top, MakeTyped("parent", test.parentType));
        if (test.redundancyMode != nullptr) {
            Publish(*parent, StorageSystem::ATTR_NAME_REDUNDANCY_MODE, test.redundancyMode);
        }
        Node tested = Attach(*parent, MakeTyped("c0", ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
        if (test.redundantState != nullptr) {
            Publish(*tested, ArrayController::ATTR_NAME_REDUNDANT_STATE, test.redundantState);
        }
        if (test.ioSlot != nullptr) {
            Publish(*tested, ArrayController::ATTR_NAME_IO_SLOT, test.ioSlot);
        }
        // The neighbours get neither state nor slot, so the answer can depend only on their number
        // and on the tested controller's own values.
        for (int other = 1; other < test.controllers; ++other) {
            Attach(*parent, MakeTyped(Common::string(("c" + std::to_string(other)).c_str()),
                                      ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
        }
        EXPECT_EQ(CLI_HELPERS::isRedundantStandby(tested), test.standby);
    }
}

// The controller from makeController is attached to nothing, so the helper has to answer without a
// parent to ask for type, mode or siblings.
TEST(RedundantStandby, ControllerWithoutParentIsNotStandby)
{
    EXPECT_FALSE(CLI_HELPERS::isRedundantStandby(makeController()));
}

} // namespace
