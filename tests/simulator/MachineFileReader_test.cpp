/*
 * Hands machine descriptions as JSON text to the reader and compares what comes back: the whole
 * message when a text is refused, the fields of the machine when it is accepted. Many refusals
 * start from controllerWith, whose text is accepted when the drives and arrays put into it are
 * sound, so the one planted problem decides the message. Two tests go round in a circle instead:
 * they read a machine, write it with writeMachine and read that again, to show that what they
 * compare survives. The tests share only constant texts and builder functions, so they can run in
 * any order.
 */
#include "simulator/machine/MachineFileReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

namespace {

using Simulator::readMachine;

// The message is compared whole, with its file name and path, so rewording a message in the reader
// means changing it here too.
struct BrokenFile {
    std::string text;
    std::string message;
};

// The two drives differ only in bay and serial number, so they can stand together in one
// controller, while drive1 given twice collides with itself. Both hold 300 GB, the figure that the
// case of a too large logical drive goes just beyond.
const std::string drive1 = R"({"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "A", "model": "M"})";
const std::string drive2 = R"({"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "B", "model": "M"})";

// `drives` lands inside the brackets of the list and may hold several objects joined by commas.
// `arrays` lands after the closing bracket, so it must bring its own leading comma; it can carry
// another field of the controller as well, as the enclosures case does.
std::string controllerWith(const std::string& drives, const std::string& arrays = "")
{
    return R"({"controllers": [{"model": "X", "family": "legacy", "slot": 1, "serialNumber": "S", "firmware": "1.0", "drives": [)" +
           drives + "]" + arrays + "}]}";
}

TEST(MachineFileReaderTest, BrokenFilesAreRefusedWithOneClearMessage)
{
    // Two cases edit a finished text. The replace swaps the six letters of legacy for scsi; the
    // insert at size() - 1 lands before the last brace, which puts the faults beside the
    // controllers and not inside one. In the RAID 1 case each drive of the mirror must hold the
    // full 301 GB, one more than it has. An enclosure with 0 bays is reported at the drive in bay
    // 1, because it is the drive that then has no place.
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
        {controllerWith(drive1).insert(controllerWith(drive1).size() - 1,
                                       R"(, "faults": [{"kind": "status", "controller": 0, "tape": 0, "controllerCommand": "0x92"}])"),
         "machine file m.json: $.faults[0].tape: controller 0 has no tape drive 0"},
        {R"({"controllers": [], "faults": [{"kind": "vanish", "controller": 0, "tape": 0}]})",
         "machine file m.json: $.faults[0].tape: a tape drive is named only by a controller's fault of a command"},
        {R"({"controllers": [], "systemVariables": {"TQHORD": "0G"}})",
         "machine file m.json: $.systemVariables.TQHORD: expected up to 256 bytes in hexadecimal digits"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run shows each failing case, and the
    // printed text tells which one it was.
    for (const BrokenFile& c : cases) {
        const Simulator::MachineReadResult result = readMachine(c.text, "m.json");
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.message, c.message) << c.text;
    }
}

// Two arrays, the second with two logical drives; `last` ends the second logical drive's
// object, so a problem placed there sits three lists deep at a position past the first.
std::string arraysEndingWith(const std::string& last)
{
    // `last` follows the size member directly, so it must begin with a comma. Each array gets a
    // drive of its own, because a drive listed in two arrays is refused and that message would
    // hide the planted one. The object already has a raid member, so a `last` that gives raid
    // again makes a repeated key.
    return controllerWith(drive1 + "," + drive2,
                          R"(, "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [{"raid": "0", "size": "1 GB"}]},
                                          {"drives": ["1I:1:2"], "logicalDrives": [{"raid": "0", "size": "1 GB"},
                                                                                   {"raid": "0", "size": "1 GB")" +
                              last + "}]}]");
}

// Twenty system variables, V00 to V19, then `more`; `after` follows the variables.
std::string manyVariables(const std::string& more, const std::string& after = "")
{
    // Each entry ends with a comma, so `more` must not be empty and must start with a key. The
    // zero put before one-digit numbers keeps the names at three characters: n = 3 gives V03,
    // which a case then repeats on purpose.
    std::string variables;
    for (int n = 0; n < 20; ++n)
        variables += "\"V" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "\": \"00\", ";
    // `after` stands between the closing brace of the variables and that of the machine, so it
    // adds members at the top level and needs a leading comma.
    return R"({"controllers": [], "systemVariables": {)" + variables + more + "}" + after + "}";
}

TEST(MachineFileReaderTest, ProblemsNameTheirPlaceHoweverDeepAndInOrder)
{
    // Several cases hold more than one problem and pin down which is reported. The second hostname
    // comes before the second model in the text, so it wins although the model lies deeper. Sorted
    // keys put Apple before zebra, as capitals come first, and ab before colour and zz, however
    // they were written. With drives in bays 2, 1, 1, 2 the third element is the first to collide,
    // with drives[1]; the clash of the fourth with drives[0] is not the one named.
    const BrokenFile cases[] = {
        {arraysEndingWith(R"(, "partitions": [{"size": "1 MB"}, {"size": "lots"}])"),
         "machine file m.json: $.controllers[0].arrays[1].logicalDrives[1].partitions[1].size: expected a size such as \"300 GB\" or \"256 KiB\""},
        {arraysEndingWith(R"(, "raid": "1")"),
         "machine file m.json: $.controllers[0].arrays[1].logicalDrives[1].raid: given more than once"},
        // The first key given twice as the text goes, not the deepest.
        {R"({"system": {"hostname": "a", "release": "1", "hostname": "b"}, "controllers": [{"model": "x", "model": "y"}]})",
         "machine file m.json: $.system.hostname: given more than once"},
        {manyVariables(R"("V21": "00", "V03": "01")"), "machine file m.json: $.systemVariables.V03: given more than once"},
        {manyVariables(R"("V20": "00")", R"(, "controllers": [])"), "machine file m.json: $.controllers: given more than once"},
        // The fields nobody reads and the members of a map are taken in the order of their keys.
        {controllerWith(drive1 + "," + drive2.substr(0, drive2.size() - 1) + R"(, "zebra": 1, "Apple": 2})"),
         "machine file m.json: $.controllers[0].drives[1].Apple: unknown field"},
        {R"({"controllers": [], "zz": 1, "colour": 2, "ab": 3})", "machine file m.json: $.ab: unknown field"},
        {R"({"controllers": [], "system": {"environment": {"TERM": "a\tb", "HOME": "c\td"}}})",
         "machine file m.json: $.system.environment.HOME: control characters are not allowed"},
        {manyVariables(R"("V20": "0G", "A1": "0G")"), "machine file m.json: $.systemVariables.A1: expected up to 256 bytes in hexadecimal digits"},
        // A bay held twice names the drive first in it.
        {controllerWith(drive2 + "," + drive1 + "," + drive1 + "," + drive2),
         "machine file m.json: $.controllers[0].drives[2]: bay 1 of box 1 on port 1I already holds drives[1]"},
    };
    for (const BrokenFile& c : cases) {
        const Simulator::MachineReadResult result = readMachine(c.text, "m.json");
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.message, c.message) << c.text;
    }
}

TEST(MachineFileReaderTest, FactsReadTheMembersBesideTheLists)
{
    const Simulator::MachineReadResult facts = Simulator::readMachineFacts(
        R"({"controllers": [{"unread": 1}], "sys\u0074em": {"hostname": "a\"b\\c", "environment": {"K\"EY": "v"}}, "user": {"name": "u", "uid": 7}})");
    ASSERT_TRUE(facts.ok);
    EXPECT_EQ(facts.machine.system.hostname, "a\"b\\c");
    EXPECT_EQ(facts.machine.system.environment.at("K\"EY"), "v");
    EXPECT_EQ(facts.machine.user.uid, 7u);
    // The list is empty although the text holds one controller, so an empty list in the facts does
    // not mean a machine without controllers.
    EXPECT_TRUE(facts.machine.controllers.empty());
}

TEST(MachineFileReaderTest, MissingFileNamesItsError)
{
    // The folder is absent as well as the file, so the open fails, and the message ends with the
    // system's own text for that error.
    const Simulator::MachineReadResult result = Simulator::readMachineFile("/nonexistent/m.json");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "machine file /nonexistent/m.json: cannot be read: No such file or directory");
}

TEST(MachineFileReaderTest, BundledMachinesLoadAndSurviveAWriteBack)
{
    for (const char* name : {"small.json", "demo.json"}) {
        const Simulator::MachineReadResult first = Simulator::readMachineFile(std::string(STOVANE_MACHINES) + "/" + name);
        ASSERT_TRUE(first.ok) << first.message;
        // The comparison is between two written texts and not with the bundled file, whose layout
        // and left-out defaults may differ from what the writer puts out. The texts agree only if
        // reading the first one gives back everything the writer needs to produce it again.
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
    // ASSERT ends the test here when the count is wrong, before controllers[0] is indexed below.
    ASSERT_EQ(machine.controllers.size(), 1u);
    const auto& array = machine.controllers[0].arrays[0];
    EXPECT_EQ(array.name, "A");
    EXPECT_EQ(array.logicalDrives[0].number, 0u);
    EXPECT_EQ(array.logicalDrives[1].number, 1u);
    EXPECT_EQ(array.logicalDrives[1].stripeKiB, 256u);
    EXPECT_EQ(machine.controllers[0].boardId, 0x0E114070u);
}

// A logical drive without a number takes the one after the logical drive before it, written or
// taken so, also across the controller's arrays.
TEST(MachineFileReaderTest, ALogicalDriveWithoutANumberFollowsTheOneBeforeIt)
{
    // Each character stands for one logical drive: a dash leaves its number out, a digit is
    // written as its number, so only 0 to 9 can be given. "5-" becomes two objects, the first with
    // "number": 5 and the second with no number.
    const auto drives = [](const std::string& numbers) {
        std::string list;
        std::size_t at = 0;
        for (const char written : numbers) {
            const std::string number = written == '-' ? "" : std::string(R"(, "number": )") + written;
            list += std::string(at++ == 0 ? "" : ", ") + R"({"raid": "0", "size": "1 GB")" + number + "}";
        }
        return list;
    };
    const auto array = [&](const char* location, const std::string& numbers) {
        return std::string(R"({"drives": [")") + location + R"("], "logicalDrives": [)" + drives(numbers) + "]}";
    };
    // The result starts with a comma, as controllerWith expects of its second argument. An empty
    // `second` leaves the second array out altogether and does not write one without logical
    // drives.
    const auto arrays = [&](const std::string& first, const std::string& second = "") {
        return ", \"arrays\": [" + array("1I:1:1", first) + (second.empty() ? "" : ", " + array("1I:1:2", second)) + "]";
    };
    // The expected numbers are grouped by array. In "7-2-" the first dash takes 8 after the
    // written 7, and the last takes 3 after the written 2, not 9 after the highest so far. In "4"
    // and "-" the second array goes on with 5 and does not start again at 0.
    const struct {
        std::string arrays;
        std::vector<std::vector<unsigned>> numbers;
    } cases[] = {
        {arrays("---"), {{0, 1, 2}}},
        {arrays("5-"), {{5, 6}}},
        {arrays("-3-"), {{0, 3, 4}}},
        {arrays("7-2-"), {{7, 8, 2, 3}}},
        {arrays("4", "-"), {{4}, {5}}},
        {arrays("-", "6-"), {{0}, {6, 7}}},
    };
    for (const auto& c : cases) {
        const Simulator::MachineReadResult result = readMachine(controllerWith(drive1 + ", " + drive2, c.arrays), "m.json");
        ASSERT_TRUE(result.ok) << result.message << "\n" << c.arrays;
        std::vector<std::vector<unsigned>> numbers;
        for (const auto& read : result.machine.controllers[0].arrays) {
            // Opens a row for this array before its numbers are added, so the comparison also
            // fails when a logical drive turns up in the wrong array.
            numbers.emplace_back();
            for (const auto& logicalDrive : read.logicalDrives)
                numbers.back().push_back(logicalDrive.number);
        }
        EXPECT_EQ(numbers, c.numbers) << c.arrays;
    }
}

// Every PCI address of the machine (controllers, boot device, adapters of each kind) keeps a
// domain other than 0 through a write-back.
TEST(MachineFileReaderTest, APciDomainSurvivesAWriteBack)
{
    nlohmann::json machine = nlohmann::json::parse(std::ifstream(std::string(STOVANE_MACHINES) + "/demo.json"));
    // The PCI addresses of the machine by where they stand.
    const auto addresses = [](const nlohmann::json& root) {
        // Keyed by the path in front of /pci/, with the address as an object of its fields. A
        // flattened path /controllers/0/pci/bus is stored as the field bus under /controllers/0;
        // the 5 skips the characters of "/pci/".
        std::map<std::string, nlohmann::json> found;
        // The flattened value needs a name of its own, because items() only refers to it and a
        // temporary would be gone before the loop runs.
        const nlohmann::json flat = root.flatten();
        for (const auto& [path, value] : flat.items()) {
            const std::size_t at = path.find("/pci/");
            if (at != std::string::npos)
                found[path.substr(0, at)][path.substr(at + 5)] = value;
        }
        return found;
    };
    // The loop walks this flattened copy while it changes `machine`, so the added members cannot
    // disturb the iteration. Matching on /pci/bus finds an address once, however many other fields
    // it has, and the assignment creates the domain or replaces the one given.
    const nlohmann::json flat = machine.flatten();
    for (const auto& [path, value] : flat.items()) {
        const std::size_t at = path.find("/pci/bus");
        if (at != std::string::npos)
            machine[nlohmann::json::json_pointer(path.substr(0, at) + "/pci/domain")] = 0x1A;
    }
    const std::map<std::string, nlohmann::json> given = addresses(machine);
    // Keeps the test from passing on an empty map. The count belongs to demo.json and must follow
    // when a device with an address is added there or taken out.
    ASSERT_EQ(given.size(), 6u);
    const Simulator::MachineReadResult read = readMachine(machine.dump(), "demo.json");
    ASSERT_TRUE(read.ok) << read.message;
    // The writer also writes the default addresses of the devices that had none.
    const std::map<std::string, nlohmann::json> written = addresses(nlohmann::json::parse(Simulator::writeMachine(read.machine)));
    // Walks the given addresses and not the written ones, since the written map may hold more.
    for (const auto& [where, address] : given) {
        // ASSERT comes first because at() throws for a path that is missing.
        ASSERT_TRUE(written.count(where)) << where;
        EXPECT_EQ(written.at(where), address) << where;
    }
}

} // namespace
