// How the emulated controller deletes logical drives: a configuration record written with
// no drives assigned removes the drive from the controller's records, from the operating
// system's disks and from the machine file; an array left without logical drives goes with
// its spares; what it refuses, and a deletion with nothing to delete, leave the machine file
// byte for byte. The solid-state cache's destroy takes a caching pair apart so that its
// members can go.
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/ControllerCommands.h"
#include "simulator/devices/controllers/LogicalDriveRemoval.h"
#include "simulator/machine/MachineFileReader.h"
#include "support/SimulatedMachine.h"

namespace {

using TestSupport::fieldAt;
using TestSupport::legacyRead;
using TestSupport::legacyWrite;

constexpr std::uint8_t IDENTIFY_CONTROLLER_OPCODE = 0x11;
constexpr std::uint8_t SENSE_CONFIGURATION_OPCODE = 0x50;
constexpr std::uint8_t SET_CONFIGURATION_OPCODE = 0x51;
constexpr std::uint8_t SSD_CACHE_OPCODE = 0xC0;
constexpr std::uint8_t SENSE_CACHE_OPCODE = 0xC1;
constexpr std::uint16_t SSD_CACHE_UNIT = 1;
// The address of the cache command carries the mode in its upper 16 bits and the logical drive
// number in its lower 16, so a forced destroy of logical drive 3 sends 0x00020003.
constexpr std::uint32_t DESTROY_FORCED = 2U << 16;
constexpr std::uint32_t DESTROY_SAFE = 3U << 16;
constexpr std::uint16_t INVALID_COMMAND = 4;

// The bay number also makes the serial number, so bay 3 gives "S3" and no two drives of one
// machine share a serial. Arrays refer to the same drive as "1I:1:3", from port, box and bay.
std::string drive(unsigned bay, const char* type)
{
    return R"({"port": "1I", "box": 1, "bay": )" + std::to_string(bay) + R"(, "size": "300 GB", "type": ")" + type +
           R"(", "serialNumber": "S)" + std::to_string(bay) + R"(", "model": "M"})";
}

// A SAS controller of five drives: array A (bays 1 and 2, RAID 1, spare bay 5) with logical
// drives 0 and 1, array B (bay 3) with logical drive 2, and array C on the solid-state
// bay 4 holding cache logical drive 3 of logical drive 2; the drives' write cache is on.
std::string machineText(const char* cacheState = "good")
{
    // No logical drive here states its number: the tests count on numbering in file order through
    // the arrays, 0 and 1, then 2, then 3. Inserting one earlier would shift "primary": 2 and the
    // numbers used in the tests below.
    return R"({"controllers": [{"model": "Vantis Bramolen SAS", "family": "sas", "slot": 1, "serialNumber": "S", "firmware": "1.0",
      "features": ["ssdCaching"], "cache": {"size": "1 GiB", "readPercent": 25, "writePercent": 75},
      "tuning": {"driveWriteCache": true}, "drives": [)" +
           drive(1, "sas") + "," + drive(2, "sas") + "," + drive(3, "sas") + "," + drive(4, "ssd") + "," + drive(5, "sas") +
           R"(], "arrays": [
        {"drives": ["1I:1:1", "1I:1:2"], "spares": ["1I:1:5"], "logicalDrives": [{"raid": "1", "size": "10 GB"}, {"raid": "1", "size": "5 GB"}]},
        {"drives": ["1I:1:3"], "logicalDrives": [{"raid": "0", "size": "10 GB"}]},
        {"drives": ["1I:1:4"], "logicalDrives": [{"raid": "0", "size": "1 GB", "caching": {"primary": 2, "state": ")" +
           cacheState + R"("}}]}]
    }]})";
}

// A zeroed record has wAssignedDrives 0, and that is what turns a set-configuration command into a
// deletion.
std::vector<std::uint8_t> noDrivesAssigned()
{
    return std::vector<std::uint8_t>(sizeof(LOGICAL_DRIVE_CONFIG), 0);
}

// The record is all zeros, so only the unit of the command says which logical drive is meant.
std::uint16_t deleteLogicalDrive(std::uint16_t number)
{
    return legacyWrite(SET_CONFIGURATION_OPCODE, number, noDrivesAssigned()).commandStatus();
}

// The unit is fixed and the pair is named in the address: destroyCache(2, DESTROY_SAFE) sends
// 0x00030002. Either member of the pair may be given, the cached drive or its cache logical drive.
std::uint16_t destroyCache(std::uint16_t number, std::uint32_t mode = DESTROY_FORCED)
{
    return legacyWrite(SSD_CACHE_OPCODE, SSD_CACHE_UNIT, std::vector<std::uint8_t>(512, 0), mode | number).commandStatus();
}

// GoogleTest builds a new fixture for each test, so each starts from an unchanged machine. The
// helpers parse the machine file again on every call, which makes the checks cover what was really
// written and not what the emulator holds in memory.
class ConfigurationDeletion : public ::testing::Test {
protected:
    Simulator::Machine stored() const
    {
        const Simulator::MachineReadResult read = Simulator::readMachine(machine.fileText(), "stored.json");
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(read.ok) << read.message;
        return read.machine;
    }
    std::vector<unsigned> numbersOf(const Simulator::ArrayDescription& array) const
    {
        std::vector<unsigned> numbers;
        for (const Simulator::LogicalDriveDescription& d : array.logicalDrives)
            numbers.push_back(d.number);
        return numbers;
    }
    std::vector<std::string> arrayNames() const
    {
        std::vector<std::string> names;
        // The loop needs this named copy: ranging straight over stored().controllers[0].arrays
        // would, before C++23, leave a reference into a temporary that is already destroyed.
        const Simulator::Machine now = stored();
        for (const Simulator::ArrayDescription& a : now.controllers[0].arrays)
            names.push_back(a.name);
        return names;
    }
    // The question goes to Platform::host(), the same interface the commands are sent through, and
    // not to the stat call of the machine running the tests.
    static bool diskExists(const char* node)
    {
        // The struct keyword is required, since stat is also the name of a function.
        struct stat status {};
        return Platform::host().stat(node, &status) == 0;
    }

    TestSupport::SimulatedMachine machine{machineText()};
};

TEST_F(ConfigurationDeletion, ADeletedLogicalDriveLeavesTheControllerTheFileAndTheOperatingSystem)
{
    // Read before the deletion, so that the later check is on the difference of one and not on a
    // fixed count.
    const std::uint8_t before = fieldAt<std::uint8_t>(legacyRead(IDENTIFY_CONTROLLER_OPCODE, 0, 512).data,
                                                      offsetof(IDENTIFY_CONTROLLER, bConfiguredLogicalDrives));
    ASSERT_TRUE(diskExists("/dev/tvork/c0d3"));
    ASSERT_EQ(deleteLogicalDrive(1), 0);

    const Simulator::Machine machineNow = stored();
    ASSERT_EQ(machineNow.controllers[0].arrays.size(), 3u);
    // Logical drive 0 keeps its number and keeps array A alive, which is why the spare must still
    // be there.
    EXPECT_EQ(numbersOf(machineNow.controllers[0].arrays[0]), std::vector<unsigned>{0});
    EXPECT_EQ(machineNow.controllers[0].arrays[0].spares, std::vector<std::string>{"1I:1:5"});
    EXPECT_EQ(fieldAt<std::uint8_t>(legacyRead(IDENTIFY_CONTROLLER_OPCODE, 0, 512).data,
                                    offsetof(IDENTIFY_CONTROLLER, bConfiguredLogicalDrives)),
              before - 1);
    // Sensing a number without a logical drive is not an error: the status is 0 and the record
    // shows no assigned drives.
    const TestSupport::Passthrough record = legacyRead(SENSE_CONFIGURATION_OPCODE, 1, 512);
    ASSERT_EQ(record.commandStatus(), 0);
    EXPECT_EQ(fieldAt<std::uint16_t>(record.data, offsetof(LOGICAL_DRIVE_CONFIG, wAssignedDrives)), 0) << "an unconfigured number";
    // The block driver names the registered logical drives in number order: one disk fewer.
    EXPECT_FALSE(diskExists("/dev/tvork/c0d3"));
    // Logical drives 0, 2 and 3 now take c0d0, c0d1 and c0d2, so the last node disappears although
    // number 1 was deleted.
    EXPECT_TRUE(diskExists("/dev/tvork/c0d2"));
}

TEST_F(ConfigurationDeletion, AnArrayLeftWithoutLogicalDrivesGoesAndItsSpareIsUnassigned)
{
    // The first deletion leaves logical drive 1 in the array; only the second one empties it.
    ASSERT_EQ(deleteLogicalDrive(0), 0);
    ASSERT_EQ(deleteLogicalDrive(1), 0);
    const Simulator::Machine machineNow = stored();
    ASSERT_EQ(machineNow.controllers[0].arrays.size(), 2u);
    // Arrays B and C remain. The freed spare must not turn up in either, nor may array A survive
    // under its first member.
    for (const Simulator::ArrayDescription& array : machineNow.controllers[0].arrays) {
        EXPECT_EQ(array.spares, std::vector<std::string>{});
        for (const std::string& member : array.drives)
            EXPECT_NE(member, "1I:1:1");
    }
    // Deleting configuration does not remove physical drives: all five stay in the machine, now
    // free for new arrays.
    EXPECT_EQ(machineNow.controllers[0].drives.size(), 5u);
}

// Commands refused, and commands with nothing to do (as a device tree that has not seen an
// earlier deletion sends them), leave the machine file byte for byte.
TEST_F(ConfigurationDeletion, RefusedAndEmptyCommandsLeaveTheFileByteForByte)
{
    // Taken once and never refreshed, so a case that changed the file would also fail the
    // comparison of the cases after it.
    const std::string before = machine.fileText();
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing; one
        // with a capture would not convert.
        std::uint16_t (*send)();
        std::uint16_t status;
    };
    // Number 9 is one the controller could have but does not, so there is nothing to delete and
    // the answer is 0, while 4000 lies beyond its range and is refused. Drives 2 and 3 are refused
    // because their caching pair is still in state "good".
    const Case cases[] = {
        {"a logical drive the controller does not have", [] { return deleteLogicalDrive(9); }, 0},
        {"a number beyond the controller's logical drives", [] { return deleteLogicalDrive(4000); }, INVALID_COMMAND},
        {"a logical drive its cache still caches", [] { return deleteLogicalDrive(2); }, INVALID_COMMAND},
        {"a cache logical drive whose cache is not destroyed", [] { return deleteLogicalDrive(3); }, INVALID_COMMAND},
        {"a destroy for a logical drive of no caching pair", [] { return destroyCache(0); }, 0},
        {"a destroy for a logical drive the controller does not have", [] { return destroyCache(9); }, 0},
        {"an SSD-cache sub-operation other than destroy", [] { return destroyCache(3, 9U << 16); }, INVALID_COMMAND},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.send(), c.status) << c.what;
        EXPECT_EQ(machine.fileText(), before) << c.what;
    }
}

TEST_F(ConfigurationDeletion, ADestroyedCacheLetsThePairGoCacheFirst)
{
    // Both modes run on the same machine, so the second pass also shows that destroying a pair
    // already destroyed answers 0. The command names drive 2, but the state is kept on its cache
    // logical drive, the only one of the third array.
    for (std::uint32_t mode : {DESTROY_SAFE, DESTROY_FORCED}) {
        ASSERT_EQ(destroyCache(2, mode), 0) << "the cached drive names its pair";
        EXPECT_EQ(stored().controllers[0].arrays[2].logicalDrives[0].roles.caching.state, "destroyed");
    }
    // Destroying the cache changes its state but does not cut the link: drive 3 still names drive
    // 2 as its primary, so drive 2 cannot go until drive 3 has gone.
    EXPECT_EQ(deleteLogicalDrive(2), INVALID_COMMAND) << "its cache logical drive must go first";
    ASSERT_EQ(deleteLogicalDrive(3), 0);
    ASSERT_EQ(deleteLogicalDrive(2), 0);
    // B and C each lost their only logical drive and went with it.
    EXPECT_EQ(arrayNames(), std::vector<std::string>{"A"});
}

TEST_F(ConfigurationDeletion, TheCacheDestroyLeavesTheControllerCacheAlone)
{
    ASSERT_EQ(destroyCache(3), 0);
    const TestSupport::Passthrough cache = legacyRead(SENSE_CACHE_OPCODE, 0, 512);
    ASSERT_EQ(cache.commandStatus(), 0);
    // 25 and 75 are the percentages given in machineText; the destroy concerns the caching pair
    // and must not reset the controller's own split.
    EXPECT_EQ(fieldAt<std::uint8_t>(cache.data, offsetof(CACHE_CONFIG_STATUS, bPercentReadCache)), 25);
    EXPECT_EQ(fieldAt<std::uint8_t>(cache.data, offsetof(CACHE_CONFIG_STATUS, bPercentWriteCache)), 75);
    EXPECT_EQ(stored().controllers[0].cache.readPercent, 25u);
}

// The drives' write cache lives in the configuration and goes with the last logical drive.
TEST_F(ConfigurationDeletion, DeletingEveryLogicalDriveLeavesNoArray)
{
    // Without this, deleting drive 3 would be refused, and drive 2 after it. The loop below then
    // keeps the order the pair needs, 3 before 2.
    ASSERT_EQ(destroyCache(3), 0);
    for (std::uint16_t number : {3, 2, 1})
        ASSERT_EQ(deleteLogicalDrive(number), 0) << number;
    // One logical drive is left, so the setting must still be on; it may change only with the next
    // deletion.
    EXPECT_TRUE(stored().controllers[0].tuning.driveWriteCache);
    ASSERT_EQ(deleteLogicalDrive(0), 0);
    EXPECT_TRUE(stored().controllers[0].arrays.empty());
    EXPECT_FALSE(stored().controllers[0].tuning.driveWriteCache);
    EXPECT_EQ(fieldAt<std::uint8_t>(legacyRead(IDENTIFY_CONTROLLER_OPCODE, 0, 512).data,
                                    offsetof(IDENTIFY_CONTROLLER, bConfiguredLogicalDrives)),
              0);
    // The check is on c0d1, since c0d0 is the node that commands are sent through by default.
    EXPECT_FALSE(diskExists("/dev/tvork/c0d1"));
}

TEST_F(ConfigurationDeletion, TwoProcessesDeletingDifferentLogicalDrivesKeepBothDeletions)
{
    // Each child changes the same machine file. If one wrote back a state read before the other's
    // change, a deletion would be lost and array A would survive with one logical drive.
    pid_t children[2];
    const std::uint16_t numbers[2] = {0, 1};
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        // The child must leave through _exit: returning would run the fixture's cleanup and the
        // remaining tests a second time. Its exit code carries the result, as a failed expectation
        // in the child would not reach the parent.
        if (children[i] == 0)
            _exit(deleteLogicalDrive(numbers[i]) == 0 ? 0 : 1);
    }
    // Both children must have ended before the file is read, or the check could see only one
    // deletion.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(arrayNames(), (std::vector<std::string>{"B", "C"}));
}

// A storage system whose access list names its logical drives 0 and 1.
TEST(LogicalDriveRemoval, TheAccessListAndTheBootVolumesForgetTheNumber)
{
    // No emulated host is needed here: the removal is called directly on the parsed description.
    // The number removed below, 1, is both the primary boot volume and an entry of the access
    // list.
    const std::string text = R"({"controllers": [{"model": "Vantis MALVORTH 2000", "family": "sas", "driver": "fibre",
      "slot": 0, "serialNumber": "S", "firmware": "1.0", "drives": [)" +
                             drive(1, "sas") + "," + drive(2, "sas") + R"(], "arrays": [
        {"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [{"raid": "1", "size": "1 GB"}, {"raid": "1", "size": "1 GB"}]}],
      "bootVolumes": {"primary": 1},
      "selectivePresentation": {"initiators": [{"portWwn": "0x1000000000000001", "logicalDrives": [0, 1]}]}}]})";
    Simulator::MachineReadResult read = Simulator::readMachine(text, "m.json");
    ASSERT_TRUE(read.ok) << read.message;
    // A reference into read, so the removal changes read.machine itself, which therefore cannot be
    // const.
    Simulator::ControllerDescription& controller = read.machine.controllers[0];
    ASSERT_EQ(Simulator::removeConfiguredLogicalDrive(controller, 1), Simulator::Removal::Removed);
    EXPECT_EQ(controller.presentation.initiators[0].logicalDrives, std::vector<unsigned>{0});
    EXPECT_FALSE(controller.roles.primaryBootVolume);
    // A second removal finds nothing and says so, without treating it as a refusal.
    EXPECT_EQ(Simulator::removeConfiguredLogicalDrive(controller, 1), Simulator::Removal::NotConfigured);
}

} // namespace
