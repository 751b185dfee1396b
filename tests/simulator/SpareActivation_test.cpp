/*
 * Follows one setting, predictive spare activation, from machine text to controller and back. The
 * file tests pass generated JSON straight to the reader and writer, while the command tests start
 * a SimulatedMachine and compare its file text before and after each write. Both kinds build their
 * input with machineWith, and the command tests look at a single flag byte of a 512-byte record.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "simulator/machine/SpareActivationField.h"
#include "support/SimulatedMachine.h"

// A controller's spare activation: the machine file's `spareActivation`, as the loader checks
// it and the writer keeps it, bit 7 of the drive-configuration flags of the controller
// parameters (0x64), and Set Controller Parameters (0x63), which changes it.
namespace {

using TestSupport::legacyRead;
using TestSupport::legacyWrite;

// Byte offset into the parameter record, used for the reply that is read as well as for the record
// that is written.
constexpr std::size_t DRIVE_CONFIGURATION_FLAGS = 125;
constexpr std::uint8_t PREDICTIVE = 0x80;

// The fields are pasted behind the empty drives list, inside the controller object, so they must
// be empty or begin with a comma.
std::string machineWith(const std::string& fields)
{
    return R"({"controllers": [{"model": "Vantis Quorvel", "family": "legacy", "slot": 3, "serialNumber": "SER1",
        "firmware": "6.60", "drives": [])" +
           fields + "}]}";
}

const std::string FEATURE = R"(, "features": ["predictiveSpareRebuild"])";

std::uint8_t flagsReported()
{
    // With at(), a reply shorter than 126 bytes throws instead of being read past its end.
    return legacyRead(0x64, 0, 512).data.at(DRIVE_CONFIGURATION_FLAGS);
}

std::vector<std::uint8_t> parameters(std::uint8_t flags)
{
    // Bytes other than the flags stay zero, so the flag byte is the only thing a test varies.
    std::vector<std::uint8_t> record(512, 0);
    record[DRIVE_CONFIGURATION_FLAGS] = flags;
    return record;
}

TEST(SpareActivationFile, AValueOtherThanTheTwoOrOneWithoutTheFeatureIsRefused)
{
    // The first case has the feature, so the value itself is what gets refused; the second has an
    // accepted value and fails for lack of the feature alone.
    const std::pair<std::string, const char*> cases[] = {
        {FEATURE + R"(, "spareActivation": "sometimes")",
         "$.controllers[0].spareActivation: \"sometimes\" is not one of \"failure\", \"predictive\""},
        {R"(, "spareActivation": "failure")", "$.controllers[0].spareActivation: needs the \"predictiveSpareRebuild\" feature"},
    };
    for (const auto& [fields, message] : cases) {
        const Simulator::MachineReadResult result = Simulator::readMachine(machineWith(fields), "m.json");
        EXPECT_FALSE(result.ok) << fields;
        EXPECT_EQ(result.message, std::string("machine file m.json: ") + message) << fields;
    }
}

TEST(SpareActivationFile, TheChoiceSurvivesAWriteBackAndIsLeftOutWithoutIt)
{
    const Simulator::MachineReadResult first = Simulator::readMachine(machineWith(FEATURE + R"(, "spareActivation": "failure")"), "a.json");
    ASSERT_TRUE(first.ok) << first.message;
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult second = Simulator::readMachine(written, "b.json");
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_EQ(second.machine.controllers[0].spareActivation, "failure");
    EXPECT_FALSE(Simulator::predictiveSpareActivation(second.machine.controllers[0]));
    const Simulator::MachineReadResult plain = Simulator::readMachine(machineWith(FEATURE), "c.json");
    ASSERT_TRUE(plain.ok) << plain.message;
    // The default is worked out from the feature and not written down: the field stays absent from
    // the text although predictiveSpareActivation answers true.
    EXPECT_EQ(Simulator::writeMachine(plain.machine).find("spareActivation"), std::string::npos);
    EXPECT_TRUE(Simulator::predictiveSpareActivation(plain.machine.controllers[0])) << "the feature's default";
}

TEST(SpareActivationCommands, TheParameterRecordReportsAndChangesTheMode)
{
    // The commands below name no machine, so this object has to stay alive while they are sent.
    TestSupport::SimulatedMachine machine{machineWith(FEATURE)};
    EXPECT_EQ(flagsReported() & PREDICTIVE, PREDICTIVE);
    const std::string before = machine.fileText();
    EXPECT_EQ(legacyWrite(0x63, 0, parameters(PREDICTIVE)).result, 0);
    EXPECT_EQ(machine.fileText(), before) << "the same mode stores nothing";

    // 0x41 sets bits 6 and 0 but not bit 7, so it asks for activation on failure whatever the
    // other bits say.
    EXPECT_EQ(legacyWrite(0x63, 0, parameters(0x41)).result, 0);
    EXPECT_EQ(flagsReported() & PREDICTIVE, 0);
    EXPECT_NE(machine.fileText().find(R"("spareActivation": "failure")"), std::string::npos);

    EXPECT_EQ(legacyWrite(0x63, 0, parameters(PREDICTIVE)).result, 0);
    EXPECT_EQ(flagsReported() & PREDICTIVE, PREDICTIVE);
    EXPECT_NE(machine.fileText().find(R"("spareActivation": "predictive")"), std::string::npos);
}

TEST(SpareActivationCommands, ARecordTheControllerCannotTakeChangesNothing)
{
    // The first record is well formed but its controller lacks the feature. The second has the
    // feature but ends at 100 bytes, before the flags at offset 125.
    const std::pair<std::string, std::vector<std::uint8_t>> cases[] = {
        {"", parameters(PREDICTIVE)},  // no predictive spare rebuild
        {FEATURE, std::vector<std::uint8_t>(100, 0)},
    };
    for (const auto& [fields, record] : cases) {
        TestSupport::SimulatedMachine machine{machineWith(fields)};
        const std::string before = machine.fileText();
        const TestSupport::Passthrough sent = legacyWrite(0x63, 0, record);
        EXPECT_NE(sent.commandStatus(), 0) << fields;
        EXPECT_EQ(machine.fileText(), before) << fields;
    }
}

}  // namespace
