// The enclosure processors and expanders of the emulated SAS controller's enclosures: their
// entries in the physical LUN report, their identify replies with the phy tables, their
// numbers in Sense Bus Parameters of their enclosure, the machine file field that gives an
// enclosure its expander.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "payload_layouts/PhysicalDriveLayouts.h"
#include "payload_layouts/EnclosureAddress.h"
#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "support/SimulatedMachine.h"

namespace {

using TestSupport::fieldAt;
using TestSupport::legacyRead;
using TestSupport::textAt;

constexpr std::uint8_t IDENTIFY_PHYSICAL_DRIVE = 0x15;
constexpr std::uint8_t SENSE_BUS_PARAMETERS_OPCODE = 0x65;
constexpr std::uint16_t INVALID_COMMAND = 4;
// Processor numbers are 0x400 plus the enclosure's index, and expander numbers are 0x500 plus it.
// The second enclosure, index 1, therefore has 0x401 and 0x501.
constexpr unsigned SEP_OF_FIRST = 0x400;
constexpr unsigned SEP_OF_SECOND = 0x401;
constexpr unsigned EXPANDER_OF_SECOND = 0x501;

// Two drives in an internal cage without expander; one drive in bay 2 of an external
// enclosure of four bays whose expander has six phys (four bays, one free, the SEP's).
std::string sasMachine(const std::string& family = "sas", const std::string& expanderPhys = "6")
{
    // expanderPhys is pasted in as a bare JSON number and applies to the second enclosure. The
    // family can be changed while the drives and enclosures stay the same.
    return R"({"controllers": [{
    "model": "Vantis Bramolen SAS", "family": ")" + family + R"(", "slot": 4, "serialNumber": "SAS01", "firmware": "6.60",
    "pci": {"bus": 24, "device": 0, "function": 0},
    "drives": [
      {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL DG0300"},
      {"port": "2E", "box": 3, "bay": 2, "size": "1 TB", "type": "sata", "serialNumber": "D3", "model": "TARSEL MB1000"}
    ],
    "enclosures": [
      {"port": "1I", "box": 1, "bays": 2, "model": "INTERNAL CAGE", "serialNumber": "E1"},
      {"port": "2E", "box": 3, "bays": 4, "model": "D2600 ENCLOSURE", "serialNumber": "E2", "expanderPhys": )" +
           expanderPhys + R"(}
    ]
  }]})";
}

TestSupport::Passthrough physicalLuns()
{
    // Bytes 6 to 9 hold the allocation length, high byte first: 0x5DC8 is 24008, the size of the
    // buffer. That is an 8-byte header and 1000 entries of 24 bytes.
    const std::vector<std::uint8_t> cdb = {0xC3, 0x02, 0, 0, 0, 0, 0, 0, 0x5D, 0xC8, 0, 0};
    return TestSupport::sendPassthrough(cdb, std::vector<std::uint8_t>(24008), false);
}

// The device number the controller's own commands reach an entry's device by.
unsigned numberOf(const std::vector<std::uint8_t>& report, std::size_t entry)
{
    const std::uint8_t* lun = report.data() + 8 + 24 * entry;
    // The low six bits of address byte 7 are one more than the number's high byte, and byte 6 is
    // its low byte. For the second expander, 6 and 1 give (6 - 1) * 256 + 1 = 0x501; for drive 2,
    // 1 and 2 give 2.
    return ((lun[7] & 0x3FU) - 1) * 256 + lun[6];
}

TestSupport::Passthrough identify(unsigned number)
{
    return legacyRead(IDENTIFY_PHYSICAL_DRIVE, static_cast<std::uint16_t>(number), 2048, (number & 0xFF) << 24);
}

TEST(EnclosureDevices, ThePhysicalLunReportListsEachEnclosuresProcessorAndExpanderAfterTheDrives)
{
    TestSupport::SimulatedMachine machine{sasMachine()};
    const TestSupport::Passthrough report = physicalLuns();
    ASSERT_EQ(report.scsiStatus(), 0);
    // Byte 3 is the low byte of the list length. Six entries make 144, which still fits in one
    // byte; eleven entries would not.
    ASSERT_EQ(fieldAt<std::uint8_t>(report.data, 3), 6 * 24);
    const std::pair<unsigned, std::uint8_t> expected[] = {
        {0, 0}, {1, 0}, {2, 0}, {SEP_OF_FIRST, 6}, {SEP_OF_SECOND, 6}, {EXPANDER_OF_SECOND, 5}};
    for (std::size_t entry = 0; entry < std::size(expected); ++entry) {
        EXPECT_EQ(numberOf(report.data, entry), expected[entry].first) << "entry " << entry;
        // Byte 16 of an entry is the device type: 0 for a drive, 6 for a processor, 5 for an
        // expander.
        EXPECT_EQ(report.data[8 + 24 * entry + 16], expected[entry].second) << "entry " << entry;
        EXPECT_EQ(report.data[8 + 24 * entry + 3] & 0x3F, 0) << "addressable, entry " << entry;
    }
}

TEST(EnclosureDevices, AnOlderFamilyControllerListsNone)
{
    TestSupport::SimulatedMachine machine{sasMachine("legacy")};
    const TestSupport::Passthrough report = physicalLuns();
    ASSERT_EQ(report.scsiStatus(), 0);
    // The same enclosures are in the file, but the report holds the three drives and nothing more.
    EXPECT_EQ(fieldAt<std::uint8_t>(report.data, 3), 3 * 24);
}

// One device's identify reply: its box index and place, and phy i attached to device
// attached[i] (absent: nothing attached).
struct IdentifyCase {
    const char* name;
    unsigned number;
    std::uint8_t boxIndex;
    const char* port;
    std::uint8_t box;
    std::uint16_t phys;
    // Maps a phy index to the number of the device on it. A phy without an entry must be reported
    // as unattached.
    std::map<unsigned, unsigned> attached;
};

TEST(EnclosureDevices, IdentifyGivesTheirEnclosuresPlaceAndTheirPhyTables)
{
    TestSupport::SimulatedMachine machine{sasMachine()};
    // Phys 0 to 3 of the expander belong to bays 1 to 4, so the drive in bay 2, device 2, sits on
    // phy 1. Phy 4 is free and the processor takes the last one, phy 5. The processor's own single
    // phy points back at the expander.
    const IdentifyCase cases[] = {
        {"SEP without expander", SEP_OF_FIRST, 0, "1I", 1, 1, {}},
        {"SEP behind the expander", SEP_OF_SECOND, 1, "2E", 3, 1, {{0, EXPANDER_OF_SECOND}}},
        {"expander: the drive's bay and the SEP", EXPANDER_OF_SECOND, 1, "2E", 3, 6, {{1, 2}, {5, SEP_OF_SECOND}}},
    };
    // Collects the identifiers across the cases; a duplicate would leave the set smaller than the
    // case list.
    std::set<std::string> wwids;
    for (const IdentifyCase& c : cases) {
        const TestSupport::Passthrough sent = identify(c.number);
        ASSERT_EQ(sent.commandStatus(), 0) << c.name;
        EXPECT_EQ(sent.data[offsetof(PHYSICAL_DRIVE_STATUS, bBoxIndex)], c.boxIndex) << c.name;
        EXPECT_EQ(textAt(sent.data, offsetof(PHYSICAL_DRIVE_STATUS, sPhysicalPort), 2), c.port) << c.name;
        EXPECT_EQ(sent.data[offsetof(PHYSICAL_DRIVE_STATUS, bPhysicalBox)], c.box) << c.name;
        EXPECT_EQ(textAt(sent.data, offsetof(PHYSICAL_DRIVE_STATUS, sDriveModel), 8), "TARSEL  ") << c.name;
        wwids.insert(textAt(sent.data, offsetof(PHYSICAL_DRIVE_STATUS, bWWID), 8));
        ASSERT_EQ(fieldAt<std::uint16_t>(sent.data, offsetof(PHYSICAL_DRIVE_STATUS, wPHYCount)), c.phys) << c.name;
        // Walks the whole 256-entry table and not just the phys counted above, so entries past the
        // count must read 0xFF as well.
        for (unsigned phy = 0; phy < 256; ++phy) {
            const auto found = c.attached.find(phy);
            const std::uint8_t type = sent.data[offsetof(PHYSICAL_DRIVE_STATUS, bPHYConnectedDeviceType) + phy];
            if (found == c.attached.end()) {
                EXPECT_EQ(type, 0xFF) << c.name << " phy " << phy;
                continue;
            }
            EXPECT_NE(type, 0xFF) << c.name << " phy " << phy;
            // The attached-device table has two bytes per phy, while the type and link rate tables
            // have one.
            EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, offsetof(PHYSICAL_DRIVE_STATUS, wPHYToAttachedDeviceIndex) + 2 * phy),
                      found->second)
                << c.name << " phy " << phy;
            EXPECT_EQ(sent.data[offsetof(PHYSICAL_DRIVE_STATUS, bNegotiatedLinkRate) + phy], 10) << c.name << " phy " << phy;
        }
    }
    EXPECT_EQ(wwids.size(), std::size(cases)) << "each its own world-wide id";
    EXPECT_EQ(identify(0x502).commandStatus(), INVALID_COMMAND) << "the first enclosure has no expander";
}

TEST(EnclosureDevices, AnExpanderWithNoPhyPastTheBaysLeavesTheSEPUnattached)
{
    // Three phys for four bays leaves none for the processor.
    TestSupport::SimulatedMachine machine{sasMachine("sas", "3")};
    const TestSupport::Passthrough sent = identify(EXPANDER_OF_SECOND);
    ASSERT_EQ(sent.commandStatus(), 0);
    EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, offsetof(PHYSICAL_DRIVE_STATUS, wPHYCount)), 3);
    // Phy 1 still reports the drive in bay 2, with type 1. Phy 2 belongs to the empty bay 3, and
    // 0xFF there shows that the processor was not put on a bay's phy.
    EXPECT_EQ(sent.data[offsetof(PHYSICAL_DRIVE_STATUS, bPHYConnectedDeviceType) + 1], 1);
    EXPECT_EQ(sent.data[offsetof(PHYSICAL_DRIVE_STATUS, bPHYConnectedDeviceType) + 2], 0xFF);
}

TEST(EnclosureDevices, SenseBusParametersListTheEnclosuresOwnProcessorAndExpander)
{
    TestSupport::SimulatedMachine machine{sasMachine()};
    // The processor comes first in each list and the expander, where there is one, second. The
    // checks below rely on that order.
    const std::pair<std::uint32_t, std::vector<unsigned>> cases[] = {
        {0, {SEP_OF_FIRST}},
        {1, {SEP_OF_SECOND, EXPANDER_OF_SECOND}},
    };
    for (const auto& [index, numbers] : cases) {
        const TestSupport::Passthrough sent =
            legacyRead(SENSE_BUS_PARAMETERS_OPCODE, 0, 1024, Interface::EnclosureAddress::indexedWord(index));
        ASSERT_EQ(sent.commandStatus(), 0) << index;
        EXPECT_EQ(sent.data[offsetof(SENSE_BUS_PARAMETERS, bSEPCount)], 1) << index;
        EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, offsetof(SENSE_BUS_PARAMETERS, wSEPDeviceNumbers)), numbers[0]) << index;
        // The list without its processor: 0 for the first enclosure, 1 for the second.
        EXPECT_EQ(sent.data[offsetof(SENSE_BUS_PARAMETERS, bExpanderCount)], numbers.size() - 1) << index;
        // With no expander the first slot of the number table must be zero.
        EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, offsetof(SENSE_BUS_PARAMETERS, wExpanderDeviceNumbers)),
                  numbers.size() > 1 ? numbers[1] : 0)
            << index;
    }
}

TEST(EnclosureDevices, TheMachineFileRefusesMoreExpanderPhysThanAnIdentifyReplyHolds)
{
    // One more than the 256 entries of the phy tables. The message has to name the field, so that
    // a refusal for some other reason does not pass.
    const Simulator::MachineReadResult tooMany = Simulator::readMachine(sasMachine("sas", "257"), "m.json");
    EXPECT_FALSE(tooMany.ok);
    EXPECT_NE(tooMany.message.find("expanderPhys"), std::string::npos) << tooMany.message;
    // The limit itself is accepted and reaches the parsed machine unchanged.
    const Simulator::MachineReadResult most = Simulator::readMachine(sasMachine("sas", "256"), "m.json");
    ASSERT_TRUE(most.ok) << most.message;
    EXPECT_EQ(most.machine.controllers[0].enclosures[1].expanderPhys, 256U);
}

}  // namespace
