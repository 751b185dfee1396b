/*
 * Feeds small machine descriptions to the loader as text and checks the optional time-out fault
 * fields and the command record in both directions. Good values must come through a read, a write
 * and a second read unchanged, and bad ones must be refused with exactly the expected message. No
 * command is sent to an emulated controller.
 */
#include <gtest/gtest.h>

#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

// The clock and the record of a time-out fault: checked by the loader with a clear message, and
// kept on write-back.
namespace {

using Simulator::readMachine;

// The fields are pasted straight after "seconds": 3, so a non-empty argument has to begin with a
// comma; an empty one gives a fault with neither optional field.
std::string withTimeout(const std::string& fields)
{
    return TestSupport::smallMachine(R"(, "faults": [{"kind": "timeout", "controller": 0, "controllerCommand": "0x50", "seconds": 3)" +
                                     fields + "}]");
}

TEST(TimeOutFaultFieldsTest, ClockAndRecordSurviveAWriteBack)
{
    const Simulator::MachineReadResult first = readMachine(withTimeout(R"(, "clock": "machine", "record": "hangs.txt")"), "m.json");
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_EQ(first.machine.faults[0].clock, "machine");
    EXPECT_EQ(first.machine.faults[0].record, "hangs.txt");
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult again = readMachine(written, "m.json");
    ASSERT_TRUE(again.ok) << again.message;
    EXPECT_EQ(again.machine.faults, first.machine.faults);
    const Simulator::MachineReadResult plain = readMachine(withTimeout(""), "m.json");
    ASSERT_TRUE(plain.ok) << plain.message;
    // Fields that were not given must not appear when written, so the writer adds no defaults to
    // the file.
    EXPECT_EQ(Simulator::writeMachine(plain.machine).find("\"clock\""), std::string::npos);
    EXPECT_EQ(Simulator::writeMachine(plain.machine).find("\"record\""), std::string::npos);
}

TEST(TimeOutFaultFieldsTest, BadValuesAreRefusedWithOneClearMessage)
{
    // One message serves every bad record name: empty, with a folder, leading upwards, the bare
    // parent folder, and 256 characters long.
    const std::string notBeside = "machine file m.json: $.faults[0].record: expected the name of a file beside the machine file";
    const struct {
        std::string fields;
        std::string message;
    } cases[] = {
        {R"(, "clock": "wall")", "machine file m.json: $.faults[0].clock: \"wall\" is not one of \"real\", \"machine\""},
        {R"(, "record": "")", notBeside},
        {R"(, "record": "logs/hangs")", notBeside},
        {R"(, "record": "../hangs")", notBeside},
        {R"(, "record": "..")", notBeside},
        {R"(, "record": ")" + std::string(256, 'h') + "\"", notBeside},
    };
    for (const auto& c : cases) {
        const Simulator::MachineReadResult result = readMachine(withTimeout(c.fields), "m.json");
        EXPECT_FALSE(result.ok) << c.fields;
        // Equality, not a search, so a second complaint added to the message would fail too.
        EXPECT_EQ(result.message, c.message) << c.fields;
    }
}

// The command record is kept on write-back and, like a fault's record, names a file beside the
// machine file.
TEST(TimeOutFaultFieldsTest, TheCommandRecordSurvivesAWriteBackAndLiesBesideTheMachineFile)
{
    // This field belongs to the machine as a whole, so its path in the refusal below is
    // $.commandRecord, without a fault index.
    const Simulator::MachineReadResult first = readMachine(TestSupport::smallMachine(R"(, "commandRecord": "sent.txt")"), "m.json");
    ASSERT_TRUE(first.ok) << first.message;
    const Simulator::MachineReadResult again = readMachine(Simulator::writeMachine(first.machine), "m.json");
    ASSERT_TRUE(again.ok) << again.message;
    EXPECT_EQ(again.machine.commandRecord, "sent.txt");
    const Simulator::MachineReadResult refused = readMachine(TestSupport::smallMachine(R"(, "commandRecord": "../sent")"), "m.json");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "machine file m.json: $.commandRecord: expected the name of a file beside the machine file");
}

} // namespace
