#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SchemaTestDevices.h"
#include "commands/ControllerCommand.h"
#include "commands/LogicalDriveCommand.h"
#include "commands/ScsiBasicCommands.h"
#include "commands/TolkNamedCommands.h"
#include "commands/TolkTraits.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/BusRescanSetting.h"
#include "schema/ExecuteCommand.h"
#include "schema/ModRoot.h"
#include "schema/SEP.h"
#include "tests/stovane/commands/ScriptedDevices.h"

namespace {

namespace Names = Interface::MAVEMod::OperationReturn;

Common::string valueOf(const Core::OperationReturn& result, const char* name)
{
    return result.GetValueFor(name);
}

TEST(ExecuteCommand, AFailedResultSendsNothingAndAnswersTrue)
{
    TestSupport::ScriptedTOLKDevice device;
    Core::OperationReturn result(Names::ATTR_VALUE_STATUS_FAILURE);
    SetSSDCacheDestroy command(2);
    EXPECT_TRUE(Operations::executeCommand(command, device, result));
    EXPECT_TRUE(device.sent.empty());
    EXPECT_EQ(valueOf(result, Names::ATTR_NAME_STATUS), Names::ATTR_VALUE_STATUS_FAILURE);
}

TEST(ExecuteCommand, AGoodSendLeavesTheResultUntouched)
{
    TestSupport::ScriptedTOLKDevice device;
    Core::OperationReturn result;
    SetSSDCacheDestroy command(2);
    EXPECT_TRUE(Operations::executeCommand(command, device, result));
    EXPECT_EQ(device.sent.size(), 1u);
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_FALSE(result.HasAttribute(Names::ATTR_NAME_SCSI_STATUS));
}

TEST(ExecuteCommand, ATransportFailurePublishesTheSignedLowLevelStatusOnly)
{
    TestSupport::ScriptedTOLKDevice device;
    device.script.add(TestSupport::ScriptedReply::transportFailure(0x8000000C));
    Core::OperationReturn result;
    // A read: on a write this status is a data underrun, which counts as carried.
    SenseLogicalDriveCommand<ReadLogicalDriveTrait> command;
    EXPECT_FALSE(Operations::executeCommand(command, device, result));
    EXPECT_EQ(valueOf(result, Names::ATTR_NAME_LOW_LEVEL_STATUS), "-2147483636");
    EXPECT_FALSE(result.HasAttribute(Names::ATTR_NAME_SCSI_COMMAND_STATUS));
    EXPECT_FALSE(result.IsSuccess());
}

TEST(ExecuteCommand, ACheckConditionPublishesTheStatusFields)
{
    TestSupport::ScriptedTOLKDevice device;
    device.script.add(TestSupport::ScriptedReply::checkCondition(5, 0x24, 1));
    Core::OperationReturn result;
    SetSSDCacheDestroy command(2);
    EXPECT_FALSE(Operations::executeCommand(command, device, result));
    EXPECT_FALSE(result.HasAttribute(Names::ATTR_NAME_LOW_LEVEL_STATUS));
    EXPECT_EQ(valueOf(result, Names::ATTR_NAME_SCSI_COMMAND_STATUS), "0");
    EXPECT_EQ(valueOf(result, Names::ATTR_NAME_SCSI_STATUS), "2");
    EXPECT_EQ(valueOf(result, Names::ATTR_NAME_SCSI_SENSE_KEY), "5");
    EXPECT_EQ(valueOf(result, Names::ATTR_NAME_SCSI_ASC), "36");
    EXPECT_EQ(valueOf(result, Names::ATTR_NAME_SCSI_ASCQ), "1");
    EXPECT_EQ(valueOf(result, Names::ATTR_NAME_STATUS), Names::ATTR_VALUE_STATUS_FAILURE);
}

using TestSupport::ScriptedReply;

// The sends of one operation through a device that forwards both command interfaces to the
// controller above it: the controller records each command on the interface of its kind.
// The check condition of an illegal request with ASC 0x24 has a rule of its own.
class ExecuteCommandTable : public testing::Test {
protected:
    void SetUp() override
    {
        SCSIStatus::addCommandStatusRule(SCSIStatus::ANY_COMMAND_STATUS, 2, 5, 0x24, 0, INVALID_FIELD);
        SchemaTest::Attach(*root, controller);
        SchemaTest::Attach(*controller, forwarder);
    }
    void TearDown() override { SCSIStatus::removeCommandStatusRule(SCSIStatus::ANY_COMMAND_STATUS, 2, 5, 0x24, 0); }

    static constexpr const char* INVALID_FIELD = Interface::StorageMod::OperationReturn::ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB;

    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->GetSharedPtr();
    Common::shared_ptr<SchemaTest::Controller> controller = SchemaTest::Make<SchemaTest::Controller>("ctrl");
    Common::shared_ptr<SchemaTest::Forwarder> forwarder = SchemaTest::Make<SchemaTest::Forwarder>("fwd");
};

std::map<std::string, std::string> attributesOf(const Core::OperationReturn& result)
{
    std::map<std::string, std::string> attributes;
    for (auto attribute = result.BeginAttribute(); attribute != result.EndAttribute(); ++attribute) {
        attributes[attribute->first.c_str()] = attribute->second.toString().c_str();
    }
    return attributes;
}

TEST_F(ExecuteCommandTable, SendsUntilTheFirstFailureAndPublishesIt)
{
    enum class Kind { CONTROLLER, SCSI };
    struct Case {
        const char* name;
        Kind kind;
        const char* startStatus;
        std::vector<ScriptedReply> replies;
        std::vector<bool> answers;  // one call of executeCommand per answer
        std::size_t sent;
        std::map<std::string, std::string> published;
    };
    const std::string success = Names::ATTR_VALUE_STATUS_SUCCESS;
    const std::string failure = Names::ATTR_VALUE_STATUS_FAILURE;
    ScriptedReply underrun;
    underrun.commandStatus = 2;
    const ScriptedReply invalidField = ScriptedReply::checkCondition(5, 0x24, 0);
    const ScriptedReply otherCheck = ScriptedReply::checkCondition(4, 0x44, 0);
    const std::map<std::string, std::string> invalidFieldPublished{
        {Names::ATTR_NAME_SCSI_COMMAND_STATUS, "0"}, {Names::ATTR_NAME_SCSI_STATUS, "2"},
        {Names::ATTR_NAME_SCSI_SENSE_KEY, "5"},      {Names::ATTR_NAME_SCSI_ASC, "36"},
        {Names::ATTR_NAME_SCSI_ASCQ, "0"},           {Names::ATTR_NAME_STATUS, INVALID_FIELD}};
    const Case cases[] = {
        {"controller command on a failed result", Kind::CONTROLLER, Names::ATTR_VALUE_STATUS_ARGUMENT_INVALID, {}, {true}, 0,
         {{Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_ARGUMENT_INVALID}}},
        {"SCSI command on a failed result", Kind::SCSI, Names::ATTR_VALUE_STATUS_FAILURE, {}, {true}, 0,
         {{Names::ATTR_NAME_STATUS, failure}}},
        {"clean controller command", Kind::CONTROLLER, Names::ATTR_VALUE_STATUS_SUCCESS, {}, {true}, 1,
         {{Names::ATTR_NAME_STATUS, success}}},
        {"clean SCSI command", Kind::SCSI, Names::ATTR_VALUE_STATUS_SUCCESS, {}, {true}, 1, {{Names::ATTR_NAME_STATUS, success}}},
        {"controller data underrun", Kind::CONTROLLER, Names::ATTR_VALUE_STATUS_SUCCESS, {underrun}, {true}, 1,
         {{Names::ATTR_NAME_STATUS, success}}},
        {"SCSI check condition with a rule", Kind::SCSI, Names::ATTR_VALUE_STATUS_SUCCESS, {invalidField}, {false}, 1,
         invalidFieldPublished},
        {"controller check condition with a rule", Kind::CONTROLLER, Names::ATTR_VALUE_STATUS_SUCCESS, {invalidField}, {false},
         1, invalidFieldPublished},
        {"SCSI check condition without a rule", Kind::SCSI, Names::ATTR_VALUE_STATUS_SUCCESS, {otherCheck}, {false}, 1,
         {{Names::ATTR_NAME_SCSI_COMMAND_STATUS, "0"},
          {Names::ATTR_NAME_SCSI_STATUS, "2"},
          {Names::ATTR_NAME_SCSI_SENSE_KEY, "4"},
          {Names::ATTR_NAME_SCSI_ASC, "68"},
          {Names::ATTR_NAME_SCSI_ASCQ, "0"},
          {Names::ATTR_NAME_STATUS, failure}}},
        {"SCSI transport failure", Kind::SCSI, Names::ATTR_VALUE_STATUS_SUCCESS, {ScriptedReply::transportFailure(0x80000006)},
         {false}, 1,
         {{Names::ATTR_NAME_LOW_LEVEL_STATUS, "-2147483642"}, {Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_COMMUNICATION_ERROR}}},
        {"controller transport failure", Kind::CONTROLLER, Names::ATTR_VALUE_STATUS_SUCCESS,
         {ScriptedReply::transportFailure(0x80000006)}, {false}, 1,
         {{Names::ATTR_NAME_LOW_LEVEL_STATUS, "-2147483642"}, {Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_COMMUNICATION_ERROR}}},
        {"two failing SCSI commands", Kind::SCSI, Names::ATTR_VALUE_STATUS_SUCCESS, {invalidField, otherCheck}, {false, true}, 1,
         invalidFieldPublished},
        {"two failing controller commands", Kind::CONTROLLER, Names::ATTR_VALUE_STATUS_SUCCESS,
         {ScriptedReply::transportFailure(0x80000006), invalidField}, {false, true}, 1,
         {{Names::ATTR_NAME_LOW_LEVEL_STATUS, "-2147483642"}, {Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_COMMUNICATION_ERROR}}},
        {"a clean send, then a failure", Kind::CONTROLLER, Names::ATTR_VALUE_STATUS_SUCCESS, {ScriptedReply(), invalidField},
         {true, false}, 2, invalidFieldPublished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::ScriptedTOLKDevice& tolk = SchemaTest::TolkChannel(*controller);
        TestSupport::ScriptedSCSIDevice& scsi = SchemaTest::ScsiChannel(*controller);
        tolk = TestSupport::ScriptedTOLKDevice();
        scsi = TestSupport::ScriptedSCSIDevice();
        for (const ScriptedReply& reply : c.replies) {
            (c.kind == Kind::SCSI ? scsi.script : tolk.script).add(reply);
        }
        Core::OperationReturn result{Common::string(c.startStatus)};
        for (bool answer : c.answers) {
            if (c.kind == Kind::SCSI) {
                TestUnitReady command;
                EXPECT_EQ(Operations::executeCommand(command, *forwarder, result), answer);
            } else {
                SetSSDCacheDestroy command(2);
                command.setRetryCount(0);
                EXPECT_EQ(Operations::executeCommand(command, *forwarder, result), answer);
            }
        }
        EXPECT_EQ(c.kind == Kind::SCSI ? scsi.sent.size() : tolk.sent.size(), c.sent);
        EXPECT_EQ(c.kind == Kind::SCSI ? tolk.sent.size() : scsi.sent.size(), 0u);
        EXPECT_EQ(attributesOf(result), c.published);
    }
}

// An enclosure processor forwards controller commands to its controller but has a SCSI
// interface of its own (the controller's pass-through): a SCSI command never reaches the
// controller's channels. Without a controller handle the pass-through fails unsent.
TEST_F(ExecuteCommandTable, ASCSICommandTakesTheDevicesOwnSCSIInterface)
{
    Common::shared_ptr<Schema::SEP> sep(new Schema::SEP(std::uint16_t{7}));
    SchemaTest::Attach(*controller, sep);
    Core::OperationReturn result;
    TestUnitReady command;
    EXPECT_FALSE(Operations::executeCommand(command, *sep, result));
    EXPECT_TRUE(SchemaTest::ScsiChannel(*controller).sent.empty());
    EXPECT_TRUE(SchemaTest::TolkChannel(*controller).sent.empty());
    EXPECT_EQ(valueOf(result, Names::ATTR_NAME_STATUS), Names::ATTR_VALUE_STATUS_FAILURE);
}

// A read whose reply the caller decodes as a fixed record: a reply cut short, by the controller
// (data underrun) or by the transport (buffer underrun, as a Fibre Channel path reports it), is
// a failed read with its figures, where executeCommand counts the controller's underrun as done.
TEST(ExecuteWholeRead, AReplyCutShortFailsTheRead)
{
    struct Case {
        const char* name;
        const char* startStatus;
        std::vector<ScriptedReply> replies;
        bool answer;
        std::size_t sent;
        std::map<std::string, std::string> published;
    };
    ScriptedReply underrun = ScriptedReply::withData({1, 2, 3, 4});
    underrun.commandStatus = 2;
    const std::string failure = Names::ATTR_VALUE_STATUS_FAILURE;
    const Case cases[] = {
        {"a whole reply", Names::ATTR_VALUE_STATUS_SUCCESS, {ScriptedReply::withData({1, 2, 3, 4})}, true, 1,
         {{Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_SUCCESS}}},
        {"the controller's data underrun", Names::ATTR_VALUE_STATUS_SUCCESS, {underrun}, false, 1,
         {{Names::ATTR_NAME_SCSI_COMMAND_STATUS, "2"},
          {Names::ATTR_NAME_SCSI_STATUS, "0"},
          {Names::ATTR_NAME_SCSI_SENSE_KEY, "0"},
          {Names::ATTR_NAME_SCSI_ASC, "0"},
          {Names::ATTR_NAME_SCSI_ASCQ, "0"},
          {Names::ATTR_NAME_STATUS, failure}}},
        {"the transport's buffer underrun", Names::ATTR_VALUE_STATUS_SUCCESS, {ScriptedReply::transportFailure(0x8000000C)},
         false, 1, {{Names::ATTR_NAME_LOW_LEVEL_STATUS, "-2147483636"}, {Names::ATTR_NAME_STATUS, failure}}},
        {"another transport failure keeps its status", Names::ATTR_VALUE_STATUS_SUCCESS,
         {ScriptedReply::transportFailure(0x80000006)}, false, 1,
         {{Names::ATTR_NAME_LOW_LEVEL_STATUS, "-2147483642"}, {Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_COMMUNICATION_ERROR}}},
        {"a result that failed before", Names::ATTR_VALUE_STATUS_ARGUMENT_INVALID, {underrun}, true, 0,
         {{Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_ARGUMENT_INVALID}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::ScriptedTOLKDevice device;
        for (const ScriptedReply& reply : c.replies) {
            device.script.add(reply);
        }
        SenseControllerCommand<SenseMNPStatusTrait> command;
        command.setRetryCount(0);
        Core::OperationReturn result{Common::string(c.startStatus)};
        EXPECT_EQ(Operations::executeWholeRead(command, device, result), c.answer);
        EXPECT_EQ(device.sent.size(), c.sent);
        EXPECT_EQ(attributesOf(result), c.published);
    }
}

TEST(BusRescanSetting, StartsEnabledAndFollowsItsSetter)
{
    EXPECT_TRUE(Operations::BusRescanSetting::isRescanAfterConfigurationEnabled());
    Operations::BusRescanSetting::setRescanAfterConfigurationEnabled(false);
    EXPECT_FALSE(Operations::BusRescanSetting::isRescanAfterConfigurationEnabled());
    Operations::BusRescanSetting::setRescanAfterConfigurationEnabled(true);
    EXPECT_TRUE(Operations::BusRescanSetting::isRescanAfterConfigurationEnabled());
}

}  // namespace
