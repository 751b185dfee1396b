#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

// The emulated controller's maintenance state (Sense and Set Maintenance) and the drives'
// monitoring statistics (Sense, Set and Reset MNP Statistics): what the machine file holds,
// what the commands answer and change, and that a refused command leaves the file as it was.
namespace {

using Bytes = std::vector<std::uint8_t>;
using TestSupport::fieldAt;
using TestSupport::legacyRead;
using TestSupport::legacyWrite;

constexpr std::uint8_t SENSE_MAINTENANCE = 0x17;
constexpr std::uint8_t SET_MAINTENANCE = 0x16;
constexpr std::uint8_t MNP_STATISTICS = 0xA0;
constexpr std::uint8_t SET_MNP_STATISTICS = 0xF3;
constexpr std::size_t EXTENDED_FIELD = 264;
constexpr std::size_t TOTAL_LENGTH_FIELD = 268;
constexpr std::size_t PREDICTIVE_FAILURES = 208;
constexpr std::size_t SECTORS_READ = 72;
constexpr std::size_t REFERENCE_TIME = 68;

std::string drive(unsigned bay, const std::string& extra = "")
{
    return R"({"port": "1I", "box": 1, "bay": )" + std::to_string(bay) +
           R"(, "size": "300 GB", "type": "sas", "serialNumber": "D)" + std::to_string(bay) + R"(", "model": "TARSEL DG0300")" +
           extra + "}";
}

std::string machineWith(const std::string& family, const std::string& controllerExtra, const std::string& firstDriveExtra = "")
{
    return R"({"controllers": [{"model": "Vantis Mundal", "family": ")" + family +
           R"(", "slot": 3, "serialNumber": "SER1", "firmware": "6.60", "drives": [)" + drive(1, firstDriveExtra) + ", " +
           drive(2) + ", " + drive(3) + "]" + controllerExtra + "}]}";
}

const std::string BLINKING =
    R"(, "maintenance": {"duration": 36001, "elapsed": 12, "blinking": ["1I:1:2"], "loadTestA": ["1I:1:1", "1I:1:2"]})";

TEST(MaintenanceFile, TheStateSurvivesAWriteBackAndIsLeftOutWithoutIt)
{
    const std::string counters = R"(, "counters": {"predictiveFailures": 2}, "countersSinceReset": {"sectorsRead": 7})";
    const Simulator::MachineReadResult first = Simulator::readMachine(machineWith("sas", BLINKING, counters), "first.json");
    ASSERT_TRUE(first.ok) << first.message;
    const Simulator::ControllerDescription& controller = first.machine.controllers[0];
    EXPECT_EQ(controller.maintenance.duration, 36001u);
    EXPECT_EQ(controller.maintenance.blinking, (std::vector<std::string>{"1I:1:2"}));
    ASSERT_TRUE(controller.drives[0].health.countersSinceReset);
    EXPECT_EQ(controller.drives[0].health.countersSinceReset->at("sectorsRead"), 7u);
    EXPECT_FALSE(controller.drives[1].health.countersSinceReset);
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult second = Simulator::readMachine(written, "second.json");
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_EQ(Simulator::writeMachine(second.machine), written);
    EXPECT_EQ(second.machine.controllers[0].maintenance.loadTestA, (std::vector<std::string>{"1I:1:1", "1I:1:2"}));

    const Simulator::MachineReadResult plain = Simulator::readMachine(machineWith("sas", ""), "plain.json");
    ASSERT_TRUE(plain.ok) << plain.message;
    const std::string plainText = Simulator::writeMachine(plain.machine);
    EXPECT_EQ(plainText.find("maintenance"), std::string::npos);
    EXPECT_EQ(plainText.find("countersSinceReset"), std::string::npos);

    // An empty set since the reset is kept: the statistics were reset.
    const Simulator::MachineReadResult reset =
        Simulator::readMachine(machineWith("sas", "", R"(, "countersSinceReset": {})"), "reset.json");
    ASSERT_TRUE(reset.ok) << reset.message;
    EXPECT_NE(Simulator::writeMachine(reset.machine).find("\"countersSinceReset\": {}"), std::string::npos);
}

TEST(MaintenanceFile, ImpossibleStatesAreRefused)
{
    const std::pair<std::string, std::string> cases[] = {
        {R"(, "maintenance": {"blinking": ["1I:1:9"]})", "$.controllers[0].maintenance.blinking[0]: no drive of the controller is at 1I:1:9"},
        {R"(, "maintenance": {"loadTestB": ["1I:1:1", "1I:1:1"]})", "$.controllers[0].maintenance.loadTestB[1]: 1I:1:1 is listed twice"},
        {R"(, "maintenance": {"blinking": [3]})", "$.controllers[0].maintenance.blinking[0]: expected a drive location such as \"1I:1:1\""},
        {R"(, "maintenance": {"duration": -1})", "$.controllers[0].maintenance.duration: expected a whole number of 0 or more"},
        {R"(, "maintenance": {"blink": []})", "$.controllers[0].maintenance.blink: unknown field"},
    };
    for (const auto& [extra, message] : cases) {
        const Simulator::MachineReadResult result = Simulator::readMachine(machineWith("sas", extra), "m.json");
        EXPECT_FALSE(result.ok) << extra;
        EXPECT_EQ(result.message, "machine file m.json: " + message) << extra;
    }
    const Simulator::MachineReadResult counters =
        Simulator::readMachine(machineWith("sas", "", R"(, "countersSinceReset": {"seekCount": "many"})"), "m.json");
    EXPECT_FALSE(counters.ok);
    EXPECT_NE(counters.message.find("$.controllers[0].drives[0].countersSinceReset.seekCount"), std::string::npos) << counters.message;
}

TEST(MaintenanceCommands, SenseReportsTheFlagsWhereTheFamilyKeepsThem)
{
    struct Case {
        const char* family;
        std::uint32_t length;
        std::size_t secondDriveAt; // the flag byte of the second drive
    };
    const Case cases[] = {{"legacy", 512, 8 + 1 + 128}, {"sas", 288 + 256, 288 + 1}};
    for (const Case& c : cases) {
        TestSupport::SimulatedMachine machine{machineWith(c.family, BLINKING)};
        const TestSupport::Passthrough sense = legacyRead(SENSE_MAINTENANCE, 0, 1024);
        ASSERT_EQ(sense.commandStatus(), 0) << c.family;
        EXPECT_EQ(fieldAt<std::uint32_t>(sense.data, 0), 36001u) << c.family;
        EXPECT_EQ(fieldAt<std::uint32_t>(sense.data, 4), 12u) << c.family;
        EXPECT_EQ(fieldAt<std::uint32_t>(sense.data, TOTAL_LENGTH_FIELD), c.length) << c.family;
        EXPECT_EQ(sense.data[c.secondDriveAt], 0x03) << c.family;
        EXPECT_EQ(sense.data[c.secondDriveAt - 1], 0x02) << c.family;
        EXPECT_EQ(sense.data[c.secondDriveAt + 1], 0x00) << c.family;
        if (std::string(c.family) == "sas") {
            EXPECT_EQ(fieldAt<std::uint16_t>(sense.data, EXTENDED_FIELD), 288u);
        }
    }
}

TEST(MaintenanceCommands, SetReplacesTheStateInTheFile)
{
    TestSupport::SimulatedMachine machine{machineWith("sas", BLINKING)};
    Bytes payload = legacyRead(SENSE_MAINTENANCE, 0, 544).data;
    const std::uint32_t duration = 601;
    std::memcpy(payload.data(), &duration, sizeof duration);
    std::memset(payload.data() + 4, 0, 4);
    std::memset(payload.data() + 8, 0, 256);
    payload[288 + 1] = 0;
    payload[288 + 2] = 0x05;
    ASSERT_EQ(legacyWrite(SET_MAINTENANCE, 0, payload).commandStatus(), 0);
    const Simulator::MachineReadResult after = Simulator::readMachine(machine.fileText(), "after.json");
    ASSERT_TRUE(after.ok) << after.message;
    const Simulator::MaintenanceState& state = after.machine.controllers[0].maintenance;
    EXPECT_EQ(state.duration, 601u);
    EXPECT_EQ(state.elapsed, 0u);
    EXPECT_EQ(state.blinking, (std::vector<std::string>{"1I:1:3"}));
    EXPECT_EQ(state.loadTestA, (std::vector<std::string>{"1I:1:1"}));
    EXPECT_EQ(state.loadTestB, (std::vector<std::string>{"1I:1:3"}));
    // A fresh read sees the new state.
    EXPECT_EQ(legacyRead(SENSE_MAINTENANCE, 0, 544).data[288 + 2], 0x05);
}

TEST(MaintenanceCommands, ARefusedSetLeavesTheFileByteForByte)
{
    struct Case {
        const char* name;
        std::size_t length;
        std::uint16_t extended;
    };
    const Case cases[] = {
        {"shorter than the fixed part", 300, 288},
        {"no extended area on a large controller", 544, 0},
        {"extended area past the payload", 544, 400},
    };
    for (const Case& c : cases) {
        TestSupport::SimulatedMachine machine{machineWith("sas", BLINKING)};
        const std::string before = machine.fileText();
        Bytes payload(c.length, 0);
        std::memcpy(payload.data() + EXTENDED_FIELD, &c.extended, sizeof c.extended);
        EXPECT_EQ(legacyWrite(SET_MAINTENANCE, 0, payload).commandStatus(), 4) << c.name;
        EXPECT_EQ(machine.fileText(), before) << c.name;
    }
}

// The address of a statistics command: the drive in the top byte, the set and the action
// in the next two.
std::uint32_t statisticsAddress(unsigned drive, std::uint8_t set, std::uint8_t action)
{
    return drive << 24 | static_cast<std::uint32_t>(set) << 16 | static_cast<std::uint32_t>(action) << 8;
}

Bytes statistics(std::uint32_t predictiveFailures)
{
    Bytes payload(512, 0);
    std::memcpy(payload.data() + PREDICTIVE_FAILURES, &predictiveFailures, sizeof predictiveFailures);
    return payload;
}

Bytes guardText(char fill = 'G')
{
    Bytes payload(512, 0);
    std::memset(payload.data(), fill, 80);
    return payload;
}

const std::string COUNTERS = R"(, "counters": {"serviceHours": 3, "predictiveFailures": 2, "sectorsRead": 90})";

TEST(MNPStatisticsCommands, EachSetIsSensedByItsSelector)
{
    const struct {
        const char* name;
        std::string family;
        std::string driveExtra;
        unsigned addressed;
        std::uint8_t set;
        std::uint64_t sectorsRead;
    } cases[] = {
        {"since the factory", "sas", COUNTERS, 0, 0, 90},
        {"never reset: the same", "sas", COUNTERS, 0, 1, 90},
        {"since the reset", "sas", COUNTERS + R"(, "countersSinceReset": {"sectorsRead": 4})", 0, 1, 4},
        {"the older family's number + 128", "legacy", COUNTERS, 128, 0, 90},
    };
    for (const auto& c : cases) {
        TestSupport::SimulatedMachine machine{machineWith(c.family, "", c.driveExtra)};
        const TestSupport::Passthrough sense = legacyRead(MNP_STATISTICS, 0, 512, statisticsAddress(c.addressed, c.set, 2));
        ASSERT_EQ(sense.commandStatus(), 0) << c.name;
        EXPECT_EQ(fieldAt<std::uint64_t>(sense.data, SECTORS_READ), c.sectorsRead) << c.name;
    }
    TestSupport::SimulatedMachine machine{machineWith("sas", "", COUNTERS)};
    EXPECT_EQ(fieldAt<std::uint32_t>(legacyRead(MNP_STATISTICS, 0, 512, statisticsAddress(0, 0, 2)).data, REFERENCE_TIME), 180u);
    EXPECT_EQ(legacyRead(MNP_STATISTICS, 0, 512, statisticsAddress(0, 2, 2)).commandStatus(), 4);
    EXPECT_EQ(legacyRead(MNP_STATISTICS, 0, 512, statisticsAddress(9, 0, 2)).commandStatus(), 4);
}

TEST(MNPStatisticsCommands, ARemoteControllerTakesTheDriveFromTheTopByteAsWell)
{
    const std::uint8_t remoteLun[8] = {1, 0, 0, 1, 0, 0, 0, 0};
    TestSupport::SimulatedMachine machine{R"({"controllers": [{
      "model": "Vantis Bramolen SAS", "family": "sas", "slot": 4, "serialNumber": "HOST01", "firmware": "6.60", "drives": [],
      "remoteControllers": [{"model": "Vantis TRIVANE CL 2000", "serialNumber": "SHELF01", "firmware": "1.10", "drives": [
        {"port": "1E", "box": 1, "bay": 1, "size": "1 TB", "type": "sata", "serialNumber": "E1", "model": "M",
         "counters": {"sectorsRead": 11}},
        {"port": "1E", "box": 1, "bay": 2, "size": "1 TB", "type": "sata", "serialNumber": "E2", "model": "M",
         "counters": {"sectorsRead": 22}}]}]}]})"};
    for (const auto& [drive, sectors] : {std::pair{0u, 11u}, std::pair{1u, 22u}}) {
        const TestSupport::Passthrough sense = TestSupport::sendPassthrough(
            TestSupport::legacyCdb(MNP_STATISTICS, false, 0, statisticsAddress(drive, 0, 2), 512), Bytes(512, 0), false, remoteLun);
        ASSERT_EQ(sense.commandStatus(), 0) << drive;
        EXPECT_EQ(fieldAt<std::uint64_t>(sense.data, SECTORS_READ), sectors) << drive;
    }
}

TEST(MNPStatisticsCommands, SetChangesThePredictiveFailureCountOfTheNamedSetOnly)
{
    TestSupport::SimulatedMachine machine{machineWith("sas", "", COUNTERS)};
    ASSERT_EQ(legacyWrite(SET_MNP_STATISTICS, 0, statistics(0), statisticsAddress(0, 1, 8)).commandStatus(), 0);
    const auto sensed = [](std::uint8_t set) {
        return fieldAt<std::uint32_t>(legacyRead(MNP_STATISTICS, 0, 512, statisticsAddress(0, set, 2)).data, PREDICTIVE_FAILURES);
    };
    EXPECT_EQ(sensed(1), 0u);
    EXPECT_EQ(sensed(0), 2u);
    ASSERT_EQ(legacyWrite(SET_MNP_STATISTICS, 0, statistics(1), statisticsAddress(0, 0, 8)).commandStatus(), 0);
    EXPECT_EQ(sensed(0), 1u);
    EXPECT_EQ(sensed(1), 0u);
    // The other counters stay.
    EXPECT_EQ(fieldAt<std::uint64_t>(legacyRead(MNP_STATISTICS, 0, 512, statisticsAddress(0, 1, 2)).data, SECTORS_READ), 90u);
}

TEST(MNPStatisticsCommands, ResetZeroesTheSetSinceTheResetAndEraseBoth)
{
    TestSupport::SimulatedMachine machine{machineWith("sas", "", COUNTERS)};
    const auto sectors = [](std::uint8_t set) {
        return fieldAt<std::uint64_t>(legacyRead(MNP_STATISTICS, 0, 512, statisticsAddress(0, set, 2)).data, SECTORS_READ);
    };
    ASSERT_EQ(legacyWrite(MNP_STATISTICS, 0, guardText(), statisticsAddress(0, 0, 0x84)).commandStatus(), 0);
    EXPECT_EQ(sectors(1), 0u);
    EXPECT_EQ(sectors(0), 90u);
    EXPECT_NE(machine.fileText().find("\"countersSinceReset\": {}"), std::string::npos);
    ASSERT_EQ(legacyWrite(MNP_STATISTICS, 0, Bytes(512, 0), statisticsAddress(0, 0, 0x10)).commandStatus(), 0);
    EXPECT_EQ(sectors(0), 0u);
    EXPECT_EQ(machine.fileText().find("counters"), std::string::npos);
}

TEST(MNPStatisticsCommands, ARefusedChangeLeavesTheFileByteForByte)
{
    Bytes badGuard = guardText();
    badGuard[80] = 'X';
    const struct {
        const char* name;
        std::uint8_t opcode;
        Bytes data;
        std::uint32_t address;
    } cases[] = {
        {"reset all without the guard text", MNP_STATISTICS, Bytes(512, 0), statisticsAddress(0, 0, 0x84)},
        {"guard text without its zero byte", MNP_STATISTICS, badGuard, statisticsAddress(0, 0, 0x84)},
        {"guard text with a control character", MNP_STATISTICS, guardText('\n'), statisticsAddress(0, 0, 0x84)},
        {"reset of another set", MNP_STATISTICS, guardText(), statisticsAddress(0, 1, 0x84)},
        {"an unknown reset", MNP_STATISTICS, Bytes(512, 0), statisticsAddress(0, 0, 0x20)},
        {"set with another action", SET_MNP_STATISTICS, statistics(1), statisticsAddress(0, 0, 2)},
        {"set of an unknown set", SET_MNP_STATISTICS, statistics(1), statisticsAddress(0, 3, 8)},
        {"a drive that is not there", SET_MNP_STATISTICS, statistics(1), statisticsAddress(7, 0, 8)},
        {"a short payload", SET_MNP_STATISTICS, Bytes(100, 0), statisticsAddress(0, 0, 8)},
    };
    for (const auto& c : cases) {
        TestSupport::SimulatedMachine machine{machineWith("sas", "", COUNTERS)};
        const std::string before = machine.fileText();
        EXPECT_EQ(legacyWrite(c.opcode, 0, c.data, c.address).commandStatus(), 4) << c.name;
        EXPECT_EQ(machine.fileText(), before) << c.name;
    }
}

} // namespace
