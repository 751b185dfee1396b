/*
 * Builds machines from JSON text and checks what a program sees of their controllers through the
 * emulated host: driver files, device nodes, ioctls, passthrough commands and the esxcfg tools.
 * The helpers assemble the text, and each test loads it into a SimulatedMachine before it asks the
 * host anything. The two-controller text runs under the system name VMkernel or Linux, which
 * decides whether the tools can be started. A last machine holds one controller with the driver
 * sg, reached through a SCSI generic node.
 */
#include <cerrno>

#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include "platform/kernel/HypervisorTools.h"
#include "platform/kernel/ScsiAttachedControllers.h"
#include "simulator/ControllerCommands.h"
#include "support/AdapterMachine.h"

namespace {

namespace ScsiArray = Kernel::ScsiArray;

// Gives one drive in one RAID 0 array with a 100 GB logical drive. The drive's serial number is
// the controller's with a 1 added, and uniqueId comes back in lower case as the naa name in the
// tools' output, so both must differ between controllers of one machine.
std::string controller(const std::string& driver, const std::string& serial, const std::string& uniqueId, unsigned slot = 2)
{
    return R"({"model": "Vantis Bramolen SAS", "family": "sas", "driver": ")" + driver + R"(", "slot": )" + std::to_string(slot) +
           R"(, "serialNumber": ")" + serial +
           R"(", "firmware": "6.60", "drives": [
        {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": ")" + serial + R"(1", "model": "TARSEL EG0300"}],
      "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [{"raid": "0", "size": "100 GB", "uniqueId": ")" + uniqueId + R"("}]}]})";
}

// The argument is pasted between the braces of the system object, so it is a list of members
// without braces of its own. The second controller takes slot 3 because the first has the default
// slot 2.
std::string hypervisor(const std::string& system = R"("systemName": "VMkernel")")
{
    return R"({"system": {)" + system + R"(}, "controllers": [)" + controller("nadr", "NADR01", "600508B1001C0102030405060708090A") + ", " +
           controller("ormel", "ORMEL01", "600508B1001CAABBCCDDEEFF00112233", 3) + "]}";
}

TEST(ScsiAttachedControllersTest, HypervisorDriversListTheirControllers)
{
    TestSupport::SimulatedMachine machine(hypervisor());
    const std::string devices = TestSupport::hostFileText(ScsiArray::PROC_DEVICES);
    // The drivers' major numbers stand at the end of the character devices, before the blank line.
    // The node test below needs the same numbers, 254 for nadr and 253 for ormel.
    EXPECT_NE(devices.find("254 nadr0\n253 ormel0\n\nBlock devices:"), std::string::npos) << devices;
    EXPECT_EQ(devices.find("tvork"), std::string::npos) << devices;
    EXPECT_EQ(TestSupport::hostFileText("/proc/driver/nadr/nadr0"), "nadr0: Vantis Bramolen SAS Controller\n");
    EXPECT_EQ(TestSupport::hostFileText("/proc/driver/ormel/ormel0"), "ormel0: Vantis Bramolen SAS Controller\n");
    Platform::HostIo& host = Platform::host();
    // The driver is loaded but its node is missing until a program makes it with mknod, as the
    // next test does.
    EXPECT_EQ(host.access("/dev/nadr0", F_OK), -1);
    EXPECT_EQ(host.access("/proc/driver/tvork/tvork0", F_OK), -1);
    EXPECT_EQ(host.access("/dev/tvork/c0d0", F_OK), -1);
    // The second controller's logical drive is a disk of its own, after /dev/sda.
    EXPECT_EQ(host.access("/dev/sdb", F_OK), 0);
}

TEST(ScsiAttachedControllersTest, NodesTheLibraryMakesReachTheControllers)
{
    TestSupport::SimulatedMachine machine(hypervisor());
    Platform::HostIo& host = Platform::host();
    // Major 252 belongs to neither driver. Making the node works all the same, and only opening it
    // fails, with ENXIO.
    ASSERT_EQ(host.mknod("/dev/nadr0", S_IFCHR | ScsiArray::NODE_MODE, makedev(252, 0)), 0);
    EXPECT_EQ(host.open("/dev/nadr0", O_RDWR), -1);
    EXPECT_EQ(errno, ENXIO);
    // The wrong node has to go first, since mknod fails on a path that exists.
    ASSERT_EQ(host.unlink("/dev/nadr0"), 0);
    ASSERT_EQ(host.mknod("/dev/nadr0", S_IFCHR | ScsiArray::NODE_MODE, makedev(254, 0)), 0);
    ASSERT_EQ(host.mknod("/dev/ormel0", S_IFCHR | ScsiArray::NODE_MODE, makedev(253, 0)), 0);
    struct stat status {};
    ASSERT_EQ(host.stat("/dev/nadr0", &status), 0);
    EXPECT_EQ(status.st_mode, S_IFCHR | 0644u);
    // This command goes to the second controller and the ioctls below to the first, so both majors
    // are shown to lead to a controller.
    const TestSupport::Passthrough identify = TestSupport::sendPassthrough(TestSupport::legacyCdb(0x11, false, 0, 0, 512),
                                                                           std::vector<std::uint8_t>(512), false, nullptr, "/dev/ormel0");
    ASSERT_EQ(identify.result, 0);
    EXPECT_EQ(identify.commandStatus(), 0);
    EXPECT_EQ(identify.record.dataLength, 512);
    const int fd = host.open("/dev/nadr0", O_RDWR);
    ASSERT_GE(fd, 0);
    ScsiArray::PciInformation pci{};
    EXPECT_EQ(host.ioctl(fd, ScsiArray::GET_PCI_INFORMATION, &pci), 0);
    EXPECT_EQ(pci.boardId, 0x3241103Cu);
    EXPECT_EQ(host.ioctl(fd, ScsiArray::REGISTER_NEW_DISKS, nullptr), 0);
    host.close(fd);
}

struct ToolCase {
    std::vector<std::string> arguments;
    int status;
    std::string output;
};

TEST(ScsiAttachedControllersTest, HypervisorToolsListTheLogicalDrives)
{
    TestSupport::SimulatedMachine machine(hypervisor());
    namespace Hypervisor = Kernel::Hypervisor;
    // Status 0 comes with a listing, 1 means the program is there but not with these arguments,
    // and -1 means it could not be started, as for another tool or a name without its folder. The
    // size column counts units of 1048576 bytes, rounded down: 100 GB is 100000000000 / 1048576 =
    // 95367.
    const ToolCase cases[] = {
        {{Hypervisor::PATHS_PROGRAM, Hypervisor::PATHS_BRIEF}, 0,
         "naa.600508b1001c0102030405060708090a vmhba1:C0:T0:L0 /dev/sda TARSEL Serial Attached SCSI Disk\n"
         "naa.600508b1001caabbccddeeff00112233 vmhba2:C0:T0:L0 /dev/sdb TARSEL Serial Attached SCSI Disk\n"},
        {{Hypervisor::PATHS_PROGRAM, Hypervisor::PATHS_MAP}, 0,
         "vmhba1:C0:T0:L0 vmhba1 sas.NADR01 sas.target0 naa.600508b1001c0102030405060708090a\n"
         "vmhba2:C0:T0:L0 vmhba2 sas.ORMEL01 sas.target0 naa.600508b1001caabbccddeeff00112233\n"},
        {{Hypervisor::DEVICES_PROGRAM, Hypervisor::DEVICES_COMPACT}, 0,
         "Device UID                            Device Type      Console Device            Size      Multipath PluginDisplay Name\n"
         "naa.600508b1001c0102030405060708090a  Direct-Access    /dev/sda  95367MB  NMP     TARSEL Serial Attached SCSI Disk "
         "(naa.600508b1001c0102030405060708090a)\n"
         "naa.600508b1001caabbccddeeff00112233  Direct-Access    /dev/sdb  95367MB  NMP     TARSEL Serial Attached SCSI Disk "
         "(naa.600508b1001caabbccddeeff00112233)\n"},
        {{Hypervisor::PATHS_PROGRAM, "-l"}, 1, ""},
        {{Hypervisor::DEVICES_PROGRAM}, 1, ""},
        {{"/usr/sbin/esxcfg-nics", "-l"}, -1, ""},
        {{"esxcfg-mpath", "-b"}, -1, ""},
    };
    for (const ToolCase& c : cases) {
        // Filled beforehand so that the rows with no output prove the call clears the string even
        // when it fails.
        std::string output = "stale";
        EXPECT_EQ(Platform::host().readProgramOutput(c.arguments, output), c.status) << c.arguments[0];
        EXPECT_EQ(output, c.output) << c.arguments[0];
    }
    EXPECT_EQ(Platform::host().runProgram({Hypervisor::PATHS_PROGRAM, Hypervisor::PATHS_BRIEF}, true), 0);
}

TEST(ScsiAttachedControllersTest, ToolsAreOnlyOnTheHypervisor)
{
    TestSupport::SimulatedMachine machine(hypervisor(R"("systemName": "Linux")"));
    std::string output;
    // Cleared so that the ENOENT below can only come from this call.
    errno = 0;
    EXPECT_EQ(Platform::host().readProgramOutput({Kernel::Hypervisor::PATHS_PROGRAM, "-b"}, output), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(ScsiAttachedControllersTest, LinuxShowsTheControllerAsAScsiGenericDevice)
{
    TestSupport::SimulatedMachine machine(R"({"controllers": [)" + controller("sg", "SG01", "600508B1001C0102030405060708090A") + "]}");
    // The vendor text is padded to the eight characters of the INQUIRY field, so the spaces count.
    EXPECT_EQ(TestSupport::hostFileText("/sys/bus/scsi/devices/0:3:0:0/vendor"), "QV      \n");
    // Sysfs gives the SCSI device type in decimal: 12 is the 0x0C, a storage array controller,
    // that the INQUIRY below returns in its first byte.
    EXPECT_EQ(TestSupport::hostFileText("/sys/bus/scsi/devices/0:3:0:0/type"), "12\n");
    EXPECT_EQ(TestSupport::hostFileText("/sys/bus/scsi/devices/0:3:0:0/scsi_generic/sg0/dev"), "21:0\n");
    // The host names nadr as its driver although the machine text says sg.
    EXPECT_EQ(TestSupport::hostFileText("/sys/class/scsi_host/host0/proc_name"), "nadr\n");
    EXPECT_EQ(TestSupport::hostFileText("/sys/bus/scsi/devices/0:0:0:0/type"), "0\n");
    const TestSupport::Passthrough identify = TestSupport::sendPassthrough(TestSupport::legacyCdb(0x11, false, 0, 0, 512),
                                                                           std::vector<std::uint8_t>(512), false, nullptr, "/dev/sg0");
    ASSERT_EQ(identify.result, 0);
    EXPECT_EQ(identify.commandStatus(), 0);
    const TestSupport::GenericCommand inquiry = TestSupport::sendGeneric("/dev/sg0", {0x12, 0, 0, 0, 36, 0}, 36);
    ASSERT_EQ(inquiry.result, 0);
    EXPECT_EQ(inquiry.data[0], 0x0C);
    // Asks for vital product data page 0x83, device identification. The page header and the
    // descriptor header take four bytes each, so the 16-byte identifier runs from byte 8 to byte
    // 23; its ends, 0x60 and 0x0A, are those of the uniqueId given above.
    const TestSupport::GenericCommand page = TestSupport::sendGeneric("/dev/sda", {0x12, 1, 0x83, 0, 96, 0}, 96);
    ASSERT_EQ(page.result, 0);
    EXPECT_EQ(page.data[8], 0x60);
    EXPECT_EQ(page.data[23], 0x0A);
    EXPECT_EQ(Platform::host().access("/dev/tvork/c0d0", F_OK), -1);
}

} // namespace
