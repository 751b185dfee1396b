/*
 * Sends two drive-log opcodes to a simulated controller as legacy read passthroughs and checks the
 * replies. A SimulatedMachine is built from machine file text at the start of a test, before
 * legacyRead is called, and the reply's result, command status and data are then compared. The
 * error log is read on both controller families, the monitoring parameters on the older one, and a
 * drive number that is not present must leave the machine file text as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "simulator/ControllerCommands.h"
#include "support/SimulatedMachine.h"

namespace {

using TestSupport::legacyRead;
using TestSupport::Passthrough;

constexpr std::uint8_t MNP_PARAMETER_CONTROL_OPCODE = 0xA4;
constexpr std::uint8_t PHYSICAL_DRIVE_ERROR_LOG_OPCODE = 0xA6;

std::string sasMachine()
{
    std::string machine = TestSupport::smallMachine();
    const std::string legacy = "\"family\": \"legacy\"";
    // The base text must contain the legacy family entry exactly as spelled here. If it did not,
    // find would return npos and replace would throw std::out_of_range.
    machine.replace(machine.find(legacy), legacy.size(), "\"family\": \"sas\"");
    return machine;
}

// The drive number's low byte goes into the top byte of the address word.
std::uint32_t addressOf(std::uint8_t drive) { return static_cast<std::uint32_t>(drive) << 24; }

struct LogCase {
    const char* name;
    bool sas;
    std::uint32_t length;
};

void PrintTo(const LogCase& c, std::ostream* out) { *out << c.name; }

class DriveErrorLog : public ::testing::TestWithParam<LogCase> {};

// An empty log of 20-byte entries in the form of the controller's family.
TEST_P(DriveErrorLog, IsEmptyInTheFormOfTheFamily)
{
    TestSupport::SimulatedMachine machine{GetParam().sas ? sasMachine() : TestSupport::smallMachine()};
    // Drive 2 becomes the address word 0x02000000.
    const Passthrough sent = legacyRead(PHYSICAL_DRIVE_ERROR_LOG_OPCODE, 0, GetParam().length, addressOf(2));
    ASSERT_EQ(sent.result, 0);
    EXPECT_EQ(sent.commandStatus(), 0);
    // Fatal on purpose, because the next checks read byte 0 and start a range at begin() + 1.
    ASSERT_EQ(sent.data.size(), GetParam().length);
    EXPECT_EQ(sent.data[0], 20);
    EXPECT_TRUE(std::all_of(sent.data.begin() + 1, sent.data.end(), [](std::uint8_t b) { return b == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Families, DriveErrorLog,
                         ::testing::Values(LogCase{"Parallel", false, 512}, LogCase{"Serial", true, 1536}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DriveLogReplies, TheMonitoringParametersAreZero)
{
    TestSupport::SimulatedMachine machine{TestSupport::smallMachine()};
    // The older family numbers its drives from 128: drive 1 is sent as 0x81.
    const Passthrough sent = legacyRead(MNP_PARAMETER_CONTROL_OPCODE, 0, 128, addressOf(0x81));
    ASSERT_EQ(sent.result, 0);
    EXPECT_EQ(sent.commandStatus(), 0);
    ASSERT_EQ(sent.data.size(), 128u);
    EXPECT_TRUE(std::all_of(sent.data.begin(), sent.data.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(DriveLogReplies, ADriveTheControllerDoesNotHoldIsRefusedAndNothingChanges)
{
    TestSupport::SimulatedMachine machine{TestSupport::smallMachine()};
    const std::string before = machine.fileText();
    for (const std::uint8_t opcode : {MNP_PARAMETER_CONTROL_OPCODE, PHYSICAL_DRIVE_ERROR_LOG_OPCODE}) {
        EXPECT_NE(legacyRead(opcode, 0, 512, addressOf(9)).commandStatus(), 0) << int{opcode};
    }
    // Compared after both opcodes have been refused, so a change made by either one shows here.
    EXPECT_EQ(machine.fileText(), before);
}

} // namespace
