/*
 * Checks the borders of what the machine file reader accepts: contradictions inside a machine,
 * counts and sizes just past and exactly at their limits, bytes that must be escaped in messages,
 * and paths that do not name an ordinary file. The texts are put together from small builders,
 * with drive and logicalDrives giving pieces for controller, and controller giving pieces for
 * machineOf. The refusal tables and the table of limits belong together, so a changed limit has to
 * be changed in both. The tests on kinds of files go through readMachineFile and create what they
 * need in a temporary folder.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileText.h"
#include "support/SimulatedMachine.h"
#include "support/TempDirectory.h"

namespace {

using Simulator::readMachine;

// `what` is printed when a case fails, in place of the text, which can hold hundreds of drives.
struct Refusal {
    const char* what;
    std::string text;
    std::string message;
};

// The serial number follows the bay, so bay 1 gives D1. The size goes in unchecked, which lets the
// cases pass sizes that the reader must refuse.
std::string drive(unsigned bay, const std::string& size = "300 GB")
{
    return R"({"port": "1I", "box": 1, "bay": )" + std::to_string(bay) + R"(, "size": ")" + size +
           R"(", "type": "sas", "serialNumber": "D)" + std::to_string(bay) + R"(", "model": "M"})";
}

// Spreads the drives over boxes of 200 bays so that no two share a place: drive 200 is box 1 bay
// 200, drive 201 is box 2 bay 1, and drive 257 is box 2 bay 57. They share the serial number D,
// which the reader accepts for drives, unlike for controllers.
std::string drives(unsigned count)
{
    std::string list;
    for (unsigned bay = 1; bay <= count; ++bay)
        list += std::string(bay > 1 ? ", " : "") + R"({"port": "1I", "box": )" + std::to_string(1 + (bay - 1) / 200) + R"(, "bay": )" +
                std::to_string(1 + (bay - 1) % 200) + R"(, "size": "1 GB", "type": "sas", "serialNumber": "D", "model": "M"})";
    return list;
}

// `body` is the last part of the object, after a comma, so it must hold at least one member and
// start without a comma. A member already written here, such as firmware, becomes a repeated key
// when `body` gives it again. The defaults collide on slot and serial number, so a second
// controller usually needs its own.
std::string controller(const std::string& body, const std::string& family = "legacy", unsigned slot = 1,
                       const std::string& serial = "S1")
{
    return R"({"model": "X", "family": ")" + family + R"(", "slot": )" + std::to_string(slot) + R"(, "serialNumber": ")" +
           serial + R"(", "firmware": "1.0", )" + body + "}";
}

// Several controllers are passed as one text, joined by commas.
std::string machineOf(const std::string& controllers) { return R"({"controllers": [)" + controllers + "]}"; }

// One array of one drive holding `count` RAID 0 logical drives of 1 GB, numbered from `first`.
std::string logicalDrives(unsigned count, unsigned first = 0, const std::string& extra = "")
{
    // At 1 GB each, even 64 logical drives fit on the 300 GB drive, so a refusal comes from the
    // numbers and not from the space. `extra` is added to each of them and must start with a
    // comma.
    std::string list;
    for (unsigned n = 0; n < count; ++n)
        list += std::string(n > 0 ? ", " : "") + R"({"raid": "0", "size": "1 GB", "number": )" + std::to_string(first + n) + extra + "}";
    // Gives the drives and arrays members without braces around them, ready to be the body of a
    // controller, whether local or remote.
    return R"("drives": [)" + drive(1) + R"(], "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [)" + list + "]}]";
}

// The smallest body the cases use. It has no comma at either end, so further members can be
// appended with a leading comma.
std::string oneDrive() { return R"("drives": [)" + drive(1) + "]"; }

std::string withModel(const std::string& model)
{
    std::string text = controller(oneDrive());
    text.replace(text.find("\"X\""), 3, "\"" + model + "\"");
    return text;
}

TEST(MachineFileRefusalsTest, InconsistentMachinesAreRefusedWithClearMessages)
{
    // The limits are passed by one: two logical drives from 31 reach 32 at index 1, 33 from 0
    // reach 32 at index 32, and 64 GiB is 65536 MiB. A remote controller states no family and is
    // held to the legacy numbers, so its 40 is refused where a sas controller would take it. The
    // partitions of 600 MB and 400 MB fill the 1 GB alone, and the first 2048 blocks push them
    // over; the message rounds both sides to 1 GB.
    const Refusal cases[] = {
        {"a key twice at the top", R"({"controllers": [], "controllers": []})", "machine file m.json: $.controllers: given more than once"},
        {"a key twice in a later list element",
         machineOf(controller(oneDrive()) + ", " + controller(oneDrive() + R"(, "firmware": "2.0")", "legacy", 2, "S2")),
         "machine file m.json: $.controllers[1].firmware: given more than once"},
        {"a key twice deep inside",
         machineOf(controller(R"("drives": [{"port": "1I", "port": "2I", "box": 1, "bay": 1, "size": "1 GB", "type": "sas", "serialNumber": "D", "model": "M"}])")),
         "machine file m.json: $.controllers[0].drives[0].port: given more than once"},
        {"two controllers with one serial number",
         machineOf(controller(oneDrive()) + ", " + controller(oneDrive(), "sas", 2, "S1")),
         "machine file m.json: $.controllers[1].serialNumber: serial number S1 is already $.controllers[0]'s"},
        {"a remote controller with its host's serial number",
         machineOf(controller(oneDrive() + R"(, "remoteControllers": [{"model": "R", "serialNumber": "S1", "firmware": "1", "drives": []}])")),
         "machine file m.json: $.controllers[0].remoteControllers[0].serialNumber: serial number S1 is already $.controllers[0]'s"},
        {"two controllers in one slot",
         machineOf(controller(oneDrive()) + ", " + controller(oneDrive(), "sas", 1, "S2")),
         "machine file m.json: $.controllers[1].slot: slot 1 already holds $.controllers[0]"},
        {"partitions beyond their logical drive",
         machineOf(controller(R"("drives": [)" + drive(1) + R"(], "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [{"raid": "0", "size": "1 GB", "partitions": [{"size": "600 MB"}, {"size": "400 MB"}]}]}])")),
         "machine file m.json: $.controllers[0].arrays[0].logicalDrives[0].partitions: the partitions need 1 GB after the first 2048 blocks, logical drive 0 holds 1 GB"},
        {"a control character in a name", machineOf(withModel("X\\u001b[2J")),
         "machine file m.json: $.controllers[0].model: control characters are not allowed"},
        {"a control character of the second block in a name", machineOf(withModel("X\\u009b2J")),
         "machine file m.json: $.controllers[0].model: control characters are not allowed"},
        {"a control character in a mount point",
         machineOf(controller(logicalDrives(1, 0, R"(, "mountPoint": "/da\nta")"))),
         "machine file m.json: $.controllers[0].arrays[0].logicalDrives[0].mountPoint: control characters are not allowed"},
        {"a control character in a partition's mount point",
         machineOf(controller(logicalDrives(1, 0, R"(, "partitions": [{"size": "1 MB", "mountPoint": "/x\u007f"}])"))),
         "machine file m.json: $.controllers[0].arrays[0].logicalDrives[0].partitions[0].mountPoint: control characters are not allowed"},
        {"a control character in an environment value",
         R"({"controllers": [], "system": {"environment": {"TERM": "a\tb"}}})",
         "machine file m.json: $.system.environment.TERM: control characters are not allowed"},
        {"a control character in an environment name",
         R"({"controllers": [], "system": {"environment": {"TE\u0001RM": "vt100"}}})",
         "machine file m.json: $.system.environment.TE\\x01RM: control characters are not allowed"},
        {"a control character in a system variable's name",
         R"({"controllers": [], "systemVariables": {"\u001bTQHORD": "0x01"}})",
         "machine file m.json: $.systemVariables.\\x1BTQHORD: control characters are not allowed"},
        {"a drive of 0 GB", machineOf(controller(R"("drives": [)" + drive(1, "0 GB") + "]")),
         "machine file m.json: $.controllers[0].drives[0].size: expected a size such as \"300 GB\" or \"256 KiB\""},
        {"a drive of 0 B", machineOf(controller(R"("drives": [)" + drive(1, "0 B") + "]")),
         "machine file m.json: $.controllers[0].drives[0].size: expected a size such as \"300 GB\" or \"256 KiB\""},
        {"a drive of 0.0 TB", machineOf(controller(R"("drives": [)" + drive(1, "0.0 TB") + "]")),
         "machine file m.json: $.controllers[0].drives[0].size: expected a size such as \"300 GB\" or \"256 KiB\""},
        {"more drives than the model holds", machineOf(controller(R"("drives": [)" + drives(129) + "]")),
         "machine file m.json: $.controllers[0].drives: 129 drives, a legacy family controller holds at most 128"},
        {"more drives than the SAS family holds", machineOf(controller(R"("drives": [)" + drives(257) + "]", "sas")),
         "machine file m.json: $.controllers[0].drives: 257 drives, a sas family controller holds at most 256"},
        {"a logical drive numbered beyond the older family's limit", machineOf(controller(logicalDrives(2, 31))),
         "machine file m.json: $.controllers[0].arrays[0].logicalDrives[1].number: logical drive 32, a legacy family controller numbers them 0 to 31"},
        {"more logical drives than the older family holds", machineOf(controller(logicalDrives(33))),
         "machine file m.json: $.controllers[0].arrays[0].logicalDrives[32].number: logical drive 32, a legacy family controller numbers them 0 to 31"},
        {"a logical drive numbered beyond the SAS family's limit", machineOf(controller(logicalDrives(1, 64), "sas")),
         "machine file m.json: $.controllers[0].arrays[0].logicalDrives[0].number: logical drive 64, a sas family controller numbers them 0 to 63"},
        {"a remote controller beyond its model's limits",
         machineOf(controller(oneDrive() + R"(, "remoteControllers": [{"model": "R", "serialNumber": "R1", "firmware": "1", )" +
                              logicalDrives(1, 40) + "}]")),
         "machine file m.json: $.controllers[0].remoteControllers[0].arrays[0].logicalDrives[0].number: logical drive 40, a legacy family controller numbers them 0 to 31"},
        {"a cache larger than its replies' 16-bit size in MiB", machineOf(controller(oneDrive() + R"(, "cache": {"size": "64 GiB"})")),
         "machine file m.json: $.controllers[0].cache.size: expected at most 65535 MiB"},
    };
    // Comparing the whole message also proves that the case failed for its own reason and not for
    // another mistake in the text.
    for (const Refusal& c : cases) {
        const Simulator::MachineReadResult result = readMachine(c.text, "m.json");
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
    }
}

TEST(MachineFileRefusalsTest, MachinesAtTheLimitsAreRead)
{
    // The counterparts of the refused cases, each sitting on its limit. Counted in whole blocks of
    // 512 bytes, the partitions take 976562 for 500 MB and 974515 for 498951680 B; with the first
    // 2048 that is 1953125, exactly 1 GB. Logical drives 0 to 31 and 0 to 63 use the last number
    // of each family.
    const std::string cases[] = {
        machineOf(controller(R"("drives": [)" + drives(128) + "]")),
        machineOf(controller(logicalDrives(32))),
        machineOf(controller(logicalDrives(64), "sas")),
        machineOf(controller(oneDrive() + R"(, "cache": {"size": "65535 MiB"})")),
        machineOf(controller(R"("drives": [)" + drive(1) + R"(], "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [{"raid": "0", "size": "1 GB", "partitions": [{"size": "500 MB"}, {"size": "498951680 B"}]}]}])")),
        // Controllers behind Fibre Channel sit on no slot of the host.
        machineOf(controller(oneDrive()) + ", " + controller(oneDrive() + R"(, "driver": "fibre")", "legacy", 1, "S2")),
    };
    for (const std::string& text : cases) {
        const Simulator::MachineReadResult result = readMachine(text, "m.json");
        EXPECT_TRUE(result.ok) << result.message;
    }
}

TEST(MachineFileRefusalsTest, MessagesShowTheFilesBytesEscaped)
{
    // The first key is split into two literals because a hex escape takes every hex digit that
    // follows, so 31 would otherwise join the 9B. The accented letter is valid UTF-8 and is still
    // shown as its two bytes. The lone 9B is no valid start of a character, so the parser stops at
    // it, in column 18. The doubled backslashes in the expected messages stand for a visible
    // backslash.
    const Refusal cases[] = {
        {"a terminal's control sequence introducer in an unknown key", "{\"controllers\": [], \"\xC2\x9B" "31m\": 1}",
         "machine file m.json: $.\\xC2\\x9B31m: unknown field"},
        {"an escaped control character in a key", R"({"controllers": [], "a\u001bb": 1})", "machine file m.json: $.a\\x1Bb: unknown field"},
        {"bytes that are not UTF-8 in a syntax error", "{\"controllers\": \"\x9B[2J\"}",
         "machine file m.json: $: not valid JSON: parse error at line 1, column 18: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\\x9B'"},
        {"bytes of another encoding in a value", machineOf(controller(oneDrive(), "l\xC3\xA9gacy")),
         "machine file m.json: $.controllers[0].family: \"l\\xC3\\xA9gacy\" is not one of \"legacy\", \"sas\""},
    };
    for (const Refusal& c : cases) {
        const Simulator::MachineReadResult result = readMachine(c.text, "m.json");
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
    }
    // The file name is escaped like the contents, since it too is repeated in the message.
    EXPECT_EQ(readMachine("[]", "m\x1B[31m.json").message, "machine file m\\x1B[31m.json: $: expected an object");
}

// The machine file must be a regular file of bounded size; each other kind is refused at once.
class MachineFileKindTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each one makes its own folder
    // object.
    TestSupport::TempDirectory folder{"machine-kind"};
};

TEST_F(MachineFileKindTest, AFifoIsRefusedWithoutWaitingForAWriter)
{
    // An ordinary name for a machine file, so only the kind of the file can be the reason for the
    // refusal. A plain open for reading would block here until a writer came, and the test would
    // hang instead of failing.
    const std::string fifo = folder.file("machine.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Simulator::readMachineFile(fifo).message, "machine file " + fifo + ": is not a regular file");
}

TEST_F(MachineFileKindTest, ADeviceIsRefusedBeforeAnythingIsRead)
{
    // This device delivers bytes without end and has no size that a bound could catch, so the kind
    // must be checked before reading.
    EXPECT_EQ(Simulator::readMachineFile("/dev/zero").message, "machine file /dev/zero: is not a regular file");
}

TEST_F(MachineFileKindTest, AFolderIsRefusedAsAFolder)
{
    // A folder is not a regular file either but has a message of its own, so it must be told apart
    // before the general refusal.
    EXPECT_EQ(Simulator::readMachineFile(folder.path().string()).message,
              "machine file " + folder.path().string() + ": is a folder, not a machine file");
}

TEST_F(MachineFileKindTest, AFileBeyondTheBoundIsRefusedUnread)
{
    const std::string large = folder.file("large.json");
    {
        // The temporary stream closes at the end of this statement, so the two bytes are in the
        // file before truncate changes its length.
        std::ofstream(large) << "{}";
    }
    // Stretches the file to one byte past the bound without writing the data. The added part reads
    // as zero bytes, so a reader that went by the contents would complain about the JSON and not
    // about the size.
    ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(Simulator::largestMachineFileBytes + 1)), 0);
    // The 64 MiB is spelled out here while the length comes from the constant, so a new bound
    // needs this text changed as well.
    EXPECT_EQ(Simulator::readMachineFile(large).message, "machine file " + large + ": larger than 64 MiB");
}

TEST_F(MachineFileKindTest, AMachineFileNamedThroughALinkIsRead)
{
    // The check for a regular file has to look at what the link leads to, not at the link itself,
    // or this machine would be refused.
    const std::string real = folder.file("real.json");
    std::ofstream(real) << TestSupport::smallMachine();
    const std::string link = folder.file("link.json");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    const Simulator::MachineReadResult result = Simulator::readMachineFile(link);
    EXPECT_TRUE(result.ok) << result.message;
}

} // namespace
