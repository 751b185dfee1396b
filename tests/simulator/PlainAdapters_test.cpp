/*
 * Exercises drives behind a plain SCSI host adapter as a program sees them through the simulated
 * host: sysfs and /proc text, device nodes, ioctls and SG_IO commands. A fixture supplies one
 * standard machine, while tests that need another block length, kernel release or fault list build
 * their own from the same JSON helpers. Commands go through the host to a node, and the tests
 * compare the header, sense and data that come back. The fault tests name drives by device name,
 * and their order of reads and commands matters, since faults and the command record follow it.
 */
#include <cerrno>
#include <cstring>

#include <linux/fs.h>
#include <linux/hdreg.h>
#include <scsi/scsi.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include "simulator/machine/SimulationClock.h"
#include "support/AdapterMachine.h"

namespace {

// The result of the call is dropped, so callers compare the names themselves to notice a failed
// listing.
std::vector<std::string> listing(const std::string& path)
{
    std::vector<std::string> names;
    Platform::host().listDirectory(path.c_str(), names);
    return names;
}

// `extra` is joined to the machine's JSON as it stands, so it must start with a comma when it is
// not empty.
std::string machineWith(const std::string& extra = "") { return TestSupport::smallMachine(", " + TestSupport::plainAdapter + extra); }

class PlainAdaptersTest : public ::testing::Test {
protected:
    TestSupport::SimulatedMachine machine{machineWith()};
};

struct ExpectedEntry {
    const char* path;
    const char* content; // a file's text, or a link's target when `link`
    bool link;
};

TEST_F(PlainAdaptersTest, SysfsShowsTheAdapterAndItsDrivesAsTheKernelDoes)
{
    // Links are compared by their raw relative target, and files by their whole text with padding
    // and newline. The vendor is padded to 8 characters and the model to 16, as the fixed-width
    // fields of SCSI inquiry data are.
    const ExpectedEntry cases[] = {
        {"/sys/class/scsi_host/host1", "../../devices/pci0000:00/0000:05:00.1/host1/scsi_host/host1", true},
        {"/sys/class/scsi_host/host1/proc_name", "mpt2sas\n", false},
        {"/sys/class/scsi_host/host1/unique_id", "7\n", false},
        {"/sys/devices/pci0000:00/0000:05:00.1/subsystem_vendor", "0x1234\n", false},
        {"/sys/devices/pci0000:00/0000:05:00.1/subsystem_device", "0x5678\n", false},
        {"/sys/bus/scsi/devices/1:0:10:0", "../../../devices/pci0000:00/0000:05:00.1/host1/target1:0:10/1:0:10:0", true},
        {"/sys/bus/scsi/devices/host1", "../../../devices/pci0000:00/0000:05:00.1/host1", true},
        {"/sys/bus/scsi/devices/1:0:10:0/type", "0\n", false},
        {"/sys/bus/scsi/devices/1:0:10:0/vendor", "TARSEL  \n", false},
        {"/sys/bus/scsi/devices/1:0:10:0/model", "EG0300FBDBR     \n", false},
        {"/sys/bus/scsi/devices/1:0:10:0/rev", "HPD4\n", false},
        {"/sys/bus/scsi/devices/1:0:2:0/vendor", "ATA     \n", false},
        {"/sys/bus/scsi/devices/1:0:5:0/type", "5\n", false},
        {"/sys/bus/scsi/devices/1:0:10:0/block/sdd/dev", "8:48\n", false},
        {"/sys/bus/scsi/devices/1:0:10:0/scsi_generic/sg0/dev", "21:0\n", false},
        {"/sys/bus/scsi/devices/1:0:5:0/scsi_generic/sg2/dev", "21:2\n", false},
        {"/sys/block/sde/device", "../../devices/pci0000:00/0000:05:00.1/host1/target1:0:2/1:0:2:0", true},
        {"/sys/block/sde/size", "1953125000\n", false},
        {"/sys/class/scsi_host/host100/proc_name", "usb-storage\n", false},
    };
    for (const ExpectedEntry& c : cases)
        EXPECT_EQ(c.link ? TestSupport::hostLink(c.path) : TestSupport::hostFileText(c.path), c.content) << c.path;
    EXPECT_EQ(listing("/sys/bus/scsi/devices/1:0:10:0/block"), (std::vector<std::string>{".", "..", "sdd"}));
    EXPECT_EQ(listing("/sys/class/scsi_host"), (std::vector<std::string>{".", "..", "host1", "host100"}));
    const std::vector<std::string> devices = listing("/sys/bus/scsi/devices");
    // Skips "." and ".." and takes the six entries after them, which are the device addresses; the
    // names that follow are left out of the comparison.
    const std::vector<std::string> plain(devices.begin() + 2, devices.begin() + 8);
    // The order is that of text, not of numbers: "100:0:2:0" precedes "1:0:10:0" because '0' sorts
    // before ':', and target 10 precedes target 2 because '1' sorts before '2'.
    EXPECT_EQ(plain, (std::vector<std::string>{"0:0:0:0", "0:0:1:0", "100:0:2:0", "1:0:10:0", "1:0:2:0", "1:0:5:0"}));
    EXPECT_EQ(TestSupport::hostFileText("/proc/devices").find(" 21 sg\n\nBlock devices:") != std::string::npos, true) << TestSupport::hostFileText("/proc/devices");
    const std::string partitions = TestSupport::hostFileText("/proc/partitions");
    // `rfind` with position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(partitions.rfind("major minor  #blocks  name\n\n", 0), 0u) << partitions;
    // Each SCSI disk owns 16 minor numbers, so sdd, the fourth, starts at 3 * 16 = 48 and sdc1 has
    // 2 * 16 + 1 = 33. Sizes are in KiB: 300000000000 / 1024 = 292968750.
    EXPECT_NE(partitions.find("   8       33     976562 sdc1\n   8       48  292968750 sdd\n   8       64  976562500 sde\n"), std::string::npos)
        << partitions;
}

// A disk whose blocks are not 512 bytes counts its bytes in the host's 512-byte sectors in its
// block device's size, and in 1 KiB blocks in /proc/partitions, as for any other disk: its own
// count of blocks there would make a disk of 4096-byte blocks an eighth of its size.
TEST(PlainAdaptersBlockTest, TheBlockDeviceCountsTheDisksBytesInSectors)
{
    const struct {
        unsigned blockLength;
        const char* sectors;   // /sys/block/sdd/size
        const char* partition; // the disk's /proc/partitions line
    } cases[] = {
        {520, "1953124\n", "   8       48     976562 sdd\n"},
        {4096, "1953120\n", "   8       48     976560 sdd\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blockLength);
        // The machine lives for one round of the loop, so each block length gets its own host
        // tree.
        TestSupport::SimulatedMachine machine(TestSupport::smallMachine(
            R"(, "hostAdapters": [{"driver": "mpt2sas", "drives": [{"target": 1, "size": "1 GB", "model": "M", "serialNumber": "S",
            "blockLength": )" + std::to_string(c.blockLength) + "}]}]"));
        EXPECT_EQ(TestSupport::hostFileText("/sys/block/sdd/size"), c.sectors);
        const std::string partitions = TestSupport::hostFileText("/proc/partitions");
        EXPECT_NE(partitions.find(c.partition), std::string::npos) << partitions;
    }
}

TEST_F(PlainAdaptersTest, NodesReachTheirDrives)
{
    struct stat status {};
    Platform::HostIo& host = Platform::host();
    ASSERT_EQ(host.stat("/dev/sg1", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(status.st_rdev, makedev(21, 1));
    ASSERT_EQ(host.stat("/dev/sdd", &status), 0);
    EXPECT_TRUE(S_ISBLK(status.st_mode));
    // sdd and sde are the adapter's disks, and sdf is the next free letter, so it must not exist.
    EXPECT_EQ(host.stat("/dev/sdf", &status), -1);
    const int fd = host.open("/dev/sdd", O_RDONLY);
    ASSERT_GE(fd, 0);
    std::uint64_t bytes = 0;
    EXPECT_EQ(host.ioctl(fd, BLKGETSIZE64, &bytes), 0);
    EXPECT_EQ(bytes, 300000000000ULL);
    int sector = 0;
    // `BLKSSZGET` fills an `int` and `BLKGETSIZE64` a 64-bit count; the variables' types must
    // match what the requests write.
    EXPECT_EQ(host.ioctl(fd, BLKSSZGET, &sector), 0);
    EXPECT_EQ(sector, 512);
    hd_geometry geometry{};
    EXPECT_EQ(host.ioctl(fd, HDIO_GETGEO, &geometry), 0);
    EXPECT_EQ(geometry.heads, 255);
    std::uint32_t idlun[2] = {};
    EXPECT_EQ(host.ioctl(fd, SCSI_IOCTL_GET_IDLUN, idlun), 0);
    EXPECT_EQ(idlun[0], 0x0100000Au); // host 1, channel 0, lun 0, target 10
    host.close(fd);
    const int generic = host.open("/dev/sg0", O_RDWR);
    // Cleared first so that the ENOTTY below can only come from this ioctl: a generic node is a
    // character device and does not answer block device requests.
    errno = 0;
    EXPECT_EQ(host.ioctl(generic, BLKGETSIZE64, &bytes), -1);
    EXPECT_EQ(errno, ENOTTY);
    host.close(generic);
}

// One command and the SG_IO header fields expected after it. `length` is the size of the data
// buffer offered, and `residual` is the part of it that was not transferred.
struct GenericCase {
    const char* what;
    const char* node;
    std::vector<std::uint8_t> cdb;
    std::size_t length;
    int direction;
    std::uint8_t status;
    // The SCSI status shifted right by one bit, so a check condition appears as 2 in `status` and
    // as 1 here.
    std::uint8_t maskedStatus;
    // 0x08 is the driver's mark that sense data came with the reply; it goes together with a
    // nonzero `senseWritten`.
    std::uint16_t driverStatus;
    std::uint8_t senseWritten;
    int residual;
    std::uint32_t info;
};

TEST_F(PlainAdaptersTest, ScsiGenericFillsTheStatusFields)
{
    // Residuals follow from the reply's length: 36 bytes of inquiry data in a 96-byte buffer leave
    // 60, and an 8-byte page leaves 88. The ATA identify with CK_COND (bit 0x20 of its third byte)
    // moves its full 512 bytes and still ends in a check condition, because that bit asks for the
    // ATA registers in the sense data. The same command on the SAS disk is refused, so the whole
    // 512 bytes stay over.
    const GenericCase cases[] = {
        {"inquiry through the generic node", "/dev/sg0", {0x12, 0, 0, 0, 96, 0}, 96, SG_DXFER_FROM_DEV, 0, 0, 0, 0, 60, 0},
        {"inquiry through the disk node", "/dev/sdd", {0x12, 0, 0, 0, 36, 0}, 36, SG_DXFER_FROM_DEV, 0, 0, 0, 0, 0, 0},
        {"SAS supported pages", "/dev/sg0", {0x12, 1, 0, 0, 96, 0}, 96, SG_DXFER_FROM_DEV, 0, 0, 0, 0, 88, 0},
        {"ATA identify with CK_COND", "/dev/sg1", {0x85, 8, 0x2E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0}, 512, SG_DXFER_FROM_DEV, 2, 1,
         0x08, 22, 0, SG_INFO_CHECK},
        {"ATA identify on a SAS disk", "/dev/sg0", {0x85, 8, 0x2E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0}, 512, SG_DXFER_FROM_DEV, 2,
         1, 0x08, 18, 512, SG_INFO_CHECK},
        {"no disc in the drive", "/dev/sg2", {0x00, 0, 0, 0, 0, 0}, 0, SG_DXFER_NONE, 0, 0, 0, 0, 0, 0},
        {"read from an empty drive", "/dev/sg2", {0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 2048, SG_DXFER_FROM_DEV, 2, 1, 0x08, 18, 2048,
         SG_INFO_CHECK},
        {"write and no data asked", "/dev/sdd", {0x2A, 0, 0, 0, 0, 1, 0, 0, 1, 0}, 512, SG_DXFER_TO_DEV, 0, 0, 0, 0, 0, 0},
    };
    for (const GenericCase& c : cases) {
        const TestSupport::GenericCommand sent = TestSupport::sendGeneric(c.node, c.cdb, c.length, c.direction);
        // `result` is the ioctl's own outcome. A check condition is still a successful ioctl, so
        // it has to be read from the header and not from here.
        ASSERT_EQ(sent.result, 0) << c.what << ": " << std::strerror(sent.error);
        EXPECT_EQ(sent.header.status, c.status) << c.what;
        EXPECT_EQ(sent.header.masked_status, c.maskedStatus) << c.what;
        EXPECT_EQ(sent.header.host_status, 0) << c.what;
        EXPECT_EQ(sent.header.driver_status, c.driverStatus) << c.what;
        EXPECT_EQ(sent.header.sb_len_wr, c.senseWritten) << c.what;
        EXPECT_EQ(sent.header.resid, c.residual) << c.what;
        EXPECT_EQ(sent.header.info, c.info) << c.what;
    }
    const TestSupport::GenericCommand identify =
        TestSupport::sendGeneric("/dev/sg1", {0x85, 8, 0x2E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0}, 512);
    // 0x72 marks sense in descriptor format: an 8-byte header, then a descriptor that starts with
    // its type, 0x09 for ATA status. With its 14 bytes the total is the 22 expected in the table
    // above, and its last byte, 8 + 13 = 21, is the ATA status register.
    EXPECT_EQ(identify.sense[0], 0x72);
    EXPECT_EQ(identify.sense[8], 0x09);
    EXPECT_EQ(identify.sense[21] & 0x01, 0); // ATA status: no error
    EXPECT_EQ(identify.data[0], 0x40);
}

TEST_F(PlainAdaptersTest, WrittenBlocksReadBackWhileTheSimulationRuns)
{
    // A nonzero fill, so that a read of untouched zero blocks could not pass for the written data.
    std::vector<std::uint8_t> block(512, 0x3C);
    sg_io_hdr header{};
    // A WRITE(10): byte 5 is the low byte of the block address, here 9, and byte 8 the number of
    // blocks, 1. The read further down must use the same two values.
    std::uint8_t cdb[10] = {0x2A, 0, 0, 0, 0, 9, 0, 0, 1, 0};
    header.interface_id = 'S';
    header.dxfer_direction = SG_DXFER_TO_DEV;
    header.cmd_len = sizeof cdb;
    header.cmdp = cdb;
    header.dxfer_len = 512;
    header.dxferp = block.data();
    const int fd = Platform::host().open("/dev/sg1", O_RDWR);
    ASSERT_EQ(Platform::host().ioctl(fd, SG_IO, &header), 0);
    Platform::host().close(fd);
    EXPECT_EQ(header.status, 0);
    // Written through the generic node and read through the block node of the same disk, so both
    // must lead to one store of blocks. The last byte is compared, which a shortened transfer
    // would not reach.
    const TestSupport::GenericCommand read = TestSupport::sendGeneric("/dev/sde", {0x28, 0, 0, 0, 0, 9, 0, 0, 1, 0}, 512);
    EXPECT_EQ(read.data[511], 0x3C);
}

TEST_F(PlainAdaptersTest, OpeningAdapterNodesLeavesTheLogicalDrivesUsageAlone)
{
    const std::string before = TestSupport::hostFileText("/sys/block/tvork!c0d0/device/usage_count");
    const int generic = Platform::host().open("/dev/sg0", O_RDWR);
    const int memory = Platform::host().open("/dev/mem", O_RDONLY);
    // Read while both nodes are still open; after the closes an unwanted count could already be
    // gone again.
    EXPECT_EQ(TestSupport::hostFileText("/sys/block/tvork!c0d0/device/usage_count"), before);
    Platform::host().close(generic);
    Platform::host().close(memory);
    EXPECT_EQ(before, "0\n");
}

TEST(PlainAdaptersLayoutTest, OlderKernelsLinkTheBlockAndGenericNodes)
{
    // With this kernel release the block and generic nodes hang off the device as links named
    // "kind:node" instead of directories, and files such as dev must be reachable through those
    // links.
    TestSupport::SimulatedMachine machine(machineWith(R"(, "system": {"release": "2.6.18-194.el5"})"));
    EXPECT_EQ(TestSupport::hostLink("/sys/bus/scsi/devices/1:0:10:0/block:sdd"), "../../../../../../block/sdd");
    EXPECT_EQ(TestSupport::hostLink("/sys/bus/scsi/devices/1:0:10:0/scsi_generic:sg0"), "../../../../../../class/scsi_generic/sg0");
    EXPECT_EQ(TestSupport::hostFileText("/sys/bus/scsi/devices/1:0:10:0/scsi_generic:sg0/dev"), "21:0\n");
    EXPECT_EQ(TestSupport::hostFileText("/sys/bus/scsi/devices/1:0:10:0/block:sdd/dev"), "8:48\n");
}

// Adds up the seconds asked for instead of waiting, so a test can check a long timeout at once.
class RecordingClock : public Simulator::SimulationClock {
public:
    void sleepSeconds(unsigned seconds) override { slept += seconds; }
    unsigned slept = 0;
};

TEST(PlainAdaptersFaultTest, FaultsMeetTheNamedDrive)
{
    // Each fault pairs a drive's name with one command code, so a command meets it only when both
    // agree.
    TestSupport::SimulatedMachine machine(machineWith(R"(, "faults": [
        {"kind": "status", "device": "sasdisk", "scsiCommand": "0x12", "scsiStatus": 2, "sense": "70000B00000000"},
        {"kind": "short", "device": "satadisk", "scsiCommand": "0x85", "length": 100},
        {"kind": "timeout", "device": "cdrom", "scsiCommand": "0x00", "seconds": 30}])"));
    const TestSupport::GenericCommand status = TestSupport::sendGeneric("/dev/sg0", {0x12, 0, 0, 0, 36, 0}, 36);
    EXPECT_EQ(status.header.status, 2);
    // The sense is given as 14 hex digits, which is 7 bytes; its third byte is the 0x0B checked
    // below. No data is transferred, so the residual equals the whole 36-byte buffer.
    EXPECT_EQ(status.header.sb_len_wr, 7);
    EXPECT_EQ(status.sense[2], 0x0B);
    EXPECT_EQ(status.header.resid, 36);
    const TestSupport::GenericCommand cut =
        TestSupport::sendGeneric("/dev/sg1", {0x85, 8, 0x0E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0}, 512);
    // The fault cuts the reply to 100 bytes of the 512 asked for: 512 - 100 = 412.
    EXPECT_EQ(cut.header.resid, 412);
    RecordingClock clock;
    // The clock is global to the simulation, and `clock` is a local object, so the previous one
    // must be put back before this test ends.
    Simulator::SimulationClock* previous = Simulator::setSimulationClock(&clock);
    const TestSupport::GenericCommand hung = TestSupport::sendGeneric("/dev/sg2", {0x00, 0, 0, 0, 0, 0}, 0, SG_DXFER_NONE);
    Simulator::setSimulationClock(previous);
    // Unlike the status fault, a timeout fails the ioctl itself, so there is no header to judge.
    EXPECT_EQ(hung.result, -1);
    EXPECT_EQ(hung.error, ETIMEDOUT);
    EXPECT_EQ(clock.slept, 30u);
    // The same command code on another drive goes through, which shows that the timeout is bound
    // to the cdrom.
    EXPECT_EQ(TestSupport::sendGeneric("/dev/sg0", {0x00, 0, 0, 0, 0, 0}, 0, SG_DXFER_NONE).header.status, 0);
}

// The command record notes what the drives receive by the names faults give them, faulted or
// not, beside what the controllers receive.
TEST(PlainAdaptersFaultTest, TheCommandRecordNotesTheDrivesCommandsByName)
{
    TestSupport::SimulatedMachine machine(machineWith(
        R"(, "commandRecord": "sent", "faults": [{"kind": "short", "device": "satadisk", "scsiCommand": "0x85", "length": 100}])"));
    TestSupport::sendGeneric("/dev/sg0", {0x12, 0, 0, 0, 36, 0}, 36);
    TestSupport::sendGeneric("/dev/sg1", {0x85, 8, 0x0E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0}, 512);
    // sdd and sg0 are two nodes of one disk, so this command is recorded under the same name as
    // the first. The record keeps the order of sending, hence the fixed order of these three
    // calls.
    TestSupport::sendGeneric("/dev/sdd", {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8);
    EXPECT_EQ(TestSupport::fileText(machine.folder().file("sent")),
              "sasdisk scsiCommand 0x12\nsatadisk scsiCommand 0x85\nsasdisk scsiCommand 0x25\n");
}

TEST(PlainAdaptersFaultTest, DriveVanishesAfterItsDiscoveries)
{
    TestSupport::SimulatedMachine machine(machineWith(R"(, "faults": [{"kind": "vanish", "device": "satadisk", "afterDiscoveries": 1}])"));
    // This read uses up the one discovery the fault allows; the next read of the same file finds
    // nothing. Another look at the drive before this line would make the test fail.
    EXPECT_EQ(TestSupport::hostFileText("/sys/bus/scsi/devices/1:0:2:0/type"), "0\n");
    EXPECT_EQ(TestSupport::hostFileText("/sys/bus/scsi/devices/1:0:2:0/type"), "<missing>");
    // Once the drive is gone from sysfs its generic and block nodes are gone too, while the other
    // disk keeps its address and its name sdd.
    EXPECT_EQ(Platform::host().open("/dev/sg1", O_RDWR), -1);
    EXPECT_EQ(Platform::host().access("/dev/sde", F_OK), -1);
    EXPECT_EQ(TestSupport::hostFileText("/sys/bus/scsi/devices/1:0:10:0/type"), "0\n");
    EXPECT_EQ(TestSupport::hostLink("/sys/block/sdd/device").find("1:0:10:0") != std::string::npos, true);
}

} // namespace
