// The emulated controller's performance monitoring: Start and Stop switch the state kept in
// the machine file, a refused one leaves the file as it was, and a Sample answers the counters
// of the file at the places the sample's header names; the reset bit zeroes them after it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "simulator/machine/MachineStore.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

namespace {

using Simulator::CommandOutcome;
using Simulator::ControllerPath;
using Simulator::LegacyCommand;

constexpr std::uint8_t START = 0xA7;
constexpr std::uint8_t SAMPLE = 0xA8;
constexpr std::uint8_t STOP = 0xA9;

const char* const MONITORED = R"("performanceMonitoring": {"enabled": false, "interval": 30, "percentBusy": 40,
    "logicalDrives": [{"number": 1, "reads": 100, "writes": 200, "latency": 7}],
    "physicalDrives": [{"number": 0, "reads": 11, "writes": 22, "latency": 3}, {"number": 300, "reads": 9}]})";

std::uint32_t word(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

class PerformanceMonitoring : public ::testing::Test {
protected:
    void load(const std::string& fields)
    {
        std::ofstream(m_folder.file("machine.json"))
            << R"({"controllers": [{"model": "Vantis Mundal", "family": "sas", "slot": 1, "serialNumber": "S1", "firmware": "1.0", )"
            << fields << R"(, "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}]}]})";
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
    }

    CommandOutcome send(std::uint8_t opcode, std::uint32_t address, std::vector<std::uint8_t>& data)
    {
        const LegacyCommand command{opcode, false, 0, address, 0, data.data(), static_cast<std::uint32_t>(data.size())};
        return Simulator::runLegacyCommand(store, ControllerPath{}, command);
    }
    CommandOutcome send(std::uint8_t opcode)
    {
        std::vector<std::uint8_t> none;
        return send(opcode, 0, none);
    }

    std::string fileText() const { return TestSupport::fileText(m_folder.file("machine.json")); }
    const Simulator::PerformanceMonitoringDescription& monitoring() { return store.machine().controllers.at(0).performanceMonitoring; }

    TestSupport::TempDirectory m_folder{"simulator-performance-monitoring"};
    Simulator::MachineStore store{m_folder.file("machine.json")};
};

TEST_F(PerformanceMonitoring, StartAndStopSwitchTheStateAndRefuseTheStateItHas)
{
    load(MONITORED);
    EXPECT_EQ(send(START).scsiStatus, 0);
    EXPECT_TRUE(monitoring().enabled);
    EXPECT_NE(fileText().find("\"enabled\": true"), std::string::npos) << "kept in the machine file";

    struct Refused {
        std::uint8_t opcode;
        std::uint8_t asc;
    };
    for (const Refused r : {Refused{START, 0x20}, Refused{STOP, 0x2C}}) {
        const std::string before = fileText();
        const CommandOutcome refused = send(r.opcode);
        ASSERT_EQ(refused.scsiStatus, 2) << int(r.opcode);
        ASSERT_GE(refused.sense.size(), 13u);
        EXPECT_EQ(refused.sense[2] & 0x0F, 5);
        EXPECT_EQ(static_cast<std::uint8_t>(refused.sense[12]), r.asc);
        EXPECT_EQ(fileText(), before) << "a refused switch changes nothing";
        if (r.opcode == START) {
            EXPECT_EQ(send(STOP).scsiStatus, 0);
        }
    }
    EXPECT_FALSE(monitoring().enabled);
}

TEST_F(PerformanceMonitoring, AControllerWithoutMonitoringRefusesItsCommands)
{
    load(R"("cache": {"size": "512 MiB"})");
    for (const std::uint8_t opcode : {START, SAMPLE, STOP}) {
        std::vector<std::uint8_t> data(5464, 0);
        EXPECT_EQ(send(opcode, 0x0C00, data).commandStatus, Simulator::ControllerStatus::INVALID_COMMAND) << int(opcode);
    }
}

TEST_F(PerformanceMonitoring, SampleCarriesTheCountersWhereItsHeaderSays)
{
    load(MONITORED);
    std::vector<std::uint8_t> probe(5464, 0);
    send(SAMPLE, 0x0C00, probe);
    const std::uint32_t total = word(probe, 72);
    EXPECT_EQ(total, 104u + 64u * 320u + 256u * 52u);
    std::vector<std::uint8_t> sample(total, 0);
    EXPECT_EQ(send(SAMPLE, 0x0C00, sample).transferred, total);
    EXPECT_EQ(word(sample, 0), 30u);
    EXPECT_EQ(word(sample, 4), 110u);
    EXPECT_EQ(word(sample, 8), 0x2u) << "the volume mask names logical drive 1";
    EXPECT_EQ(word(sample, 12), 40u);
    const std::uint32_t volumes = word(sample, 80);
    const std::uint32_t physicals = word(sample, 84);
    EXPECT_EQ(volumes, 104u);
    EXPECT_EQ(physicals, 104u + 64u * 320u);
    EXPECT_EQ(sample[100] | sample[101] << 8, 320);
    EXPECT_EQ(sample[102] | sample[103] << 8, 52);
    EXPECT_EQ(word(sample, volumes + 320 + 0), 200u) << "writes";
    EXPECT_EQ(word(sample, volumes + 320 + 4), 100u) << "reads";
    EXPECT_EQ(word(sample, volumes + 320 + 48), 7u) << "read latency";
    EXPECT_EQ(word(sample, physicals + 0), 11u);
    EXPECT_EQ(word(sample, physicals + 4), 22u);
    EXPECT_EQ(word(sample, physicals + 12), 3u);
    EXPECT_EQ(word(sample, volumes), 0u) << "logical drive 0 has no record in the file";
}

TEST_F(PerformanceMonitoring, ResetZeroesTheCountersAfterTheSample)
{
    load(MONITORED);
    std::vector<std::uint8_t> sample(40000, 0);
    EXPECT_EQ(send(SAMPLE, 0x0D00, sample).scsiStatus, 0);
    EXPECT_EQ(word(sample, 104 + 320 + 4), 100u) << "the sample before the reset";
    EXPECT_EQ(monitoring().logicalDrives.at(0).reads, 0u);
    EXPECT_EQ(monitoring().percentBusy, 0u);
    const Simulator::MachineReadResult reread = Simulator::readMachineFile(m_folder.file("machine.json"));
    ASSERT_TRUE(reread.ok) << reread.message;
    EXPECT_EQ(reread.machine.controllers[0].performanceMonitoring.physicalDrives.at(0).writes, 0u);
    EXPECT_EQ(reread.machine.controllers[0].performanceMonitoring.physicalDrives.at(1).number, 300u);
    EXPECT_EQ(Simulator::writeMachine(reread.machine), fileText()) << "the file reads back as written";
    std::vector<std::uint8_t> again(40000, 0);
    send(SAMPLE, 0x0C00, again);
    EXPECT_EQ(word(again, 104 + 320 + 4), 0u);
}

TEST(PerformanceMonitoringFields, TheLoaderChecksTheMonitoringFields)
{
    struct Case {
        const char* what;
        std::string field;
        std::string problem;
    };
    const Case cases[] = {
        {"a busy percentage above 100", R"("performanceMonitoring": {"percentBusy": 101})", "percentBusy"},
        {"a drive named twice", R"("performanceMonitoring": {"logicalDrives": [{"number": 2}, {"number": 2}]})", "another record"},
        {"a record without its number", R"("performanceMonitoring": {"physicalDrives": [{"reads": 2}]})", "number"},
        {"a number past the largest", R"("performanceMonitoring": {"physicalDrives": [{"number": 1024}]})", "number"},
        {"an unknown field", R"("performanceMonitoring": {"busy": 1})", "busy"},
    };
    for (const Case& c : cases) {
        TestSupport::TempDirectory folder("performance-monitoring-fields");
        const std::string file = folder.file("machine.json");
        std::ofstream(file) << R"({"controllers": [{"model": "Vantis Mundal", "family": "sas", "slot": 1, "serialNumber": "S1", "firmware": "1.0", )"
                            << c.field
                            << R"(, "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}]}]})";
        const Simulator::MachineReadResult result = Simulator::readMachineFile(file);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_NE(result.message.find(c.problem), std::string::npos) << c.what << ": " << result.message;
        EXPECT_NE(result.message.find("performanceMonitoring"), std::string::npos) << c.what << ": " << result.message;
    }
}

} // namespace
