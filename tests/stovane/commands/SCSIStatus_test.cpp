#include "commands/SCSIStatus.h"

#include "ScriptedDevices.h"
#include "transport/LowLevelStatus.h"
#include "transport/ScsiRequest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A status record filled as a command's execute fills it.
class RecordedStatus : public SCSIStatus {
public:
    bool record(bool sendResult, bool sendsData, const TestSupport::ScriptedReply& reply)
    {
        return recordWithSenseLength(sendResult, sendsData, reply, 0);
    }

    // The same, the device then reporting the given sense length (0: the reply's own) whatever
    // bytes it left in the sense buffer.
    bool recordWithSenseLength(bool sendResult, bool sendsData, const TestSupport::ScriptedReply& reply,
                               std::uint32_t senseLength)
    {
        resetStatus();
        ScsiRequest request;
        request.senseBuffer = m_sense;
        request.senseLength = sizeof m_sense;
        std::memset(m_sense, 0, sizeof m_sense);
        TestSupport::answerRequest(reply, request, false);
        if (senseLength != 0)
            request.senseLength = senseLength;
        return recordOutcome(sendResult, sendsData, request);
    }

private:
    std::uint8_t m_sense[32];
};

TestSupport::ScriptedReply reply(std::uint16_t commandStatus, std::uint8_t scsiStatus)
{
    TestSupport::ScriptedReply answer;
    answer.commandStatus = commandStatus;
    answer.scsiStatus = scsiStatus;
    return answer;
}

struct MappingCase {
    const char* name;
    TestSupport::ScriptedReply reply;
    bool result;
    bool mapped;
    const char* status;
};

void PrintTo(const MappingCase& c, std::ostream* out) { *out << c.name; }

class StatusMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(StatusMapping, MapsTheOutcomeThroughTheBuiltInRules)
{
    const MappingCase& c = GetParam();
    RecordedStatus status;
    EXPECT_EQ(status.record(true, false, c.reply), c.result);
    EXPECT_EQ(status.hasMappedStatus(), c.mapped);
    EXPECT_STREQ(status.getMappedStatus(), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    BuiltInRules, StatusMapping,
    ::testing::Values(
        MappingCase{"Good", reply(0, 0), true, true, "ATTR_VALUE_STATUS_SUCCESS"},
        MappingCase{"CheckConditionMatchesNothing", TestSupport::ScriptedReply::checkCondition(5, 0x24), false, false,
                    "ATTR_VALUE_STATUS_FAILURE"},
        MappingCase{"UnderrunWithCheckCondition", reply(2, 2), true, true, "ATTR_VALUE_STATUS_SUCCESS"},
        MappingCase{"Overrun", reply(3, 0), true, true, "ATTR_VALUE_STATUS_SUCCESS"},
        MappingCase{"Invalid", reply(4, 0), false, true, "ATTR_VALUE_STATUS_FAILURE"},
        MappingCase{"UnknownCommandStatus", reply(1, 0), false, false, "ATTR_VALUE_STATUS_FAILURE"},
        MappingCase{"TransportFailure", TestSupport::ScriptedReply::transportFailure(LowLevelStatus::DATA_UNDERRUN),
                    false, true, "ATTR_VALUE_STATUS_COMMUNICATION_ERROR"}),
    [](const ::testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

TEST(SCSIStatusTest, CheckConditionRecordsTheSenseFields)
{
    RecordedStatus status;
    EXPECT_FALSE(status.record(true, false, TestSupport::ScriptedReply::checkCondition(5, 0x24, 0x01)));
    EXPECT_EQ(status.getSCSIStatus(), 2u);
    EXPECT_EQ(status.getSenseKey(), 5u);
    EXPECT_EQ(status.getASC(), 0x24u);
    EXPECT_EQ(status.getASCQ(), 0x01u);
    EXPECT_TRUE(status.reachedDevice());
}

TEST(SCSIStatusTest, ShortSenseLeavesTheSenseFieldsAtZero)
{
    for (std::size_t length : {0u, 1u}) {
        TestSupport::ScriptedReply answer = TestSupport::ScriptedReply::checkCondition(5, 0x24, 0x01);
        answer.sense.resize(length);
        RecordedStatus status;
        EXPECT_FALSE(status.record(true, false, answer));
        EXPECT_EQ(status.getSCSIStatus(), 2u);
        EXPECT_EQ(status.getSenseKey(), 0u);
        EXPECT_EQ(status.getASC(), 0u);
        EXPECT_EQ(status.getASCQ(), 0u);
    }
}

// The sense fields are taken once the device reports more than one sense byte.
TEST(SCSIStatusTest, SenseFieldsAreTakenFromTwoReportedBytesOn)
{
    struct Case {
        std::uint32_t reported;
        bool taken;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{3, true}}) {
        SCOPED_TRACE(c.reported);
        RecordedStatus status;
        EXPECT_FALSE(status.recordWithSenseLength(true, false, TestSupport::ScriptedReply::checkCondition(5, 0x24, 0x01),
                                                  c.reported));
        EXPECT_EQ(status.getSenseKey(), c.taken ? 5u : 0u);
        EXPECT_EQ(status.getASC(), c.taken ? 0x24u : 0u);
        EXPECT_EQ(status.getASCQ(), c.taken ? 0x01u : 0u);
    }
}

TEST(SCSIStatusTest, UnderrunCountsAsSuccessOnlyWhenDataGoesToTheDevice)
{
    const auto underrun = TestSupport::ScriptedReply::transportFailure(LowLevelStatus::DATA_UNDERRUN);
    RecordedStatus write;
    EXPECT_TRUE(write.record(false, true, underrun));
    EXPECT_TRUE(write.reachedDevice());
    EXPECT_EQ(write.getLowLevelStatus(), 0u);

    RecordedStatus read;
    EXPECT_FALSE(read.record(false, false, underrun));
    EXPECT_FALSE(read.reachedDevice());
    EXPECT_EQ(read.getLowLevelStatus(), LowLevelStatus::DATA_UNDERRUN);
}

TEST(SCSIStatusTest, AFailedSendWithCleanStatusIsNeverASuccess)
{
    RecordedStatus status;
    EXPECT_FALSE(status.record(false, false, reply(0, 0)));
    EXPECT_FALSE(status.hasMappedStatus());
    EXPECT_STREQ(status.getMappedStatus(), "ATTR_VALUE_STATUS_FAILURE");
}

TEST(SCSIStatusTest, AModuleRuleCallingAFailureSuccessIsNotUsed)
{
    const std::uint16_t anyCommand = SCSIStatus::ANY_COMMAND_STATUS;
    const std::uint8_t checkCondition = 2, any = SCSIStatus::ANY_BYTE;
    SCSIStatus::addCommandStatusRule(anyCommand, checkCondition, any, any, any, SCSIStatus::DEFAULT_SUCCESS);
    RecordedStatus status;
    EXPECT_FALSE(status.record(true, false, TestSupport::ScriptedReply::checkCondition(3, 0x11)));
    EXPECT_FALSE(status.hasMappedStatus());
    EXPECT_STREQ(status.getMappedStatus(), "ATTR_VALUE_STATUS_FAILURE");
    SCSIStatus::removeCommandStatusRule(anyCommand, checkCondition, any, any, any);
}

TEST(SCSIStatusTest, BuiltInRulesComeBeforeModuleRules)
{
    const std::uint16_t anyCommand = SCSIStatus::ANY_COMMAND_STATUS;
    const std::uint8_t checkCondition = 2, illegalRequest = 5, asc = 0x24, any = SCSIStatus::ANY_BYTE;
    static const char moduleStatus[] = "ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB";
    SCSIStatus::addCommandStatusRule(anyCommand, checkCondition, illegalRequest, asc, any, moduleStatus);

    TestSupport::ScriptedReply cdbError = TestSupport::ScriptedReply::checkCondition(5, 0x24, 0x07);
    RecordedStatus plain;
    plain.record(true, false, cdbError);
    EXPECT_TRUE(plain.hasMappedStatus());
    EXPECT_EQ(plain.getMappedStatus(), moduleStatus);

    for (std::uint16_t builtIn : {2, 3, 4}) {
        cdbError.commandStatus = builtIn;
        RecordedStatus status;
        status.record(true, false, cdbError);
        EXPECT_NE(status.getMappedStatus(), moduleStatus) << builtIn;
    }
    SCSIStatus::removeCommandStatusRule(anyCommand, checkCondition, illegalRequest, asc, any);
}

TEST(SCSIStatusTest, ReAddingAKeyReplacesItsStatusAndMovesItLast)
{
    const std::uint16_t anyCommand = SCSIStatus::ANY_COMMAND_STATUS;
    const std::uint8_t checkCondition = 2, key = 3, asc = 0x11, any = SCSIStatus::ANY_BYTE;
    static const char broad[] = "BROAD";
    static const char first[] = "FIRST";
    static const char second[] = "SECOND";
    SCSIStatus::addCommandStatusRule(anyCommand, checkCondition, key, asc, any, first);
    SCSIStatus::addCommandStatusRule(anyCommand, checkCondition, key, any, any, broad);
    SCSIStatus::addCommandStatusRule(anyCommand, checkCondition, key, asc, any, second);

    RecordedStatus status;
    status.record(true, false, TestSupport::ScriptedReply::checkCondition(3, 0x11));
    EXPECT_EQ(status.getMappedStatus(), broad);

    SCSIStatus::removeCommandStatusRule(anyCommand, checkCondition, key, any, any);
    EXPECT_EQ(status.getMappedStatus(), second);
    SCSIStatus::removeCommandStatusRule(anyCommand, checkCondition, key, asc, any);
    SCSIStatus::removeCommandStatusRule(anyCommand, checkCondition, key, asc, any);
    EXPECT_STREQ(status.getMappedStatus(), "ATTR_VALUE_STATUS_FAILURE");
}

TEST(SCSIStatusTest, LowLevelRulesMapTransportFailures)
{
    static const char overrun[] = "ATTR_VALUE_STATUS_LOW_LEVEL_BUFFER_OVERRUN";
    SCSIStatus::addLowLevelStatusRule(LowLevelStatus::DATA_OVERRUN, overrun);
    RecordedStatus status;
    status.record(false, false, TestSupport::ScriptedReply::transportFailure(LowLevelStatus::DATA_OVERRUN));
    EXPECT_EQ(status.getMappedStatus(), overrun);
    SCSIStatus::removeLowLevelStatusRule(LowLevelStatus::DATA_OVERRUN);
    EXPECT_STREQ(status.getMappedStatus(), "ATTR_VALUE_STATUS_COMMUNICATION_ERROR");
}

} // namespace
