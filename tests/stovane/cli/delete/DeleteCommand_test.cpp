/*
 * Runs the delete command through a StorageCLI session and checks three results of a command line:
 * the text printed, the journal of operations and re-enumerations, and the error code left in
 * CError. The fixture builds a machine tree and gives chosen devices a scripted deletion, of which
 * array A's fails. A table of command lines feeds one parameterised test, while a separate test
 * changes a controller attribute before its command. The error code and the journal are cleared
 * before a command runs, so the expectations cover that command alone.
 */
#include "cli/delete/DeleteCommand.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/session/StorageCLI.h"
#include "support/PrivateLockFolder.h"
#include "support/RefusalTexts.h"
#include "tests/stovane/cli/TargetTestMachine.h"

// The delete command through the shell, with its own target resolution over a machine whose
// devices offer the deletions the test gives them.
namespace {

using namespace TargetTest;
using Events = std::vector<std::string>;
namespace ConfigMod = Interface::ConfigMod;

constexpr const char* CLEAR = ConfigMod::ArrayController::OPERATION_WRITE_CLEAR_CONFIGURATION;
constexpr const char* DELETE_ARRAY = ConfigMod::Array::OPERATION_WRITE_DELETE_ARRAY;
constexpr const char* DELETE_LOGICAL_DRIVE = ConfigMod::LogicalDrive::OPERATION_WRITE_DELETE_LOGICAL_DRIVE;

using TestSupport::FORCED_REFUSAL;
using TestSupport::INCOMPLETE;

// Forms the journal entry expected for a scripted operation: its name, an at sign and the device's
// label, so event(DELETE_ARRAY, "B") ends in "@B".
std::string event(const char* operation, const char* label) { return std::string(operation) + "@" + label; }

// Device must be the schema type the node was built with, because the cast goes to
// Scripted<Device>. On a mismatch ASSERT_NE records a fatal failure and returns from this function
// only; SetUp carries on with the next offer.
template <class Device>
void offer(const DevicePtr& device, const char* name, bool fails = false)
{
    auto* node = dynamic_cast<Scripted<Device>*>(device.get());
    ASSERT_NE(node, nullptr);
    // The flag is captured by value because the operation runs long after this call has returned.
    node->addOperation(action(name, [fails](Core::Device&) { return fails ? failure() : Core::OperationReturn(); }));
}

class DeleteCommandTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        installDeleteCommand();
        machine = std::make_unique<Machine>(root);
        offer<Schema::ArrayController>(machine->c1, CLEAR);
        // The storage system offers the same clear operation as a controller, so that clearing by
        // the serial number R1 can be seen in the journal at ss and not at the controller.
        offer<Schema::StorageSystem>(machine->ss, CLEAR);
        offer<Schema::Array>(machine->arrayB, DELETE_ARRAY);
        // The one deletion that fails: it is journaled like the others, but the command ends with
        // INCOMPLETE and error code 1.
        offer<Schema::Array>(machine->arrayA, DELETE_ARRAY, true);
        offer<Schema::LogicalDrive>(machine->ld2, DELETE_LOGICAL_DRIVE);
        session = std::make_unique<StorageCLI>(&std::cout, false);
    }
    // The session goes before the base class tears the tree down. Left to its destructor it would
    // outlive that step, since members are destroyed only after TearDown.
    void TearDown() override
    {
        session.reset();
        TreeFixture::TearDown();
    }

    // Returns the printed text; the journal and the error code stay as the command left them, for
    // the caller to check afterwards.
    std::string run(const std::string& command)
    {
        // The code is static and would otherwise carry over from an earlier command or test in the
        // same process.
        CError::m_nErrorCode = 0;
        journal().clear();
        session->execute(command);
        return takeOutput();
    }

    std::unique_ptr<Machine> machine;
    std::unique_ptr<StorageCLI> session;

private:
    // Constructed with the fixture, hence before SetUp creates the session, and destroyed after
    // TearDown has released it.
    TestSupport::PrivateLockFolder m_locks;
};

// The name becomes part of the test's name, so it must be unique in the table and made of letters
// and digits. The journal is compared whole, order included.
struct CommandCase {
    const char* name;
    const char* command;
    Events journal;
    std::string output;
    std::int32_t errorCode;
};

// GoogleTest finds this through the namespace of its argument, so it must stay beside CommandCase.
// Failure messages then show the case's name.
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

// The journal holds the access check's re-enumeration of the controller, the deletion, and
// the re-enumeration after it.
const CommandCase COMMAND_CASES[] = {
    {"ArrayWithoutForcedIsRefused", "controller slot=1 array B delete", {"Application c1"}, FORCED_REFUSAL, 1},
    {"ArrayIsDeleted", "controller slot=1 array B delete forced",
     {"Application c1", event(DELETE_ARRAY, "B"), "Application c1"}, "", 0},
    {"LogicalDriveIsDeleted", "controller slot=1 logicaldrive 2 delete forced",
     {"Application c1", event(DELETE_LOGICAL_DRIVE, "ld2"), "Application c1"}, "", 0},
    {"LogicalDriveWithoutForcedIsRefused", "controller slot=1 logicaldrive 2 delete", {"Application c1"},
     FORCED_REFUSAL, 1},
    {"ControllerIsCleared", "controller slot=1 delete forced",
     {"Application c1", event(CLEAR, "c1"), "Application c1"}, "", 0},
    {"ControllerOfAStorageSystemClearsTheStorageSystem", "controller serialnumber=R1 delete forced",
     {"Application ss", event(CLEAR, "ss"), "Application ss", "TopLevel ss"}, "", 0},
    {"ClearWithoutForcedIsRefused", "controller slot=1 delete", {"Application c1"}, FORCED_REFUSAL, 1},
    {"FailedDeletionIsReportedAndTheControllerStillReenumerated", "controller slot=1 array A delete forced",
     {"Application c1", event(DELETE_ARRAY, "A"), "Application c1"}, INCOMPLETE, 1},
    {"EveryLogicalDriveIsRefused", "controller slot=1 logicaldrive all delete forced", {"Application c1"},
     "\n"
     "Error: The specified target must be an individual controller, array or logical \n"
     "       drive.\n"
     "\n", 1},
    {"EveryControllerIsRefused", "controller all delete forced",
     {"TopLevel root", "Application c1", "Application c2", "Application c3", "Application ss", "Application f5", "TopLevel ss"},
     "\n"
     "Error: The specified target must be an individual controller, array or logical \n"
     "       drive.\n"
     "\n", 1},
    {"LeftOverParameterIsASyntaxError", "controller slot=1 array B delete forced raid=5", {"Application c1"},
     "\nCommand Line Entered: \n   controller slot=1 array B delete forced raid=5\n"
         "\nError: \"raid\"  See help for usage.\n\n",
     1},
};

class DeleteCommandCases : public DeleteCommandTest, public ::testing::WithParamInterface<CommandCase> {};

// A refused command stops after the access check, so its journal has no deletion and no second
// re-enumeration. A deletion that ran is followed by the re-enumeration even when it failed, as
// with array A.
TEST_P(DeleteCommandCases, RunsOnlyWithConsentAndReenumeratesAfter)
{
    const CommandCase& c = GetParam();
    EXPECT_EQ(run(c.command), c.output);
    EXPECT_EQ(journal(), c.journal);
    EXPECT_EQ(CError::getErrorCode(), c.errorCode);
}

INSTANTIATE_TEST_SUITE_P(Commands, DeleteCommandCases, ::testing::ValuesIn(COMMAND_CASES),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// A controller whose firmware disabled its configuration is warned about once, by the
// target's access check, and the forced deletion still runs.
TEST_F(DeleteCommandTest, DisabledConfigurationIsWarnedAboutOnceAndTheDeletionRuns)
{
    publish(*machine->c1, Controller::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS,
            Controller::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG);
    const std::string output = run("controller slot=1 array B delete forced");
    const std::string warning = "has an unsupported configuration.";
    // This has to be fatal: if the warning were missing, find would give npos, npos + 1 wraps to
    // 0, and the next check would pass on a text without any warning.
    ASSERT_NE(output.find(warning), std::string::npos) << output;
    EXPECT_EQ(output.find(warning, output.find(warning) + 1), std::string::npos) << output;
    EXPECT_EQ(journal(), (Events{"Application c1", event(DELETE_ARRAY, "B"), "Application c1"}));
    EXPECT_EQ(CError::getErrorCode(), 0);
}

} // namespace
