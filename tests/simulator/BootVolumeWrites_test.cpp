// The emulated controller keeps the boot volumes that Set Controller Parameters (0x63) names,
// in the machine file, and reports them again in Sense Controller Parameters (0x64); a record
// it refuses leaves the file as it was.
#include "simulator/devices/controllers/ControllerParameterWrites.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/ControllerLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineStore.h"
#include "simulator/machine/TextEncoding.h"
#include "support/TempDirectory.h"

namespace {

constexpr std::size_t PRIMARY_AT = offsetof(CONTROLLER_PARAMETERS, sPrimaryBootLUN);
constexpr std::size_t SECONDARY_AT = offsetof(CONTROLLER_PARAMETERS, sSecondaryBootLUN);
constexpr char SECOND_DRIVE_ID[] = "600508B1001C0000000000000000BEEF";

// A SAS-family controller with logical drives 0 and 1, the second with its own identifier;
// it boots from logical drive 0.
const char* const MACHINE = R"({
  "controllers": [
    {"model": "Vantis Mundal", "family": "sas", "slot": 3, "serialNumber": "BOOT01", "firmware": "6.60",
     "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}],
     "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [{"raid": "0", "size": "100 GB"},
                                                         {"raid": "0", "size": "100 GB", "uniqueId": "600508B1001C0000000000000000BEEF"}]}],
     "bootVolumes": {"primary": 0}}
  ]
})";

class BootVolumeWritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ofstream(file) << MACHINE;
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
    }

    std::vector<std::uint8_t> senseParameters()
    {
        std::vector<std::uint8_t> bytes(sizeof(CONTROLLER_PARAMETERS), 0xEE);
        const Simulator::LegacyCommand command{0x64, false, 0, 0, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size())};
        EXPECT_EQ(Simulator::runLegacyCommand(store, {0, std::nullopt}, command).commandStatus, 0);
        return bytes;
    }

    Simulator::CommandOutcome setParameters(std::vector<std::uint8_t> bytes)
    {
        const Simulator::LegacyCommand command{Simulator::SET_CONTROLLER_PARAMETERS, true, 0, 0, 0, bytes.data(),
                                               static_cast<std::uint32_t>(bytes.size())};
        return Simulator::runLegacyCommand(store, {0, std::nullopt}, command);
    }

    static std::string field(const std::vector<std::uint8_t>& record, std::size_t at)
    {
        return std::string(reinterpret_cast<const char*>(record.data() + at), 16);
    }

    static void put(std::vector<std::uint8_t>& record, std::size_t at, const std::string& identifier)
    {
        std::copy(identifier.begin(), identifier.end(), record.begin() + static_cast<std::ptrdiff_t>(at));
    }

    std::string fileText() const
    {
        std::ostringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }

    TestSupport::TempDirectory folder{"boot-volume-writes"};
    std::string file = folder.file("machine.json");
    Simulator::MachineStore store{file};
};

TEST_F(BootVolumeWritesTest, TheRecordsIdentifiersBecomeTheBootVolumesOfTheNextProcess)
{
    std::vector<std::uint8_t> record = senseParameters();
    const std::string first = field(record, PRIMARY_AT);
    ASSERT_NE(first, std::string(16, '\0'));
    put(record, PRIMARY_AT, *Simulator::fromHex(SECOND_DRIVE_ID));
    put(record, SECONDARY_AT, first);
    EXPECT_EQ(setParameters(record).commandStatus, 0);

    const Simulator::MachineReadResult reread = Simulator::readMachineFile(file);
    ASSERT_TRUE(reread.ok) << reread.message;
    EXPECT_EQ(reread.machine.controllers[0].roles.primaryBootVolume, 1u);
    EXPECT_EQ(reread.machine.controllers[0].roles.secondaryBootVolume, 0u);
    const std::vector<std::uint8_t> answered = senseParameters();
    EXPECT_EQ(field(answered, PRIMARY_AT), *Simulator::fromHex(SECOND_DRIVE_ID));
    EXPECT_EQ(field(answered, SECONDARY_AT), first);
}

TEST_F(BootVolumeWritesTest, ZeroIdentifiersLeaveBothPlacesEmpty)
{
    std::vector<std::uint8_t> record = senseParameters();
    put(record, PRIMARY_AT, std::string(16, '\0'));
    EXPECT_EQ(setParameters(record).commandStatus, 0);
    EXPECT_FALSE(Simulator::readMachineFile(file).machine.controllers[0].roles.primaryBootVolume);
    EXPECT_EQ(field(senseParameters(), PRIMARY_AT), std::string(16, '\0'));
}

TEST_F(BootVolumeWritesTest, ARefusedRecordLeavesTheMachineFileAsItWas)
{
    std::vector<std::uint8_t> unknown = senseParameters();
    put(unknown, SECONDARY_AT, std::string(16, '\x5A'));
    std::vector<std::uint8_t> shortRecord = senseParameters();
    shortRecord.resize(sizeof(CONTROLLER_PARAMETERS) - 1);
    const std::string before = fileText();
    for (const auto& record : {unknown, shortRecord}) {
        EXPECT_NE(setParameters(record).commandStatus, 0);
        EXPECT_EQ(fileText(), before);
    }
    EXPECT_EQ(store.machine().controllers[0].roles.primaryBootVolume, 0u);
}

} // namespace
