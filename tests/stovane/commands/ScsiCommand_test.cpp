// The outcome that execute records from the last send of a SCSI command.
#include "ScsiCommandTesting.h"
#include "commands/InquiryCommands.h"
#include "commands/ModePageCommands.h"
#include "commands/SCSIATACommands.h"
#include "commands/ScsiBasicCommands.h"
#include "transport/LowLevelStatus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using TestSupport::ScriptedReply;

enum class Kind { Read, Write };

struct OutcomeCase {
    const char* name;
    Kind kind;
    ScriptedReply reply;
    bool result;
    bool reachedDevice;
    std::uint32_t lowLevelStatus;
    std::uint16_t commandStatus;
    std::uint32_t scsiStatus;
    std::uint32_t senseKey;
    std::uint32_t asc;
    std::uint32_t ascq;
    const char* mappedStatus;
};

void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }

ScriptedReply withCommandStatus(std::uint16_t status, std::uint8_t scsiStatus = 0)
{
    ScriptedReply reply;
    reply.commandStatus = status;
    reply.scsiStatus = scsiStatus;
    return reply;
}

ScriptedReply withShortSense(std::size_t length)
{
    ScriptedReply reply = ScriptedReply::checkCondition(5, 0x24, 0x01);
    reply.sense.resize(length);
    return reply;
}

ScriptedReply refusedWithoutStatus()
{
    ScriptedReply reply;
    reply.result = false;
    return reply;
}

const OutcomeCase OUTCOME_CASES[] = {
    {"GoodReply", Kind::Read, ScriptedReply{}, true, true, 0, 0, 0, 0, 0, 0, "ATTR_VALUE_STATUS_SUCCESS"},
    {"CheckConditionKeepsSense", Kind::Read, ScriptedReply::checkCondition(5, 0x24, 0x01), false, true, 0, 0, 2, 5, 0x24,
     0x01, "ATTR_VALUE_STATUS_FAILURE"},
    {"SenseOfOneByteIsNotRead", Kind::Read, withShortSense(1), false, true, 0, 0, 2, 0, 0, 0, "ATTR_VALUE_STATUS_FAILURE"},
    {"NoSenseIsNotRead", Kind::Read, withShortSense(0), false, true, 0, 0, 2, 0, 0, 0, "ATTR_VALUE_STATUS_FAILURE"},
    {"DataOverrunIsSuccess", Kind::Read, withCommandStatus(3), true, true, 0, 3, 0, 0, 0, 0, "ATTR_VALUE_STATUS_SUCCESS"},
    {"DataUnderrunWithCheckConditionIsSuccess", Kind::Read, withCommandStatus(2, 2), true, true, 0, 2, 2, 0, 0, 0,
     "ATTR_VALUE_STATUS_SUCCESS"},
    {"InvalidCommandIsFailure", Kind::Read, withCommandStatus(4), false, true, 0, 4, 0, 0, 0, 0, "ATTR_VALUE_STATUS_FAILURE"},
    {"WriteUnderrunIsSuccess", Kind::Write, ScriptedReply::transportFailure(LowLevelStatus::DATA_UNDERRUN), true, true, 0,
     0, 0, 0, 0, 0, "ATTR_VALUE_STATUS_SUCCESS"},
    {"ReadUnderrunIsTransportFailure", Kind::Read, ScriptedReply::transportFailure(LowLevelStatus::DATA_UNDERRUN), false,
     false, LowLevelStatus::DATA_UNDERRUN, 0, 0, 0, 0, 0, "ATTR_VALUE_STATUS_COMMUNICATION_ERROR"},
    {"WriteOverrunIsTransportFailure", Kind::Write, ScriptedReply::transportFailure(LowLevelStatus::DATA_OVERRUN), false,
     false, LowLevelStatus::DATA_OVERRUN, 0, 0, 0, 0, 0, "ATTR_VALUE_STATUS_COMMUNICATION_ERROR"},
    // A send refused without any status must not be published as a success.
    {"RefusalWithoutStatusIsFailure", Kind::Read, refusedWithoutStatus(), false, true, 0, 0, 0, 0, 0, 0,
     "ATTR_VALUE_STATUS_FAILURE"},
};

class ExecuteOutcome : public testing::TestWithParam<OutcomeCase> {
protected:
    std::uint8_t buffer[255] = {};
    TestSupport::ScriptedSCSIDevice device;
};

TEST_P(ExecuteOutcome, RecordsTheLastSend)
{
    const OutcomeCase& c = GetParam();
    device.script.add(c.reply);
    std::unique_ptr<ScsiCommand> command;
    if (c.kind == Kind::Read)
        command = std::make_unique<VPDPage80>(buffer);
    else
        command = std::make_unique<ModeSelect6>(buffer, 16);

    EXPECT_EQ(command->execute(&device), c.result);
    EXPECT_EQ(command->reachedDevice(), c.reachedDevice);
    EXPECT_EQ(command->getLowLevelStatus(), c.lowLevelStatus);
    EXPECT_EQ(command->getCommandStatus(), c.commandStatus);
    EXPECT_EQ(command->getSCSIStatus(), c.scsiStatus);
    EXPECT_EQ(command->getSenseKey(), c.senseKey);
    EXPECT_EQ(command->getASC(), c.asc);
    EXPECT_EQ(command->getASCQ(), c.ascq);
    EXPECT_STREQ(command->getMappedStatus(), c.mappedStatus);
}

INSTANTIATE_TEST_SUITE_P(Replies, ExecuteOutcome, testing::ValuesIn(OUTCOME_CASES),
                         [](const testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

TEST(ScsiCommandExecute, SecondSendShowsNothingOfTheFirst)
{
    TestSupport::ScriptedSCSIDevice device;
    device.script.add(ScriptedReply::checkCondition(6, 0x29));
    device.script.add(ScriptedReply{});
    TestUnitReady command;
    EXPECT_FALSE(command.execute(&device));
    EXPECT_TRUE(command.execute(&device));
    EXPECT_EQ(command.getSCSIStatus(), 0u);
    EXPECT_EQ(command.getSenseKey(), 0u);
    EXPECT_EQ(command.getASC(), 0u);
}

TEST(ScsiCommandExecute, PassesTimeoutCacheFlagsAndSenseBuffer)
{
    TestSupport::ScriptedSCSIDevice device;
    TestUnitReady command;
    command.setTimeout(42);
    command.setNoCacheStore(true);
    command.setCacheFlag4(true);
    command.execute(&device);
    const ScsiRequest& sent = device.sent.at(0).request;
    EXPECT_EQ(sent.timeout, 42u);
    EXPECT_TRUE(sent.noCacheStore);
    EXPECT_FALSE(sent.bypassCacheLookup);
    EXPECT_TRUE(sent.cacheFlag4);
    EXPECT_NE(sent.senseBuffer, nullptr);
    EXPECT_EQ(sent.senseLength, 32u);
}

TEST(ScsiCommandExecute, IdentifyDeviceBypassesTheCacheWithItsOwnTimeout)
{
    TestSupport::ScriptedSCSIDevice device;
    SCSIATAIdentifyDevice command;
    command.execute(&device);
    EXPECT_TRUE(device.sent.at(0).request.bypassCacheLookup);
    EXPECT_EQ(device.sent.at(0).request.timeout, 15u);
}

TEST(ScsiCommandExecute, NullDeviceFailsWithoutSuccessStatus)
{
    TestUnitReady command;
    EXPECT_FALSE(command.execute(nullptr));
    EXPECT_STREQ(command.getMappedStatus(), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_FALSE(command.hasMappedStatus());
}

} // namespace
