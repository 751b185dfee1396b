// The emulated array controller mirrors a RAID 0 logical drive onto new drives as the host's
// re-mirror asks: a temporary RAID 0 copy configured on the new drives (0x51), then the
// logical drive's own record as a mirror over both drive sets naming the copy (0x5E). The
// machine file keeps the mirror; a refused join leaves it byte for byte.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/SplitMirrorCommands.h"
#include "simulator/devices/controllers/SplitMirrorJoin.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineStore.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

namespace {

constexpr std::uint8_t SENSE_CONFIGURATION = 0x50;
constexpr std::uint8_t SET_CONFIGURATION = 0x51;

// A legacy controller with a RAID 0 array of drives 0 and 1 (logical drive 0) and two
// unassigned drives of the same size; `more` adds logical drives to the array.
std::string machine(const std::string& more = "")
{
    return R"({
  "controllers": [{
    "model": "Vantis Beltorn", "family": "legacy", "slot": 3, "serialNumber": "SERIAL01", "firmware": "2.14",
    "pci": {"bus": 6, "device": 0, "function": 0},
    "drives": [
      {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 3, "size": "300 GB", "type": "sas", "serialNumber": "D3", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 4, "size": "300 GB", "type": "sas", "serialNumber": "D4", "model": "TARSEL DG0300"}
    ],
    "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [{"raid": "0", "size": "100 GB"})" +
           more + R"(]}]
  }]
}
)";
}

class RemirrorJoinTest : public ::testing::Test {
protected:
    void start(const std::string& text)
    {
        std::ofstream(file) << text;
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
    }

    Simulator::CommandOutcome send(std::uint8_t opcode, unsigned unit, LOGICAL_DRIVE_CONFIG& record, bool toController = true)
    {
        const Simulator::LegacyCommand command{opcode, toController, unit, 0, 0, reinterpret_cast<std::uint8_t*>(&record), sizeof record};
        return Simulator::runLegacyCommand(store, Simulator::ControllerPath{0, std::nullopt}, command);
    }

    LOGICAL_DRIVE_CONFIG read(unsigned unit)
    {
        LOGICAL_DRIVE_CONFIG record{};
        EXPECT_EQ(send(SENSE_CONFIGURATION, unit, record, false).commandStatus, 0);
        return record;
    }

    static void assign(LOGICAL_DRIVE_CONFIG& record, std::uint8_t drives)
    {
        record.dwDriveAssignmentMap = 0;
        std::memset(record.pbBigDriveAssignmentMap, 0, sizeof record.pbBigDriveAssignmentMap);
        record.pbBigDriveAssignmentMap[0] = drives;
        record.wAssignedDrives = static_cast<std::uint16_t>(__builtin_popcount(drives));
    }

    // The temporary copy of logical drive 0 on drives 2 and 3, hidden from the host, sized as
    // the host makes it: by the logical drive's geometry and 64-bit block count alone.
    void configureTemporary(std::uint16_t extraCylinders = 0)
    {
        LOGICAL_DRIVE_CONFIG record = read(0);
        record.dwSignature = 0xA0000001;
        record.wFaultToleranceMode = 0;
        record.dwBlocksOnVolume = 0;
        record.logicalDriveParamTable.wMaxCylinders = static_cast<std::uint16_t>(record.logicalDriveParamTable.wMaxCylinders + extraCylinders);
        record.bBIOSDisableFlag = static_cast<std::uint8_t>(record.bBIOSDisableFlag | 0x02);
        assign(record, 0x0C);
        ASSERT_EQ(send(SET_CONFIGURATION, temporary, record).commandStatus, 0);
    }

    LOGICAL_DRIVE_CONFIG joinRequest()
    {
        LOGICAL_DRIVE_CONFIG record = read(0);
        record.bBreakUpFlags = Simulator::JOIN_REQUEST;
        record.wFaultToleranceMode = 2;
        record.wOtherVolumeDriveNumber = static_cast<std::uint16_t>(temporary);
        record.dwOtherVolumeSignature = 0;
        assign(record, 0x0F);
        return record;
    }

    std::string fileText() const { return TestSupport::fileText(file); }

    const Simulator::ControllerDescription& controller() { return store.machine().controllers.at(0); }

    // The lowest logical-drive number the controller leaves free.
    unsigned temporary = 1;
    TestSupport::TempDirectory folder{"remirror-join"};
    std::string file = folder.file("machine.json");
    Simulator::MachineStore store{file};
};

TEST_F(RemirrorJoinTest, TheLogicalDriveBecomesAMirrorOverBothDriveSetsAndTheCopyGoes)
{
    start(machine());
    configureTemporary();
    ASSERT_EQ(controller().arrays.size(), 2u) << "the copy stands on its drives";
    LOGICAL_DRIVE_CONFIG join = joinRequest();
    ASSERT_EQ(send(Simulator::JOIN_SPLIT_LOGICAL_DRIVE, 0, join).commandStatus, 0);
    ASSERT_EQ(controller().arrays.size(), 1u);
    const Simulator::ArrayDescription& mirrored = controller().arrays[0];
    EXPECT_EQ(mirrored.drives.size(), 4u);
    ASSERT_EQ(mirrored.logicalDrives.size(), 1u);
    EXPECT_EQ(mirrored.logicalDrives[0].number, 0u);
    EXPECT_EQ(mirrored.logicalDrives[0].raid, "1+0");
    const Simulator::MachineReadResult reread = Simulator::readMachineFile(file);
    ASSERT_TRUE(reread.ok) << reread.message;
    ASSERT_EQ(reread.machine.controllers[0].arrays.size(), 1u);
    EXPECT_EQ(reread.machine.controllers[0].arrays[0].logicalDrives.at(0).raid, "1+0");
}

TEST_F(RemirrorJoinTest, ACopyOfAnotherSizeIsRefused)
{
    start(machine());
    configureTemporary(1000);
    const std::string before = fileText();
    LOGICAL_DRIVE_CONFIG join = joinRequest();
    EXPECT_NE(send(Simulator::JOIN_SPLIT_LOGICAL_DRIVE, 0, join).commandStatus, 0);
    EXPECT_EQ(fileText(), before);
}

TEST_F(RemirrorJoinTest, AnArrayOfSeveralLogicalDrivesIsRefused)
{
    start(machine(R"(, {"raid": "0", "size": "20 GB"})"));
    temporary = 2;
    configureTemporary();
    const std::string before = fileText();
    LOGICAL_DRIVE_CONFIG join = joinRequest();
    EXPECT_NE(send(Simulator::JOIN_SPLIT_LOGICAL_DRIVE, 0, join).commandStatus, 0);
    EXPECT_EQ(fileText(), before);
}

} // namespace
