#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"

#include "ScriptedDevices.h"
#include "tests/stovane/common/FakeSynchronizationClock.h"
#include "support/RecordingOutputStream.h"
#include "transport/LowLevelStatus.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::ScriptedReply;

// A command that records when its conversions run.
class TracedSense : public SenseControllerCommand<SenseControllerParametersTrait> {
public:
    int unmarshalled = 0;

protected:
    void unmarshalPayload() override { ++unmarshalled; }
};

class TolkCommandTest : public ::testing::Test {
protected:
    FakeSynchronizationClock clock;
    TestSupport::RecordedDebugLog log;
    TestSupport::ScriptedTOLKDevice device;
};

TEST_F(TolkCommandTest, UnitAttentionIsResentUpToTheRetryCount)
{
    device.script.add(ScriptedReply::checkCondition(6, 0x29));
    TracedSense command;
    EXPECT_FALSE(command.execute(&device));

    EXPECT_EQ(device.sent.size(), 61u);
    EXPECT_EQ(clock.sleeps, std::vector<std::uint64_t>(60, 2000000));
    EXPECT_EQ(log.sink().logMessages(), std::vector<std::string>(60, "TOLK COMMAND RETRY"));
    EXPECT_EQ(command.getSCSIStatus(), 2u);
    EXPECT_EQ(command.getSenseKey(), 6u);
    EXPECT_EQ(command.unmarshalled, 1);
}

TEST_F(TolkCommandTest, RetryCountZeroSendsOnce)
{
    device.script.add(ScriptedReply::checkCondition(6, 0x29));
    TracedSense command;
    command.setRetryCount(0);
    EXPECT_FALSE(command.execute(&device));
    EXPECT_EQ(device.sent.size(), 1u);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_TRUE(log.sink().logMessages().empty());
}

TEST_F(TolkCommandTest, OnlyTransientConditionsAreRetried)
{
    struct Case {
        std::uint8_t key;
        std::uint8_t asc;
        std::size_t sends;
    };
    for (const Case& c : {Case{2, 0x04, 2}, Case{5, 0x04, 2}, Case{6, 0x00, 2}, Case{2, 0x3A, 1}, Case{5, 0x24, 1}}) {
        TestSupport::ScriptedTOLKDevice controller;
        controller.script.add(ScriptedReply::checkCondition(c.key, c.asc));
        controller.script.add(ScriptedReply{});
        TracedSense command;
        command.execute(&controller);
        EXPECT_EQ(controller.sent.size(), c.sends) << int(c.key) << "/" << int(c.asc);
    }
}

TEST_F(TolkCommandTest, ARetryThatSucceedsReportsACleanSuccess)
{
    device.script.add(ScriptedReply::checkCondition(6, 0x29));
    device.script.add(ScriptedReply{});
    TracedSense command;
    EXPECT_TRUE(command.execute(&device));
    EXPECT_EQ(command.getSCSIStatus(), 0u);
    EXPECT_EQ(command.getSenseKey(), 0u);
    EXPECT_STREQ(command.getMappedStatus(), "ATTR_VALUE_STATUS_SUCCESS");
}

TEST_F(TolkCommandTest, UnderrunIsASuccessOnlyForSetCommands)
{
    device.script.add(ScriptedReply::transportFailure(LowLevelStatus::DATA_UNDERRUN));
    SetControllerCommand<SetControllerParametersTrait> set;
    EXPECT_TRUE(set.execute(&device));
    EXPECT_TRUE(set.reachedDevice());
    EXPECT_EQ(set.getLowLevelStatus(), 0u);

    TracedSense sense;
    EXPECT_FALSE(sense.execute(&device));
    EXPECT_FALSE(sense.reachedDevice());
    EXPECT_EQ(sense.getLowLevelStatus(), LowLevelStatus::DATA_UNDERRUN);
    EXPECT_EQ(sense.unmarshalled, 1);
}

TEST_F(TolkCommandTest, CommandStatusThreeIsASuccess)
{
    ScriptedReply overrun;
    overrun.commandStatus = 3;
    device.script.add(overrun);
    TracedSense command;
    EXPECT_TRUE(command.execute(&device));
    EXPECT_EQ(command.getCommandStatus(), 3u);
}

TEST_F(TolkCommandTest, RequestCarriesTheCommandSettings)
{
    TracedSense command;
    command.setTimeout(45);
    command.setNoCacheStore(true);
    command.setCacheFlag4(true);
    EXPECT_TRUE(command.execute(&device));
    const TolkRequest& sent = device.sent.at(0).request;
    EXPECT_EQ(sent.timeout, 45u);
    EXPECT_TRUE(sent.noCacheStore);
    EXPECT_FALSE(sent.bypassCacheLookup);
    EXPECT_TRUE(sent.cacheFlag4);
    EXPECT_EQ(sent.senseLength, 32u);
    EXPECT_EQ(sent.opcode, 0x64);
}

TEST_F(TolkCommandTest, ExecutingWithoutADeviceFails)
{
    TracedSense command;
    EXPECT_FALSE(command.execute(nullptr));
    EXPECT_STREQ(command.getMappedStatus(), "ATTR_VALUE_STATUS_FAILURE");
}

TEST_F(TolkCommandTest, ASendRefusedWithCleanStatusIsAFailure)
{
    ScriptedReply refused;
    refused.result = false;
    device.script.add(refused);
    TracedSense command;
    EXPECT_FALSE(command.execute(&device));
    EXPECT_FALSE(command.hasMappedStatus());
    EXPECT_STREQ(command.getMappedStatus(), "ATTR_VALUE_STATUS_FAILURE");
}

} // namespace
