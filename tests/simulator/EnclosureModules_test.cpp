/*
 * Follows fan and power-supply states from the machine file into the Sense Bus Parameters reply,
 * and through a read and write of the file. machineWith pastes a modules value into a
 * two-enclosure machine. The reply tests run that text in a SimulatedMachine and find the module
 * block by the offset stored in the reply, while the file tests call readMachine and writeMachine
 * directly.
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

// The fan and power-supply modules of an enclosure: the machine file that holds them and the
// module block of Sense Bus Parameters that reports them.
namespace {

// Enclosure 0 with three fans and two power supplies, enclosure 1 without modules.
std::string machineWith(const std::string& modules)
{
    // The modules value is raw JSON and goes to the first enclosure, so the second one serves as
    // the case without the field.
    return R"({"controllers": [{
    "model": "Vantis Mundal", "family": "sas", "slot": 2, "serialNumber": "SER7", "firmware": "6.60",
    "drives": [{"port": "1E", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}],
    "enclosures": [
      {"port": "1E", "box": 1, "bays": 12, "model": "D2600 ENCLOSURE", "serialNumber": "E1", "modules": )" +
           modules + R"(},
      {"port": "2E", "box": 1, "bays": 12, "model": "D2600 ENCLOSURE", "serialNumber": "E2"}
    ]}]})";
}

const std::string MODULES = R"({"fans": ["ok", "degraded", "failed"], "powerSupplies": ["missing", "ok"]})";

// Assembles a little-endian field of up to four bytes: 0x34, 0x12 with width 2 gives 0x1234. at()
// throws if the field runs past the reply.
std::uint32_t fieldOf(const std::vector<std::uint8_t>& reply, std::size_t offset, unsigned width)
{
    std::uint32_t value = 0;
    for (unsigned i = 0; i < width; ++i)
        value |= static_cast<std::uint32_t>(reply.at(offset + i)) << (8 * i);
    return value;
}

TEST(EnclosureModules, BusParametersCarryTheModuleBlock)
{
    TestSupport::SimulatedMachine machine(machineWith(MODULES));
    // The last argument selects the enclosure by index: 0 here, and 1 for the enclosure without
    // modules.
    const TestSupport::Passthrough sent = TestSupport::legacyRead(0x65, 0, 4096, 0);
    ASSERT_EQ(sent.result, 0);
    ASSERT_EQ(sent.commandStatus(), 0);
    const std::uint32_t block = fieldOf(sent.data, offsetof(SENSE_BUS_PARAMETERS, wOffsetToElementTypeModules), 2);
    const std::uint32_t total = fieldOf(sent.data, offsetof(SENSE_BUS_PARAMETERS, dwTotalStructureLength), 4);
    // The block has to lie after the fixed structure, or it would overwrite the structure's
    // fields.
    EXPECT_GE(block, sizeof(SENSE_BUS_PARAMETERS));
    EXPECT_EQ(block % 16, 0u);
    // A 16-byte block header is followed by one state byte per module, three fans and two power
    // supplies. The structure ends right there, 21 bytes after the block's start.
    EXPECT_EQ(total, block + 16 + 3 + 2);
    EXPECT_EQ(sent.data[block], 3);
    EXPECT_EQ(sent.data[block + 1], 2);
    const std::vector<std::uint8_t> states(sent.data.begin() + block + 16, sent.data.begin() + block + 21);
    // Fans come first, then power supplies, in file order. The codes are ok 0, degraded 1, failed
    // 2 and missing 3.
    EXPECT_EQ(states, (std::vector<std::uint8_t>{0, 1, 2, 3, 0}));
    // The maps the controller's limit moves to the extended areas stay before the block.
    const std::uint32_t installed = fieldOf(sent.data, offsetof(SENSE_BUS_PARAMETERS, wOffsetToExtendedInstalledDriveMap), 2);
    EXPECT_NE(installed, 0u);
    EXPECT_LT(installed, block);
    // The lowest bit of the map's first byte is set for the drive in bay 1.
    EXPECT_EQ(sent.data[installed] & 0x01, 0x01);
}

TEST(EnclosureModules, AnEnclosureWithoutModulesHasNoBlock)
{
    TestSupport::SimulatedMachine machine(machineWith(MODULES));
    const TestSupport::Passthrough sent = TestSupport::legacyRead(0x65, 0, 4096, 1);
    ASSERT_EQ(sent.commandStatus(), 0);
    // A zero offset is how the reply says that there is no module block.
    EXPECT_EQ(fieldOf(sent.data, offsetof(SENSE_BUS_PARAMETERS, wOffsetToElementTypeModules), 2), 0u);
}

TEST(EnclosureModules, TheModulesSurviveAWriteBack)
{
    // Besides the full value, this covers a missing powerSupplies list and an empty object.
    for (const std::string& modules : {MODULES, std::string(R"({"fans": ["failed"]})"), std::string(R"({})")}) {
        const Simulator::MachineReadResult first = Simulator::readMachine(machineWith(modules), "first.json");
        ASSERT_TRUE(first.ok) << first.message;
        const std::string written = Simulator::writeMachine(first.machine);
        const Simulator::MachineReadResult second = Simulator::readMachine(written, "second.json");
        ASSERT_TRUE(second.ok) << second.message;
        EXPECT_EQ(Simulator::writeMachine(second.machine), written);
        // Equal text alone would not prove that the states survive, since a writer that dropped
        // them would also repeat itself. The parsed lists are compared for that reason.
        EXPECT_EQ(second.machine.controllers[0].enclosures[0].modules.fans, first.machine.controllers[0].enclosures[0].modules.fans);
        EXPECT_EQ(second.machine.controllers[0].enclosures[0].modules.powerSupplies,
                  first.machine.controllers[0].enclosures[0].modules.powerSupplies);
    }
    const Simulator::MachineReadResult read = Simulator::readMachine(machineWith(MODULES), "modules.json");
    ASSERT_TRUE(read.ok) << read.message;
    const std::string written = Simulator::writeMachine(read.machine);
    // Checks the text directly: the section and a state must be written out by name.
    EXPECT_NE(written.find(R"("modules")"), std::string::npos);
    EXPECT_NE(written.find(R"("missing")"), std::string::npos);
}

TEST(EnclosureModules, BadModulesAreRefusedWithTheirPath)
{
    std::string many = "[";
    // Builds a list of 256 states, one more than the limit of 255. The block header gives the
    // number of fans in a single byte.
    for (int i = 0; i < 256; ++i)
        many += std::string(i == 0 ? "" : ",") + "\"ok\"";
    many += "]";
    struct Case {
        std::string modules;
        std::string message;
    };
    // Covers an unknown state, an element of the wrong type, an unknown key, too many modules, and
    // a list where an object is expected. The expected text begins with the path of the value at
    // fault, such as powerSupplies[1] for the number in second place.
    const Case cases[] = {
        {R"({"fans": ["spinning"]})",
         "$.controllers[0].enclosures[0].modules.fans[0]: expected a module state: \"ok\", \"degraded\", \"failed\" or \"missing\""},
        {R"({"powerSupplies": ["ok", 3]})",
         "$.controllers[0].enclosures[0].modules.powerSupplies[1]: expected a module state"},
        {R"({"fans": ["ok"], "pumps": ["ok"]})", "$.controllers[0].enclosures[0].modules.pumps"},
        {R"({"fans": )" + many + "}", "$.controllers[0].enclosures[0].modules.fans: expected at most 255 modules"},
        {R"(["ok"])", "$.controllers[0].enclosures[0].modules"},
    };
    for (const Case& c : cases) {
        const Simulator::MachineReadResult refused = Simulator::readMachine(machineWith(c.modules), "broken.json");
        EXPECT_FALSE(refused.ok) << c.modules;
        // The file name passed to readMachine has to appear in the message, along with the path.
        EXPECT_NE(refused.message.find("broken.json"), std::string::npos) << refused.message;
        EXPECT_NE(refused.message.find(c.message), std::string::npos) << refused.message;
    }
}

} // namespace
