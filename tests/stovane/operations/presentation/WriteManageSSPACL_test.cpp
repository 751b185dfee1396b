/*
 * Checks granting and revoking initiators' access to logical drives. The operation reads the
 * access list from the box, applies the arguments in order and sends the changed entries in a
 * single command, or none if nothing changed. Performed on the storage system it concerns all
 * drives; on a logical drive it concerns that drive alone. Further tests cover the identifier form
 * of new entries, refused commands and access codes, the filter, the capability and the bus rescan
 * that follows a run.
 */
#include "operations/presentation/WriteManageSSPACL.h"

#include <gtest/gtest.h>

#include "interface/MAVEModNames.h"
#include "interface/PresentationNames.h"
#include "schema/BusRescanSetting.h"
#include "schema/LogicalDrive.h"
#include "tests/stovane/operations/presentation/PresentationTree.h"

namespace {

using namespace PresentationTest;
namespace Status = Interface::MAVEMod::OperationReturn;
namespace DeviceNames = Interface::MAVEMod::Device;

constexpr auto GRANT = Core::DeviceOperation::ACTION_ADD;
constexpr auto REVOKE = Core::DeviceOperation::ACTION_REMOVE;
// Stands for the storage system itself in the cases, and for access to all drives when an
// initiator is recorded on the box.
constexpr std::uint16_t ALL = 0xFFFF;

const std::string FIRST = "10000000C9A1B2C3";
const std::string SECOND = "10000000C9A1B2C4";

struct Change {
    Core::DeviceOperation::EnAction action;
    std::string initiator; // its identifier; the argument names its unique id
};

// The change on the storage system (all logical drives) or on logical drive 3.
struct Case {
    const char* what;
    std::uint16_t drive;
    std::vector<Page> read;
    std::vector<Change> changes;
    std::vector<Page> written; // empty: no change command
};

class WriteManageSSPACLTest : public ::testing::Test {
protected:
    // Adds one argument per change, in the given order, and performs the operation on the box or
    // on a logical drive. The drive is added to the tree during the call, so use a fresh tree for
    // each run. Access to the drive is described by the stubbed list and not by the tree.
    Core::OperationReturn run(PresentationTree& tree, std::uint16_t drive, const std::vector<Change>& changes)
    {
        const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteManageSSPACL);
        for (const Change& change : changes) {
            const Common::shared_ptr<Core::Device> initiator = findInitiator(tree, change.initiator);
            // An identifier that is not in the tree becomes the unique id "none", which no device
            // is expected to have. This is how the case of an argument naming no device is made.
            const Common::string uniqueId = initiator ? initiator->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID) : Common::string("none");
            operation->SetArgument({change.action, Core::Attribute(DeviceNames::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(uniqueId))});
        }
        if (drive == ALL)
            return tree.box->PerformOperation(operation);
        return tree.addLogicalDrive(drive)->PerformOperation(operation);
    }

    // Looks only at the direct children of the box and returns an empty pointer if none has the
    // identifier.
    static Common::shared_ptr<Core::Device> findInitiator(PresentationTree& tree, const std::string& id)
    {
        for (auto child = tree.box->BeginChild(); child != tree.box->EndChild(); ++child) {
            if (text(**child, Initiator::ATTR_NAME_INITIATOR_ID) == id)
                return *child;
        }
        return Common::shared_ptr<Core::Device>();
    }
};

TEST_F(WriteManageSSPACLTest, OnlyTheChangedEntriesAreWrittenInListOrder)
{
    // A page holds the identifier, whether the initiator sees all drives, and the drives listed.
    // Granting drive 3 to {1} writes {1, 3}, while granting it to {3} writes nothing. An entry
    // that has all drives is sent again on a grant, and keeps all. Revoking drive 3 and granting
    // it again ends where it began, but the entry was touched, so it is written once. Changed
    // entries follow the order of the list that was read, not the order of the arguments.
    const Case cases[] = {
        {"no arguments: the list is read and nothing written", 3, {{FIRST, false, {1}}}, {}, {}},
        {"granting a drive already granted changes nothing", 3, {{FIRST, false, {3}}}, {{GRANT, FIRST}}, {}},
        {"granting all to an entry that has all sends it again", ALL, {{FIRST, true, {}}}, {{GRANT, FIRST}}, {{FIRST, true, {}}}},
        {"granting one drive to an entry with all sends it, all kept", 3, {{FIRST, true, {}}}, {{GRANT, FIRST}}, {{FIRST, true, {}}}},
        {"granting a drive appends it", 3, {{FIRST, false, {1}}}, {{GRANT, FIRST}}, {{FIRST, false, {1, 3}}}},
        {"revoking a drive not listed from an entry with all changes nothing", 3, {{FIRST, true, {}}}, {{REVOKE, FIRST}}, {}},
        {"revoking all empties the entry", ALL, {{FIRST, false, {1, 3}}}, {{REVOKE, FIRST}}, {{FIRST, false, {}}}},
        {"revoking a drive removes it", 3, {{FIRST, false, {1, 3}}}, {{REVOKE, FIRST}}, {{FIRST, false, {1}}}},
        {"granting to an initiator without an entry appends one", 3, {{FIRST, false, {1}}}, {{GRANT, SECOND}}, {{SECOND, false, {3}}}},
        {"revoking from an initiator without an entry does nothing", 3, {{FIRST, false, {1}}}, {{REVOKE, SECOND}}, {}},
        {"revoke then grant of one initiator: one command with the end state", 3, {{FIRST, false, {3}}},
         {{REVOKE, FIRST}, {GRANT, FIRST}}, {{FIRST, false, {3}}}},
        {"several changed entries go in list order", ALL, {{SECOND, false, {}}, {FIRST, false, {}}},
         {{GRANT, FIRST}, {GRANT, SECOND}}, {{SECOND, true, {}}, {FIRST, true, {}}}},
        {"an argument naming no device is skipped", 3, {}, {{GRANT, "0000000000000009"}}, {}},
    };
    for (const Case& c : cases) {
        PresentationTree tree;
        // The filter offers the operation only while this state is enabled.
        publish(*tree.box, System::ATTR_NAME_SSP_STATE, System::ATTR_VALUE_SSP_STATE_ENABLED);
        tree.addInitiator(FIRST);
        tree.addInitiator(SECOND);
        ReadsTest::ControllerStub stub;
        ManagementStub box(stub);
        box.replies[0x00] = accessListReply(c.read, 9);
        const Core::OperationReturn result = run(tree, c.drive, c.changes);
        EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS) << c.what;
        const auto manage = box.sentWith(MANAGE_ACL);
        // Each case expects one command at most, however many entries change, and manage[0] is
        // used below.
        ASSERT_EQ(manage.size(), c.written.empty() ? 0u : 1u) << c.what;
        if (!manage.empty()) {
            // Compares the complete set of pages, so an unchanged entry that was sent along would
            // fail the case.
            EXPECT_EQ(managedPages(manage[0].data), c.written) << c.what;
            // The 9 handed out with the access list has to return in the change command.
            EXPECT_EQ(big(manage[0].data, 24, 4), 9u) << c.what;
        }
    }
}

TEST_F(WriteManageSSPACLTest, NewEntriesTakeTheStorageSystemsIdentifierForm)
{
    // Behind a SCSI controller identifiers are text. "HOSTA" is not hexadecimal, so it could not
    // be carried as bytes.
    PresentationTree tree(Controller::ATTR_VALUE_BUS_TYPE_SCSI);
    publish(*tree.box, System::ATTR_NAME_SSP_STATE, System::ATTR_VALUE_SSP_STATE_ENABLED);
    tree.addInitiator("HOSTA");
    ReadsTest::ControllerStub stub;
    ManagementStub box(stub);
    // The list starts empty, so the entry has to be created and cannot take its form from an
    // existing one.
    box.replies[0x00] = accessListReply({});
    EXPECT_EQ(text(run(tree, 2, {{GRANT, "HOSTA"}}), Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS);
    const auto manage = box.sentWith(MANAGE_ACL);
    ASSERT_EQ(manage.size(), 1u);
    EXPECT_EQ(managedPages(manage[0].data), (std::vector<Page>{{"HOSTA", false, {2}}}));
}

TEST_F(WriteManageSSPACLTest, RefusedCommandsFailAndARefusalWithTheCodeIsTriedWithout)
{
    struct FailCase {
        const char* what;
        // The access code that the box accepts. A command refused with the management code is sent
        // again without one.
        std::string code;
        // Commands that the box turns down whatever the code, which makes both attempts fail.
        std::set<int> refused;
        std::vector<int> sent;
        const char* status;
    };
    // A report that is refused twice ends the run, so no change command follows. In the last case
    // the first attempt of each command is refused and the second goes through, and the operation
    // still succeeds.
    const FailCase cases[] = {
        {"the report refused twice", AccessCode::managementCode().c_str(), {REPORT_ACL}, {REPORT_ACL, REPORT_ACL},
         Status::ATTR_VALUE_STATUS_FAILURE},
        {"the change refused twice", AccessCode::managementCode().c_str(), {MANAGE_ACL},
         {REPORT_ACL, REPORT_ACL, MANAGE_ACL, MANAGE_ACL}, Status::ATTR_VALUE_STATUS_FAILURE},
        {"only an empty code is taken", "", {}, {REPORT_ACL, REPORT_ACL, MANAGE_ACL, MANAGE_ACL}, Status::ATTR_VALUE_STATUS_SUCCESS},
    };
    for (const FailCase& c : cases) {
        PresentationTree tree;
        publish(*tree.box, System::ATTR_NAME_SSP_STATE, System::ATTR_VALUE_SSP_STATE_ENABLED);
        tree.addInitiator(FIRST);
        ReadsTest::ControllerStub stub;
        ManagementStub box(stub);
        box.expectedCode = c.code;
        box.refused = c.refused;
        box.replies[0x00] = accessListReply({});
        const Core::OperationReturn result = run(tree, ALL, {{GRANT, FIRST}});
        EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), c.status) << c.what;
        std::vector<int> sent = box.sent();
        // The report reads its header first, then the list: count each send once per attempt.
        sent.erase(std::unique(sent.begin(), sent.end()), sent.end());
        std::vector<int> expected = c.sent;
        // Equal neighbours are collapsed as in the list above, so two reports followed by two
        // changes are compared as one of each. What counts is which commands were sent and in what
        // order.
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(sent, expected) << c.what;
    }
}

TEST_F(WriteManageSSPACLTest, OfferedOnlyWhereSelectivePresentationIsOn)
{
    PresentationTree tree;
    auto logical = tree.addLogicalDrive(0);
    Operations::WriteManageSSPACL operation;
    EXPECT_EQ(text(operation.GetFilter()->Apply(tree.box), Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON),
              Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_SSP_NOT_ENABLED);
    publish(*tree.box, System::ATTR_NAME_SSP_STATE, System::ATTR_VALUE_SSP_STATE_ENABLED);
    EXPECT_TRUE(operation.GetFilter()->Apply(tree.box).m_available);
    // The state is published only on the box, yet it makes the operation available on its logical
    // drives too.
    EXPECT_TRUE(operation.GetFilter()->Apply(logical).m_available);
}

TEST_F(WriteManageSSPACLTest, TheCapabilityMarksTheInitiatorsThatSeeTheDevice)
{
    PresentationTree tree;
    auto first = tree.addInitiator(FIRST);
    auto second = tree.addInitiator(SECOND);
    // The first initiator is recorded for all drives and the second for drive 3 only, so each
    // device queried below should mark a different one.
    tree.box->addInitiator({ALL, Common::string(FIRST.c_str())});
    tree.box->addInitiator({3, Common::string(SECOND.c_str())});
    auto three = tree.addLogicalDrive(3);
    namespace Cap = Interface::MAVEMod::Capability;
    // Collects one mark per offered initiator, in the order of the capability, which here is the
    // order they were added to the tree.
    const auto currents = [&](const Common::shared_ptr<Core::Device>& device) {
        std::vector<bool> marks;
        const auto root = Operations::WriteManageSSPACL().GetCapability(device);
        const auto initiators = *root->BeginCapability();
        for (auto instance = initiators->BeginCapability(); instance != initiators->EndCapability(); ++instance)
            marks.push_back(text(**instance, Cap::ATTR_NAME_CURRENT_VALUE) == Cap::ATTR_VALUE_CURRENT_VALUE_TRUE);
        return marks;
    };
    EXPECT_EQ(currents(tree.box), (std::vector<bool>{true, false}));
    // The record for all drives marks the first initiator on the storage system only. For drive 3
    // just the record with that number counts.
    EXPECT_EQ(currents(three), (std::vector<bool>{false, true}));
}

} // namespace

namespace {

// Checks that the bus is rescanned once after the operation has run, if the policy allows it.
// Success is not required: a refused access report is followed by a rescan too. If the operation
// is stopped before it runs, there is none.
TEST(WriteManageSSPACLRescanTest, ARunOfTheChangesIsFollowedByARescanWhileThePolicyAllowsIt)
{
    struct Case {
        const char* what;
        bool policy;
        // False gives the controller another name, which makes the operation unavailable for this
        // tree.
        bool ssp2;
        std::set<int> refused;
        std::size_t rescans;
    };
    const Case cases[] = {
        {"a change", true, true, {}, 1},
        {"a refused report", true, true, {REPORT_ACL}, 1},
        {"the policy off", false, true, {}, 0},
        {"a visit stopped by the selective presentation model", true, false, {}, 0},
    };
    for (const Case& c : cases) {
        // This setting is static and shared by all tests, so each case sets it explicitly.
        Operations::BusRescanSetting::setRescanAfterConfigurationEnabled(c.policy);
        PresentationTree tree;
        publish(*tree.box, System::ATTR_NAME_SSP_STATE, System::ATTR_VALUE_SSP_STATE_ENABLED);
        if (!c.ssp2)
            publish(*tree.controller, Controller::ATTR_NAME_CONTROLLER_NAME, "SOME OTHER CONTROLLER");
        RescanCountingStub stub;
        ManagementStub box(stub);
        box.refused = c.refused;
        box.replies[0x00] = accessListReply({});
        // The result is dropped on purpose, since one of the cases is meant to fail and only the
        // rescans matter.
        tree.box->PerformOperation(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteManageSSPACL));
        // Builds a list of c.rescans copies of the controller handle, so the number of rescans and
        // their target are checked together: 1 gives a single handle, 0 an empty list.
        EXPECT_EQ(stub.rescanned, std::vector<IMHandle>(c.rescans, CONTROLLER_HANDLE)) << c.what;
    }
    // Leaves the policy on for later tests. The loop uses only EXPECT, so a failed case does not
    // skip this.
    Operations::BusRescanSetting::setRescanAfterConfigurationEnabled(true);
}

} // namespace
