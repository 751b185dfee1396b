/*
 * Checks the helpers that commands use to validate their input and to act on a target. The check
 * helpers share a failure flag: the first failed check prints its message, sets the flag and the
 * global error code, and later checks then stay silent. Further tests cover the comparison of
 * drive sizes, the operation that re-enables a logical drive and the search for a default
 * capability. The fixture supplies the shell session, captures its output and provides the facade
 * through which devices are reached.
 */
#include "cli/options/StorageUTILS.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/Capability.h"
#include "interface/ConfigModNames.h"
#include "interface/PresentationModNames.h"
#include "tests/stovane/cli/ModelFacadeSupport.h"
#include "tests/stovane/cli/ShellSessionSupport.h"

namespace {

using CoreTest::Attach;
using CoreTest::MakeTyped;
using CoreTest::Node;
using CoreTest::Publish;

namespace ArrayController = Interface::StorageMod::ArrayController;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;
namespace Capabilities = Interface::MAVEMod::Capability;

constexpr const char* FORCED_REFUSAL = "The command was not executed.";
constexpr const char* MUST_BE_CONTROLLER = "The specified target must be a controller.";
constexpr const char* MUST_BE_LOGICAL_DRIVE = "The specified target must be a logicaldrive.";
constexpr const char* UNSUPPORTED = "This operation is not supported with the current configuration.";
constexpr const char* REENABLE = Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_REENABLE_LOGICAL_DRIVE;

class StorageUTILSTest : public ShellTest::ShellFixture {
protected:
    // The base setup has to run first, as the facade is then put into the services for the test.
    void SetUp() override
    {
        ShellFixture::SetUp();
        ShellServices::services().facade = &ShellTest::modelFacade();
    }

    // Used where only the telling part of a message matters and not its full layout.
    bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    std::ostringstream printed;
    StorageUTILS utils{&printed, false, false};
    // Passed by reference through successive checks; once true, it turns the following ones into
    // no-ops.
    bool failed = false;
};

TEST_F(StorageUTILSTest, ForcedFlagLetsTheCommandRun)
{
    utils.requireForcedEnvironment(failed, true, "loses data");
    EXPECT_FALSE(failed);
    EXPECT_EQ(takeOutput(), "");
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(StorageUTILSTest, MissingForcedFlagRefusesOnceAndFailsTheCommand)
{
    // The first call prints the refusal, sets the flag and raises the error code to 1.
    utils.requireForcedEnvironment(failed, false, "loses data");
    EXPECT_TRUE(failed);
    EXPECT_TRUE(contains(takeOutput(), FORCED_REFUSAL));
    EXPECT_EQ(CError::m_nErrorCode, 1);

    // The flag is still set from the first call, so the same refusal is not printed again.
    utils.requireForcedEnvironment(failed, false, "loses data");
    EXPECT_EQ(takeOutput(), "");
}

// The helper takes four allowed texts; slots that are not needed hold the empty text.
struct OneOfCase {
    const char* value;
    const char* allowed[4];
    bool accepted;
};

// Case matters, so "On" does not match "on". An empty slot is no allowed text: an empty value is
// refused even when all four slots are empty.
TEST_F(StorageUTILSTest, OneOfComparesExactlyWithTheNonEmptyTexts)
{
    const OneOfCase cases[] = {
        {"on", {"on", "off", "", ""}, true},
        {"off", {"on", "off", "", ""}, true},
        {"On", {"on", "off", "", ""}, false},
        {"d", {"a", "b", "c", "d"}, true},
        {"x", {"", "", "", ""}, false},
        {"", {"", "", "", ""}, false},
        {"", {"on", "", "", ""}, false},
    };
    for (const OneOfCase& test : cases) {
        SCOPED_TRACE(std::string("value [") + test.value + "]");
        // The error code is static and would otherwise carry a failure over into the next case.
        CError::m_nErrorCode = 0;
        bool caseFailed = false;
        // All four slots are passed on; a match in the last one, as with "d", counts like one in
        // the first.
        utils.requireOneOf(caseFailed, test.value, test.allowed[0], test.allowed[1], test.allowed[2], test.allowed[3]);
        const std::string output = takeOutput();
        EXPECT_EQ(caseFailed, !test.accepted);
        EXPECT_EQ(CError::m_nErrorCode, test.accepted ? 0 : 1);
        EXPECT_EQ(output, test.accepted ? "" : "\nError: " + std::string(test.value) + "\n\n");
    }
}

// Each of the three calls would fail by itself: the target is a logical drive, "x" is not among
// the allowed texts and the forced flag is missing. With the flag already set, none prints or
// touches the error code.
TEST_F(StorageUTILSTest, ChecksDoNothingOnceTheFlagIsSet)
{
    utils.m_targetDevices.push_back(TargetEntry{MakeTyped("ld", LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE), false});
    failed = true;
    utils.requireTargetType(failed, ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, MUST_BE_CONTROLLER);
    utils.requireOneOf(failed, "x", "on", "off", "", "");
    utils.requireForcedEnvironment(failed, false, "risk");
    EXPECT_EQ(takeOutput(), "");
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(StorageUTILSTest, TargetTypeTestsTheFirstTargetDevice)
{
    utils.m_targetDevices.push_back(
        TargetEntry{MakeTyped("c", ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER), false});
    // The second target must not influence the checks. It would fail the first one, and it would
    // satisfy the second one, which is expected to fail.
    utils.m_targetDevices.push_back(TargetEntry{MakeTyped("ld", LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE), false});

    utils.requireTargetType(failed, ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, MUST_BE_CONTROLLER);
    EXPECT_FALSE(failed);
    EXPECT_EQ(takeOutput(), "");

    utils.requireTargetType(failed, LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, MUST_BE_LOGICAL_DRIVE);
    EXPECT_TRUE(failed);
    EXPECT_EQ(takeOutput(), std::string("\nError: ") + MUST_BE_LOGICAL_DRIVE + "\n\n");
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

TEST_F(StorageUTILSTest, TargetTypeFailsOnAnEmptyTarget)
{
    // No target was added, so there is no first device to test; this counts as a wrong type and
    // gives the same message.
    utils.requireTargetType(failed, ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, MUST_BE_CONTROLLER);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(contains(takeOutput(), MUST_BE_CONTROLLER));
}

// The drives are named in a comma-separated text and looked up under the controller. A drive that
// has no marketed size never makes a mix: "none,c" and "a,none" are both uniform, while in
// "a,none,c" the sizes 100 and 200 still meet across the gap.
TEST_F(StorageUTILSTest, MixedDriveSizesComparesMarketedSizesAfterTheFirstDrive)
{
    namespace Drive = Interface::PresentationMod::PhysicalDrive;
    Node controller = MakeTyped("c", ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    Attach(*controller, ShellTest::makeDrive("a", {{Drive::ATTR_NAME_MARKETING_BLOCKS, "100"}}));
    Attach(*controller, ShellTest::makeDrive("b", {{Drive::ATTR_NAME_MARKETING_BLOCKS, "100"}}));
    Attach(*controller, ShellTest::makeDrive("c", {{Drive::ATTR_NAME_MARKETING_BLOCKS, "200"}}));
    Attach(*controller, ShellTest::makeDrive("none", {}));

    const std::pair<const char*, bool> cases[] = {
        {"a,b", false}, {"a", false}, {"", false}, {"none,c", false}, {"a,none", false},
        {"a,none,c", true}, {"a,b,c", true}, {"c,a", true},
    };
    for (const auto& [drives, mixed] : cases) {
        SCOPED_TRACE(drives);
        EXPECT_EQ(utils.hasMixedDriveSizes(controller, drives), mixed);
    }
}

class ReenableTest : public StorageUTILSTest {
protected:
    // Gives the logical drive the operation with a scripted status and returns the drive, so a
    // test can pass the result straight to the call. Without this call the drive does not offer
    // the operation.
    Common::shared_ptr<CoreTest::TestComposite> addReenable(const char* status)
    {
        // Writes each perform into the journal, which lets the tests tell an operation that failed
        // from one that never ran.
        Common::shared_ptr<CoreTest::ScriptedOperation> operation(
            new CoreTest::JournalingOperation(REENABLE, journal));
        operation->status = status;
        logicalDrive->AddOperation(operation);
        return logicalDrive;
    }

    CoreTest::CallJournal journal;
    Node logicalDrive = MakeTyped("ld", LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
};

TEST_F(ReenableTest, RefusesATargetThatIsNoLogicalDrive)
{
    // The type is tested before the operation is looked for, hence the message about the type and
    // not the one about an unsupported operation.
    utils.reenableLogicalDrive(MakeTyped("c", ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    EXPECT_EQ(takeOutput(), std::string("\nError: ") + MUST_BE_LOGICAL_DRIVE + "\n\n");
    EXPECT_TRUE(journal.empty());
}

TEST_F(ReenableTest, ReportsAnUnavailableOperationAsUnsupported)
{
    // The drive is of the right type but has no operation attached.
    utils.reenableLogicalDrive(logicalDrive);
    EXPECT_TRUE(contains(takeOutput(), UNSUPPORTED));
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

TEST_F(ReenableTest, PerformsTheOperationAndChecksItsResult)
{
    utils.reenableLogicalDrive(addReenable(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS));
    // Exactly one operation ran, and a successful status leaves both the output and the error code
    // untouched.
    EXPECT_EQ(CoreTest::Operations(journal), std::vector<std::string>{REENABLE});
    EXPECT_EQ(takeOutput(), "");
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(ReenableTest, FailedResultIsReported)
{
    utils.reenableLogicalDrive(addReenable(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE));
    // The operation did run; the failure comes from its returned status.
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_TRUE(contains(takeOutput(), ShellTest::INCOMPLETE_COMMAND));
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

TEST_F(ReenableTest, SyntaxErrorStopsBeforeThePerform)
{
    // An earlier syntax error blocks the operation although the drive offers it. Nothing more is
    // printed, and the error code is left as it was.
    utils.m_syntaxError = true;
    utils.reenableLogicalDrive(addReenable(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(takeOutput(), "");
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

// The search goes through two levels: the class named after the argument, then the instance below
// it that is marked as default.
TEST_F(StorageUTILSTest, DefaultCapabilityIsTheDefaultInstanceOfTheNamedArgument)
{
    using CapabilityPtr = Common::shared_ptr<Core::Capability>;
    auto makeClass = [](const char* argument) {
        return CapabilityPtr(new CapabilityClass(argument, Capabilities::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                                 Capabilities::ATTR_VALUE_CARDINALITY_SINGLE,
                                                 Capabilities::ATTR_VALUE_ACTION_ABSOLUTE,
                                                 Capabilities::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    };
    CapabilityPtr root(new Core::Capability());
    CapabilityPtr raid = makeClass("ATTR_NAME_RAID");
    CapabilityPtr raid5(new CapabilityInstance("5", false, false));
    // Only the first of the two flags makes an instance the default, as the "max" instance with
    // just the second set is not found. This one is published after "5", so taking the first child
    // would give the wrong answer.
    CapabilityPtr raid1(new CapabilityInstance("1", true, false));
    raid->PublishCapability(raid5);
    raid->PublishCapability(raid1);
    CapabilityPtr size = makeClass("ATTR_NAME_SIZE");
    size->PublishCapability(CapabilityPtr(new CapabilityInstance("max", false, true)));
    // Published ahead of the wanted class, so the class has to be found by its name and not by its
    // position.
    root->PublishCapability(size);
    root->PublishCapability(raid);

    // Compares addresses: the result must be the published instance itself and not an equal copy.
    EXPECT_EQ(utils.findDefaultCapability(root, "ATTR_NAME_RAID").get(), raid1.get());
    // A class without a default instance and an argument without a class both give an empty
    // pointer.
    EXPECT_FALSE(utils.findDefaultCapability(root, "ATTR_NAME_SIZE"));
    EXPECT_FALSE(utils.findDefaultCapability(root, "ATTR_NAME_STRIPE"));
}

} // namespace
