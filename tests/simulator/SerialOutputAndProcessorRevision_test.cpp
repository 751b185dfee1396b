// The storage system's serial output buffer as READ BUFFER mode 5 returns it, the loader's
// checks of its machine-file field, and the expander card processor's chip revision record.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "simulator/devices/ByteFields.h"
#include "simulator/devices/controllers/ProcessorReplies.h"
#include "simulator/devices/controllers/SerialOutputReplies.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/TempDirectory.h"

namespace {

// storageFields lands between two commas, so it must hold at least one member and no comma at its
// end. The driver fibre makes the controller a storage system; the loader test passes tvork to get
// a host controller instead.
std::string machineWith(const std::string& storageFields, const std::string& driver = "fibre")
{
    return R"({"controllers": [{"model": "Vantis MALVORTH 2000", "family": "sas", "driver": ")" + driver +
           R"(", "slot": 0, "serialNumber": "BOX01", "firmware": "GL21", )" + storageFields +
           R"(, "drives": [{"port": "1E", "box": 1, "bay": 1, "size": "900 GB", "type": "sas", "serialNumber": "K1", "model": "TARSEL EG0900"}]}]})";
}

Simulator::MachineReadResult read(const std::string& text)
{
    TestSupport::TempDirectory folder("serial-output-fields");
    const std::string file = folder.file("machine.json");
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before the reader opens the file.
    std::ofstream(file) << text;
    return Simulator::readMachineFile(file);
}

// Sends READ BUFFER straight to the serial output code and returns just the bytes it reports as
// transferred, so the size of the result is itself a check.
std::vector<std::uint8_t> readBuffer(const Simulator::ControllerDescription& controller, std::uint32_t allocation,
                                     Simulator::CommandOutcome& outcome, std::uint8_t mode = 0x05)
{
    // The buffer is 16 bytes longer than the allocation length. For 1024 it could hold the whole
    // 1040-byte answer of the first test, so a result of 1024 bytes shows that the CDB's length
    // made the cut and not the buffer's size.
    std::vector<std::uint8_t> data(allocation + 16, 0xEE);
    // Bytes 6 to 8 carry the allocation length with the high byte first: 1040 is 0x000410, sent as
    // 00 04 10.
    const std::uint8_t cdb[10] = {0x3C, mode, 0, 0, 0, 0, static_cast<std::uint8_t>(allocation >> 16),
                                  static_cast<std::uint8_t>(allocation >> 8), static_cast<std::uint8_t>(allocation), 0};
    const Simulator::ScsiCommand command{cdb, 10, data.data(), static_cast<std::uint32_t>(data.size()), false};
    const std::optional<Simulator::CommandOutcome> answered = Simulator::answerSerialOutputRead(controller, command);
    EXPECT_TRUE(answered.has_value());
    // A missing answer has already failed the check above; the default outcome lets the helper
    // return without reading an empty optional.
    outcome = answered.value_or(Simulator::CommandOutcome{});
    data.resize(outcome.transferred);
    return data;
}

TEST(SerialOutput, TheBufferCarriesItsHeaderAndRingCutToTheAllocation)
{
    // The lines take 5 + 6 = 11 bytes with their newlines, which leaves 5 zero bytes in a ring of
    // 16. The split offset of 5 is where "ready" starts.
    const Simulator::MachineReadResult machine = read(machineWith(
        R"("serialOutput": {"lines": ["boot", "ready"], "ringSize": 16, "splitOffset": 5, "wrapped": true})"));
    ASSERT_TRUE(machine.ok) << machine.message;
    const Simulator::ControllerDescription& box = machine.machine.controllers[0];
    Simulator::CommandOutcome outcome;
    const std::vector<std::uint8_t> header = readBuffer(box, 1024, outcome);
    ASSERT_EQ(header.size(), 1024u);
    EXPECT_EQ(Simulator::Bytes::big32(&header[0]), 2u);
    EXPECT_EQ(std::vector<std::uint8_t>(header.begin() + 4, header.begin() + 8), (std::vector<std::uint8_t>{0xA5, 0xA5, 0x5A, 0x5A}));
    // The length field gives the full size, 1024 bytes of header and 16 of ring, even though this
    // answer was cut before the ring.
    EXPECT_EQ(Simulator::Bytes::big32(&header[8]), 1040u);
    EXPECT_EQ(Simulator::Bytes::big32(&header[12]), 1u);
    EXPECT_EQ(Simulator::Bytes::big32(&header[16]), 5u);
    const std::vector<std::uint8_t> whole = readBuffer(box, 1040, outcome);
    ASSERT_EQ(whole.size(), 1040u);
    // The explicit length of 16 keeps the zero bytes; without it the string would end at the first
    // of them.
    EXPECT_EQ(std::string(whole.begin() + 1024, whole.end()), std::string("boot\nready\n\0\0\0\0\0", 16));
}

TEST(SerialOutput, WithoutTheMarkerTheHeaderIsLittleEndian)
{
    // No ring size or split offset is given: "x" and its newline make a ring of 2 bytes, so the
    // answer is 1026 bytes long although 4096 were allowed.
    const Simulator::MachineReadResult machine = read(machineWith(R"("serialOutput": {"lines": ["x"], "marker": false})"));
    ASSERT_TRUE(machine.ok) << machine.message;
    Simulator::CommandOutcome outcome;
    const std::vector<std::uint8_t> buffer = readBuffer(machine.machine.controllers[0], 4096, outcome);
    ASSERT_EQ(buffer.size(), 1026u);
    // The low byte comes first: 1026 is 0x0402, so byte 8 is 2 and byte 9 is 4.
    EXPECT_EQ(buffer[8] | buffer[9] << 8, 1026);
    EXPECT_EQ(buffer[4], 0);
    EXPECT_EQ(buffer[16], 2) << "the split offset defaults to the lines' end";
}

TEST(SerialOutput, OtherReadsAndStorageSystemsWithoutTheRingAreNotServed)
{
    // The cache field only fills the place of storageFields; what matters is that no serialOutput
    // is given.
    const Simulator::MachineReadResult machine = read(machineWith(R"("cache": {"size": "512 MiB"})"));
    ASSERT_TRUE(machine.ok) << machine.message;
    Simulator::CommandOutcome outcome;
    readBuffer(machine.machine.controllers[0], 1024, outcome);
    // The command is still answered, with CHECK CONDITION, as readBuffer has checked. Another
    // mode, below, gets no answer at all, and callers must tell the two apart.
    EXPECT_EQ(outcome.scsiStatus, 2);
    std::uint8_t data[24] = {};
    const std::uint8_t other[10] = {0x3C, 0x01, 0xD0, 0, 0, 0, 0, 0, 24, 0};
    EXPECT_FALSE(Simulator::answerSerialOutputRead(machine.machine.controllers[0], {other, 10, data, 24, false}).has_value());
}

TEST(SerialOutput, TheLoaderChecksTheRingAndWritesItBack)
{
    struct Case {
        const char* what;
        std::string fields;
        std::string driver;
        // Otherwise a part of the loader's message, which must also name the field.
        std::string problem; // empty: read
    };
    // The refused sizes lie just past the limit: "abc" with its newline needs 4 bytes, so a ring
    // of 3 is too short and a split offset of 5 is outside. The \t sits in a raw string, so it
    // reaches the loader as a JSON escape and becomes a tab there.
    const Case cases[] = {
        {"a ring", R"("serialOutput": {"lines": ["a", "b"], "ringSize": 9, "splitOffset": 1, "wrapped": true, "marker": false})", "fibre", ""},
        {"a host controller", R"("serialOutput": {"lines": ["a"]})", "tvork", "only a storage system"},
        {"no lines", R"("serialOutput": {"wrapped": true})", "fibre", "lines"},
        {"a ring shorter than its lines", R"("serialOutput": {"lines": ["abc"], "ringSize": 3})", "fibre", "must hold its lines"},
        {"a split past the ring", R"("serialOutput": {"lines": ["abc"], "splitOffset": 5})", "fibre", "within the ring"},
        {"a control character", R"("serialOutput": {"lines": ["a\tb"]})", "fibre", "control characters"},
        {"a line that is no text", R"("serialOutput": {"lines": [3]})", "fibre", "expected text"},
    };
    for (const Case& c : cases) {
        const Simulator::MachineReadResult result = read(machineWith(c.fields, c.driver));
        if (c.problem.empty()) {
            ASSERT_TRUE(result.ok) << result.message;
            const std::string written = Simulator::writeMachine(result.machine);
            const Simulator::MachineReadResult again = read(written);
            ASSERT_TRUE(again.ok) << again.message;
            // The test's own text is laid out differently from the writer's, so the comparison is
            // between two written texts: reading and writing again must change nothing.
            EXPECT_EQ(Simulator::writeMachine(again.machine), written);
            ASSERT_TRUE(again.machine.controllers[0].serialOutput.has_value());
            EXPECT_EQ(again.machine.controllers[0].serialOutput->ring(), std::string("a\nb\n\0\0\0\0\0", 9));
            // The marker is on when the field is left out, so a writer that dropped the false
            // would show here.
            EXPECT_FALSE(again.machine.controllers[0].serialOutput->marker);
            continue;
        }
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_NE(result.message.find(c.problem), std::string::npos) << c.what << ": " << result.message;
        EXPECT_NE(result.message.find("serialOutput"), std::string::npos) << c.what << ": " << result.message;
    }
}

TEST(ProcessorRevision, TheExpanderCardsProcessorAnswersItsChipRevisionRecord)
{
    Simulator::EnclosureDescription enclosure;
    enclosure.processor.asicRevision = 2;
    enclosure.processor.versions.push_back({"sep", "0150"});
    // The fill makes the zero expected in byte 0 a byte that the answer wrote, not one left over.
    std::vector<std::uint8_t> data(24, 0xEE);
    const std::uint8_t cdb[10] = {0x3C, 0x01, 0xD0, 0, 0, 0, 0, 0, 24, 0};
    const std::optional<Simulator::CommandOutcome> answered = Simulator::answerProcessor(enclosure, {cdb, 10, data.data(), 24, false});
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(answered->transferred, 24u);
    EXPECT_EQ(data[12], 0x11);
    EXPECT_EQ(Simulator::Bytes::big32(&data[20]), 2u);
    EXPECT_EQ(data[0], 0) << "no subcomponent descriptors";
}

TEST(ProcessorRevision, TheRevisionIsReadAndWrittenBack)
{
    const std::string text = R"({"controllers": [{"model": "Vantis Mundal", "family": "sas", "slot": 1, "serialNumber": "S1", "firmware": "1.0",
        "enclosures": [{"port": "2E", "box": 1, "bays": 4, "model": "VANTIS EXP CARD", "processor": {"asicRevision": 3}}],
        "drives": [{"port": "2E", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}]}]})";
    const Simulator::MachineReadResult result = read(text);
    ASSERT_TRUE(result.ok) << result.message;
    ASSERT_EQ(result.machine.controllers[0].enclosures[0].processor.asicRevision, std::optional<unsigned>(3));
    const std::string written = Simulator::writeMachine(result.machine);
    // The search relies on the writer putting one space after the colon.
    EXPECT_NE(written.find("\"asicRevision\": 3"), std::string::npos);
    std::string beyond = text;
    // The 17 characters replaced are the quoted name, the colon, the space and the digit 3. 256 is
    // the first value that does not fit in one byte.
    beyond.replace(beyond.find("\"asicRevision\": 3"), 17, "\"asicRevision\": 256");
    const Simulator::MachineReadResult refused = read(beyond);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("asicRevision"), std::string::npos) << refused.message;
}

} // namespace
