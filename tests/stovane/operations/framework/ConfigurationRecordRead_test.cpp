#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "commands/LogicalDriveCommand.h"
#include "commands/TolkTraits.h"
#include "interface/MAVEModNames.h"
#include "operations/framework/ConfigurationRecordRead.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "tests/stovane/commands/LogicalDriveConfigRecords.h"
#include "tests/stovane/commands/ScriptedDevices.h"

namespace {

namespace Names = Interface::MAVEMod::OperationReturn;

using TestSupport::bytesOf;
using TestSupport::threeDrives;

struct ReadCase {
    const char* name;
    TestSupport::ScriptedReply reply;
    bool read;
    const char* status;
};

TestSupport::ScriptedReply withRecord(const LOGICAL_DRIVE_CONFIG& record)
{
    return TestSupport::ScriptedReply::withData(bytesOf(record));
}

TestSupport::ScriptedReply shortReply()
{
    TestSupport::ScriptedReply reply = withRecord(threeDrives());
    reply.commandStatus = 2;
    return reply;
}

// The read that array and drive discovery make of each configuration record.
TEST(ReadConfigurationRecord, DecodesOnlyARecordReadWholeThatHoldsTogether)
{
    LOGICAL_DRIVE_CONFIG broken = threeDrives();
    broken.wAssignedDrives = 0xF2E8;
    const ReadCase cases[] = {
        {"a record that holds together", withRecord(threeDrives()), true, Names::ATTR_VALUE_STATUS_SUCCESS},
        {"a record that does not", withRecord(broken), false, Names::ATTR_VALUE_STATUS_FAILURE},
        {"a record cut short", shortReply(), false, Names::ATTR_VALUE_STATUS_FAILURE},
        {"a refused read", TestSupport::ScriptedReply::checkCondition(5, 0x24, 0), false, Names::ATTR_VALUE_STATUS_FAILURE},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::ScriptedTOLKDevice controller;
        controller.script.add(c.reply);
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> command;
        command.setRetryCount(0);
        Core::OperationReturn result;
        EXPECT_EQ(Operations::readConfigurationRecord(command, controller, controller, result), c.read);
        EXPECT_EQ(result.GetValueFor(Names::ATTR_NAME_STATUS), c.status);
    }
}

// The status record of the same walk is checked by its own rules: a unit status no controller
// defines is not a status.
TEST(ReadConfigurationRecord, ChecksAStatusRecordByTheStatusRules)
{
    for (const std::uint8_t unitStatus : {std::uint8_t{3}, std::uint8_t{0xA6}}) {
        SCOPED_TRACE(int{unitStatus});
        LOGICAL_DRIVE_STATUS record{};
        record.bUnitStatus = unitStatus;
        std::vector<std::uint8_t> bytes(sizeof record);
        std::memcpy(bytes.data(), &record, sizeof record);
        TestSupport::ScriptedTOLKDevice controller;
        controller.script.add(TestSupport::ScriptedReply::withData(bytes));
        SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> command(SenseLogicalDriveStatusTrait::DEFAULT_SIZE);
        command.setRetryCount(0);
        Core::OperationReturn result;
        const bool defined = unitStatus == 3;
        EXPECT_EQ(Operations::readConfigurationRecord(command, controller, controller, result), defined);
        EXPECT_EQ(result.GetValueFor(Names::ATTR_NAME_STATUS),
                  defined ? Names::ATTR_VALUE_STATUS_SUCCESS : Names::ATTR_VALUE_STATUS_FAILURE);
    }
}

} // namespace
