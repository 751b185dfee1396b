// The enclosure-services pages of an enclosure processor behind the emulated SAS controller:
// the configuration page and the element descriptor page that carry its subcomponents'
// versions, the machine file field that gives them, and the faults a machine injects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using TestSupport::Passthrough;

// toProcessor splits this device number over the last two address bytes, low byte first: 0x400
// gives 0x00 and then 0x04 + 1 = 0x05.
constexpr unsigned SEP = 0x400;
constexpr std::size_t PAGE_BYTES = 1032;

// One enclosure of five bays whose processor reports its firmware and the versions of two power
// supplies, a fan module and the link module of port B.
std::string machine(const std::string& faults = "")
{
    // The faults text is the inside of a JSON list, without its brackets. When it is empty the key
    // is left out altogether, which gives a machine without faults.
    return R"({"controllers": [{
    "model": "Vantis Bramolen SAS", "family": "sas", "slot": 4, "serialNumber": "SAS01", "firmware": "6.60",
    "drives": [{"port": "1E", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}],
    "enclosures": [{"port": "1E", "box": 1, "bays": 5, "model": "D3700 ENCLOSURE", "serialNumber": "E1",
      "processor": {"firmware": "2.10", "elementVersions": [
        {"component": "powerSupply", "version": "1.60"}, {"component": "fanModule1", "version": "3.1"},
        {"component": "powerSupply", "version": "1.62"}, {"component": "linkModuleB", "version": "0.52"}]}}]
  }])" + (faults.empty() ? "" : ", \"faults\": [" + faults + "]") + "}";
}

// Sends one read to the enclosure processor with a data area of zeros, so a byte the reply does
// not fill reads as zero. The tests of cut and short replies rely on that.
Passthrough toProcessor(const Bytes& cdb, std::size_t size)
{
    std::uint8_t lun[8] = {};
    lun[3] = 0xC0;
    lun[6] = static_cast<std::uint8_t>(SEP & 0xFF);
    lun[7] = static_cast<std::uint8_t>((SEP >> 8) + 1);
    return TestSupport::sendPassthrough(cdb, Bytes(size, 0), false, lun);
}

// Asks for page 0x01 with an allocation length of 0x040C, 1036 bytes. The area holds 1032, but the
// page takes only 4 + 132 = 136 bytes here, so neither limit cuts it.
Passthrough configurationPage()
{
    return toProcessor({0x1C, 0x01, 0x01, 0x04, 0x0C, 0x00}, PAGE_BYTES);
}

Passthrough elementDescriptorPage()
{
    return toProcessor({0x1C, 0x01, 0x07, 0x04, 0x08, 0x00}, PAGE_BYTES);
}

std::string textAt(const Bytes& bytes, std::size_t offset, std::size_t width)
{
    return std::string(bytes.begin() + static_cast<long>(offset), bytes.begin() + static_cast<long>(offset + width));
}

TEST(ProcessorDiagnosticPages, TheConfigurationPageListsTwentyTwoTypesAfterTheEnclosure)
{
    TestSupport::SimulatedMachine simulated{machine()};
    const Passthrough page = configurationPage();
    ASSERT_EQ(page.scsiStatus(), 0);
    const Bytes& data = page.data;
    EXPECT_EQ(data[0], 0x01);
    const std::size_t length = data[2] << 8 | data[3];
    EXPECT_EQ(length, 132u) << "generation code, enclosure descriptor of 40 bytes, 22 type headers";
    EXPECT_EQ(data[10], 22) << "type descriptor headers";
    // An assertion, since the offsets below depend on it: the enclosure descriptor starts at byte
    // 8, its own first four bytes are not counted, and 8 + 4 + 36 = 48 is where the type headers
    // begin.
    ASSERT_EQ(data[11], 36) << "enclosure descriptor length";
    // Three fixed-width fields close the enclosure descriptor: 8, 16 and 4 characters from byte 20
    // on, ending at 48. Shorter texts are padded with spaces.
    EXPECT_EQ(textAt(data, 20, 8), "TARSEL  ");
    EXPECT_EQ(textAt(data, 28, 16), "D3700 ENCLOSURE ");
    EXPECT_EQ(textAt(data, 44, 4), "2.10");
    // Pairs of a type's position in the list and its number of elements. The positions are not
    // type codes: position 0 has the code 0x17 below. Five bays, two power supplies, one fan
    // module and one link module give the counts 5, 2, 1 and 1.
    const std::vector<std::pair<std::size_t, std::uint8_t>> counts{{0, 5}, {1, 0}, {3, 2}, {4, 1}, {6, 0}, {12, 1}, {21, 0}};
    for (const auto& [type, count] : counts) {
        EXPECT_EQ(data[48 + 4 * type + 1], count) << "type " << type;
    }
    EXPECT_EQ(data[48], 0x17) << "array device slots first";
}

// The element descriptors of the page, type by type: each type's overall descriptor text and
// then the texts of as many element descriptors as the configuration page counts.
std::vector<std::vector<std::string>> elementTexts(const Bytes& page, const Bytes& configuration)
{
    std::vector<std::vector<std::string>> types;
    std::size_t at = 8;
    for (std::size_t type = 0; type < 22; ++type) {
        // The counts come from the configuration page, so both pages must be read from the same
        // machine.
        const std::size_t count = configuration[48 + 4 * type + 1];
        std::vector<std::string> texts;
        // Runs up to and including count, because the overall descriptor comes before the
        // elements: two power supplies give three texts, and a type without elements still gives
        // one.
        for (std::size_t d = 0; d <= count; ++d) {
            const std::size_t length = page[at + 2] << 8 | page[at + 3];
            texts.push_back(textAt(page, at + 4, length));
            at += 4 + length;
        }
        types.push_back(texts);
    }
    const std::size_t pageLength = page[2] << 8 | page[3];
    EXPECT_EQ(at, 4 + pageLength) << "the page ends after the last descriptor";
    return types;
}

TEST(ProcessorDiagnosticPages, TheElementDescriptorsCarryTheVersions)
{
    TestSupport::SimulatedMachine simulated{machine()};
    const Passthrough configuration = configurationPage();
    const Passthrough page = elementDescriptorPage();
    ASSERT_EQ(page.scsiStatus(), 0);
    EXPECT_EQ(page.data[0], 0x07);
    const auto types = elementTexts(page.data, configuration.data);
    EXPECT_EQ(types[0], std::vector<std::string>(6, "")) << "the bays carry no text";
    // The machine file names a fan module between the two power supplies; the page gathers them by
    // type and keeps their order.
    EXPECT_EQ(types[3], (std::vector<std::string>{"", "1.60", "1.62"}));
    EXPECT_EQ(types[4], (std::vector<std::string>{"", "3.1 "})) << "versions take four characters";
    EXPECT_EQ(types[6], std::vector<std::string>{""});
    EXPECT_EQ(types[12], (std::vector<std::string>{"", "0.52"}));
}

TEST(ProcessorDiagnosticPages, TheAllocationLengthCutsThePageAndOtherPagesAreRefused)
{
    TestSupport::SimulatedMachine simulated{machine()};
    // An allocation length of 0x000C lets twelve bytes through, indexes 0 to 11. Byte 11 is the
    // last one delivered, and byte 12 keeps the zero of the data area.
    const Passthrough cut = toProcessor({0x1C, 0x01, 0x01, 0x00, 0x0C, 0x00}, PAGE_BYTES);
    ASSERT_EQ(cut.scsiStatus(), 0);
    EXPECT_EQ(cut.data[12], 0) << "nothing past the twelfth byte";
    EXPECT_EQ(cut.data[11], 36);
    const Passthrough supported = toProcessor({0x1C, 0x01, 0x00, 0x00, 0x10, 0x00}, 16);
    ASSERT_EQ(supported.scsiStatus(), 0);
    EXPECT_EQ((Bytes(supported.data.begin(), supported.data.begin() + 7)), (Bytes{0, 0, 0, 3, 0x00, 0x01, 0x07}));
    EXPECT_EQ(toProcessor({0x1C, 0x01, 0x02, 0x04, 0x08, 0x00}, PAGE_BYTES).scsiStatus(), 2);
}

TEST(ProcessorDiagnosticPages, AnInjectedFaultMeetsThePages)
{
    {
        // The inner scope ends this machine before the next one starts, so the two faults do not
        // meet.
        TestSupport::SimulatedMachine simulated{
            machine(R"({"kind": "short", "controller": 0, "scsiCommand": "0x1C", "length": 20})")};
        const Passthrough page = configurationPage();
        EXPECT_EQ(page.commandStatus(), 2) << "an underrun";
        EXPECT_EQ(page.record.dataLength, 20);
        EXPECT_EQ(page.data[44], 0);
    }
    // The sense is written as hex digits, two to a byte, 14 bytes in all. The fault names only the
    // opcode 0x1C, which both pages share, so the element descriptor page meets it too.
    TestSupport::SimulatedMachine simulated{
        machine(R"({"kind": "status", "controller": 0, "scsiCommand": "0x1C", "scsiStatus": 2, "sense": "700005000000000A000000002400"})")};
    EXPECT_EQ(elementDescriptorPage().scsiStatus(), 2);
}

TEST(ProcessorDiagnosticPagesFile, TheElementVersionsSurviveAWriteBack)
{
    const Simulator::MachineReadResult first = Simulator::readMachine(machine(), "first.json");
    ASSERT_TRUE(first.ok) << first.message;
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult second = Simulator::readMachine(written, "second.json");
    ASSERT_TRUE(second.ok) << second.message;
    // Compares two written texts and not the first input, whose spacing and layout the writer need
    // not keep.
    EXPECT_EQ(Simulator::writeMachine(second.machine), written);
    const auto& versions = second.machine.controllers[0].enclosures[0].processor.elementVersions;
    ASSERT_EQ(versions.size(), 4u);
    EXPECT_EQ(versions[3].component, "linkModuleB");
    EXPECT_EQ(versions[1].version, "3.1");
}

struct BrokenCase {
    const char* name;
    std::string versions;
    const char* message;
};

TEST(ProcessorDiagnosticPagesFile, BrokenElementVersionsAreRefusedWithOneClearMessage)
{
    // One entry more than the limit of 20, each well formed by itself, so the count alone is at
    // fault.
    std::string twentyOne;
    for (int i = 0; i < 21; ++i) {
        twentyOne += std::string(i == 0 ? "" : ", ") + R"({"component": "powerSupply", "version": "1.00"})";
    }
    const BrokenCase cases[] = {
        {"an unknown kind", R"({"component": "backplane", "version": "1.00"})",
         "$.controllers[0].enclosures[0].processor.elementVersions[0].component: expected one of \"powerSupply\", "
         "\"fanModule1\", \"fanModule2\", \"linkModuleA\", \"displayA\", \"linkModuleB\", \"displayB\", \"midplaneLogic\", "
         "\"ledControl\""},
        {"a long version", R"({"component": "displayA", "version": "1.000"})",
         "$.controllers[0].enclosures[0].processor.elementVersions[0].version: expected a version of one to four characters"},
        {"too many versions", twentyOne, "$.controllers[0].enclosures[0].processor.elementVersions: expected at most 20 versions"},
    };
    for (const BrokenCase& c : cases) {
        const std::string text = R"({"controllers": [{"model": "M", "family": "sas", "slot": 1, "serialNumber": "S", "firmware": "1",
            "drives": [], "enclosures": [{"port": "1E", "box": 1, "bays": 2, "processor": {"elementVersions": [)" +
                                 c.versions + "]}}]}]}";
        const Simulator::MachineReadResult read = Simulator::readMachine(text, "m.json");
        EXPECT_FALSE(read.ok) << c.name;
        EXPECT_EQ(read.message, std::string("machine file m.json: ") + c.message) << c.name;
    }
}

} // namespace
