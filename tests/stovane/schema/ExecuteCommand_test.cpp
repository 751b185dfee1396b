#include <gtest/gtest.h>

#include "commands/LogicalDriveCommand.h"
#include "commands/TolkNamedCommands.h"
#include "commands/TolkTraits.h"
#include "interface/MAVEModNames.h"
#include "schema/BusRescanSetting.h"
#include "schema/ExecuteCommand.h"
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

TEST(BusRescanSetting, StartsEnabledAndFollowsItsSetter)
{
    EXPECT_TRUE(Operations::BusRescanSetting::isRescanAfterConfigurationEnabled());
    Operations::BusRescanSetting::setRescanAfterConfigurationEnabled(false);
    EXPECT_FALSE(Operations::BusRescanSetting::isRescanAfterConfigurationEnabled());
    Operations::BusRescanSetting::setRescanAfterConfigurationEnabled(true);
    EXPECT_TRUE(Operations::BusRescanSetting::isRescanAfterConfigurationEnabled());
}

}  // namespace
