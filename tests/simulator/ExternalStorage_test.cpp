// The emulated controllers' remote controllers, external logical drives and tape drives: how
// the machine file describes them and how the controllers answer the LUN reports, inquiries
// and legacy commands that reach them.
#include <gtest/gtest.h>

#include "payload_layouts/BufferLayouts.h"
#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "platform/ProductCatalog.h"
#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Lun = std::array<std::uint8_t, 8>;
using TestSupport::fieldAt;
using TestSupport::textAt;

// Members without braces of their own, to be spliced into the remote controller of machineOf().
// The first logical drive's identifier counts from 00 to 0F, so that a reply with its bytes out of
// order shows it; the second has none.
constexpr char remoteDrives[] = R"("drives": [
        {"port": "1E", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "R1", "model": "TARSEL EG0300"},
        {"port": "1E", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "R2", "model": "TARSEL EG0300"}
      ],
      "arrays": [{"drives": ["1E:1:1", "1E:1:2"], "logicalDrives": [
        {"raid": "1", "size": "100 GB", "uniqueId": "000102030405060708090A0B0C0D0E0F"},
        {"raid": "1", "size": "50 GB"}]}])";

// One controller of the family given, with two drives of its own holding one logical drive,
// a tape drive, and one remote controller with two drives and two logical drives.
std::string machineOf(const std::string& family, const std::string& boardId = "")
{
    // An empty boardId leaves the whole member out, instead of writing an empty text, and so
    // leaves the board to the reader.
    return std::string(R"({"controllers": [{
    "model": "Vantis Host", "family": ")") + family + R"(", "slot": 3, "serialNumber": "HOST01", "firmware": "2.14",)" +
           (boardId.empty() ? "" : "\"boardId\": \"" + boardId + "\",") + R"(
    "drives": [
      {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL DG0300"}
    ],
    "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [{"raid": "1", "size": "100 GB"}]}],
    "tapes": [{"model": "TARSEL Ultrium 6", "serialNumber": "TAPE01"}],
    "remoteControllers": [{
      "model": "Vantis Kestrel 2000", "serialNumber": "REMOTE01", "firmware": "7.20",
      )" + remoteDrives + R"(
    }]
  }]})";
}

// Sends to the device that the 8-byte LUN names. A LUN of all zeros is the controller itself.
TestSupport::Passthrough scsiAt(const Lun& lun, const Bytes& cdb, std::uint32_t length)
{
    return TestSupport::sendPassthrough(cdb, Bytes(length, 0), false, lun.data());
}

// The LUN picks the controller; unit and address pick the drive or other target behind it. The
// command has 16 bits for the length, so it must stay below 65536.
TestSupport::Passthrough legacyAt(const Lun& lun, std::uint8_t opcode, std::uint16_t unit, std::uint32_t length,
                                  std::uint32_t address = 0)
{
    return TestSupport::sendPassthrough(TestSupport::legacyCdb(opcode, false, unit, address, static_cast<std::uint16_t>(length)),
                                        Bytes(length, 0), false, lun.data());
}

// A standard INQUIRY for 36 bytes: enough for the device type in byte 0 and the product name that
// productOf() reads from bytes 16 to 31.
const Bytes inquiry = {0x12, 0, 0, 0, 36, 0};

// The field is 16 characters padded with blanks, which is why the expected names end in blanks.
std::string productOf(const TestSupport::Passthrough& sent)
{
    return textAt(sent.data, 16, 16);
}

// Returns the LUNs in the order of the report. An entry is 8 bytes, or 24 in the extended form,
// and starts with its LUN in both; entrySize must match the form the command asked for, or the
// steps fall inside entries.
std::vector<Lun> reportedLuns(const TestSupport::Passthrough& sent, std::size_t entrySize)
{
    std::vector<Lun> luns;
    // The length is big-endian and counts the entries without the 8-byte header: three entries of
    // 24 give 72, read at 8, 32 and 56, and the loop ends at 80.
    const std::uint32_t length = sent.data[0] << 24 | sent.data[1] << 16 | sent.data[2] << 8 | sent.data[3];
    for (std::size_t at = 8; at < 8 + length; at += entrySize) {
        Lun lun;
        std::copy(sent.data.begin() + static_cast<std::ptrdiff_t>(at), sent.data.begin() + static_cast<std::ptrdiff_t>(at + 8), lun.begin());
        luns.push_back(lun);
    }
    return luns;
}

} // namespace

TEST(ExternalStorage, TheMachineFileDescribesRemoteControllersAndTapes)
{
    const Simulator::MachineReadResult read = Simulator::readMachine(machineOf("legacy"), "x.json");
    ASSERT_TRUE(read.ok) << read.message;
    const Simulator::ControllerDescription& host = read.machine.controllers[0];
    ASSERT_EQ(host.tapes.size(), 1u);
    EXPECT_EQ(host.tapes[0].serialNumber, "TAPE01");
    ASSERT_EQ(host.remoteControllers.size(), 1u);
    const Simulator::ControllerDescription& remote = host.remoteControllers[0];
    // The text gives the remote controller neither family nor board; the reader has filled them
    // in.
    EXPECT_EQ(remote.family, "legacy");
    EXPECT_EQ(remote.boardId, ProductCatalog::legacyFamilyBoardId);
    EXPECT_EQ(remote.arrays[0].logicalDrives.size(), 2u);
    // What is written back reads as the same machine.
    const std::string written = Simulator::writeMachine(read.machine);
    const Simulator::MachineReadResult again = Simulator::readMachine(written, "x.json");
    ASSERT_TRUE(again.ok) << again.message;
    EXPECT_EQ(Simulator::writeMachine(again.machine), written);
}

TEST(ExternalStorage, ABrokenRemoteControllerIsRefusedWithItsPath)
{
    std::string text = machineOf("sas");
    const std::string first = R"("arrays": [{"drives": ["1E:1:1")";
    // Puts a new array holding 1E:1:2 before the existing one, which becomes arrays[1] and now
    // claims the same drive as its drives[1]. The path in the message must name this second use,
    // not the first.
    text.replace(text.find(first), first.size(),
                 R"("arrays": [{"drives": ["1E:1:2"], "logicalDrives": [{"raid": "0", "size": "1 GB"}]}, {"drives": ["1E:1:1")");
    const Simulator::MachineReadResult read = Simulator::readMachine(text, "x.json");
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.message,
              "machine file x.json: $.controllers[0].remoteControllers[0].arrays[1].drives[1]: drive 1E:1:2 is already in array A");
    std::string unknown = machineOf("sas");
    // The replaced text is 18 characters long, and 7.20 is the remote controller's firmware, not
    // the host's 2.14, so the slot lands in the remote controller, where the reader does not
    // accept one.
    unknown.replace(unknown.find("\"firmware\": \"7.20\""), 18, "\"firmware\": \"7.20\", \"slot\": 2");
    const Simulator::MachineReadResult refused = Simulator::readMachine(unknown, "x.json");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("remoteControllers[0]"), std::string::npos) << refused.message;
}

TEST(ExternalStorage, AnOlderFamilyControllerListsItsRemoteControllerAfterItsDrives)
{
    TestSupport::SimulatedMachine machine(machineOf("legacy"));
    const Lun controller{};
    // Bytes 8 and 9 of the command, 0x1F48, are 8008: the header and room for 1000 entries of 8
    // bytes.
    const TestSupport::Passthrough report = scsiAt(controller, {0xC3, 0, 0, 0, 0, 0, 0, 0, 0x1F, 0x48, 0, 0}, 8008);
    ASSERT_EQ(report.commandStatus(), 0);
    const std::vector<Lun> luns = reportedLuns(report, 8);
    const Lun remote{0, 0, 0, 1, 0, 0, 0, 1};
    // Two drives and the remote controller; the tape drive is not in this list.
    ASSERT_EQ(luns.size(), 3u);
    EXPECT_EQ(luns[0], (Lun{0, 0, 0, 0xC0, 0, 0, 0, 1}));
    EXPECT_EQ(luns[2], remote);

    const TestSupport::Passthrough identity = scsiAt(remote, inquiry, 36);
    // 0x0C is the SCSI type of a storage array controller, 0x00 that of a disk. The product name
    // is the model without its first word.
    EXPECT_EQ(identity.data[0], 0x0C);
    EXPECT_EQ(productOf(identity), "Kestrel 2000    ");
    EXPECT_EQ(scsiAt(luns[0], inquiry, 36).data[0], 0x00);

    // Legacy commands to its LUN answer for the remote controller.
    const TestSupport::Passthrough identify = legacyAt(remote, 0x11, 0, 512);
    // The host has one logical drive and firmware 2.14, so 2 and 7.20 tell that the remote
    // controller answered.
    ASSERT_EQ(identify.commandStatus(), 0);
    EXPECT_EQ(identify.data[offsetof(IDENTIFY_CONTROLLER, bConfiguredLogicalDrives)], 2);
    EXPECT_EQ(textAt(identify.data, offsetof(IDENTIFY_CONTROLLER, sRAMFirmwareRev), 4), "7.20");
    const TestSupport::Passthrough subsystem = legacyAt(remote, 0x66, 0, 512);
    EXPECT_EQ(textAt(subsystem.data, 44, 8), "REMOTE01");
    // Index 0x81 is the second drive, counted from 0x80, and sits here in the top byte of the
    // address.
    const TestSupport::Passthrough drive = legacyAt(remote, 0x15, 0x81, 1792, 0x81U << 24);
    EXPECT_EQ(textAt(drive.data, offsetof(PHYSICAL_DRIVE_STATUS, sDriveSerialNumber), 2), "R2");
    // Some external controllers take the drive index itself as the command address.
    const TestSupport::Passthrough direct = legacyAt(remote, 0x15, 0x81, 1792, 0x81);
    EXPECT_EQ(textAt(direct.data, offsetof(PHYSICAL_DRIVE_STATUS, sDriveSerialNumber), 2), "R2");

    // Its logical and physical drives by the addresses behind it.
    const TestSupport::Passthrough volume = scsiAt({0, 0, 1, 0x40, 0, 0, 0, 1}, {0x12, 1, 0x83, 0, 255, 0}, 255);
    // The identifier follows the 4-byte page header and the 4-byte descriptor header. The length
    // 16 is needed because the text starts with a zero byte.
    EXPECT_EQ(textAt(volume.data, 8, 16), std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", 16));
    EXPECT_EQ(productOf(scsiAt({0, 0, 0, 0xC1, 0, 0, 1, 1}, inquiry, 36)), "EG0300          ");
    // The same kind of address with a 5 names no logical drive, as there are only two: command
    // status 4, a refusal.
    EXPECT_EQ(scsiAt({0, 0, 5, 0x40, 0, 0, 0, 1}, inquiry, 36).commandStatus(), 4);
}

TEST(ExternalStorage, TapeDrivesAnswerTheirMapThePassThroughInquiryAndTheirLun)
{
    for (const std::string family : {"legacy", "sas"}) {
        TestSupport::SimulatedMachine machine(machineOf(family));
        // The tape drive is numbered after the two drives, never at a drive's number.
        const TestSupport::Passthrough identify = TestSupport::legacyRead(0x11, 0, 512);
        // Bit 2: the drives hold positions 0 and 1, so the tape drive gets the next.
        EXPECT_EQ(identify.data[offsetof(IDENTIFY_CONTROLLER, pbBigNonDiskMap)], 0x04);
        EXPECT_EQ(fieldAt<std::uint32_t>(identify.data, offsetof(IDENTIFY_CONTROLLER, dwNonDiskMap)), 4u);
        // The older family counts positions from 0x80, so the tape drive is 0x82 there and 0x02 on
        // the SAS family; the command takes it in the top byte of the address.
        const std::uint32_t position = (family == "legacy" ? 0x80 : 0x00) | 2;
        const TestSupport::Passthrough special = TestSupport::legacyRead(0x92, 0, 802, position << 24);
        ASSERT_EQ(special.commandStatus(), 0) << family;
        EXPECT_EQ(special.data[offsetof(PASS_THROUGH_SPECIAL_INQUIRY, deviceInformationResponse)], 0x01);
        EXPECT_EQ(special.data[280], 0x01);
        // 0x01 is the SCSI type of a sequential-access device, a tape drive.
        EXPECT_EQ(special.data[offsetof(PASS_THROUGH_SPECIAL_INQUIRY, standardInquiryResponse)], 0x01);
        EXPECT_EQ(textAt(special.data, offsetof(PASS_THROUGH_SPECIAL_INQUIRY, standardInquiryResponse) + 16, 10), "Ultrium 6 ");
        EXPECT_EQ(TestSupport::legacyRead(0x92, 0, 802, (position + 5) << 24).commandStatus(), 4);
        const TestSupport::Passthrough tape = scsiAt({0, 0, 0, 0, 0, 0, 2, 1}, inquiry, 36);
        EXPECT_EQ(tape.data[0], 0x01) << family;
        EXPECT_EQ(productOf(tape), "Ultrium 6       ");
    }
}

TEST(ExternalStorage, ASasControllerListsItsEnclosureControllerAndItsExternalDrives)
{
    TestSupport::SimulatedMachine machine(machineOf("sas"));
    const Lun controller{};
    const Lun remote{1, 0, 0, 1, 0, 0, 0, 0};
    // 0x40 in byte 1 asks for the remote controller without the drives, and the reply's header
    // repeats the 0x40.
    const TestSupport::Passthrough only = scsiAt(controller, {0xC3, 0x40, 0, 0, 0, 0, 0, 0, 0x1F, 0x48, 0, 0}, 8008);
    EXPECT_EQ(only.data[4], 0x40);
    EXPECT_EQ(reportedLuns(only, 8), std::vector<Lun>{remote});
    EXPECT_EQ(scsiAt(remote, inquiry, 36).data[0], 0x0C);

    // 0x02 asks for 24-byte entries; 0x5DC8 is 24008, the header and 1000 of them.
    const TestSupport::Passthrough physical = scsiAt(controller, {0xC3, 0x02, 0, 0, 0, 0, 0, 0, 0x5D, 0xC8, 0, 0}, 24008);
    const std::vector<Lun> entries = reportedLuns(physical, 24);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2], remote);
    EXPECT_NE(textAt(physical.data, 8 + 2 * 24 + 8, 8), std::string(8, '\0'));

    const TestSupport::Passthrough logical = scsiAt(controller, {0xC2, 0x01, 0, 0, 0, 0, 0, 0, 0x5D, 0xC8, 0, 0}, 24008);
    const std::vector<Lun> volumes = reportedLuns(logical, 24);
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_EQ(volumes[0], (Lun{0, 0, 0, 0x40, 0, 0, 0, 0}));
    // Byte 0 numbers the external drives from 0 here; bytes 2 and 4 are both 1 for them and 0 for
    // the controller's own drive.
    EXPECT_EQ(volumes[1], (Lun{0, 0, 1, 0x40, 1, 0, 0, 0}));
    EXPECT_EQ(volumes[2], (Lun{1, 0, 1, 0x40, 1, 0, 0, 0}));
    EXPECT_EQ(textAt(logical.data, 8 + 24 + 8, 16), std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", 16));
    // An external drive shows the storage system that holds it, not a volume.
    EXPECT_EQ(productOf(scsiAt(volumes[1], inquiry, 36)), "Kestrel 2000    ");
    // Its status is asked by its place in the report, after the controller's own drive.
    const TestSupport::Passthrough status = TestSupport::legacyRead(0x12, 2, 1024);
    EXPECT_EQ(status.commandStatus(), 0);
    EXPECT_EQ(status.data[offsetof(LOGICAL_DRIVE_STATUS, bUnitStatus)], 0);
    // Number 3 is past the last entry of the report; the unit status byte tells it apart with a 2.
    EXPECT_EQ(TestSupport::legacyRead(0x12, 3, 1024).data[offsetof(LOGICAL_DRIVE_STATUS, bUnitStatus)], 2);
    // The remote controller's own view: its logical drives numbered from 1 behind it.
    const TestSupport::Passthrough identify = legacyAt(remote, 0x11, 0, 512);
    EXPECT_EQ(identify.data[offsetof(IDENTIFY_CONTROLLER, bMoreControllerFlags)], 0x20);
    // The second external drive again, now addressed behind the remote controller: byte 4 is 0 and
    // byte 0 counts from 1. Asked there, it answers as a volume. Number 0 names nothing in this
    // form, so the next command is refused.
    EXPECT_EQ(productOf(scsiAt({2, 0, 1, 0x40, 0, 0, 0, 0}, inquiry, 36)), "LOGICAL VOLUME  ");
    EXPECT_EQ(scsiAt({0, 0, 1, 0x40, 0, 0, 0, 0}, inquiry, 36).commandStatus(), 4);
}

TEST(ExternalStorage, OneSasModelListsIdentifiersWordReversed)
{
    char board[16];
    std::snprintf(board, sizeof board, "0x%08X", ProductCatalog::wordReversedIdentifierBoardId);
    TestSupport::SimulatedMachine machine(machineOf("sas", board));
    const TestSupport::Passthrough logical = scsiAt({}, {0xC2, 0x01, 0, 0, 0, 0, 0, 0, 0x5D, 0xC8, 0, 0}, 24008);
    // Each 4-byte word is turned round by itself while the words keep their order: 00 01 02 03
    // becomes 03 02 01 00.
    EXPECT_EQ(textAt(logical.data, 8 + 24 + 8, 16), std::string("\x03\x02\x01\x00\x07\x06\x05\x04\x0B\x0A\x09\x08\x0F\x0E\x0D\x0C", 16));
    const TestSupport::Passthrough identify = TestSupport::legacyRead(0x11, 0, 512);
    EXPECT_EQ(fieldAt<std::uint32_t>(identify.data, offsetof(IDENTIFY_CONTROLLER, dwBoardID)),
              ProductCatalog::identifyControllerBoardWord(ProductCatalog::wordReversedIdentifierBoardId));
}
