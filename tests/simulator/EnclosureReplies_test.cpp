// The emulated controller's enclosure commands: Sense Bus Parameters at the address word the
// discoveries send (box x 256 + bus, enclosure index as bus), the enclosure numbering of its
// identify data, Sense External Box Parameters, the mirror drive pairs and the original
// configuration of a logical drive.
#include <gtest/gtest.h>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "payload_layouts/EnclosureAddress.h"
#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

namespace {

using TestSupport::fieldAt;
using TestSupport::legacyRead;
using TestSupport::textAt;
namespace Address = Interface::EnclosureAddress;

constexpr std::uint8_t SENSE_BUS_PARAMETERS_OPCODE = 0x65;
// A refused command shows this in its command status, while the call that carries it still returns
// 0.
constexpr std::uint16_t INVALID_COMMAND = 4;

// One SAS controller: four drives in an internal cage, two in an external enclosure, the
// four internal ones mirrored in one RAID 1+0 logical drive.
const char* const SAS_MACHINE = R"({
  "controllers": [{
    "model": "Vantis Bramolen SAS", "family": "sas", "slot": 4, "serialNumber": "SAS01", "firmware": "6.60",
    "pci": {"bus": 24, "device": 0, "function": 0},
    "drives": [
      {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 3, "size": "300 GB", "type": "sas", "serialNumber": "D3", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 4, "size": "300 GB", "type": "sas", "serialNumber": "D4", "model": "TARSEL DG0300"},
      {"port": "2E", "box": 1, "bay": 1, "size": "1 TB", "type": "sata", "serialNumber": "D5", "model": "TARSEL MB1000"},
      {"port": "2E", "box": 1, "bay": 2, "size": "1 TB", "type": "sata", "serialNumber": "D6", "model": "TARSEL MB1000"}
    ],
    "arrays": [{"drives": ["1I:1:1", "1I:1:2", "1I:1:3", "1I:1:4"], "logicalDrives": [{"raid": "1+0", "size": "200 GB"}]}],
    "enclosures": [
      {"port": "1I", "box": 1, "bays": 4, "model": "INTERNAL CAGE", "serialNumber": "E1"},
      {"port": "2E", "box": 1, "bays": 12, "model": "D2600 ENCLOSURE", "serialNumber": "E2"}
    ]
  }]
}
)";

// One address word and the reply expected for it. The fields after commandStatus are compared only
// when that status is 0.
struct BusCase {
    const char* name;
    std::uint32_t address;
    std::uint16_t commandStatus;
    const char* serialNumber;
    std::uint8_t bays;
    std::uint16_t connection;
    std::uint8_t busMap;
};

TEST(EnclosureReplies, SenseBusParametersAnswersTheEnclosureAtTheIndexInTheBusByte)
{
    TestSupport::SimulatedMachine machine{SAS_MACHINE};
    // The bus maps number the drives across the whole controller in file order. The four internal
    // drives take bits 0 to 3, which gives 0x0F, and the two external ones bits 4 and 5, which
    // gives 0x30. The connection field is 0 for the internal cage and 1 for the external
    // enclosure.
    const BusCase cases[] = {
        {"first enclosure", Address::indexedWord(0), 0, "E1", 4, 0, 0x0F},
        {"second, external", Address::indexedWord(1), 0, "E2", 12, 1, 0x30},
        {"box byte set", Address::word(0, 1), INVALID_COMMAND, "", 0, 0, 0},
        {"index past the list", Address::indexedWord(2), INVALID_COMMAND, "", 0, 0, 0},
    };
    for (const BusCase& c : cases) {
        const TestSupport::Passthrough sent = legacyRead(SENSE_BUS_PARAMETERS_OPCODE, 0, 1024, c.address);
        ASSERT_EQ(sent.result, 0) << c.name;
        EXPECT_EQ(sent.commandStatus(), c.commandStatus) << c.name;
        // A refused command has no reply fields to compare.
        if (c.commandStatus != 0) {
            continue;
        }
        // Reading three characters of a two-character serial number also checks the zero byte that
        // follows it.
        EXPECT_EQ(textAt(sent.data, offsetof(SENSE_BUS_PARAMETERS, sChassisSerialNumber), 3), std::string(c.serialNumber) + '\0')
            << c.name;
        EXPECT_EQ(sent.data[offsetof(SENSE_BUS_PARAMETERS, bBayCount)], c.bays) << c.name;
        EXPECT_EQ(sent.data[offsetof(SENSE_BUS_PARAMETERS, bInquiryValid)], 1) << c.name;
        EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, offsetof(SENSE_BUS_PARAMETERS, wConnectionFlags)), c.connection) << c.name;
        // The same map must appear in three fields: the first byte of both big maps and the 32-bit
        // dwBusMap, whose upper bytes must therefore be zero.
        EXPECT_EQ(sent.data[offsetof(SENSE_BUS_PARAMETERS, pbBigBusMap)], c.busMap) << c.name;
        EXPECT_EQ(sent.data[offsetof(SENSE_BUS_PARAMETERS, pbBigInstalledDriveMap)], c.busMap) << c.name;
        EXPECT_EQ(fieldAt<std::uint32_t>(sent.data, offsetof(SENSE_BUS_PARAMETERS, dwBusMap)), c.busMap) << c.name;
    }
}

TEST(EnclosureReplies, TheAddressWordIsTheCommandAddressNotTheUnit)
{
    TestSupport::SimulatedMachine machine{SAS_MACHINE};
    // Unit 1 is sent together with enclosure index 0. If the unit chose the enclosure, the reply
    // would carry E2 instead of E1.
    const TestSupport::Passthrough byUnit = legacyRead(SENSE_BUS_PARAMETERS_OPCODE, 1, 1024, Address::indexedWord(0));
    ASSERT_EQ(byUnit.commandStatus(), 0);
    EXPECT_EQ(textAt(byUnit.data, offsetof(SENSE_BUS_PARAMETERS, sChassisSerialNumber), 2), "E1");
}

// The numbers expected in the identify data for one controller family; the sas flag also picks the
// machine that is loaded.
struct IdentifyCase {
    const char* name;
    bool sas;
    std::uint8_t enclosureCount;
    std::uint8_t protocolChips;
    std::uint8_t drivesPerBus;
};

TEST(EnclosureReplies, IdentifyControllerNumbersTheEnclosuresAsTheFamilyAddressesThem)
{
    const IdentifyCase cases[] = {
        {"SAS family: indexed", true, 2, 0, 0},
        {"older family: one protocol chip per enclosure", false, 0, 1, 16},
    };
    for (const IdentifyCase& c : cases) {
        // The machine lives for one round of the loop, so the first is gone before the next one is
        // built.
        TestSupport::SimulatedMachine machine{c.sas ? SAS_MACHINE : TestSupport::smallMachine()};
        const TestSupport::Passthrough sent = legacyRead(0x11, 0, 512);
        ASSERT_EQ(sent.commandStatus(), 0) << c.name;
        EXPECT_EQ(sent.data[offsetof(IDENTIFY_CONTROLLER, bEnclosureCount)], c.enclosureCount) << c.name;
        EXPECT_EQ(sent.data[offsetof(IDENTIFY_CONTROLLER, bProtocolChipCount)], c.protocolChips) << c.name;
        EXPECT_EQ(sent.data[offsetof(IDENTIFY_CONTROLLER, bDrivesPerBus)], c.drivesPerBus) << c.name;
        // The shift binds tighter than the mask, so this isolates bit 5, which is set for the SAS
        // family alone.
        EXPECT_EQ(sent.data[offsetof(IDENTIFY_CONTROLLER, bMoreControllerFlags)] >> 5 & 1, c.sas ? 1 : 0) << c.name;
    }
}

// The SAS address of a port of Sense Subsystem Information, most significant byte first.
std::uint64_t portAddress(const std::vector<std::uint8_t>& data, std::size_t offset)
{
    std::uint64_t address = 0;
    // Each step moves the earlier bytes up by eight bits and adds the next at the bottom, so bytes
    // 50 01 43 80 0A AB BC 00 become 0x500143800AABBC00.
    for (std::size_t i = 0; i < 8; ++i)
        address = address << 8 | data[offset + i];
    return address;
}

struct PortAddresses {
    std::uint64_t internal;
    std::uint64_t external;
};

// Loads the given machine, reads its subsystem information and returns the addresses of the first
// internal and first external port. The machine is destroyed on return, so two calls with the same
// text compare two separate loads. The checks are EXPECT because ASSERT needs a function that
// returns void.
PortAddresses subsystemPorts(const std::string& machineFile)
{
    TestSupport::SimulatedMachine machine{machineFile};
    const TestSupport::Passthrough sent = legacyRead(0x66, 0, sizeof(SUBSYSTEM_PARAMETERS));
    EXPECT_EQ(sent.commandStatus(), 0);
    EXPECT_EQ(sent.data[offsetof(SUBSYSTEM_PARAMETERS, bInternalPortCount)], 1);
    EXPECT_EQ(sent.data[offsetof(SUBSYSTEM_PARAMETERS, bExternalPortCount)], 1);
    return {portAddress(sent.data, offsetof(SUBSYSTEM_PARAMETERS, additionalInternalPortInfo)),
            portAddress(sent.data, offsetof(SUBSYSTEM_PARAMETERS, additionalExternalPortInfo))};
}

// Returns SAS_MACHINE with the controller's serial number entry replaced by other fields. The
// replaced text includes the comma and space after it, so the fields passed in must bring their
// own serial number and end in a comma to keep the JSON valid. If the entry were not found,
// replace would throw.
std::string withController(const std::string& fields)
{
    std::string file = SAS_MACHINE;
    const std::string at = R"("serialNumber": "SAS01", )";
    file.replace(file.find(at), at.size(), fields);
    return file;
}

TEST(EnclosureReplies, SubsystemInformationGivesEachPortASasAddress)
{
    // A configured address belongs to the first port, 1I, and the next port, 2E, gets that address
    // plus one: ...BC00 and ...BC01.
    const PortAddresses given = subsystemPorts(withController(R"("serialNumber": "SAS01", "sasAddress": "0x500143800AABBC00", )"));
    EXPECT_EQ(given.internal, 0x500143800AABBC00ULL) << "ports in name order: 1I first";
    EXPECT_EQ(given.external, 0x500143800AABBC01ULL);

    // Without a configured address, one is derived from the serial number. Its exact value is left
    // open: the checks ask for a leading 5, for consecutive ports, for the same result on a second
    // load and for a different one with SAS02.
    const PortAddresses derived = subsystemPorts(SAS_MACHINE);
    EXPECT_EQ(derived.internal >> 60, 5U) << "NAA 5";
    EXPECT_EQ(derived.external, derived.internal + 1);
    EXPECT_EQ(subsystemPorts(SAS_MACHINE).internal, derived.internal) << "the same serial number, the same address";
    const PortAddresses other = subsystemPorts(withController(R"("serialNumber": "SAS02", )"));
    EXPECT_NE(other.internal, derived.internal) << "another serial number, another address";
    EXPECT_NE(other.internal >> 60, 0U);

    TestSupport::SimulatedMachine legacy{TestSupport::smallMachine()};
    const TestSupport::Passthrough sent = legacyRead(0x66, 0, sizeof(SUBSYSTEM_PARAMETERS));
    EXPECT_EQ(portAddress(sent.data, offsetof(SUBSYSTEM_PARAMETERS, additionalInternalPortInfo)), 0U)
        << "the older family has no SAS ports";
}

TEST(EnclosureReplies, TheControllersSasAddressSurvivesAWriteBack)
{
    const Simulator::MachineReadResult first =
        Simulator::readMachine(withController(R"("serialNumber": "SAS01", "sasAddress": "0x500143800AABBC00", )"), "first.json");
    ASSERT_TRUE(first.ok) << first.message;
    // The machine is written to text and read again, so the address must pass through both writer
    // and reader. The file names serve as labels here, since the text itself is passed in.
    const Simulator::MachineReadResult second = Simulator::readMachine(Simulator::writeMachine(first.machine), "second.json");
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_EQ(second.machine.controllers[0].sasAddress, 0x500143800AABBC00ULL);
}

TEST(EnclosureReplies, ExternalBoxParametersNameTheControllersProduct)
{
    TestSupport::SimulatedMachine machine{SAS_MACHINE};
    const TestSupport::Passthrough sent = legacyRead(0x67, 0, 512);
    ASSERT_EQ(sent.commandStatus(), 0);
    // The product field of SCSI inquiry data is 16 bytes at offset 16. The 12 characters of
    // "Bramolen SAS" are padded with four spaces, and the first word of the model name is left
    // out.
    EXPECT_EQ(textAt(sent.data, offsetof(EXTERNAL_BOX_PARAMETERS, boxInquiryData) + 16, 16), "Bramolen SAS    ");
}

TEST(EnclosureReplies, MirrorDrivePairsMatchTheFirstHalfOfTheArrayWithTheSecond)
{
    TestSupport::SimulatedMachine machine{SAS_MACHINE};
    const TestSupport::Passthrough sent = legacyRead(0x5D, 0, 1024);
    ASSERT_EQ(sent.commandStatus(), 0);
    // Entry n holds the index of the drive that mirrors drive n: 0 pairs with 2 and 1 with 3. A
    // zero is ambiguous on its own: for drive 2 it names drive 0, while drives 4 and 5 are outside
    // the array and have no partner.
    const std::uint16_t expected[] = {2, 3, 0, 1, 0, 0};
    for (std::size_t drive = 0; drive < std::size(expected); ++drive) {
        EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, 2 * drive), expected[drive]) << "drive " << drive;
    }
    // The 256 drives' pairs also lie in the extended list after the record.
    const std::uint32_t length = fieldAt<std::uint32_t>(sent.data, offsetof(MIRROR_DRIVE_PAIR_INFO, dwTotalStructureLength));
    const TestSupport::Passthrough whole = legacyRead(0x5D, 0, length);
    const std::uint16_t extended = fieldAt<std::uint16_t>(whole.data, offsetof(MIRROR_DRIVE_PAIR_INFO, wOffsetToExtendedPairedDrive));
    // The extended list has 256 entries of two bytes, 512 bytes in all, and must end where the
    // structure ends.
    EXPECT_EQ(extended + 2 * 256U, length);
    for (std::size_t drive = 0; drive < std::size(expected); ++drive) {
        EXPECT_EQ(fieldAt<std::uint16_t>(whole.data, extended + 2 * drive), expected[drive]) << "drive " << drive;
    }
    EXPECT_EQ(legacyRead(0x5D, 1, 1024).commandStatus(), INVALID_COMMAND) << "no logical drive 1";
}

TEST(EnclosureReplies, TheOriginalConfigurationIsTheCurrentOne)
{
    TestSupport::SimulatedMachine machine{SAS_MACHINE};
    const TestSupport::Passthrough original = legacyRead(0x55, 0, 512);
    ASSERT_EQ(original.commandStatus(), 0);
    // The whole 512-byte replies of 0x55 and 0x50 are compared, so a field filled in for one
    // command alone would fail here.
    EXPECT_EQ(original.data, legacyRead(0x50, 0, 512).data);
    EXPECT_EQ(fieldAt<std::uint16_t>(original.data, offsetof(LOGICAL_DRIVE_CONFIG, wAssignedDrives)), 4);
}

}  // namespace
