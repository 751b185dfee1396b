// The emulated controllers keep what Set Controller Parameters (0x63) and Set Redundant
// Parameters (0x81) carry of the storage system's name, host-bus-adapter mode and the
// active-active submode: in the machine file, and in their next replies; a record they refuse
// leaves the file as it was.
#include "simulator/devices/controllers/ControllerParameterWrites.h"
#include "simulator/devices/controllers/StorageSystemSettingWrites.h"

#include <cstddef>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "simulator/machine/MachineStore.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

namespace {

// Positions in the "controllers" array of MACHINE, used both to address a command and to index the
// controllers of a reread machine. They are not slot numbers: FIRST is 1 while its slot is 0.
// Reordering the JSON means changing these too.
constexpr unsigned HOST = 0;
constexpr unsigned FIRST = 1;
constexpr unsigned SECOND = 2;
constexpr unsigned OTHER_BOX = 3;
// The read commands that pair with the two writes: 0x64 returns the record that 0x63 sets, 0x82
// the one that 0x81 sets.
constexpr std::uint8_t SENSE_PARAMETERS = 0x64;
constexpr std::uint8_t SENSE_REDUNDANT = 0x82;

// A host controller that can run as a host bus adapter, the two controllers of one storage
// system in asymmetric active-active mode, and a storage system of its own.
const char* const MACHINE = R"({
  "controllers": [
    {"model": "Vantis Mundal", "family": "sas", "slot": 3, "serialNumber": "HOST01", "firmware": "6.60", "features": ["hbaMode"],
     "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}]},
    {"model": "Vantis MALVORTH 2000", "family": "sas", "driver": "fibre", "slot": 0, "serialNumber": "BOXA", "firmware": "GL21",
     "chassisSerialNumber": "CHASSIS7", "redundancy": {"mode": "asymmetric active-active"},
     "drives": [{"port": "1E", "box": 1, "bay": 1, "size": "900 GB", "type": "sas", "serialNumber": "K1", "model": "TARSEL EG0900"}]},
    {"model": "Vantis MALVORTH 2000", "family": "sas", "driver": "fibre", "slot": 1, "serialNumber": "BOXB", "firmware": "GL21",
     "chassisSerialNumber": "CHASSIS7", "redundancy": {"mode": "asymmetric active-active", "preferred": false, "chassisSlot": 2},
     "drives": [{"port": "1E", "box": 1, "bay": 2, "size": "900 GB", "type": "sas", "serialNumber": "K2", "model": "TARSEL EG0900"}]},
    {"model": "Vantis MALVORTH 2000", "family": "sas", "driver": "fibre", "slot": 2, "serialNumber": "BOXC", "firmware": "GL21",
     "boxName": "Lab",
     "drives": [{"port": "1E", "box": 1, "bay": 1, "size": "900 GB", "type": "sas", "serialNumber": "K3", "model": "TARSEL EG0900"}]}
  ]
})";

constexpr std::size_t NAME_FIELD = offsetof(CONTROLLER_PARAMETERS, sHardwareName);

// Gives each test its own folder, machine file and loaded store. Commands go through the store,
// while reread() and fileText() look at the file, so a test can tell a change held in memory from
// one that reached the disk.
class ControllerParameterWritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the store loads it.
        std::ofstream(file) << MACHINE;
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
    }

    // Checks the status with EXPECT because the fatal ASSERT macros need a function returning
    // void; after a failure the caller still gets the buffer.
    std::vector<std::uint8_t> read(unsigned controller, std::uint8_t opcode)
    {
        // The filler makes a byte the reply leaves alone stand out. For instance 0xEE & 0x0C is
        // 0x0C, so an unwritten flags byte fails a check that those bits are clear.
        std::vector<std::uint8_t> bytes(512, 0xEE);
        const Simulator::LegacyCommand command{opcode, false, 0, 0, 0, bytes.data(), 512};
        EXPECT_EQ(Simulator::runLegacyCommand(store, {controller, std::nullopt}, command).commandStatus, 0);
        return bytes;
    }

    // Takes the record by value to have a buffer of its own to pass on, and sends its real size,
    // so a shortened vector arrives as a short record. The status is left to the caller, as some
    // tests expect a refusal.
    Simulator::CommandOutcome write(unsigned controller, std::uint8_t opcode, std::vector<std::uint8_t> bytes)
    {
        const Simulator::LegacyCommand command{opcode, true, 0, 0, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size())};
        return Simulator::runLegacyCommand(store, {controller, std::nullopt}, command);
    }

    // The controller parameters as the controller reports them, with the name field replaced.
    std::vector<std::uint8_t> parametersNamed(unsigned controller, const std::string& name)
    {
        // Starting from the controller's current record keeps the other fields as reported, so the
        // name is the only change asked for. The name must fit the 32 bytes cleared here, since
        // its full size is copied, and one of exactly 32 would leave no terminating zero for
        // nameIn().
        std::vector<std::uint8_t> record = read(controller, SENSE_PARAMETERS);
        std::memset(record.data() + NAME_FIELD, 0, 32);
        std::memcpy(record.data() + NAME_FIELD, name.data(), name.size());
        return record;
    }

    // Treats the two fields differently: slotFlags are added to the reported byte, so a reported 1
    // goes out as 0x81 with 0x80, whereas moreFlags replace the old value and can therefore clear
    // a bit. The two bytes are copied in host order; on a little-endian host bit 0x0001 lands in
    // the first one, where the submode test looks.
    std::vector<std::uint8_t> redundantWith(unsigned controller, std::uint8_t slotFlags, std::uint16_t moreFlags)
    {
        std::vector<std::uint8_t> record = read(controller, SENSE_REDUNDANT);
        record[offsetof(REDUNDANT_CONTROLLER_PARAMETERS, bSlotControlFlags)] |= slotFlags;
        std::memcpy(record.data() + offsetof(REDUNDANT_CONTROLLER_PARAMETERS, wMoreSlotControlFlags), &moreFlags, 2);
        return record;
    }

    std::string fileText() const { return TestSupport::fileText(file); }

    // Parses the file afresh instead of asking the store, so what it returns was really written.
    Simulator::Machine reread()
    {
        const Simulator::MachineReadResult result = Simulator::readMachineFile(file);
        EXPECT_TRUE(result.ok) << result.message;
        return result.machine;
    }

    // Reads up to the first zero byte, so a cleared field gives an empty string.
    static std::string nameIn(const std::vector<std::uint8_t>& record)
    {
        return std::string(reinterpret_cast<const char*>(record.data() + NAME_FIELD));
    }

    // The order of these three members matters: each initializer uses the one before, and
    // destruction runs backwards, so the store is gone before its folder.
    TestSupport::TempDirectory folder{"controller-parameter-writes"};
    std::string file = folder.file("machine.json");
    Simulator::MachineStore store{file};
};

// FIRST and SECOND share the chassis serial number CHASSIS7 and so take the name together;
// OTHER_BOX has none and must keep "Lab".
TEST_F(ControllerParameterWritesTest, TheNameGoesToEveryControllerOfTheStorageSystem)
{
    EXPECT_EQ(write(FIRST, Simulator::SET_CONTROLLER_PARAMETERS, parametersNamed(FIRST, "Rack1")).commandStatus, 0);
    const Simulator::Machine machine = reread();
    EXPECT_EQ(machine.controllers[FIRST].roles.boxName, "Rack1");
    EXPECT_EQ(machine.controllers[SECOND].roles.boxName, "Rack1");
    EXPECT_EQ(machine.controllers[OTHER_BOX].roles.boxName, "Lab");
    EXPECT_EQ(nameIn(read(SECOND, SENSE_PARAMETERS)), "Rack1");
    EXPECT_NE(fileText().find(R"("boxName": "Rack1")"), std::string::npos);

    // An empty name clears it, and the field leaves the file.
    EXPECT_EQ(write(SECOND, Simulator::SET_CONTROLLER_PARAMETERS, parametersNamed(SECOND, "")).commandStatus, 0);
    // The clearing record went to SECOND and is checked on FIRST, so the name spreads from either
    // controller of the pair.
    EXPECT_EQ(reread().controllers[FIRST].roles.boxName, "");
    EXPECT_EQ(nameIn(read(FIRST, SENSE_PARAMETERS)), "");
    // Searches for the key with its value, because the key alone would still be found in the entry
    // of OTHER_BOX.
    EXPECT_EQ(fileText().find(R"("boxName": "Rack1")"), std::string::npos);
}

// The mode is the bit pair 0x0C, that is 0x04 and 0x08 together. The test checks that it starts
// clear, sets it, then clears it with the mask 0xF3, which leaves the other six bits alone.
TEST_F(ControllerParameterWritesTest, HostBusAdapterModeTakesBothBits)
{
    std::vector<std::uint8_t> record = read(HOST, SENSE_PARAMETERS);
    EXPECT_EQ(record[offsetof(CONTROLLER_PARAMETERS, bNVRAMFlags)] & 0x0C, 0);
    record[offsetof(CONTROLLER_PARAMETERS, bNVRAMFlags)] |= 0x0C;
    EXPECT_EQ(write(HOST, Simulator::SET_CONTROLLER_PARAMETERS, record).commandStatus, 0);
    EXPECT_TRUE(reread().controllers[HOST].roles.hbaModeEnabled);
    EXPECT_EQ(read(HOST, SENSE_PARAMETERS)[offsetof(CONTROLLER_PARAMETERS, bNVRAMFlags)] & 0x0C, 0x0C);
    record[offsetof(CONTROLLER_PARAMETERS, bNVRAMFlags)] &= 0xF3;
    EXPECT_EQ(write(HOST, Simulator::SET_CONTROLLER_PARAMETERS, record).commandStatus, 0);
    EXPECT_FALSE(reread().controllers[HOST].roles.hbaModeEnabled);
}

// Each record starts from a valid reply or has one plain defect, and a refusal must show twice: in
// a status other than 0 and in an unchanged file.
TEST_F(ControllerParameterWritesTest, ARecordItCannotKeepChangesNothing)
{
    std::vector<std::uint8_t> oneBit = read(HOST, SENSE_PARAMETERS);
    oneBit[offsetof(CONTROLLER_PARAMETERS, bNVRAMFlags)] |= 0x04;
    std::vector<std::uint8_t> modeWithoutSupport = read(FIRST, SENSE_PARAMETERS);
    modeWithoutSupport[offsetof(CONTROLLER_PARAMETERS, bNVRAMFlags)] |= 0x0C;
    // "Rack1" is accepted at full length in the name test, so the cut from 512 to 200 bytes is
    // what gets this record refused.
    std::vector<std::uint8_t> shortRecord = parametersNamed(FIRST, "Rack1");
    shortRecord.resize(200);
    struct Case {
        const char* what;
        unsigned controller;
        std::uint8_t opcode;
        std::vector<std::uint8_t> record;
    };
    const Case cases[] = {
        {"a name with a control character", FIRST, Simulator::SET_CONTROLLER_PARAMETERS, parametersNamed(FIRST, "Rack\x1b")},
        {"a name outside ASCII", FIRST, Simulator::SET_CONTROLLER_PARAMETERS, parametersNamed(FIRST, "R\xC3\xA4")},
        {"one mode bit alone", HOST, Simulator::SET_CONTROLLER_PARAMETERS, oneBit},
        {"the mode without support", FIRST, Simulator::SET_CONTROLLER_PARAMETERS, modeWithoutSupport},
        {"a short record", FIRST, Simulator::SET_CONTROLLER_PARAMETERS, shortRecord},
        {"a short redundant record", FIRST, Simulator::SET_REDUNDANT_PARAMETERS, std::vector<std::uint8_t>(100, 0x80)},
        {"no redundant pair", OTHER_BOX, Simulator::SET_REDUNDANT_PARAMETERS, redundantWith(OTHER_BOX, 0x80, 1)},
    };
    // One snapshot serves the whole loop, since no case may alter the file. The reads that built
    // the records are already done; even OTHER_BOX answers the redundant read with status 0, and
    // only its write is refused.
    const std::string before = fileText();
    for (const Case& item : cases) {
        EXPECT_NE(write(item.controller, item.opcode, item.record).commandStatus, 0) << item.what;
        EXPECT_EQ(fileText(), before) << item.what;
    }
}

// Three writes in turn: a submode bit without 0x80 is accepted but ignored, with 0x80 it is set on
// both controllers, and a record sent to the other controller clears it on both.
TEST_F(ControllerParameterWritesTest, TheSubmodeChangesOnBothControllersWhileTheFlagsAreInForce)
{
    constexpr std::size_t MORE_FLAGS = offsetof(REDUNDANT_CONTROLLER_PARAMETERS, wMoreSlotControlFlags);
    const std::string before = fileText();
    EXPECT_EQ(write(FIRST, Simulator::SET_REDUNDANT_PARAMETERS, redundantWith(FIRST, 0x00, 0x0001)).commandStatus, 0);
    EXPECT_EQ(fileText(), before) << "without the active-active flags in force the submode stays";

    EXPECT_EQ(write(FIRST, Simulator::SET_REDUNDANT_PARAMETERS, redundantWith(FIRST, 0x80, 0x0001)).commandStatus, 0);
    const Simulator::Machine machine = reread();
    EXPECT_TRUE(machine.controllers[FIRST].roles.redundancy.explicitSubmode);
    EXPECT_TRUE(machine.controllers[SECOND].roles.redundancy.explicitSubmode);
    EXPECT_EQ(read(SECOND, SENSE_REDUNDANT)[MORE_FLAGS] & 0x01, 0x01);
    // Exact equality also shows that the 0x80 sent with the write does not come back in this
    // controller's reply.
    EXPECT_EQ(read(SECOND, SENSE_REDUNDANT)[offsetof(REDUNDANT_CONTROLLER_PARAMETERS, bSlotControlFlags)], 1)
        << "the slot stays as the file gives it";

    EXPECT_EQ(write(SECOND, Simulator::SET_REDUNDANT_PARAMETERS, redundantWith(SECOND, 0x80, 0x0000)).commandStatus, 0);
    EXPECT_FALSE(reread().controllers[FIRST].roles.redundancy.explicitSubmode);
    EXPECT_EQ(read(FIRST, SENSE_REDUNDANT)[MORE_FLAGS] & 0x01, 0x00);
}

// The first member is a piece of JSON to splice into a controller entry, the second a text the
// loader's message must contain.
struct BrokenField {
    const char* controller;
    const char* message;
};

TEST(ControllerParameterFields, TheLoaderRefusesWhatNoControllerCouldReport)
{
    const BrokenField cases[] = {
        {R"("boxName": "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456")", "$.controllers[0].boxName: expected at most 32 printable characters"},
        {R"("boxName": "R\u00e4ck")", "$.controllers[0].boxName: expected at most 32 printable characters"},
        {R"("redundancy": {"mode": "active-standby", "explicitSubmode": true})",
         "$.controllers[0].redundancy.explicitSubmode: expected only in asymmetric active-active mode"},
        {R"("hbaModeEnabled": "yes")", "$.controllers[0].hbaModeEnabled: expected true or false"},
    };
    for (const BrokenField& item : cases) {
        TestSupport::TempDirectory folder{"controller-parameter-fields"};
        const std::string file = folder.file("machine.json");
        // The text before the splice ends in a comma and the text after it closes the entry, so a
        // fragment must be a complete property without a comma of its own.
        std::ofstream(file) << R"({"controllers": [{"model": "Vantis MALVORTH 2000", "family": "sas", "driver": "fibre", "slot": 0,
            "serialNumber": "BOXA", "firmware": "GL21", "drives": [], )" << item.controller << "}]}";
        const Simulator::MachineReadResult result = Simulator::readMachineFile(file);
        EXPECT_FALSE(result.ok) << item.controller;
        EXPECT_NE(result.message.find(item.message), std::string::npos) << result.message;

    }
}

} // namespace
