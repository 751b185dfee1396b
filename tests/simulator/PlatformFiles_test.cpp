/*
 * Checks the simulated host call by call against what Linux and the firmware would answer:
 * generated /proc and /sys text, device nodes, PCI identity, ROM services, the health library,
 * mounts, system facts and clocks. A fixture builds a fresh machine for each test and reaches it
 * through the `Platform::HostIo` interface. Several tests compare two routes to one fact, such as
 * a PCI id from an ioctl and from config space, or a variable changed through a driver and found
 * again in the machine file. Calls often build on earlier ones, as with unlink before mknod or
 * mount before umount, so their order matters.
 */
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include "common/SynchronizationClock.h"
#include "platform/kernel/HealthDriverInterface.h"
#include "platform/kernel/SystemRomInterface.h"
#include "platform/kernel/VorkDriverInterface.h"
#include "support/HostFiles.h"
#include "support/SimulatedMachine.h"

namespace {

class PlatformFilesTest : public ::testing::Test {
protected:
    std::string readAll(const char* path) { return TestSupport::hostFileText(path); }

    TestSupport::SimulatedMachine machine{TestSupport::smallMachine(R"(, "system": {"makerRoutingFile": true})")};
    // Members are initialised in the order they are declared, so the machine is set up before the
    // host is fetched. Keep this one after `machine`.
    Platform::HostIo& host = Platform::host();
};

// A null `content` stands for text that may vary, of which only the closing newline is checked.
struct ExpectedFile {
    const char* path;
    const char* content;
};

TEST_F(PlatformFilesTest, GeneratedFilesUseTheKernelsFormats)
{
    // In /sys/block a '/' in a device name is written as '!', so the node tvork/c0d1 appears as
    // tvork!c0d1. Sizes count 512-byte sectors: 195312500 * 512 is 100 GB.
    const ExpectedFile cases[] = {
        {"/sys/block/tvork!c0d1/device/unique_id", nullptr},
        {"/sys/block/tvork!c0d0/device/unique_id", "600508B1001C0102030405060708090A\n"},
        {"/sys/block/tvork!c0d1/device/lunid", "0x0100004000000000\n"},
        {"/sys/block/tvork!c0d1/device/usage_count", "1\n"},
        {"/sys/block/sda/size", "195312500\n"},
        {"/sys/block/tvork!c0d0/dev", "104:0\n"},
    };
    for (const ExpectedFile& c : cases) {
        const std::string text = readAll(c.path);
        if (c.content == nullptr)
            EXPECT_EQ(text.back(), '\n') << c.path;
        else
            EXPECT_EQ(text, c.content) << c.path;
    }
    const std::string partitions = readAll("/proc/partitions");
    EXPECT_EQ(partitions.rfind("major minor  #blocks  name\n\n", 0), 0u);
    // The partition table counts KiB, so 48828125 stands for 50 GB; here the name keeps its '/'.
    EXPECT_NE(partitions.find(" 104       16   48828125 tvork/c0d1\n"), std::string::npos) << partitions;
    EXPECT_NE(partitions.find("   8       17    9765625 sdb1\n"), std::string::npos) << partitions;
    EXPECT_NE(readAll("/proc/driver/tvork/tvork0").find("Logical drives: 2\n"), std::string::npos);
    EXPECT_NE(readAll("/etc/mtab").find("/dev/sdb1 /data ext4"), std::string::npos);
}

// Each open node of a logical drive counts as one user until it is closed, besides the
// system when the drive is mounted.
TEST_F(PlatformFilesTest, UsageCountFollowsTheOpenNodesOfALogicalDrive)
{
    const char* unmounted = "/sys/block/tvork!c0d0/device/usage_count";
    const char* mounted = "/sys/block/tvork!c0d1/device/usage_count";
    const int first = host.open("/dev/tvork/c0d0", O_RDONLY);
    const int second = host.open("/dev/tvork/c0d0", O_RDONLY);
    const int other = host.open("/dev/tvork/c0d1", O_RDONLY);
    // Two open nodes and no mount give 2. The mounted drive also shows 2, from one open node plus
    // the system.
    EXPECT_EQ(readAll(unmounted), "2\n");
    EXPECT_EQ(readAll(mounted), "2\n");
    host.close(first);
    host.close(other);
    EXPECT_EQ(readAll(unmounted), "1\n");
    EXPECT_EQ(readAll(mounted), "1\n");
    host.close(second);
    EXPECT_EQ(readAll(unmounted), "0\n");
}

// Blocks written to a drive change the machine but not its tree, which is not built again:
// the counts of the nodes opened and closed around the write still follow them.
TEST_F(PlatformFilesTest, UsageCountFollowsTheNodesAcrossAWriteThatLeavesTheTreeAsItIs)
{
    const char* count = "/sys/block/tvork!c0d0/device/usage_count";
    // The same steps run outside and inside a command. The counts must not depend on whether
    // changes are being grouped, so each round starts and ends at zero open nodes.
    for (const bool inCommand : {false, true}) {
        SCOPED_TRACE(inCommand ? "in a command" : "outside a command");
        if (inCommand)
            host.beginCommand();
        const int reader = host.open("/dev/tvork/c0d0", O_RDONLY);
        const int writer = host.open("/dev/tvork/c0d0", O_RDWR);
        EXPECT_EQ(readAll(count), "2\n");
        const std::string block(512, '\x5A');
        // The write falls between the opens and the closes on purpose: a count tied to the state
        // before the write would miss the closes that follow.
        ASSERT_EQ(host.write(writer, block.data(), block.size()), 512);
        host.close(writer);
        EXPECT_EQ(readAll(count), "1\n");
        host.close(reader);
        EXPECT_EQ(readAll(count), "0\n");
        // Called in both rounds: without a matching `beginCommand` it must report success as well.
        EXPECT_EQ(host.endCommand(), 0);
    }
}

// With REVEVAD_SIMULATION_COMMANDS set, a host that goes away appends how many commands
// (ioctls) each device node received.
TEST_F(PlatformFilesTest, CommandCountsOfEachNodeOnRequest)
{
    const std::string counts = machine.folder().file("commands.txt");
    // Set only while the second host lives. The counts are written when that host is destroyed at
    // the end of the block, so the variable is removed after it, and the fixture's own host, which
    // lives longer, adds nothing.
    setenv("REVEVAD_SIMULATION_COMMANDS", counts.c_str(), 1);
    {
        const auto other = machine.secondHost();
        const int fd = other->open("/dev/tvork/c0d1", O_RDWR);
        int ignored = 0;
        // Request 0 is sent for the count alone; its result is ignored, and both calls must still
        // be counted.
        other->ioctl(fd, 0, &ignored);
        other->ioctl(fd, 0, &ignored);
        other->close(fd);
    }
    unsetenv("REVEVAD_SIMULATION_COMMANDS");
    EXPECT_EQ(readAll(counts.c_str()), "/dev/tvork/c0d1 2\n");
}

TEST_F(PlatformFilesTest, LinksAreRelativeAndListingsSorted)
{
    char target[128] = {};
    const ssize_t count = host.readlink("/sys/block/tvork!c0d0/device", target, sizeof target);
    ASSERT_GT(count, 0);
    // `readlink` does not add a terminating zero, so the string is built from the returned length.
    EXPECT_EQ(std::string(target, static_cast<std::size_t>(count)), "../../devices/pci0000:00/0000:06:00.0/tvork0/c0d0");
    std::vector<std::string> names;
    ASSERT_EQ(host.listDirectory("/sys/block", names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "sda", "sdb", "sdc", "tvork!c0d0", "tvork!c0d1"}));
    // The trailing slash must make no difference, and the list is replaced rather than extended,
    // since `names` still holds the entries of the previous directory.
    ASSERT_EQ(host.listDirectory("/dev/disk/by-id/", names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "usb-Stick_A-0:0", "usb-Stick_A-0:0-part1"}));
    errno = 0;
    // `readlink` on a regular file fails with EINVAL, which tells "not a link" from "no such
    // file".
    EXPECT_EQ(host.readlink("/sys/block/sda/size", target, sizeof target), -1);
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(PlatformFilesTest, NodeRegistryFollowsMknodAndUnlink)
{
    struct stat status {};
    ASSERT_EQ(host.stat("/dev/tvork/c0d1", &status), 0);
    EXPECT_TRUE(S_ISBLK(status.st_mode));
    EXPECT_EQ(status.st_rdev, makedev(104, 16));
    ASSERT_EQ(host.unlink("/dev/tvork/c0d1"), 0);
    EXPECT_EQ(host.open("/dev/tvork/c0d1", O_RDONLY), -1);
    EXPECT_EQ(errno, ENOENT);
    // The node is made again with the device number it had before, 104:16. That number, not the
    // path, ties a node to its drive, so the ioctl below must find the second logical drive again.
    ASSERT_EQ(host.mknod("/dev/tvork/c0d1", S_IFBLK | 0600, makedev(104, 16)), 0);
    const int fd = host.open("/dev/tvork/c0d1", O_RDONLY);
    ASSERT_GE(fd, 0);
    Kernel::Vork::LunInformation lun{};
    EXPECT_EQ(host.ioctl(fd, Kernel::Vork::GET_LUN_INFORMATION, &lun), 0);
    // The same id as the lunid file shows: its bytes 01 00 00 40 read as a little-endian number
    // are 0x40000001.
    EXPECT_EQ(lun.lunId, 0x40000001u);
    host.close(fd);
    // Any number may be given to a new node, but with no device behind 250:9 the failure comes at
    // open, as ENXIO and not ENOENT.
    ASSERT_EQ(host.mknod("/dev/stray", S_IFCHR | 0600, makedev(250, 9)), 0);
    EXPECT_EQ(host.open("/dev/stray", O_RDONLY), -1);
    EXPECT_EQ(errno, ENXIO);
    EXPECT_EQ(host.mknod("/dev/mem", S_IFCHR | 0600, makedev(1, 1)), -1);
    EXPECT_EQ(errno, EEXIST);
}

TEST_F(PlatformFilesTest, PciIdentityAgreesEverywhere)
{
    const int fd = host.open("/dev/tvork/c0d0", O_RDONLY);
    Kernel::Vork::PciInformation pci{};
    ASSERT_EQ(host.ioctl(fd, Kernel::Vork::GET_PCI_INFORMATION, &pci), 0);
    host.close(fd);
    EXPECT_EQ(pci.bus, 6);
    EXPECT_EQ(pci.deviceFunction, 0);
    EXPECT_EQ(pci.boardId, 0x40700E11u); // subsystem id, then subsystem vendor id
    for (const char* path : {"/sys/bus/pci/devices/0000:06:00.0/config", "/proc/bus/pci/06/00.0"}) {
        const std::string config = readAll(path);
        ASSERT_EQ(config.size(), 256u) << path;
        std::uint16_t subsystemVendor = 0;
        std::uint16_t subsystem = 0;
        // In PCI config space the subsystem vendor id is the 16-bit word at 0x2C and the subsystem
        // id the one at 0x2E. Joined with the subsystem id on top, 0x4070 and 0x0E11 give the
        // 0x40700E11 of the driver.
        std::memcpy(&subsystemVendor, config.data() + 0x2C, 2);
        std::memcpy(&subsystem, config.data() + 0x2E, 2);
        EXPECT_EQ(static_cast<std::uint32_t>(subsystem) << 16 | subsystemVendor, pci.boardId) << path;
    }
    const std::string routing = readAll("/proc/trspci");
    unsigned bus = 0;
    unsigned devfn = 0;
    unsigned dropped = 0;
    unsigned link = 0;
    unsigned bitmap = 0;
    int slot = 0;
    // Steps through the file by lines: `second` is the line after the one with the first '(',
    // `entries` the line after that, and `controllerLine` one further, past the first entry. A
    // change to the header lines moves these offsets.
    const std::size_t second = routing.find('\n', routing.find('(')) + 1;
    const std::size_t entries = routing.find('\n', second) + 1;
    const std::size_t controllerLine = routing.find('\n', entries) + 1;
    // The bitmap and slot are not separated by a space, so the field widths are needed to split
    // them. Six conversions must succeed, or the values below mean nothing.
    ASSERT_EQ(std::sscanf(routing.c_str() + controllerLine, "%2x %2x %2x %2x %4x%2d\n", &bus, &devfn, &dropped, &link, &bitmap, &slot), 6);
    EXPECT_EQ(bus, 6u);
    EXPECT_EQ(slot, 3);
}

// Buffers handed to the ROM lie below 4 GiB, as its 32-bit registers need.
template <class T>
T* lowMemory()
{
    // `MAP_32BIT` keeps the page low enough for its address to survive the casts to 32 bits in the
    // callers. Each call gives a fresh zeroed page of 4096 bytes, which bounds what a test may
    // place there.
    void* at = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    return static_cast<T*>(at);
}

TEST_F(PlatformFilesTest, RomServicesAnswerThroughTheMappedImage)
{
    using namespace Kernel::Rom;
    const int fd = host.open("/dev/mem", O_RDWR);
    ASSERT_GE(fd, 0);
    // The area is mapped from `AREA_START`, so a physical address turns into a pointer as `rom +
    // (address - AREA_START)`. The sums below all follow this pattern.
    auto* rom = static_cast<std::uint8_t*>(host.mapPhysicalMemory(fd, AREA_SIZE, PROT_READ | PROT_WRITE | PROT_EXEC, AREA_START));
    ASSERT_NE(rom, nullptr);
    EXPECT_EQ(host.protectMemory(rom, AREA_SIZE, PROT_READ | PROT_WRITE | PROT_EXEC), 0);
    EXPECT_EQ(std::memcmp(rom + (MAKER_SIGNATURE_ADDRESS - AREA_START), "TARSEL", 6), 0);
    EXPECT_EQ(std::memcmp(rom + (VARIABLE_STORE_SIGNATURE_ADDRESS - AREA_START), "NVRM", 4), 0);
    // Find the BIOS32 directory, ask it for the PCI BIOS, then for the routing table.
    std::uint32_t directory = 0;
    // The BIOS32 header lies on a 16-byte boundary, hence the step. Zero means "not found yet" and
    // also ends the search at the first match.
    for (std::uint32_t at = AREA_START; at < AREA_LAST && directory == 0; at += 16) {
        if (std::memcmp(rom + (at - AREA_START), BIOS32_SIGNATURE, 4) == 0)
            directory = at;
    }
    ASSERT_NE(directory, 0u);
    Bios32Directory header{};
    std::memcpy(&header, rom + (directory - AREA_START), sizeof header);
    Registers registers{};
    registers.eax = PCI_SERVICE;
    ASSERT_EQ(host.romCall(&registers, rom + (header.entryPoint - AREA_START), CALL_FAR), 0);
    EXPECT_EQ(registers.eax & 0xFF, 0u);
    // The directory answers with the service's base address in EBX and its entry point as an
    // offset from that base in EDX, so both are added.
    std::uint8_t* pci = rom + (registers.ebx + registers.edx - AREA_START);
    Registers presence{};
    presence.eax = PCI_BIOS_PRESENT;
    ASSERT_EQ(host.romCall(&presence, pci, CALL_FAR), 0);
    EXPECT_EQ(presence.edx, PCI_SIGNATURE);
    auto* table = lowMemory<RoutingEntry>();
    // The buffer descriptor holds the room offered, 1024 bytes, then the table's address and
    // segment. The call puts the size of the table in place of the room, here two entries.
    auto* buffer = lowMemory<RouteBuffer>();
    *buffer = {1024, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(table)), presence.es};
    Registers route{};
    route.eax = PCI_GET_ROUTING_OPTIONS;
    route.edi = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(buffer));
    ASSERT_EQ(host.romCall(&route, pci, CALL_FAR), 0);
    EXPECT_EQ(route.eax >> 8 & 0xFF, PCI_SUCCESSFUL);
    ASSERT_EQ(buffer->size, 2 * sizeof(RoutingEntry));
    // The second entry is the controller; bus 6 and slot 3 are also what the routing file under
    // /proc gives.
    EXPECT_EQ(table[1].bus, 6);
    EXPECT_EQ(table[1].slot, 3);
    // The environment variables behind INT 15h.
    std::uint16_t offset = 0;
    std::uint16_t segment = 0;
    // A real-mode interrupt vector stores the offset first and the segment two bytes later. The
    // linear address is segment * 16 + offset, so 0xF000:0x0100 would mean 0xF0100.
    ASSERT_EQ(host.pread(fd, &offset, 2, INT15_VECTOR_ADDRESS), 2);
    ASSERT_EQ(host.pread(fd, &segment, 2, INT15_VECTOR_ADDRESS + 2), 2);
    std::uint8_t* int15 = rom + (segment * 16U + offset - AREA_START);
    auto* name = lowMemory<char>();
    auto* value = lowMemory<std::uint8_t>();
    std::strcpy(name, "TQHIPL");
    Registers read{};
    read.eax = READ_VARIABLE;
    read.ecx = 3;
    read.esi = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(name));
    read.edi = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(value));
    // The kind of call is part of the contract: a far call to the interrupt entry is refused, and
    // the same registers must still work for the proper call that follows.
    EXPECT_EQ(host.romCall(&read, int15, CALL_FAR), -1); // INT 15h takes an interrupt frame
    ASSERT_EQ(host.romCall(&read, int15, CALL_INTERRUPT), 0);
    EXPECT_EQ(read.eax >> 8 & 0xFF, 0u);
    EXPECT_EQ(value[2], 2);
    value[0] = 9;
    // Copied after the read so that the name and value addresses carry over; only the function
    // code changes.
    Registers write = read;
    write.eax = WRITE_VARIABLE;
    ASSERT_EQ(host.romCall(&write, int15, CALL_INTERRUPT), 0);
    // Only the first byte was replaced, by 09; the other two, 01 and 02, are those read before.
    // The write must reach the machine file and not just the mapped image.
    EXPECT_NE(machine.fileText().find("\"TQHIPL\": \"090102\""), std::string::npos);
    std::strcpy(name, "NOSUCH");
    ASSERT_EQ(host.romCall(&read, int15, CALL_INTERRUPT), 0);
    EXPECT_EQ(read.eax >> 8 & 0xFF, VARIABLE_NOT_FOUND);
    EXPECT_EQ(host.unmapMemory(rom, AREA_SIZE), 0);
    // 0x200000 lies outside the ROM area, and the host refuses to map it with EPERM instead of
    // handing out unrelated memory.
    EXPECT_EQ(host.mapPhysicalMemory(fd, 4096, PROT_READ, 0x200000), nullptr);
    EXPECT_EQ(errno, EPERM);
    host.close(fd);
}

TEST_F(PlatformFilesTest, HealthLibraryStandInReachesTheVariables)
{
    namespace Health = Kernel::Health;
    char target[81] = {};
    // One byte less than the array is offered, so the zero it was initialised with still ends the
    // string.
    ASSERT_GT(host.readlink(Health::LIBRARY_PATH, target, 80), 0);
    EXPECT_STREQ(target, "libqvsmonintrfc64.so.3.0");
    void* library = host.dlopen(Health::LIBRARY_PATH, 0);
    ASSERT_NE(library, nullptr);
    // `dlsym` returns an untyped pointer; the casts must match the library's real signatures, as
    // the compiler cannot check them.
    auto open = reinterpret_cast<Health::OpenRequest>(host.dlsym(library, Health::OPEN_ENTRY));
    auto request = reinterpret_cast<Health::IoctlRequest>(host.dlsym(library, Health::IOCTL_ENTRY));
    auto close = reinterpret_cast<Health::CloseRequest>(host.dlsym(library, Health::CLOSE_ENTRY));
    ASSERT_NE(open, nullptr);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(host.dlsym(library, "qvOther"), nullptr);
    const int channel = open(Health::NODE_PATH, Health::OPEN_MODE);
    ASSERT_GE(channel, 0);
    Health::EV_IOCTL_STRUCT record{};
    std::strcpy(record.name, "TQHORD");
    // On a read `length` goes in as the room available and comes back as the variable's size: 256
    // becomes 1. On a write it is the number of bytes to store, so it is set again before the
    // second request.
    record.length = 256;
    ASSERT_EQ(request(static_cast<unsigned>(channel), Health::READ_VARIABLE, &record, sizeof record), 0);
    EXPECT_EQ(record.length, 1u);
    EXPECT_EQ(record.value[0], 1);
    record.value[0] = 7;
    record.length = 1;
    ASSERT_EQ(request(static_cast<unsigned>(channel), Health::WRITE_VARIABLE, &record, sizeof record), 0);
    // A record size of 12 does not match the structure, and the request must fail rather than work
    // on part of it.
    EXPECT_NE(request(static_cast<unsigned>(channel), Health::WRITE_VARIABLE, &record, 12), 0);
    close(static_cast<unsigned>(channel));
    EXPECT_EQ(host.dlclose(library), 0);
    EXPECT_NE(machine.fileText().find("\"TQHORD\": \"07\""), std::string::npos);
}

TEST_F(PlatformFilesTest, RemovableMediumMountsAndKeepsItsFiles)
{
    ASSERT_EQ(host.mkdir("/tmp/simulated-mnt1", 0755), 0);
    struct stat status {};
    ASSERT_EQ(host.lstat("/tmp/simulated-mnt1", &status), 0);
    EXPECT_EQ(status.st_uid, 0u);
    // The trailing slash must not matter: the second mount, spelled without it, still finds the
    // medium in use and fails with EBUSY.
    EXPECT_EQ(host.mount("/dev/disk/by-id/usb-Stick_A-0:0-part1", "/tmp/simulated-mnt1/", "vfat", 0, nullptr), 0);
    EXPECT_EQ(host.mount("/dev/disk/by-id/usb-Stick_A-0:0-part1", "/tmp/simulated-mnt1", "vfat", 0, nullptr), -1);
    EXPECT_EQ(errno, EBUSY);
    const int fd = host.open("/tmp/simulated-mnt1/report.zip", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(host.write(fd, "PK", 2), 2);
    host.close(fd);
    std::vector<std::string> names;
    ASSERT_EQ(host.listDirectory("/tmp/simulated-mnt1", names), 0);
    EXPECT_NE(std::find(names.begin(), names.end(), "report.zip"), names.end());
    // The table names the node sdc1 although the mount was asked for by its by-id link, so the
    // link is resolved first.
    EXPECT_NE(readAll("/etc/mtab").find("/dev/sdc1 /tmp/simulated-mnt1 vfat"), std::string::npos);
    EXPECT_EQ(host.umount("/tmp/simulated-mnt1/"), 0);
    // A second unmount finds nothing mounted there and reports EINVAL.
    EXPECT_EQ(host.umount("/tmp/simulated-mnt1/"), -1);
    EXPECT_EQ(errno, EINVAL);
    // Asks the real file system, not the host, so that no directory is left behind on the machine
    // running the tests.
    EXPECT_FALSE(std::filesystem::exists("/tmp/simulated-mnt1"));
}

TEST_F(PlatformFilesTest, SystemFactsComeFromTheFile)
{
    utsname name{};
    ASSERT_EQ(host.uname(&name), 0);
    EXPECT_STREQ(name.sysname, "Linux");
    EXPECT_STREQ(name.release, "5.15.0-simulated");
    // The host answers as root and grants port access without regard to the user who runs the
    // test.
    EXPECT_EQ(host.geteuid(), 0u);
    EXPECT_EQ(host.iopl(3), 0);
    // A program the simulated system does not have fails with ENOENT and must not be looked for on
    // the real one.
    EXPECT_EQ(host.runProgram({"/usr/sbin/esxcfg-mpath", "-l"}, true), -1);
    EXPECT_EQ(errno, ENOENT);
}

} // namespace

namespace {

TEST_F(PlatformFilesTest, TheProcessOwnEntriesStayThoseOfTheRealProcess)
{
    char simulated[4096] = {};
    char real[4096] = {};
    // The buffers are zeroed and one byte is held back, so both targets are terminated and can be
    // compared as strings.
    const ssize_t got = host.readlink("/proc/self/exe", simulated, sizeof simulated - 1);
    ASSERT_GT(got, 0);
    ASSERT_GT(::readlink("/proc/self/exe", real, sizeof real - 1), 0);
    EXPECT_STREQ(simulated, real);
    // The exception for the process's own entries must not let the rest of /proc through: this
    // file still exists in the simulated tree.
    EXPECT_NE(readAll("/proc/partitions"), "<missing>");
}

} // namespace

// The simulated machine's devices are ready at once: a sleep, through the host or the
// program's own pause, moves the machine's clocks on instead of waiting.
TEST_F(PlatformFilesTest, SleepsMoveTheMachinesClocksInsteadOfWaiting)
{
    constexpr time_t hour = 3600;
    timespec realBefore{};
    timespec before{};
    ::clock_gettime(CLOCK_MONOTONIC, &realBefore);
    ASSERT_EQ(host.clock_gettime(CLOCK_MONOTONIC, &before), 0);
    const timespec duration{hour, 0};
    // Starts out nonzero so that the zeros expected below prove the call wrote to it.
    timespec remaining{1, 1};
    EXPECT_EQ(host.nanosleep(&duration, &remaining), 0);
    EXPECT_EQ(remaining.tv_sec, 0);
    EXPECT_EQ(remaining.tv_nsec, 0);
    // This pause takes milliseconds, hence the factor 1000; it adds the second hour.
    Common::Synchronization::sleep(hour * 1000);
    timespec after{};
    timespec realAfter{};
    ASSERT_EQ(host.clock_gettime(CLOCK_MONOTONIC, &after), 0);
    ::clock_gettime(CLOCK_MONOTONIC, &realAfter);
    // Two pauses of 3600 seconds move the simulated clock by at least 7200. The real clock must
    // show less than one hour, which proves that neither pause was waited out.
    EXPECT_GE(after.tv_sec - before.tv_sec, 2 * hour);
    EXPECT_LT(realAfter.tv_sec - realBefore.tv_sec, hour);

    // Nanoseconds must stay below one whole second, so 1000000000 is the smallest value that is
    // too large.
    const timespec malformed{0, 1000000000};
    errno = 0;
    EXPECT_EQ(host.nanosleep(&malformed, nullptr), -1);
    EXPECT_EQ(errno, EINVAL);
}
