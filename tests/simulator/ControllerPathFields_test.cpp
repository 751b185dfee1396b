/*
 * Loads small machine texts through the reader, writes them back with the writer and reads the
 * result again, so a field must pass in both directions to count as kept. A helper puts extra
 * controller fields into a common valid machine, and the tests then look at the parsed values, the
 * written text or the error message. No command is sent to an emulated controller here.
 */
#include <gtest/gtest.h>

#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

// The machine file's access id, identify length and host-status fault: checked by the loader
// with a clear message, and kept on write-back.
namespace {

using Simulator::readMachine;

// Inserts the fields right after the firmware entry, so controllerFields must end with a comma,
// while extra goes to smallMachine, for example a faults list that begins with a comma. If the
// firmware text is not in the machine, find returns npos and replace throws std::out_of_range.
std::string withFields(const std::string& controllerFields, const std::string& extra = "")
{
    std::string machine = TestSupport::smallMachine(extra);
    const std::string firmware = R"("firmware": "2.14",)";
    return machine.replace(machine.find(firmware), firmware.size(), firmware + " " + controllerFields);
}

TEST(ControllerPathFieldsTest, FieldsSurviveAWriteBack)
{
    const std::string text = withFields(R"("accessId": "HOST A", "identifyLength": 2048,)",
                                        R"(, "faults": [{"kind": "host", "controller": 0, "scsiCommand": "0x12", "hostStatus": 7}])");
    const Simulator::MachineReadResult first = readMachine(text, "m.json");
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_EQ(first.machine.controllers[0].accessId, "HOST A");
    EXPECT_EQ(first.machine.controllers[0].identifyLength, 2048u);
    EXPECT_EQ(first.machine.faults[0].hostStatus, 7u);
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult again = readMachine(written, "m.json");
    ASSERT_TRUE(again.ok) << again.message;
    EXPECT_EQ(again.machine.controllers[0].accessId, "HOST A");
    EXPECT_EQ(again.machine.controllers[0].identifyLength, 2048u);
    EXPECT_EQ(again.machine.faults[0].hostStatus, 7u);
    // Writing the re-read machine must give the same text, so repeated saves do not drift.
    EXPECT_EQ(Simulator::writeMachine(again.machine), written);
    const Simulator::MachineReadResult plain = readMachine(TestSupport::smallMachine(), "m.json");
    ASSERT_TRUE(plain.ok);
    // Fields left out on input must stay out on output instead of appearing with a default value.
    EXPECT_EQ(Simulator::writeMachine(plain.machine).find("accessId"), std::string::npos);
    EXPECT_EQ(Simulator::writeMachine(plain.machine).find("identifyLength"), std::string::npos);
}

TEST(ControllerPathFieldsTest, RemoteControllersKeepTheirAccessId)
{
    const std::string remote = R"("remoteControllers": [{"model": "Vantis MALVORTH 2000", "serialNumber": "R1", "firmware": "7.20",
        "accessId": "HOSTB", "drives": [{"port": "1E", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "RD1", "model": "TARSEL DG0300"}]}],)";
    const Simulator::MachineReadResult first = readMachine(withFields(remote), "m.json");
    ASSERT_TRUE(first.ok) << first.message;
    const Simulator::ControllerDescription& read = first.machine.controllers[0].remoteControllers[0];
    EXPECT_EQ(read.accessId, "HOSTB");
    // The JSON has no such flag: the loader sets it for a controller listed under
    // remoteControllers.
    EXPECT_TRUE(read.remote);
    EXPECT_FALSE(read.onHostBus());
    const Simulator::MachineReadResult again = readMachine(Simulator::writeMachine(first.machine), "m.json");
    ASSERT_TRUE(again.ok) << again.message;
    EXPECT_EQ(again.machine.controllers[0].remoteControllers[0].accessId, "HOSTB");
}

TEST(ControllerPathFieldsTest, BadValuesAreRefusedWithOneClearMessage)
{
    // Several values sit just outside their limits: the first accessId has 17 characters against
    // 16 allowed, and 511 and 65536 miss the range from 512 to 65535 by one. The doubled backslash
    // leaves a JSON escape in the text, so the control character appears when the reader decodes
    // it. A host fault must give a hostStatus, and 0 is refused as well as 256.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {withFields(R"("accessId": "SEVENTEEN CHARS..",)"),
         "machine file m.json: $.controllers[0].accessId: expected at most 16 printable characters"},
        {withFields("\"accessId\": \"A\\u001b[2J\","),
         "machine file m.json: $.controllers[0].accessId: control characters are not allowed"},
        {withFields(R"("identifyLength": 511,)"),
         "machine file m.json: $.controllers[0].identifyLength: expected a length from 512 to 65535"},
        {withFields(R"("identifyLength": 65536,)"),
         "machine file m.json: $.controllers[0].identifyLength: above the largest value, 65535"},
        {TestSupport::smallMachine(R"(, "faults": [{"kind": "host", "controller": 0, "scsiCommand": "0x12"}])"),
         "machine file m.json: $.faults[0].hostStatus: missing"},
        {TestSupport::smallMachine(R"(, "faults": [{"kind": "host", "controller": 0, "scsiCommand": "0x12", "hostStatus": 0}])"),
         "machine file m.json: $.faults[0].hostStatus: expected a host status from 1 to 255"},
        {TestSupport::smallMachine(R"(, "faults": [{"kind": "host", "controller": 0, "scsiCommand": "0x12", "hostStatus": 256}])"),
         "machine file m.json: $.faults[0].hostStatus: above the largest value, 255"},
    };
    for (const auto& c : cases) {
        const Simulator::MachineReadResult result = readMachine(c.text, "m.json");
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.message, c.message) << c.text;
    }
}

} // namespace
