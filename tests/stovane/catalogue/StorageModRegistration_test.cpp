#include "catalogue/StorageModRegistration.h"

#include "RecordedStatus.h"
#include "catalogue/ConfigModRegistration.h"
#include "core/OperationRegistration.h"
#include "transport/LowLevelStatus.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using CatalogueTest::commandReply;
using CatalogueTest::mappedStatus;
using TestSupport::ScriptedReply;

constexpr std::uint16_t DEVICE_ERROR = 255;
constexpr std::uint8_t ILLEGAL_REQUEST = 5;
constexpr std::uint8_t INVALID_FIELD_IN_CDB = 0x24;
constexpr std::uint8_t INVALID_FIELD_IN_PARAMETER_LIST = 0x26;

constexpr char CDB_STATUS[] = "ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB";
constexpr char PARAMETER_LIST_STATUS[] = "ATTR_VALUE_STATUS_INVALID_FIELD_IN_PARAMETER_LIST";
constexpr char OVERRUN_STATUS[] = "ATTR_VALUE_STATUS_LOW_LEVEL_BUFFER_OVERRUN";
constexpr char UNDERRUN_STATUS[] = "ATTR_VALUE_STATUS_LOW_LEVEL_BUFFER_UNDERRUN";
constexpr char FAILURE[] = "ATTR_VALUE_STATUS_FAILURE";
constexpr char COMMUNICATION_ERROR[] = "ATTR_VALUE_STATUS_COMMUNICATION_ERROR";

class StorageModRules : public ::testing::Test {
protected:
    void SetUp() override { registerStorageModOperations(); }
};

struct RuleCase {
    const char* name;
    ScriptedReply reply;
    const char* status;
};

void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

class StorageModRuleMapping : public StorageModRules, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(StorageModRuleMapping, MapsTheOutcome)
{
    EXPECT_STREQ(mappedStatus(GetParam().reply), GetParam().status);
}

ScriptedReply busyWithSense()
{
    ScriptedReply reply = commandReply(DEVICE_ERROR, ILLEGAL_REQUEST, INVALID_FIELD_IN_CDB, 0);
    reply.scsiStatus = 0x08;
    return reply;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StorageModRuleMapping,
    ::testing::Values(
        RuleCase{"CdbAscq00", commandReply(DEVICE_ERROR, ILLEGAL_REQUEST, INVALID_FIELD_IN_CDB, 0x00), CDB_STATUS},
        RuleCase{"CdbAscq01", commandReply(DEVICE_ERROR, ILLEGAL_REQUEST, INVALID_FIELD_IN_CDB, 0x01), CDB_STATUS},
        RuleCase{"CdbAscqFF", commandReply(DEVICE_ERROR, ILLEGAL_REQUEST, INVALID_FIELD_IN_CDB, 0xFF), CDB_STATUS},
        RuleCase{"ParameterListAscq00",
                 commandReply(DEVICE_ERROR, ILLEGAL_REQUEST, INVALID_FIELD_IN_PARAMETER_LIST, 0x00),
                 PARAMETER_LIST_STATUS},
        RuleCase{"ParameterListAscq03",
                 commandReply(DEVICE_ERROR, ILLEGAL_REQUEST, INVALID_FIELD_IN_PARAMETER_LIST, 0x03),
                 PARAMETER_LIST_STATUS},
        RuleCase{"OtherCommandStatus1", commandReply(1, ILLEGAL_REQUEST, INVALID_FIELD_IN_CDB, 0), FAILURE},
        RuleCase{"OtherCommandStatus254", commandReply(254, ILLEGAL_REQUEST, INVALID_FIELD_IN_PARAMETER_LIST, 0),
                 FAILURE},
        RuleCase{"CommandStatus511", commandReply(0x01FF, ILLEGAL_REQUEST, INVALID_FIELD_IN_CDB, 0), FAILURE},
        RuleCase{"OtherSenseKey", commandReply(DEVICE_ERROR, 3, INVALID_FIELD_IN_CDB, 0), FAILURE},
        RuleCase{"OtherAsc", commandReply(DEVICE_ERROR, ILLEGAL_REQUEST, 0x25, 0), FAILURE},
        RuleCase{"NotCheckCondition", busyWithSense(), FAILURE},
        RuleCase{"LowLevelOverrun", ScriptedReply::transportFailure(LowLevelStatus::DATA_OVERRUN), OVERRUN_STATUS},
        RuleCase{"LowLevelUnderrun", ScriptedReply::transportFailure(LowLevelStatus::DATA_UNDERRUN), UNDERRUN_STATUS},
        RuleCase{"LowLevelOther", ScriptedReply::transportFailure(0x80000001), COMMUNICATION_ERROR},
        RuleCase{"LowLevelNextToOverrun", ScriptedReply::transportFailure(0x8000000E), COMMUNICATION_ERROR}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST_F(StorageModRules, RunningAgainKeepsOneRulePerKey)
{
    registerStorageModOperations();

    SCSIStatus::removeCommandStatusRule(DEVICE_ERROR, 2, ILLEGAL_REQUEST, INVALID_FIELD_IN_CDB, SCSIStatus::ANY_BYTE);
    SCSIStatus::removeLowLevelStatusRule(LowLevelStatus::DATA_OVERRUN);

    EXPECT_STREQ(mappedStatus(commandReply(DEVICE_ERROR, ILLEGAL_REQUEST, INVALID_FIELD_IN_CDB, 0)), FAILURE);
    EXPECT_STREQ(mappedStatus(ScriptedReply::transportFailure(LowLevelStatus::DATA_OVERRUN)), COMMUNICATION_ERROR);
    EXPECT_STREQ(mappedStatus(commandReply(DEVICE_ERROR, ILLEGAL_REQUEST, INVALID_FIELD_IN_PARAMETER_LIST, 0)),
                 PARAMETER_LIST_STATUS);
    EXPECT_STREQ(mappedStatus(ScriptedReply::transportFailure(LowLevelStatus::DATA_UNDERRUN)), UNDERRUN_STATUS);
}

TEST_F(StorageModRules, RunningAgainMovesTheRulesBehindLaterOnes)
{
    static const char broad[] = "BROAD";
    const ScriptedReply cdbError = commandReply(DEVICE_ERROR, ILLEGAL_REQUEST, INVALID_FIELD_IN_CDB, 0x07);
    SCSIStatus::addCommandStatusRule(SCSIStatus::ANY_COMMAND_STATUS, 2, ILLEGAL_REQUEST, SCSIStatus::ANY_BYTE,
                                     SCSIStatus::ANY_BYTE, broad);
    EXPECT_STREQ(mappedStatus(cdbError), CDB_STATUS);

    registerStorageModOperations();
    EXPECT_EQ(mappedStatus(cdbError), broad);

    SCSIStatus::removeCommandStatusRule(SCSIStatus::ANY_COMMAND_STATUS, 2, ILLEGAL_REQUEST, SCSIStatus::ANY_BYTE,
                                        SCSIStatus::ANY_BYTE);
    EXPECT_STREQ(mappedStatus(cdbError), CDB_STATUS);
}

TEST_F(StorageModRules, RunningTheRegistrationsAgainRecordsNothingNew)
{
    registerConfigModOperations();
    const DeviceOperationRegistrationTables& tables = GetDeviceOperationRegistrationTables();
    const std::size_t registries = tables.registries.size();
    const std::size_t pairs = tables.typeOperations.size();
    const std::size_t creators = tables.creators.size();

    registerStorageModOperations();
    registerConfigModOperations();

    EXPECT_EQ(tables.registries.size(), registries);
    EXPECT_EQ(tables.typeOperations.size(), pairs);
    EXPECT_EQ(tables.creators.size(), creators);
}

} // namespace
