/*
 * Builds machine texts with and without a configuration area and checks them from two sides. One
 * group starts a simulated machine and sends it Identify and READ commands, comparing the returned
 * blocks with a copy computed here. The other group only reads and writes machine files: an area
 * must survive a round trip, and a wrong one must be refused with the path of its field.
 * `machineWith` supplies most of the texts, so a case usually differs from the next by a fragment
 * of JSON.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "payload_layouts/PhysicalDriveLayouts.h"
#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

// The configuration-data areas a controller keeps on its drives: where Identify Physical Drive
// says they lie, what the drives' blocks hold, and how the machine file gives them.
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t BLOCK = 512;

// `area` goes in behind the controller's firmware and `firstDrive` behind the first drive's model.
// Each fragment must therefore begin with a comma, and an empty one leaves the JSON valid. `size`
// applies to the first drive only.
std::string machineWith(const std::string& area, const std::string& firstDrive = "", const std::string& size = "600 GB")
{
    return R"({"controllers": [{
    "model": "Vantis Mundal", "family": "sas", "slot": 2, "serialNumber": "SER7", "firmware": "6.60")" +
           area + R"(,
    "drives": [
      {"port": "1I", "box": 1, "bay": 1, "size": ")" + size + R"(", "type": "sas", "serialNumber": "D1", "model": "TARSEL EG0600")" +
           firstDrive + R"(},
      {"port": "1I", "box": 1, "bay": 2, "size": "600 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL EG0600"}
    ]}]})";
}

const std::string AREA = R"(, "configurationArea": {"firstBlock": 2048, "blocks": 4, "signature": "NADR_RIS", "contents": "generation 12"})";

PHYSICAL_DRIVE_STATUS identify(unsigned number)
{
    // The drive number is sent in two parts, its high byte in the second argument and its low byte
    // in the top byte of the last. Drive 1 gives 0 and 0x01000000.
    const TestSupport::Passthrough sent =
        TestSupport::legacyRead(0x15, static_cast<std::uint16_t>(number & 0xFF00), sizeof(PHYSICAL_DRIVE_STATUS), (number & 0xFF) << 24);
    PHYSICAL_DRIVE_STATUS reply{};
    // Copies no more than was received; the fields a short reply does not reach stay zero.
    std::memcpy(&reply, sent.data.data(), std::min(sizeof reply, sent.data.size()));
    return reply;
}

// READ(10) or READ(16) of drive `number` of the SAS controller, by its physical LUN.
TestSupport::Passthrough readBlocks(unsigned number, std::uint64_t block, std::uint32_t count, bool sixteen = false)
{
    std::vector<std::uint8_t> cdb(sixteen ? 16 : 10, 0);
    cdb[0] = sixteen ? 0x88 : 0x28;
    if (sixteen) {
        // The block number goes in with its highest byte first, from byte 2 on. Block 2048 is
        // 0x800, so in READ(16) byte 8 becomes 0x08 and byte 9 zero; in READ(10) the same two
        // bytes are 4 and 5.
        for (int i = 0; i < 8; ++i)
            cdb[2 + i] = static_cast<std::uint8_t>(block >> (56 - 8 * i));
        // Only the low byte of the count is sent, so one read can ask for at most 255 blocks.
        cdb[13] = static_cast<std::uint8_t>(count);
    } else {
        for (int i = 0; i < 4; ++i)
            cdb[2 + i] = static_cast<std::uint8_t>(block >> (24 - 8 * i));
        cdb[8] = static_cast<std::uint8_t>(count);
    }
    const std::uint8_t lun[8] = {0, 0, 0, 0xC0, 0, 0, static_cast<std::uint8_t>(number), 1};
    // The buffer starts out filled with 0xEE, so bytes the drive leaves unwritten cannot be taken
    // for the zeros a test expects.
    return TestSupport::sendPassthrough(cdb, Bytes(count * BLOCK, 0xEE), false, lun);
}

// The copy the drive should hold: its number, the signature, the text, the closing sum.
Bytes expectedCopy(unsigned number, const std::string& text, std::size_t blocks = 4, const std::string& signature = "NADR_RIS",
                   std::size_t signatureAt = 8)
{
    Bytes copy(blocks * BLOCK, 0);
    copy[0] = static_cast<std::uint8_t>(number);
    std::memcpy(copy.data() + signatureAt, signature.data(), signature.size());
    // The text starts at byte 16 and must end before the two closing bytes, which leaves 512 - 16
    // - 2 = 494 bytes in an area of one block.
    std::memcpy(copy.data() + 16, text.data(), text.size());
    unsigned sum = 0;
    // Adds up all bytes but the last two, which take the sum itself, low byte first: a sum of
    // 0x1234 is stored as 0x34, 0x12. The number, signature and text must therefore be in place
    // before this loop.
    for (std::size_t i = 0; i + 2 < copy.size(); ++i)
        sum += copy[i];
    copy[copy.size() - 2] = static_cast<std::uint8_t>(sum & 0xFF);
    copy[copy.size() - 1] = static_cast<std::uint8_t>(sum >> 8 & 0xFF);
    return copy;
}

TEST(ConfigurationAreas, IdentifyPhysicalDriveGivesTheAreasPlace)
{
    TestSupport::SimulatedMachine machine{machineWith(AREA)};
    EXPECT_EQ(identify(1).qwRISStartingLBA, 2048u);
    EXPECT_EQ(identify(1).dwRISSize, 4u);
    // Created while the first machine still exists; from here on `identify` is answered by this
    // newer one, which reports zeros for a missing area.
    TestSupport::SimulatedMachine plain{machineWith("")};
    EXPECT_EQ(identify(0).qwRISStartingLBA, 0u);
    EXPECT_EQ(identify(0).dwRISSize, 0u);
}

TEST(ConfigurationAreas, EachDriveHoldsItsCopyOfTheArea)
{
    TestSupport::SimulatedMachine machine{machineWith(AREA, R"(, "configurationCopy": "generation 11")")};
    const TestSupport::Passthrough own = readBlocks(0, 2048, 4);
    ASSERT_EQ(own.result, 0);
    EXPECT_EQ(own.scsiStatus(), 0);
    // The first drive has a text of its own, which takes the place of the area's `contents`; the
    // second has none and holds `generation 12`.
    EXPECT_EQ(own.data, expectedCopy(0, "generation 11"));
    // Uses READ(16) where the read above used READ(10), so both forms are covered.
    const TestSupport::Passthrough shared = readBlocks(1, 2048, 4, true);
    EXPECT_EQ(shared.scsiStatus(), 0);
    EXPECT_EQ(shared.data, expectedCopy(1, "generation 12"));
    // Part of the area, and blocks past it.
    const TestSupport::Passthrough last = readBlocks(1, 2051, 2);
    // The area covers blocks 2048 to 2051. This read starts at the last of them and runs one block
    // past, so the first half must equal the end of the copy and the second half must be zeros.
    // The size is asserted first because the iterators below rely on it.
    ASSERT_EQ(last.data.size(), 2 * BLOCK);
    const Bytes copy = expectedCopy(1, "generation 12");
    EXPECT_EQ(Bytes(last.data.begin(), last.data.begin() + BLOCK), Bytes(copy.end() - BLOCK, copy.end()));
    EXPECT_EQ(Bytes(last.data.begin() + BLOCK, last.data.end()), Bytes(BLOCK, 0));
}

TEST(ConfigurationAreas, AnOlderFormatKeepsItsSignatureAtByteOne)
{
    TestSupport::SimulatedMachine machine{
        machineWith(R"(, "configurationArea": {"firstBlock": 145, "blocks": 1, "signature": "PELMOR", "contents": "old"})")};
    // The signature fills bytes 1 to 6, right behind the drive number in byte 0; the text still
    // starts at byte 16.
    EXPECT_EQ(readBlocks(1, 145, 1).data, expectedCopy(1, "old", 1, "PELMOR", 1));
}

TEST(ConfigurationAreas, DrivesOfAControllerWithoutAnAreaAnswerNoReads)
{
    TestSupport::SimulatedMachine machine{machineWith("")};
    // SCSI status 2 is CHECK CONDITION: the read is refused, not answered with zeros.
    EXPECT_EQ(readBlocks(0, 2048, 1).scsiStatus(), 2);
}

TEST(ConfigurationAreas, TheAreaSurvivesAWriteBack)
{
    const std::string text = machineWith(AREA, R"(, "configurationCopy": "older")");
    const Simulator::MachineReadResult first = Simulator::readMachine(text, "first.json");
    ASSERT_TRUE(first.ok) << first.message;
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult second = Simulator::readMachine(written, "second.json");
    ASSERT_TRUE(second.ok) << second.message;
    const Simulator::ConfigurationAreaDescription& area = second.machine.controllers[0].configurationArea;
    EXPECT_TRUE(area.present);
    EXPECT_EQ(area.firstBlock, 2048u);
    EXPECT_EQ(area.blocks, 4u);
    EXPECT_EQ(area.signature, "NADR_RIS");
    EXPECT_EQ(area.contents, "generation 12");
    EXPECT_EQ(second.machine.controllers[0].drives[0].conditions.configurationCopy, std::optional<std::string>("older"));
    EXPECT_FALSE(second.machine.controllers[0].drives[1].conditions.configurationCopy.has_value());
    // Writing what was read back must give the same text again, which also covers fields not
    // compared one by one here.
    EXPECT_EQ(Simulator::writeMachine(second.machine), written);
    const std::string plain = Simulator::writeMachine(Simulator::readMachine(machineWith(""), "plain.json").machine);
    // The search for the common beginning of `configurationArea` and `configurationCopy` shows
    // that neither key is written for a controller without an area.
    EXPECT_EQ(plain.find("configuration"), std::string::npos);
}

TEST(ConfigurationAreas, ARemoteControllersAreaSurvivesAWriteBack)
{
    const std::string text = R"({"controllers": [{
    "model": "Vantis Quorvel", "family": "legacy", "slot": 2, "serialNumber": "HOST1", "firmware": "3.66",
    "drives": [],
    "remoteControllers": [{"model": "Vantis MALVORTH 2000", "serialNumber": "REM1", "firmware": "GL21",
      "configurationArea": {"firstBlock": 207, "blocks": 84, "signature": "TRIVANE"},
      "drives": [{"port": "1E", "box": 1, "bay": 1, "size": "900 GB", "type": "sas", "serialNumber": "R1", "model": "M",
                  "configurationCopy": "stale"}]}]}]})";
    const Simulator::MachineReadResult first = Simulator::readMachine(text, "remote.json");
    ASSERT_TRUE(first.ok) << first.message;
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult second = Simulator::readMachine(written, "again.json");
    ASSERT_TRUE(second.ok) << second.message;
    // The area and the copy belong to the remote controller inside the host, so both reader and
    // writer have to handle them one level deeper than in the test above.
    const Simulator::ControllerDescription& remote = second.machine.controllers[0].remoteControllers[0];
    EXPECT_EQ(remote.configurationArea.firstBlock, 207u);
    EXPECT_EQ(remote.configurationArea.blocks, 84u);
    EXPECT_EQ(remote.configurationArea.signature, "TRIVANE");
    EXPECT_EQ(remote.drives[0].conditions.configurationCopy, std::optional<std::string>("stale"));
    EXPECT_EQ(Simulator::writeMachine(second.machine), written);
}

struct AreaRefusal {
    const char* what;
    std::string area;
    std::string firstDrive;
    std::string size;
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name where it would
// otherwise dump the struct's bytes.
void PrintTo(const AreaRefusal& c, std::ostream* out) { *out << c.what; }

class ConfigurationAreaRefusals : public ::testing::TestWithParam<AreaRefusal> {};

TEST_P(ConfigurationAreaRefusals, AreRefusedWithTheirField)
{
    const AreaRefusal& c = GetParam();
    const Simulator::MachineReadResult refused = Simulator::readMachine(machineWith(c.area, c.firstDrive, c.size), "broken.json");
    EXPECT_FALSE(refused.ok) << c.what;
    // Looks for a part of the message only, so a case can give just the field's path where the
    // wording after it does not matter.
    EXPECT_NE(refused.message.find(c.message), std::string::npos) << refused.message;
}

// The limits are passed by little. A drive of 512 KiB has 1024 blocks, and an area of 30 from
// block 1000 would need 1030. The texts of 495 characters are one longer than the 494 bytes that a
// single block leaves for them.
INSTANTIATE_TEST_SUITE_P(
    Fields, ConfigurationAreaRefusals,
    ::testing::Values(
        AreaRefusal{"a copy without an area", "", R"(, "configurationCopy": "x")", "600 GB",
                    "$.controllers[0].drives[0].configurationCopy: the controller keeps no configurationArea"},
        AreaRefusal{"an area past a drive's end", R"(, "configurationArea": {"firstBlock": 1000, "blocks": 30})", "", "512 KiB",
                    "$.controllers[0].configurationArea: the area reaches past the end of drives[0]"},
        AreaRefusal{"an area without blocks", R"(, "configurationArea": {"firstBlock": 10, "blocks": 0})", "", "600 GB",
                    "$.controllers[0].configurationArea.blocks: expected 1 to 65535"},
        AreaRefusal{"an area without a place", R"(, "configurationArea": {"blocks": 2})", "", "600 GB",
                    "$.controllers[0].configurationArea.firstBlock"},
        AreaRefusal{"an unknown signature", R"(, "configurationArea": {"firstBlock": 10, "blocks": 2, "signature": "RIS"})", "",
                    "600 GB", "$.controllers[0].configurationArea.signature"},
        AreaRefusal{"a text longer than the area", R"(, "configurationArea": {"firstBlock": 10, "blocks": 1})",
                    R"(, "configurationCopy": ")" + std::string(495, 'x') + "\"", "600 GB",
                    "$.controllers[0].drives[0].configurationCopy: the text is longer than the 494 bytes the configuration area holds"},
        AreaRefusal{"contents longer than the area",
                    R"(, "configurationArea": {"firstBlock": 10, "blocks": 1, "contents": ")" + std::string(495, 'x') + "\"}", "",
                    "600 GB", "$.controllers[0].configurationArea.contents: the text is longer than the 494 bytes"},
        AreaRefusal{"a control character in the text",
                    R"(, "configurationArea": {"firstBlock": 10, "blocks": 1, "contents": "a\u001bb"})", "", "600 GB",
                    "$.controllers[0].configurationArea.contents"}));

} // namespace
