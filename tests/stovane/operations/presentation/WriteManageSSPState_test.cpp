#include "operations/presentation/WriteManageSSPState.h"

#include <gtest/gtest.h>

#include "core/CapabilityFinder.h"
#include "interface/MAVEModNames.h"
#include "schema/BusRescanSetting.h"
#include "tests/stovane/operations/presentation/PresentationTree.h"

namespace {

using namespace PresentationTest;
namespace Status = Interface::MAVEMod::OperationReturn;

constexpr const char* ENABLED = System::ATTR_VALUE_SSP_STATE_ENABLED;
constexpr const char* DISABLED = System::ATTR_VALUE_SSP_STATE_DISABLED;

class WriteManageSSPStateTest : public ::testing::Test {
protected:
    void TearDown() override { Operations::BusRescanSetting::setRescanAfterConfigurationEnabled(true); }

    Core::OperationReturn perform(const char* state)
    {
        const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteManageSSPState);
        if (state != nullptr)
            operation->SetArgument({Core::DeviceOperation::ACTION_SET, Core::Attribute(System::ATTR_NAME_SSP_STATE, Core::AttributeValue(state))});
        return tree.box->PerformOperation(operation);
    }

    PresentationTree tree;
    ReadsTest::ControllerStub stub;
    ManagementStub box{stub};
};

TEST_F(WriteManageSSPStateTest, EnablingListsTheFirstOnlineInitiatorOnceAndWritesTheListBack)
{
    struct Case {
        const char* what;
        std::vector<Page> read;
        std::vector<Page> written;
    };
    const Page listed{"10000000C9A1B2C3", false, {}};
    const Page other{"5001438000000001", false, {1, 2}};
    const Case cases[] = {
        {"an empty list gains the initiator", {}, {listed}},
        {"the entries read go back as they came, the new one last", {other}, {other, listed}},
        {"an initiator already listed is not appended again", {other, listed}, {other, listed}},
    };
    for (const Case& c : cases) {
        PresentationTree fresh;
        fresh.addInitiator("10000000C9A1B2C2", Initiator::ATTR_VALUE_STATUS_OFFLINE);
        fresh.addInitiator("10000000C9A1B2C3");
        ReadsTest::ControllerStub freshStub;
        ManagementStub freshBox(freshStub);
        freshBox.replies[0x00] = accessListReply(c.read, 41);
        const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteManageSSPState);
        operation->SetArgument({Core::DeviceOperation::ACTION_SET, Core::Attribute(System::ATTR_NAME_SSP_STATE, Core::AttributeValue(ENABLED))});
        const Core::OperationReturn result = fresh.box->PerformOperation(operation);
        EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS) << c.what;
        const auto manage = freshBox.sentWith(MANAGE_ACL);
        ASSERT_EQ(manage.size(), 1u) << c.what;
        EXPECT_EQ(managedPages(manage[0].data), c.written) << c.what;
        EXPECT_EQ(big(manage[0].data, 24, 4), 41u) << c.what << ": the generation goes back";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&manage[0].data[12]), 8), AccessCode::managementCode().c_str()) << c.what;
    }
}

TEST_F(WriteManageSSPStateTest, AMissingOrUnknownStateIsRefusedAndSendsNothing)
{
    struct Case {
        const char* state;
        const char* status;
    };
    const Case cases[] = {
        {nullptr, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
        {"ATTR_VALUE_SSP_STATE_OFF", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"attr_value_ssp_state_disabled", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"", Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
    };
    tree.addInitiator("10000000C9A1B2C3");
    for (const Case& c : cases) {
        stub.scsiSent.clear();
        const Core::OperationReturn result = perform(c.state);
        EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), c.status) << (c.state ? c.state : "(none)");
        EXPECT_EQ(text(result, Status::ATTR_NAME_ARGUMENT_NAME), System::ATTR_NAME_SSP_STATE);
        EXPECT_TRUE(box.sent().empty()) << (c.state ? c.state : "(none)");
    }
}

TEST_F(WriteManageSSPStateTest, EachCommandIsTriedWithTheAccessCodeThenWithAnEmptyOne)
{
    tree.addInitiator("10000000C9A1B2C3");
    box.expectedCode = "";
    EXPECT_EQ(text(perform(ENABLED), Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS);
    // The refused report ends at its first send; the second reads the length, then the list.
    const std::vector<int> enableSends = {REPORT_ACL, REPORT_ACL, REPORT_ACL, MANAGE_ACL, MANAGE_ACL};
    EXPECT_EQ(box.sent(), enableSends);
    const auto manage = box.sentWith(MANAGE_ACL);
    EXPECT_EQ(codeOf(manage[0]), AccessCode::managementCode().c_str());
    EXPECT_EQ(codeOf(manage[1]), "");
    stub.scsiSent.clear();
    EXPECT_EQ(text(perform(DISABLED), Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS);
    const std::vector<int> disableSends = {DISABLE_ACL, DISABLE_ACL};
    EXPECT_EQ(box.sent(), disableSends);
}

TEST_F(WriteManageSSPStateTest, FailuresOfEachStepAndTheirCommands)
{
    struct Case {
        const char* what;
        const char* state;
        bool initiator;
        std::size_t listed;
        std::set<int> refused;
        std::vector<int> sent;
        const char* status;
    };
    const Case cases[] = {
        {"the report refused twice", ENABLED, true, 0, {REPORT_ACL}, {REPORT_ACL, REPORT_ACL}, Status::ATTR_VALUE_STATUS_FAILURE},
        {"no online initiator", ENABLED, false, 0, {}, {REPORT_ACL, REPORT_ACL}, Status::ATTR_VALUE_STATUS_FAILURE},
        {"the manage command refused twice", ENABLED, true, 0, {MANAGE_ACL},
         {REPORT_ACL, REPORT_ACL, MANAGE_ACL, MANAGE_ACL}, Status::ATTR_VALUE_STATUS_FAILURE},
        {"a full list has no room for the initiator", ENABLED, true, 91, {}, {REPORT_ACL, REPORT_ACL}, Status::ATTR_VALUE_STATUS_FAILURE},
        {"the disable command refused twice", DISABLED, true, 0, {DISABLE_ACL}, {DISABLE_ACL, DISABLE_ACL}, Status::ATTR_VALUE_STATUS_FAILURE},
    };
    for (const Case& c : cases) {
        PresentationTree fresh;
        if (c.initiator)
            fresh.addInitiator("10000000C9A1B2C3");
        ReadsTest::ControllerStub freshStub;
        ManagementStub freshBox(freshStub);
        std::vector<Page> pages;
        for (std::size_t i = 0; i < c.listed; ++i) {
            char id[17];
            std::snprintf(id, sizeof id, "%016zX", i + 1);
            pages.push_back({id, false, {}});
        }
        freshBox.replies[0x00] = accessListReply(pages);
        freshBox.refused = c.refused;
        const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteManageSSPState);
        operation->SetArgument({Core::DeviceOperation::ACTION_SET, Core::Attribute(System::ATTR_NAME_SSP_STATE, Core::AttributeValue(c.state))});
        const Core::OperationReturn result = fresh.box->PerformOperation(operation);
        EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), c.status) << c.what;
        EXPECT_EQ(freshBox.sent(), c.sent) << c.what;
    }
}

TEST_F(WriteManageSSPStateTest, AControllerWithoutSelectivePresentationGetsNothing)
{
    tree.addInitiator("10000000C9A1B2C3");
    publish(*tree.controller, Controller::ATTR_NAME_CONTROLLER_NAME, "SOME OTHER CONTROLLER");
    for (const char* state : {ENABLED, DISABLED}) {
        EXPECT_EQ(text(perform(state), Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_FAILURE) << state;
    }
    EXPECT_TRUE(box.sent().empty());
    EXPECT_FALSE(Operations::WriteManageSSPState().GetFilter()->Apply(tree.box).m_available);
}

TEST_F(WriteManageSSPStateTest, TheCapabilityMarksThePresentStateAndDefaultsToEnabled)
{
    struct Case {
        std::optional<std::string> state;
        bool enabledCurrent;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{std::string(ENABLED), true}, Case{std::string(DISABLED), false}}) {
        PresentationTree fresh;
        if (c.state)
            publish(*fresh.box, System::ATTR_NAME_SSP_STATE, *c.state);
        const auto root = Operations::WriteManageSSPState().GetCapability(fresh.box);
        ASSERT_NE(root->BeginCapability(), root->EndCapability());
        Core::CapabilityFinder enabled(*root->BeginCapability());
        enabled.AddCriterion(Core::Attribute(System::ATTR_NAME_SSP_STATE, Core::AttributeValue(ENABLED)));
        Core::CapabilityFinder disabled(*root->BeginCapability());
        disabled.AddCriterion(Core::Attribute(System::ATTR_NAME_SSP_STATE, Core::AttributeValue(DISABLED)));
        ASSERT_TRUE(enabled.Find() && disabled.Find());
        namespace Cap = Interface::MAVEMod::Capability;
        EXPECT_EQ(text(*enabled.Find(), Cap::ATTR_NAME_DEFAULT_VALUE), Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE);
        EXPECT_EQ(text(*enabled.Find(), Cap::ATTR_NAME_CURRENT_VALUE) == Cap::ATTR_VALUE_CURRENT_VALUE_TRUE, c.enabledCurrent);
        EXPECT_EQ(text(*disabled.Find(), Cap::ATTR_NAME_CURRENT_VALUE) == Cap::ATTR_VALUE_CURRENT_VALUE_TRUE, !c.enabledCurrent);
    }
}

} // namespace

namespace {

using namespace PresentationTest;

TEST(WriteManageSSPStateRescanTest, TheControllersAreRescannedAfterEveryRunWhileThePolicyAllowsIt)
{
    struct Case {
        const char* what;
        bool policy;
        const char* state;
        bool ssp2;
        std::set<int> refused;
        std::size_t rescans;
    };
    const Case cases[] = {
        {"enabled", true, System::ATTR_VALUE_SSP_STATE_ENABLED, true, {}, 1},
        {"a failed enable", true, System::ATTR_VALUE_SSP_STATE_ENABLED, true, {REPORT_ACL}, 1},
        {"a disable", true, System::ATTR_VALUE_SSP_STATE_DISABLED, true, {}, 1},
        {"nothing sent to a controller without selective presentation", true, System::ATTR_VALUE_SSP_STATE_DISABLED, false, {}, 1},
        {"the policy off", false, System::ATTR_VALUE_SSP_STATE_ENABLED, true, {}, 0},
        {"an argument refused before anything is sent", true, "ATTR_VALUE_SSP_STATE_OFF", true, {}, 0},
    };
    for (const Case& c : cases) {
        Operations::BusRescanSetting::setRescanAfterConfigurationEnabled(c.policy);
        PresentationTree tree;
        tree.addInitiator("10000000C9A1B2C3");
        if (!c.ssp2)
            publish(*tree.controller, Controller::ATTR_NAME_CONTROLLER_NAME, "SOME OTHER CONTROLLER");
        RescanCountingStub stub;
        ManagementStub box(stub);
        box.refused = c.refused;
        const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteManageSSPState);
        operation->SetArgument({Core::DeviceOperation::ACTION_SET, Core::Attribute(System::ATTR_NAME_SSP_STATE, Core::AttributeValue(c.state))});
        tree.box->PerformOperation(operation);
        EXPECT_EQ(stub.rescanned, std::vector<IMHandle>(c.rescans, CONTROLLER_HANDLE)) << c.what;
    }
    Operations::BusRescanSetting::setRescanAfterConfigurationEnabled(true);
}

} // namespace
