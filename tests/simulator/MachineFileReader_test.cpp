#include "simulator/machine/MachineFileReader.h"

#include <gtest/gtest.h>

#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

namespace {

using Simulator::readMachine;

struct BrokenFile {
    std::string text;
    std::string message;
};

const std::string drive1 = R"({"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "A", "model": "M"})";
const std::string drive2 = R"({"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "B", "model": "M"})";

std::string controllerWith(const std::string& drives, const std::string& arrays = "")
{
    return R"({"controllers": [{"model": "X", "family": "legacy", "slot": 1, "serialNumber": "S", "firmware": "1.0", "drives": [)" +
           drives + "]" + arrays + "}]}";
}

TEST(MachineFileReaderTest, BrokenFilesAreRefusedWithOneClearMessage)
{
    const BrokenFile cases[] = {
        {"{ \"controllers\": [ }", "machine file m.json: $: not valid JSON: parse error at line 1, column 20: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
        // A number beyond any type is refused like a syntax error (found by fuzzing).
        {"{\"controllers\": [], \"x\": 4.4E36627}", "machine file m.json: $: not valid JSON: number overflow parsing '4.4E36627'"},
        {"[]", "machine file m.json: $: expected an object"},
        {"{}", "machine file m.json: $.controllers: missing"},
        {"{\"controllers\": [], \"colour\": 1}", "machine file m.json: $.colour: unknown field"},
        {"{\"controllers\": {}}", "machine file m.json: $.controllers: expected a list"},
        {"{\"controllers\": [{\"model\": 3}]}", "machine file m.json: $.controllers[0].model: expected text"},
        {"{\"user\": {\"name\": \"u\", \"uid\": -1}, \"controllers\": []}", "machine file m.json: $.user.uid: expected a whole number of 0 or more"},
        {controllerWith(drive1).replace(controllerWith(drive1).find("legacy"), 6, "scsi"),
         "machine file m.json: $.controllers[0].family: \"scsi\" is not one of \"legacy\", \"sas\""},
        {controllerWith(R"({"port": "1I", "box": 1, "bay": 1, "size": "big", "type": "sas", "serialNumber": "A", "model": "M"})"),
         "machine file m.json: $.controllers[0].drives[0].size: expected a size such as \"300 GB\" or \"256 KiB\""},
        {controllerWith(drive1 + "," + drive1),
         "machine file m.json: $.controllers[0].drives[1]: bay 1 of box 1 on port 1I already holds drives[0]"},
        {controllerWith(drive1 + "," + drive2, R"(, "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [{"raid": "0", "size": "1 GB"}]},
                                                  {"drives": ["1I:1:1"], "logicalDrives": [{"raid": "0", "size": "1 GB"}]}])"),
         "machine file m.json: $.controllers[0].arrays[1].drives[0]: drive 1I:1:1 is already in array A"},
        {controllerWith(drive1, R"(, "arrays": [{"drives": ["1I:1:9"], "logicalDrives": [{"raid": "0", "size": "1 GB"}]}])"),
         "machine file m.json: $.controllers[0].arrays[0].drives[0]: no drive at 1I:1:9"},
        {controllerWith(drive1 + "," + drive2, R"(, "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [{"raid": "1", "size": "301 GB"}]}])"),
         "machine file m.json: $.controllers[0].arrays[0].logicalDrives[0].size: the logical drives of array A need 301 GB of each drive, its smallest drive holds 300 GB"},
        {controllerWith(drive1, R"(, "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [{"raid": "5", "size": "1 GB"}]}])"),
         "machine file m.json: $.controllers[0].arrays[0].logicalDrives[0].raid: RAID 5 needs at least 3 drives, array A has 1"},
        {controllerWith(drive1, R"(, "enclosures": [{"port": "1I", "box": 1, "bays": 0}])"),
         "machine file m.json: $.controllers[0].drives[0].bay: box 1 on port 1I has bays 1 to 0"},
        {R"({"controllers": [], "faults": [{"kind": "vanish", "controller": 2}]})",
         "machine file m.json: $.faults[0].controller: there is no controller 2"},
        {R"({"controllers": [], "faults": [{"kind": "status", "controller": 0}]})",
         "machine file m.json: $.faults[0]: a fault of kind \"status\" needs a controllerCommand or a scsiCommand"},
        {R"({"controllers": [], "systemVariables": {"TQHORD": "0G"}})",
         "machine file m.json: $.systemVariables.TQHORD: expected up to 256 bytes in hexadecimal digits"},
    };
    for (const BrokenFile& c : cases) {
        const Simulator::MachineReadResult result = readMachine(c.text, "m.json");
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.message, c.message) << c.text;
    }
}

TEST(MachineFileReaderTest, MissingFileNamesItsError)
{
    const Simulator::MachineReadResult result = Simulator::readMachineFile("/nonexistent/m.json");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "machine file /nonexistent/m.json: cannot be read: No such file or directory");
}

TEST(MachineFileReaderTest, BundledMachinesLoadAndSurviveAWriteBack)
{
    for (const char* name : {"small.json", "demo.json"}) {
        const Simulator::MachineReadResult first = Simulator::readMachineFile(std::string(STOVANE_MACHINES) + "/" + name);
        ASSERT_TRUE(first.ok) << first.message;
        const std::string written = Simulator::writeMachine(first.machine);
        const Simulator::MachineReadResult again = readMachine(written, name);
        ASSERT_TRUE(again.ok) << again.message;
        EXPECT_EQ(Simulator::writeMachine(again.machine), written) << name;
    }
}

TEST(MachineFileReaderTest, DefaultsFillWhatTheFileLeavesOut)
{
    const Simulator::MachineReadResult result = readMachine(TestSupport::smallMachine(), "m.json");
    ASSERT_TRUE(result.ok) << result.message;
    const Simulator::Machine& machine = result.machine;
    EXPECT_EQ(machine.user.uid, 0u);
    EXPECT_EQ(machine.system.driverVersion, 0x20606u);
    ASSERT_EQ(machine.controllers.size(), 1u);
    const auto& array = machine.controllers[0].arrays[0];
    EXPECT_EQ(array.name, "A");
    EXPECT_EQ(array.logicalDrives[0].number, 0u);
    EXPECT_EQ(array.logicalDrives[1].number, 1u);
    EXPECT_EQ(array.logicalDrives[1].stripeKiB, 256u);
    EXPECT_EQ(machine.controllers[0].boardId, 0x0E114070u);
}

} // namespace
