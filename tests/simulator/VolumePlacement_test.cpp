/*
 * Checks placement along two paths: through commands sent to a simulated machine, and directly
 * through the machine file reader and writer. machineWith builds the file text with the part under
 * test spliced into the second logical drive, and the two command helpers carry whole
 * LOGICAL_DRIVE_CONFIG records to and from the controller. A change starts from a sensed record,
 * so the fields a test leaves alone go back as they were reported. The command helpers take no
 * machine, so a SimulatedMachine must be alive before they are called. The effect of a write is
 * judged by sensing again and by the machine's file text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

// Where the emulated controller keeps a logical drive on the drives of its array: the data
// offset and alignment the machine file gives, reported by Sense Configuration and taken from
// the records Set Configuration writes, which rewrite a logical drive in its place.
namespace {

using TestSupport::Passthrough;

// Two logical drives of 1 GB on a RAID 1 array: 1953125 blocks each, the second placed at
// block 2097152 with an alignment of 1 MiB.
std::string machineWith(const std::string& secondPlacement)
{
    // The placement lands inside the braces of the second drive, right after its size, so it must
    // be empty or begin with a comma, as PLACED does.
    return R"({"controllers": [{
    "model": "Vantis Beltorn", "family": "legacy", "slot": 3, "serialNumber": "SERIAL01", "firmware": "2.14",
    "drives": [
      {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL DG0300"}
    ],
    "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [
      {"raid": "1", "size": "1 GB"},
      {"raid": "1", "size": "1 GB")" +
           secondPlacement + R"(}]}]}]})";
}

// 1024 KiB is 2048 blocks of 512 bytes, or 2 to the power 11, which is why the tests look for an
// alignment of 11. Block 2097152 is a multiple of 2048, so the offset fits the alignment.
const std::string PLACED = R"(, "dataOffset": 2097152, "alignment": "1024 KiB")";
// 1000000000 bytes / 512 = 1953125, so the first drive fills blocks 0 to 1953124 and this is the
// first block after it.
constexpr std::uint32_t FIRST_END = 1953125;

LOGICAL_DRIVE_CONFIG senseConfiguration(unsigned number)
{
    const Passthrough sent = TestSupport::legacyRead(0x50, static_cast<std::uint16_t>(number), sizeof(LOGICAL_DRIVE_CONFIG));
    // EXPECT and not ASSERT: a failed ASSERT returns without a value, which does not compile in a
    // function that returns a record.
    EXPECT_EQ(sent.commandStatus(), 0);
    LOGICAL_DRIVE_CONFIG record{};
    // The smaller of the two sizes bounds the copy, so a short reply leaves the rest of the record
    // zero and nothing is read past its data.
    std::memcpy(&record, sent.data.data(), std::min(sizeof record, sent.data.size()));
    return record;
}

// The status is left to the caller, since some tests expect the write to be refused.
Passthrough setConfiguration(unsigned number, const LOGICAL_DRIVE_CONFIG& record)
{
    std::vector<std::uint8_t> data(sizeof record);
    std::memcpy(data.data(), &record, sizeof record);
    return TestSupport::legacyWrite(0x51, static_cast<std::uint16_t>(number), data);
}

TEST(VolumePlacement, SenseConfigurationReportsTheOffsetAndAlignmentTheFileGives)
{
    TestSupport::SimulatedMachine machine{machineWith(PLACED)};
    const LOGICAL_DRIVE_CONFIG first = senseConfiguration(0);
    EXPECT_EQ(first.dwDataOffset, 0U);
    EXPECT_EQ(first.bLogicalDriveAlignment, 0);
    const LOGICAL_DRIVE_CONFIG second = senseConfiguration(1);
    EXPECT_EQ(second.dwDataOffset, 2097152U);
    EXPECT_EQ(second.qwExtendedOffsetToData, 2097152U);
    EXPECT_EQ(second.bLogicalDriveAlignment, 11);

    // Made while the first machine is still alive; the next sense must be answered by this one,
    // with 1953125 and not 2097152.
    TestSupport::SimulatedMachine packed{machineWith("")};
    EXPECT_EQ(senseConfiguration(1).dwDataOffset, FIRST_END) << "without an offset: right after the drive before it";
}

TEST(VolumePlacement, ARewrittenDriveMovesInItsPlaceAndTheFileKeepsIt)
{
    // With no placement given, drive 1 starts at block 1953125, so the write below really moves
    // it.
    TestSupport::SimulatedMachine machine{machineWith("")};
    LOGICAL_DRIVE_CONFIG record = senseConfiguration(1);
    record.dwDataOffset = 2097152;
    record.bLogicalDriveAlignment = 11;
    EXPECT_EQ(setConfiguration(1, record).commandStatus(), 0);
    EXPECT_EQ(senseConfiguration(1).dwDataOffset, 2097152U);
    EXPECT_EQ(senseConfiguration(1).bLogicalDriveAlignment, 11);

    const Simulator::MachineReadResult kept = Simulator::readMachine(machine.fileText(), "kept.json");
    ASSERT_TRUE(kept.ok) << kept.message;
    const auto& drives = kept.machine.controllers[0].arrays[0].logicalDrives;
    ASSERT_EQ(drives.size(), 2U);
    EXPECT_EQ(drives[1].number, 1U) << "the rewritten drive keeps its place";
    EXPECT_EQ(drives[1].placement.dataOffset, std::optional<std::uint64_t>(2097152));
    EXPECT_EQ(drives[1].placement.alignmentExponent, 11U);

    // The record sent back for drive 0 holds offset 0, yet the file must not gain a dataOffset for
    // it, nor may drive 1 lose the one set above.
    EXPECT_EQ(setConfiguration(0, senseConfiguration(0)).commandStatus(), 0);
    const Simulator::MachineReadResult again = Simulator::readMachine(machine.fileText(), "again.json");
    ASSERT_TRUE(again.ok) << again.message;
    EXPECT_EQ(again.machine.controllers[0].arrays[0].logicalDrives[0].number, 0U) << "rewriting the first drive keeps it first";
    const auto& rewritten = again.machine.controllers[0].arrays[0].logicalDrives;
    EXPECT_FALSE(rewritten[0].placement.dataOffset.has_value());
    EXPECT_EQ(rewritten[1].placement.dataOffset, std::optional<std::uint64_t>(2097152)) << "the other drive does not move";
}

TEST(VolumePlacement, AnOffsetIntoAnotherDriveOrPastTheDrivesIsRefused)
{
    TestSupport::SimulatedMachine machine{machineWith(PLACED)};
    const struct {
        const char* what;
        std::uint32_t offset;
    } cases[] = {
        {"inside the drive before it", FIRST_END - 1},
        {"past the end of the drives", 600000000},
    };
    // Block 1953124 is the last one of drive 0, and 600000000 blocks are 307.2 GB, more than a 300
    // GB drive holds. A refused write must leave the file text and the sensed offset as they were,
    // so each round starts from the same 2097152.
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        const std::string before = machine.fileText();
        LOGICAL_DRIVE_CONFIG record = senseConfiguration(1);
        record.dwDataOffset = item.offset;
        EXPECT_NE(setConfiguration(1, record).commandStatus(), 0);
        EXPECT_EQ(machine.fileText(), before);
        EXPECT_EQ(senseConfiguration(1).dwDataOffset, 2097152U);
    }
}

TEST(VolumePlacementFile, ThePlacementSurvivesAWriteBackAndBadOnesAreRefused)
{
    const Simulator::MachineReadResult first = Simulator::readMachine(machineWith(PLACED), "first.json");
    ASSERT_TRUE(first.ok) << first.message;
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult second = Simulator::readMachine(written, "second.json");
    ASSERT_TRUE(second.ok) << second.message;
    // Two written texts are compared, not the hand-made one, whose layout the writer need not
    // keep: reading and writing once more must change nothing.
    EXPECT_EQ(Simulator::writeMachine(second.machine), written);
    EXPECT_EQ(second.machine.controllers[0].arrays[0].logicalDrives[1].placement.alignmentExponent, 11U);

    const struct {
        std::string placement;
        std::string message;
    } cases[] = {
        {R"(, "dataOffset": 1000)", "$.controllers[0].arrays[0].logicalDrives[1].dataOffset: logical drive 1 starts inside the "
                                    "logical drive before it"},
        {R"(, "alignment": "1000 B")", "$.controllers[0].arrays[0].logicalDrives[1].alignment: expected a power of two from 512 "
                                       "bytes to 16 MiB"},
        {R"(, "alignment": "32 MiB")", "$.controllers[0].arrays[0].logicalDrives[1].alignment: expected a power of two"},
    };
    // Each message is looked for as a part of the whole, so the file name is left out. Block 1000
    // lies before 1953125; 1000 B is no power of two; 32 MiB is one, but above the 16 MiB limit.
    for (const auto& item : cases) {
        SCOPED_TRACE(item.placement);
        const Simulator::MachineReadResult refused = Simulator::readMachine(machineWith(item.placement), "broken.json");
        EXPECT_FALSE(refused.ok);
        EXPECT_NE(refused.message.find(item.message), std::string::npos) << refused.message;
    }
}

} // namespace
