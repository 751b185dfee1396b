// The emulated controllers renumber logical drives (Reorder Logical Drives, 0x56), label them
// (Label Logical Drive, 0x57) and keep their preferred paths (the LUN-ownership maps of the
// redundant parameters, 0x82 and 0x81): in the machine file, on every controller of a storage
// system, and in their next replies. A command they refuse leaves the file byte for byte.
#include "simulator/devices/controllers/LogicalDriveIdentityWrites.h"

#include <cstddef>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineStore.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr unsigned LEGACY = 0;
constexpr unsigned FIRST = 1;
constexpr unsigned SECOND = 2;
constexpr std::uint8_t IDENTIFY_OPCODE = 0x10;
constexpr std::uint8_t SENSE_REDUNDANT = 0x82;
constexpr std::uint8_t SET_REDUNDANT = 0x81;
constexpr std::size_t VOLUME_IDENTIFIER = offsetof(IDENTIFY_LOGICAL_DRIVE, dwVolumeIdentifier);
constexpr std::size_t VOLUME_LABEL = offsetof(IDENTIFY_LOGICAL_DRIVE, sVolumeLabel);
constexpr std::size_t PAGE_83 = offsetof(IDENTIFY_LOGICAL_DRIVE, bPage83Identifier);

// An older-family controller of three logical drives booting from two of them, and the two
// controllers of a storage system whose pair runs asymmetric active-active, with two.
const char* const MACHINE = R"({
  "controllers": [
    {"model": "Vantis Quorvel", "family": "legacy", "slot": 2, "serialNumber": "PBKUD0BRH1A2B3", "firmware": "3.66",
     "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "146 GB", "type": "sas", "serialNumber": "A1", "model": "TARSEL DG146"},
                {"port": "1I", "box": 1, "bay": 2, "size": "146 GB", "type": "sas", "serialNumber": "A2", "model": "TARSEL DG146"}],
     "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [{"raid": "0", "size": "40 GB"}, {"raid": "0", "size": "40 GB", "label": "Old"}]},
                {"drives": ["1I:1:2"], "logicalDrives": [{"raid": "0", "size": "40 GB"}]}],
     "bootVolumes": {"primary": 2, "secondary": 0}},
    {"model": "Vantis MALVORTH 2000", "family": "sas", "driver": "fibre", "slot": 0, "serialNumber": "BOXA", "firmware": "GL21",
     "chassisSerialNumber": "CHASSIS7", "redundancy": {"mode": "asymmetric active-active", "explicitSubmode": true},
     "drives": [{"port": "1E", "box": 1, "bay": 1, "size": "900 GB", "type": "sas", "serialNumber": "K1", "model": "TARSEL EG0900"}],
     "arrays": [{"drives": ["1E:1:1"], "logicalDrives": [{"raid": "0", "size": "100 GB", "uniqueId": "600508B1001C0A1B2C3D4E5F60718201"},
                                                         {"raid": "0", "size": "100 GB", "uniqueId": "600508B1001C0A1B2C3D4E5F60718202", "preferredChassisSlot": 2}]}]},
    {"model": "Vantis MALVORTH 2000", "family": "sas", "driver": "fibre", "slot": 1, "serialNumber": "BOXB", "firmware": "GL21",
     "chassisSerialNumber": "CHASSIS7", "redundancy": {"mode": "asymmetric active-active", "preferred": false, "chassisSlot": 2, "explicitSubmode": true},
     "drives": [{"port": "1E", "box": 1, "bay": 1, "size": "900 GB", "type": "sas", "serialNumber": "K1", "model": "TARSEL EG0900"}],
     "arrays": [{"drives": ["1E:1:1"], "logicalDrives": [{"raid": "0", "size": "100 GB", "uniqueId": "600508B1001C0A1B2C3D4E5F60718201"},
                                                         {"raid": "0", "size": "100 GB", "uniqueId": "600508B1001C0A1B2C3D4E5F60718202", "preferredChassisSlot": 2}]}]}
  ]
})";

void putLittle(Bytes& bytes, std::size_t offset, std::uint32_t value, unsigned width)
{
    for (unsigned i = 0; i < width; ++i)
        bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t little(const Bytes& bytes, std::size_t offset, unsigned width)
{
    std::uint32_t value = 0;
    for (unsigned i = 0; i < width; ++i)
        value |= static_cast<std::uint32_t>(bytes.at(offset + i)) << (8 * i);
    return value;
}

// A legacy map of 32 entries, entry i the new number of logical drive i: the entries given
// first, the identity after them.
Bytes legacyMap(const std::vector<unsigned>& entries)
{
    Bytes record(512, 0);
    for (std::size_t i = 0; i < 32; ++i)
        record[i] = static_cast<std::uint8_t>(i);
    for (std::size_t i = 0; i < entries.size(); ++i)
        record[i] = static_cast<std::uint8_t>(entries[i]);
    return record;
}

// An extended map of `limit` 16-bit entries at offset 44, the identity with the pairs given
// exchanged.
Bytes extendedMap(unsigned limit, unsigned a, unsigned b, unsigned statedLimit = 0, unsigned offset = 44)
{
    Bytes record(std::max<std::size_t>(512, offset + 2 * limit), 0);
    putLittle(record, 32, offset, 2);
    putLittle(record, 34, statedLimit != 0 ? statedLimit : limit, 2);
    putLittle(record, 36, 44 + 2 * limit, 4);
    putLittle(record, 40, 44, 4);
    for (unsigned i = 0; i < limit && offset + 2 * i + 1 < record.size(); ++i)
        putLittle(record, offset + 2 * i, i == a ? b : i == b ? a : i, 2);
    return record;
}

class LogicalDrivePresentationWritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ofstream(file) << MACHINE;
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
    }

    Bytes read(unsigned controller, std::uint8_t opcode, std::uint32_t unit = 0)
    {
        Bytes bytes(512, 0xEE);
        const Simulator::LegacyCommand command{opcode, false, unit, 0, 0, bytes.data(), 512};
        EXPECT_EQ(Simulator::runLegacyCommand(store, {controller, std::nullopt}, command).commandStatus, 0);
        return bytes;
    }

    Simulator::CommandOutcome write(unsigned controller, std::uint8_t opcode, Bytes bytes, std::uint32_t unit = 0)
    {
        const Simulator::LegacyCommand command{opcode, true, unit, 0, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size())};
        return Simulator::runLegacyCommand(store, {controller, std::nullopt}, command);
    }

    Bytes labelRecord(std::uint32_t identifier, const std::string& label)
    {
        Bytes record(512, 0);
        putLittle(record, 0, identifier, 4);
        std::memcpy(record.data() + 4, label.data(), label.size());
        return record;
    }

    std::string fileText() const { return TestSupport::fileText(file); }

    Simulator::Machine reread()
    {
        const Simulator::MachineReadResult result = Simulator::readMachineFile(file);
        EXPECT_TRUE(result.ok) << result.message;
        return result.machine;
    }

    static std::vector<unsigned> numbersOf(const Simulator::ControllerDescription& controller)
    {
        std::vector<unsigned> numbers;
        for (const auto& array : controller.arrays)
            for (const auto& drive : array.logicalDrives)
                numbers.push_back(drive.number);
        return numbers;
    }

    TestSupport::TempDirectory folder{"logical-drive-presentation-writes"};
    std::string file = folder.file("machine.json");
    Simulator::MachineStore store{file};
};

TEST_F(LogicalDrivePresentationWritesTest, ALegacyMapRenumbersTheDrivesAndWhatNamesThem)
{
    const Bytes movedBefore = read(LEGACY, IDENTIFY_OPCODE, 2);
    EXPECT_EQ(write(LEGACY, Simulator::REORDER_LOGICAL_DRIVES_OPCODE, legacyMap({2, 1, 0})).commandStatus, 0);

    const Simulator::Machine machine = reread();
    const Simulator::ControllerDescription& controller = machine.controllers[LEGACY];
    EXPECT_EQ(numbersOf(controller), (std::vector<unsigned>{2, 1, 0}));
    EXPECT_EQ(controller.roles.primaryBootVolume, 0U) << "the boot volumes follow their drives";
    EXPECT_EQ(controller.roles.secondaryBootVolume, 2U);
    EXPECT_EQ(controller.arrays[0].logicalDrives[1].label, "Old");

    const Bytes movedAfter = read(LEGACY, IDENTIFY_OPCODE, 0);
    EXPECT_EQ(Bytes(movedAfter.begin() + PAGE_83, movedAfter.begin() + PAGE_83 + 16), Bytes(movedBefore.begin() + PAGE_83, movedBefore.begin() + PAGE_83 + 16))
        << "a drive keeps its identity under its new number";
    EXPECT_EQ(little(movedAfter, VOLUME_IDENTIFIER, 4), 0x10000U);
    EXPECT_TRUE(machine.controllers[LEGACY].arrays[0].logicalDrives[1].uniqueId.empty()) << "a drive that stays is not pinned";
}

TEST_F(LogicalDrivePresentationWritesTest, AnExtendedMapRenumbersEveryControllerOfTheStorageSystem)
{
    EXPECT_EQ(write(FIRST, Simulator::REORDER_LOGICAL_DRIVES_OPCODE, extendedMap(64, 0, 1)).commandStatus, 0);
    const Simulator::Machine machine = reread();
    for (unsigned controller : {FIRST, SECOND}) {
        EXPECT_EQ(numbersOf(machine.controllers[controller]), (std::vector<unsigned>{1, 0})) << controller;
        EXPECT_EQ(machine.controllers[controller].arrays[0].logicalDrives[1].preferredChassisSlot, 2U) << "the path follows its drive";
    }
}

TEST_F(LogicalDrivePresentationWritesTest, AMapThatIsNoPermutationOrDoesNotFitChangesNothing)
{
    const std::string before = fileText();
    struct Case {
        const char* what;
        unsigned controller;
        Bytes record;
    };
    Bytes shortRecord(40, 0);
    Bytes truncated = extendedMap(64, 0, 1);
    truncated.resize(100);
    const Case cases[] = {
        {"a number given twice", LEGACY, legacyMap({1, 1, 2})},
        {"a number past the limit", LEGACY, legacyMap({32, 1, 2})},
        {"the rest left empty", LEGACY, [] {
             Bytes record(512, 0);
             record[0] = 2;
             record[2] = 0;
             return record;
         }()},
        {"too short for the header", LEGACY, shortRecord},
        {"another controller's limit", FIRST, extendedMap(64, 0, 1, 32)},
        {"entries before the header's end", FIRST, extendedMap(64, 0, 1, 0, 40)},
        {"entries past the data", FIRST, truncated},
        {"a duplicate in the extended map", FIRST, [] {
             Bytes record = extendedMap(64, 0, 1);
             putLittle(record, 44 + 2 * 5, 6, 2);
             return record;
         }()},
    };
    for (const Case& c : cases) {
        EXPECT_NE(write(c.controller, Simulator::REORDER_LOGICAL_DRIVES_OPCODE, c.record).commandStatus, 0) << c.what;
        EXPECT_EQ(fileText(), before) << c.what;
    }
}

TEST_F(LogicalDrivePresentationWritesTest, ALabelNamingTheDrivesIdentifierIsKeptOnEveryController)
{
    const std::uint32_t identifier = little(read(FIRST, IDENTIFY_OPCODE, 1), VOLUME_IDENTIFIER, 4);
    EXPECT_EQ(write(FIRST, Simulator::LABEL_LOGICAL_DRIVE_OPCODE, labelRecord(identifier, "Mail"), 1).commandStatus, 0);
    for (unsigned controller : {FIRST, SECOND}) {
        const Bytes identify = read(controller, IDENTIFY_OPCODE, 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(identify.data() + VOLUME_LABEL), 4), "Mail") << controller;
    }
    EXPECT_EQ(reread().controllers[SECOND].arrays[0].logicalDrives[1].label, "Mail");

    Bytes full = labelRecord(identifier, std::string(64, 'x'));
    EXPECT_EQ(write(FIRST, Simulator::LABEL_LOGICAL_DRIVE_OPCODE, full, 1).commandStatus, 0);
    EXPECT_EQ(reread().controllers[FIRST].arrays[0].logicalDrives[1].label, std::string(64, 'x')) << "a full field has no end mark";
}

TEST_F(LogicalDrivePresentationWritesTest, ALabelTheFileCannotHoldOrForAnotherDriveIsRefused)
{
    const std::string before = fileText();
    const std::uint32_t identifier = little(read(LEGACY, IDENTIFY_OPCODE, 1), VOLUME_IDENTIFIER, 4);
    struct Case {
        const char* what;
        std::uint32_t unit;
        Bytes record;
    };
    const Case cases[] = {
        {"another drive's identifier", 1, labelRecord(identifier + 1, "Mail")},
        {"a control character", 1, labelRecord(identifier, "Ma\til")},
        {"a byte outside ASCII", 1, labelRecord(identifier, "caf\xC3\xA9")},
        {"no such drive", 7, labelRecord(0x10007, "Mail")},
        {"too short", 1, Bytes(20, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_NE(write(LEGACY, Simulator::LABEL_LOGICAL_DRIVE_OPCODE, c.record, c.unit).commandStatus, 0) << c.what;
        EXPECT_EQ(fileText(), before) << c.what;
    }
}

TEST_F(LogicalDrivePresentationWritesTest, ThePreferredMapSetsThePathsOfBothControllers)
{
    // SAS family: 64 logical drives, the maps in the extended areas the offsets name.
    Bytes record = read(FIRST, SENSE_REDUNDANT);
    const std::uint32_t current = little(record, offsetof(REDUNDANT_CONTROLLER_PARAMETERS, wOffsetToExtendedCurrentLunOwnership), 2);
    const std::uint32_t preferred = little(record, offsetof(REDUNDANT_CONTROLLER_PARAMETERS, wOffsetToExtendedPreferedLunOwnership), 2);
    ASSERT_NE(current, 0U);
    ASSERT_NE(preferred, 0U);
    EXPECT_EQ(record[current], 0x02) << "logical drive 1 is served from chassis slot 2";
    EXPECT_EQ(record[preferred], 0x02);

    record[offsetof(REDUNDANT_CONTROLLER_PARAMETERS, bSlotControlFlags)] |= 0x80;
    record[current] = 0x01;
    record[preferred] = 0x01;
    EXPECT_EQ(write(FIRST, SET_REDUNDANT, record).commandStatus, 0);
    for (unsigned controller : {FIRST, SECOND}) {
        const Bytes reply = read(controller, SENSE_REDUNDANT);
        EXPECT_EQ(reply[preferred], 0x01) << controller;
        EXPECT_EQ(reread().controllers[controller].arrays[0].logicalDrives[0].preferredChassisSlot, 2U);
        EXPECT_EQ(reread().controllers[controller].arrays[0].logicalDrives[1].preferredChassisSlot, 1U);
    }
    EXPECT_EQ(fileText().find("\"preferredChassisSlot\": 1"), std::string::npos) << "the default is not written";
}

TEST_F(LogicalDrivePresentationWritesTest, AnOwnershipMapOutsideTheRecordLeavesThePaths)
{
    Bytes record = read(FIRST, SENSE_REDUNDANT);
    record[offsetof(REDUNDANT_CONTROLLER_PARAMETERS, bSlotControlFlags)] |= 0x80;
    putLittle(record, offsetof(REDUNDANT_CONTROLLER_PARAMETERS, wOffsetToExtendedPreferedLunOwnership), 600, 2);
    const std::string before = fileText();
    EXPECT_EQ(write(FIRST, SET_REDUNDANT, record).commandStatus, 0);
    EXPECT_EQ(fileText(), before);
}

TEST_F(LogicalDrivePresentationWritesTest, TheHiddenBitOfAConfigurationWriteIsKept)
{
    constexpr std::uint8_t SENSE_CONFIGURATION = 0x50;
    constexpr std::uint8_t SET_CONFIGURATION = 0x51;
    constexpr std::size_t BIOS_DISABLE_FLAG = offsetof(LOGICAL_DRIVE_CONFIG, bBIOSDisableFlag);
    Bytes record = read(LEGACY, SENSE_CONFIGURATION, 1);
    record[BIOS_DISABLE_FLAG] |= 0x02;
    EXPECT_EQ(write(LEGACY, SET_CONFIGURATION, record, 1).commandStatus, 0);
    EXPECT_EQ(read(LEGACY, SENSE_CONFIGURATION, 1)[BIOS_DISABLE_FLAG], 0x02);
    EXPECT_EQ(reread().controllers[LEGACY].arrays[0].logicalDrives[1].record.biosDisableFlag, 2U);
    EXPECT_EQ(read(LEGACY, SENSE_CONFIGURATION, 0)[BIOS_DISABLE_FLAG], 0x00) << "the other drives stay visible";
}

TEST(PreferredChassisSlotField, OnlyTheTwoSlotsAreRead)
{
    TestSupport::TempDirectory folder{"preferred-chassis-slot"};
    for (const char* slot : {"0", "3", "\"2\""}) {
        const std::string file = folder.file(std::string("slot") + slot[0] + ".json");
        std::ofstream(file) << R"({"controllers": [{"model": "Vantis Quorvel", "family": "legacy", "slot": 2, "serialNumber": "S1", "firmware": "3.66",
          "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "146 GB", "type": "sas", "serialNumber": "A1", "model": "TARSEL DG146"}],
          "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [{"raid": "0", "size": "40 GB", "preferredChassisSlot": )"
                            << slot << "}]}]}]}";
        const Simulator::MachineReadResult result = Simulator::readMachineFile(file);
        EXPECT_FALSE(result.ok) << slot;
        EXPECT_NE(result.message.find("$.controllers[0].arrays[0].logicalDrives[0].preferredChassisSlot"), std::string::npos)
            << result.message;
    }
}

} // namespace
