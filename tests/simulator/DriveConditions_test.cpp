/*
 * Drives the emulator from two sides. Machine-file text is read into a simulated controller, whose
 * replies to raw commands are then checked field by field, and the same text is read, written and
 * read again to show that nothing checked gets lost. Other tests skip the file and hand a
 * description straight to the end-device emulator or the enclosure processor. The last part feeds
 * broken controller texts to the reader and compares the whole refusal message, including the JSON
 * path to the faulty value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "payload_layouts/BufferLayouts.h"
#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "simulator/ControllerCommands.h"
#include "simulator/devices/EndDeviceEmulator.h"
#include "simulator/devices/controllers/ProcessorReplies.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

// How the emulated controller reaches its drives and tape drives: phys, paths, carriers, drives
// it cannot read and tape drives at their own numbers; and the machine-file fields behind them.
namespace {

using TestSupport::legacyRead;
using TestSupport::Passthrough;

// This is the inside of a JSON object without its braces, so that machineWith can wrap it and the
// write-back test can set it beside other controllers. The order matters: the drives take numbers
// 0 to 2 and the tapes 3 and 4, and the tests below use those numbers. D1 carries phys, paths and
// carrier versions, D2 only a carrier in trouble, D3 cannot be read, T1 has a place and T2 has
// none.
const char* const CONTROLLER = R"(
    "model": "Vantis Mundal", "family": "sas", "slot": 2, "serialNumber": "SER7", "firmware": "6.60",
    "features": ["multiPath", "authentication"],
    "drives": [
      {"port": "1E", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300",
       "phys": ["6.0 Gbps", "not attached", "spin-up hold"],
       "paths": [{"port": "2E", "box": 3}, {"port": "1E", "box": 1, "active": true}, {"port": "3E", "box": 4, "failed": true}],
       "carrier": {"authentication": "authenticated", "applicationVersion": 7, "bootloaderVersion": 2}},
      {"port": "1E", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL DG0300",
       "carrier": {"authentication": "no communication", "drive": "failed"}},
      {"port": "1E", "box": 1, "bay": 3, "size": "300 GB", "type": "sas", "serialNumber": "D3", "model": "TARSEL DG0300",
       "unreadable": true}
    ],
    "tapes": [
      {"model": "TARSEL Ultrium 6-SCSI", "serialNumber": "T1", "port": "1E", "box": 1, "bay": 9, "revision": "J5SW",
       "productId": "LTO6 HH", "paths": [{"port": "1E", "box": 1, "active": true}]},
      {"model": "TARSEL Ultrium 5-SCSI", "serialNumber": "T2"}
    ])";

// Adds the braces around a single controller, so the argument must come without its own.
std::string machineWith(const std::string& controller)
{
    return "{\"controllers\": [{" + controller + "}]}";
}

// Copies no more than the smaller of the record and the reply. A short reply therefore leaves the
// rest of the record zero, and a zero field alone does not prove that the reply reached that far.
template <class Record>
Record recordOf(const Passthrough& sent)
{
    Record record{};
    std::memcpy(&record, sent.data.data(), std::min(sizeof record, sent.data.size()));
    return record;
}

// The drive number is split: its low byte goes into the top byte of the last argument and its high
// byte stays in the upper half of the 16-bit one. Number 3 gives 0 and 0x03000000; number 0x102
// would give 0x0100 and 0x02000000.
Passthrough identify(unsigned number)
{
    return legacyRead(0x15, static_cast<std::uint16_t>(number & 0xFF00), sizeof(PHYSICAL_DRIVE_STATUS), (number & 0xFF) << 24);
}

// GoogleTest builds the fixture anew for each test, so no test sees a machine that another has
// used.
class DriveConditionsTest : public ::testing::Test {
protected:
    TestSupport::SimulatedMachine machine{machineWith(CONTROLLER)};
};

TEST_F(DriveConditionsTest, PhysPathsAndCarrierShowInIdentifyPhysicalDrive)
{
    const Passthrough sent = identify(0);
    ASSERT_EQ(sent.commandStatus(), 0);
    const auto drive = recordOf<PHYSICAL_DRIVE_STATUS>(sent);
    // The three phys of D1 show three cases: a link at 6.0 Gbps gives rate 10, a phy with nothing
    // attached gives device type 0xFF, and one in spin-up hold still has a device of type 1 but
    // shows rate 3.
    EXPECT_EQ(drive.wPHYCount, 3);
    EXPECT_EQ(drive.bPHYConnectedDeviceType[0], 1);
    EXPECT_EQ(drive.bNegotiatedLinkRate[0], 10);
    EXPECT_EQ(drive.bPHYConnectedDeviceType[1], 0xFF);
    EXPECT_EQ(drive.bPHYConnectedDeviceType[2], 1);
    EXPECT_EQ(drive.bNegotiatedLinkRate[2], 3);
    // The path maps have one bit for each path, in file order. Paths 0 and 1 work, giving 0x01 |
    // 0x02 = 0x03, and the failed path 2 is left out of that map and gives 0x04 in the other. The
    // active path is told by its index from zero, here 1, although the field names of ports and
    // boxes count from 1.
    EXPECT_EQ(drive.bRedundantPathPresentMap, 0x03);
    EXPECT_EQ(drive.bRedundantPathFailureMap, 0x04);
    EXPECT_EQ(drive.bActivePathNumber, 1);
    EXPECT_EQ(std::string(drive.sMultiPathPort1, 2), "2E");
    EXPECT_EQ(std::string(drive.sMultiPathPort3, 2), "3E");
    EXPECT_EQ(drive.bMultiPathBox1, 3);
    EXPECT_EQ(drive.bMultiPathBox3, 4);
    EXPECT_EQ(drive.bPhysicalBay, 1);
    EXPECT_EQ(drive.bVantisCarrierAuthentication, 1);
    EXPECT_EQ(drive.bDriveAuthentication, 0x80);
    EXPECT_EQ(drive.bVantisCarrierApplicationVersion, 7);
    EXPECT_EQ(drive.bVantisCarrierBootloaderVersion, 2);

    // D2 lists neither phys nor paths, so its counts and maps stay zero. Its carrier gives no
    // communication, which shows as 2, and the failed drive must not show the 0x80 of an
    // authenticated one.
    const auto plain = recordOf<PHYSICAL_DRIVE_STATUS>(identify(1));
    EXPECT_EQ(plain.wPHYCount, 0);
    EXPECT_EQ(plain.bRedundantPathPresentMap | plain.bRedundantPathFailureMap, 0);
    EXPECT_EQ(plain.bVantisCarrierAuthentication, 2);
    EXPECT_NE(plain.bDriveAuthentication, 0x80);
}

// The command fails but still brings data back: port, box and bay are filled in, so a caller can
// tell which bay is at fault, while size and serial number stay zero even though the machine file
// gives them.
TEST_F(DriveConditionsTest, AnUnreadableDriveFailsWithOnlyItsPlace)
{
    const Passthrough sent = identify(2);
    EXPECT_NE(sent.commandStatus(), 0);
    const auto drive = recordOf<PHYSICAL_DRIVE_STATUS>(sent);
    EXPECT_EQ(std::string(drive.sPhysicalPort, 2), "1E");
    EXPECT_EQ(drive.bPhysicalBox, 1);
    EXPECT_EQ(drive.bPhysicalBay, 3);
    EXPECT_EQ(drive.dwTotalBlocks, 0U);
    EXPECT_EQ(drive.sDriveSerialNumber[0], '\0');
}

// The tape drives follow the three drives: numbers 3 and 4 in the non-disk map, never a
// drive's number.
TEST_F(DriveConditionsTest, TapeDrivesHaveNumbersAndPlacesOfTheirOwn)
{
    const auto controller = recordOf<IDENTIFY_CONTROLLER>(legacyRead(0x11, 0, sizeof(IDENTIFY_CONTROLLER)));
    // Bits 3 and 4 make 0x18 and bits 0 to 2 make 0x07. The drive that cannot be read still counts
    // as present, since its bit 2 is in the second map.
    EXPECT_EQ(controller.pbBigNonDiskMap[0], 0x18);
    EXPECT_EQ(controller.pbBigDrivePresentMap[0], 0x07);

    const auto placed = recordOf<PHYSICAL_DRIVE_STATUS>(identify(3));
    EXPECT_EQ(std::string(placed.sPhysicalPort, 2), "1E");
    EXPECT_EQ(placed.bPhysicalBox, 1);
    EXPECT_EQ(placed.bPhysicalBay, 9);
    EXPECT_EQ(placed.bRedundantPathPresentMap, 0x01);
    // T2 names no port, box or bay, so its place is filled with question marks and 0xFF rather
    // than zeros, which could be mistaken for a real box or bay.
    const auto unplaced = recordOf<PHYSICAL_DRIVE_STATUS>(identify(4));
    EXPECT_EQ(std::string(unplaced.sPhysicalPort, 2), "??");
    EXPECT_EQ(unplaced.bPhysicalBox, 0xFF);
    EXPECT_EQ(unplaced.bPhysicalBay, 0xFF);

    // The device number again travels in the top byte of the last argument, as in identify().
    // Device type 1 is the SCSI code for a tape drive.
    const auto inquiry = recordOf<PASS_THROUGH_SPECIAL_INQUIRY>(legacyRead(0x92, 0, sizeof(PASS_THROUGH_SPECIAL_INQUIRY), 3U << 24));
    EXPECT_EQ(inquiry.deviceInformationResponse.bDeviceType, 1);
    EXPECT_EQ(std::string(inquiry.standardInquiryResponse.sProductRevisionLevel, 4), "J5SW");
    // The field is 16 characters wide without a terminator, so the seven characters of the product
    // id are followed by nine blanks.
    EXPECT_EQ(std::string(inquiry.tarselInquiryResponse.sProductID, 16), "LTO6 HH         ");
    // T2 gives neither revision nor product id. The revision falls back to T100 and the product id
    // to the model without its first word, so "TARSEL Ultrium 5-SCSI" becomes "Ultrium 5-SCSI" and
    // two blanks.
    const auto usual = recordOf<PASS_THROUGH_SPECIAL_INQUIRY>(legacyRead(0x92, 0, sizeof(PASS_THROUGH_SPECIAL_INQUIRY), 4U << 24));
    EXPECT_EQ(std::string(usual.standardInquiryResponse.sProductRevisionLevel, 4), "T100");
    EXPECT_EQ(std::string(usual.tarselInquiryResponse.sProductID, 16), "Ultrium 5-SCSI  ");
    const auto drive = recordOf<PASS_THROUGH_SPECIAL_INQUIRY>(legacyRead(0x92, 0, sizeof(PASS_THROUGH_SPECIAL_INQUIRY), 0));
    EXPECT_NE(drive.deviceInformationResponse.bDeviceType, 1);
}

TEST(DriveConditionsFile, TheConditionsSurviveAWriteBack)
{
    // This drive has no port, so its location is only box and bay, and the array has to name it in
    // the same short form, "2:5".
    const std::string portless = R"("model": "M", "family": "sas", "slot": 3, "serialNumber": "S3", "firmware": "1",
        "drives": [{"box": 2, "bay": 5, "size": "1 GB", "type": "sas", "serialNumber": "P", "model": "M"}],
        "arrays": [{"drives": ["2:5"], "logicalDrives": [{"raid": "0", "size": "1 GB"}]}])";
    const std::string processor = R"("model": "M", "family": "sas", "slot": 4, "serialNumber": "S4", "firmware": "1", "drives": [],
        "enclosures": [{"port": "1E", "box": 1, "bays": 2, "processor": {"firmware": "2.10", "versions": [
            {"component": "sep", "version": "1.20"}, {"component": "powerSupply", "version": "2.01"}],
            "configurationMode": {"saved": 3, "current": 5}, "zoning": true}}])";
    const std::string text = "{\"controllers\": [{" + std::string(CONTROLLER) + "}, {" + portless + "}, {" + processor + "}]}";
    const Simulator::MachineReadResult first = Simulator::readMachine(text, "first.json");
    ASSERT_TRUE(first.ok) << first.message;
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult second = Simulator::readMachine(written, "second.json");
    ASSERT_TRUE(second.ok) << second.message;
    // The second writing is compared with the first and not with the input, whose layout the
    // writer need not keep. Equality alone would not notice a field dropped by the first writing,
    // so the checks below look at single fields of the machine read last.
    EXPECT_EQ(Simulator::writeMachine(second.machine), written);
    const Simulator::ControllerDescription& controller = second.machine.controllers[0];
    EXPECT_EQ(controller.drives[0].conditions.phys.size(), 3U);
    EXPECT_TRUE(controller.drives[0].conditions.paths[1].active);
    EXPECT_TRUE(controller.drives[0].conditions.paths[2].failed);
    EXPECT_EQ(controller.drives[1].conditions.carrier.drive, "failed");
    EXPECT_TRUE(controller.drives[2].conditions.unreadable);
    EXPECT_EQ(controller.tapes[0].conditions.bay, 9U);
    EXPECT_EQ(controller.tapes[0].conditions.productId, "LTO6 HH");
    EXPECT_FALSE(controller.tapes[1].conditions.placed);
    EXPECT_EQ(second.machine.controllers[1].drives[0].location(), "2:5");
    // A missing port must be left out of the file, not written as an empty string.
    EXPECT_EQ(written.find("\"port\": \"\""), std::string::npos);
    EXPECT_EQ(second.machine.controllers[2].enclosures[0].processor.versions[1].component, "powerSupply");
    EXPECT_EQ(second.machine.controllers[2].enclosures[0].processor.currentMode, 5U);
    EXPECT_TRUE(second.machine.controllers[2].enclosures[0].processor.zoning);
}

// A solid-state disk of a plain adapter tells that it does not rotate: a SAS disk on VPD page
// 0xB1, which it then lists, a SATA disk in word 217 of its identify data.
TEST(DriveConditionsEndDevice, ASolidStateDiskReportsRotationRateOne)
{
    // The lambda below captures this description by reference and makes a new emulator for each
    // command, so the later changes to solidState and protocol take effect on the next call.
    Simulator::EndDeviceDescription disk;
    disk.name = "d";
    disk.kind = "disk";
    disk.protocol = "sas";
    disk.sizeBytes = 400ULL * 1000 * 1000 * 1000;
    disk.model = "MO0400";
    disk.serialNumber = "S";
    Simulator::BlockStore blocks;
    const auto vpd = [&](std::uint8_t code) {
        // The buffer starts as 0xEE so that bytes the emulator never wrote cannot pass for zeros,
        // and it is then cut to the number of bytes transferred, which makes the size of the
        // result the length of the reply.
        std::vector<std::uint8_t> data(64, 0xEE);
        // An INQUIRY whose second byte asks for a vital product data page, with the page code
        // third and an allocation length of 64.
        std::uint8_t cdb[6] = {0x12, 0x01, code, 0, 64, 0};
        const Simulator::ScsiCommand command{cdb, 6, data.data(), 64, false};
        bool written = false;
        const Simulator::CommandOutcome outcome = Simulator::EndDeviceEmulator(disk, blocks).execute(command, written);
        data.resize(outcome.transferred);
        return data;
    };
    // The list of pages is a four-byte header followed by one byte for each page. Four pages make
    // 8 bytes, and the added 0xB1 makes 9 and comes last, at index 8.
    EXPECT_EQ(vpd(0x00).size(), 8U);
    EXPECT_NE(vpd(0xB1).size(), 64U);
    disk.solidState = true;
    const std::vector<std::uint8_t> pages = vpd(0x00);
    ASSERT_EQ(pages.size(), 9U);
    EXPECT_EQ(pages[8], 0xB1);
    const std::vector<std::uint8_t> characteristics = vpd(0xB1);
    ASSERT_GE(characteristics.size(), 6U);
    EXPECT_EQ(characteristics[1], 0xB1);
    // The rotation rate is big-endian in bytes 4 and 5, and the value 1 means a medium that does
    // not rotate.
    EXPECT_EQ(characteristics[4] << 8 | characteristics[5], 1);

    disk.protocol = "sata";
    std::vector<std::uint8_t> identify(512, 0);
    // SATA identify data is fetched with a 16-byte ATA PASS-THROUGH: protocol 4 (data in by PIO)
    // shifted into its bits, a sector count of 1 in byte 6, and the command IDENTIFY DEVICE, 0xEC,
    // in byte 14.
    std::uint8_t ata[16] = {0x85, 4 << 1, 0x0E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0};
    const Simulator::ScsiCommand command{ata, 16, identify.data(), 512, false};
    bool written = false;
    Simulator::EndDeviceEmulator(disk, blocks).execute(command, written);
    // Word 217 begins at byte 2 * 217 = 434. ATA words are little-endian, so the low byte comes
    // first, unlike in the SCSI page above.
    EXPECT_EQ(identify[434] | identify[435] << 8, 1);
}

TEST(DriveConditionsEndDevice, OnlyADiskCanBeSolidState)
{
    const Simulator::MachineReadResult read = Simulator::readMachine(
        R"({"controllers": [], "hostAdapters": [{"driver": "mpt2sas", "drives": [{"target": 0, "kind": "tape", "model": "T",
            "serialNumber": "S", "solidState": true}]}]})",
        "m.json");
    // The file is otherwise acceptable JSON for a tape drive; the refusal points at the solidState
    // field itself.
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.message, "machine file m.json: $.hostAdapters[0].drives[0].solidState: only a disk can be solid state");
}

// The processor's versions in buffer 0xD0 and its settings, chosen by the allocation length.
TEST(DriveConditionsProcessor, AnswersItsVersionsAndSettings)
{
    Simulator::EnclosureDescription enclosure;
    enclosure.processor.versions = {{"sep", "1.20"}, {"powerSupply", "2.01"}};
    enclosure.processor.savedMode = 3;
    enclosure.processor.currentMode = 5;
    enclosure.processor.zoning = true;
    // A command the processor does not answer gives an empty vector, so the checks below can
    // compare whole replies without looking at the optional first.
    const auto send = [&](std::vector<std::uint8_t> cdb, std::uint32_t length) {
        std::vector<std::uint8_t> data(length, 0xEE);
        const Simulator::ScsiCommand command{cdb.data(), static_cast<unsigned>(cdb.size()), data.data(), length, false};
        const std::optional<Simulator::CommandOutcome> outcome = Simulator::answerProcessor(enclosure, command);
        data.resize(outcome ? outcome->transferred : 0);
        return data;
    };
    // A READ BUFFER for buffer 0xD0, with the allocation length of 164 in bytes 6 to 8.
    const std::vector<std::uint8_t> buffer = send({0x3C, 0x01, 0xD0, 0, 0, 0, 0, 0, 164, 0}, 164);
    ASSERT_EQ(buffer.size(), 164U);
    // The component codes stand at bytes 6 and 14, eight bytes apart, and two such entries account
    // for the 16 told here. The codes follow the order of names in the reader's message for an
    // unknown component, counted from zero: sep is 0 and powerSupply is 6. The version text begins
    // two bytes after its code.
    EXPECT_EQ(buffer[2] << 8 | buffer[3], 16);
    EXPECT_EQ(buffer[4], 0x10);
    EXPECT_EQ(buffer[6], 0);
    EXPECT_EQ(std::string(buffer.begin() + 8, buffer.begin() + 12), "1.20");
    EXPECT_EQ(buffer[14], 6);
    EXPECT_EQ(buffer[20], 0);
    // The same command has two meanings, told apart by the length in bytes 7 and 8. A length of 2
    // asks for zoning, where on gives 2 and off gives 0; a length of 4 returns the saved mode and
    // then the current mode, here 3 and 5.
    EXPECT_EQ(send({0x26, 0, 0, 0, 0, 0, 0x11, 0, 2, 0}, 2), (std::vector<std::uint8_t>{2, 0}));
    EXPECT_EQ(send({0x26, 0, 0, 0, 0, 0, 0x11, 0, 4, 0}, 4), (std::vector<std::uint8_t>{3, 5, 0, 0}));
    enclosure.processor.zoning = false;
    EXPECT_EQ(send({0x26, 0, 0, 0, 0, 0, 0x11, 0, 2, 0}, 2), (std::vector<std::uint8_t>{0, 0}));
    // An ordinary INQUIRY is not for this function, and the result must stay empty.
    EXPECT_TRUE(send({0x12, 0, 0, 0, 36, 0}, 36).empty());
}

// The message leaves out the "machine file m.json: " prefix, which the test adds. The name becomes
// part of the test's name, so it must be unique in the list and hold only letters, digits or
// underscores.
struct BrokenCase {
    const char* name;
    const char* controller;
    const char* message;
};

// GoogleTest finds this function by argument lookup and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class BrokenDriveCondition : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDriveCondition, IsRefusedWithOneClearMessage)
{
    // The reader gets a controller that is whole except for the one fault, so that no other
    // complaint can come first.
    const Simulator::MachineReadResult read = Simulator::readMachine(machineWith(GetParam().controller), "m.json");
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.message, std::string("machine file m.json: ") + GetParam().message);
}

// These macros join neighbouring string literals at compile time, which is why their arguments
// must be literals too. HEAD ends in a comma, so a further member has to follow it. The extra text
// goes inside the last object, just before its closing brace, and so has to begin with a comma or
// be empty.
#define HEAD R"("model": "M", "family": "sas", "slot": 1, "serialNumber": "S", "firmware": "1", )"
#define DRIVE(extra) HEAD R"("drives": [{"port": "1I", "box": 1, "bay": 1, "size": "1 GB", "type": "sas", "serialNumber": "D", "model": "M")" extra "}]"
#define PATH(extra) R"({"port": "1E", "box": 1)" extra "}"
// Holds a drive at 1I:1:1 as well as the tape, which lets a case put the tape into a bay that is
// already taken.
#define TAPE(extra) DRIVE("") R"(, "tapes": [{"model": "T X", "serialNumber": "T")" extra "}]"

// Several cases sit one step past a limit, so a limit moved by one shows up: nine paths against 8,
// a version of 256 against 255, a mode of 8 against 7, a revision of five characters against 4,
// and a product id of 17 against 16. The case of mixed drives uses HEAD directly because it needs
// two drives, one with a port and one without.
INSTANTIATE_TEST_SUITE_P(
    DriveConditionsFile, BrokenDriveCondition,
    ::testing::Values(
        BrokenCase{"AnUnknownLinkRate", DRIVE(R"(, "phys": ["12 Gbps"])"),
                   "$.controllers[0].drives[0].phys[0]: expected a link rate (\"1.5 Gbps\", \"3.0 Gbps\", \"6.0 Gbps\"), \"not "
                   "attached\", \"disabled\", \"failed\", \"spin-up hold\" or \"unknown\""},
        BrokenCase{"NinePaths",
                   DRIVE(R"(, "paths": [)" PATH("") "," PATH("") "," PATH("") "," PATH("") "," PATH("") "," PATH("") "," PATH(
                       "") "," PATH("") "," PATH("") "]"),
                   "$.controllers[0].drives[0].paths: expected at most 8 paths"},
        BrokenCase{"TwoActivePaths", DRIVE(R"(, "paths": [)" PATH(R"(, "active": true)") "," PATH(R"(, "active": true)") "]"),
                   "$.controllers[0].drives[0].paths: expected at most one active path"},
        BrokenCase{"APortOfThreeCharacters", DRIVE(R"(, "paths": [{"port": "10E", "box": 1}])"),
                   "$.controllers[0].drives[0].paths[0].port: expected a port of one or two characters"},
        BrokenCase{"APathWithoutBox", DRIVE(R"(, "paths": [{"port": "1E"}])"), "$.controllers[0].drives[0].paths[0].box: missing"},
        BrokenCase{"AnUnknownCarrierState", DRIVE(R"(, "carrier": {"authentication": "maybe"})"),
                   "$.controllers[0].drives[0].carrier.authentication: \"maybe\" is not one of \"none\", \"authenticated\", "
                   "\"no communication\", \"failed\""},
        BrokenCase{"ACarrierVersionAboveAByte", DRIVE(R"(, "carrier": {"authentication": "authenticated", "bootloaderVersion": 256})"),
                   "$.controllers[0].drives[0].carrier.bootloaderVersion: above the largest value, 255"},
        BrokenCase{"PortlessAndPortedDrivesMixed",
                   HEAD R"("drives": [{"port": "1I", "box": 1, "bay": 1, "size": "1 GB", "type": "sas", "serialNumber": "D", "model": "M"},
                                      {"box": 1, "bay": 2, "size": "1 GB", "type": "sas", "serialNumber": "E", "model": "M"}])",
                   "$.controllers[0].drives[1]: names no port while other drives of the controller do"},
        BrokenCase{"ATapeInADrivesBay", TAPE(R"(, "port": "1I", "box": 1, "bay": 1)"),
                   "$.controllers[0].tapes[0]: 1I:1:1 already holds drives[0]"},
        BrokenCase{"ATapeWithoutBay", TAPE(R"(, "port": "1I", "box": 1)"), "$.controllers[0].tapes[0].bay: missing"},
        BrokenCase{"ALongTapeRevision", TAPE(R"(, "revision": "12345")"),
                   "$.controllers[0].tapes[0].revision: expected at most 4 characters"},
        BrokenCase{"AnUnknownComponent",
                   DRIVE("") R"(, "enclosures": [{"port": "1I", "box": 1, "bays": 1, "processor": {"versions": [{"component": "fan", "version": "1"}]}}])",
                   "$.controllers[0].enclosures[0].processor.versions[0].component: expected one of \"sep\", \"backplane\", "
                   "\"fanControl\", \"healthMonitor\", \"ledDisplay\", \"switchModule\", \"powerSupply\""},
        BrokenCase{"AModeAboveSeven",
                   DRIVE("") R"(, "enclosures": [{"port": "1I", "box": 1, "bays": 1, "processor": {"configurationMode": {"saved": 8, "current": 0}}}])",
                   "$.controllers[0].enclosures[0].processor.configurationMode.saved: above the largest value, 7"},
        BrokenCase{"ALongVersion",
                   DRIVE("") R"(, "enclosures": [{"port": "1I", "box": 1, "bays": 1, "processor": {"versions": [{"component": "sep", "version": "1.200"}]}}])",
                   "$.controllers[0].enclosures[0].processor.versions[0].version: expected a version of one to four characters"},
        BrokenCase{"ALongProductId", TAPE(R"(, "productId": "ABCDEFGHIJKLMNOPQ")"),
                   "$.controllers[0].tapes[0].productId: expected at most 16 characters"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

} // namespace
