// The block driver's matching of a logical drive to its node: the listing and ordering of
// the candidate nodes, the sysfs and ioctl tests of one node, and the drive-information read,
// over scratch sysfs files and over a simulated machine. The logical drive's chain is the
// drive, a stand-in controller that gives its LUN and carries the driver's property, and the
// driver.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "libtrsimgr/HARDWARE/LogicalDrive.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/VTDRIVERS/DefaultLinuxVorkDriver.h"
#include "standins/ObservedMachine.h"
#include "support/ScratchHostIo.h"

using namespace ReveVad;

namespace {

constexpr char firstIdentifier[] = "600508B1001C0102030405060708090A";

// The driver with the kernel driver's version a discovery would have read.
class VersionedDriver : public DefaultLinuxVorkDriver {
public:
    explicit VersionedDriver(std::uint32_t version) : DefaultLinuxVorkDriver(accepted(), {}, {}) { m_version = version; }

private:
    static bool& accepted()
    {
        static bool ok = false;
        return ok;
    }
};

// Gives each logical drive the LUN address of its number (byte 3 0x40), unless told another,
// and refuses when told to.
struct StandInController : RequestChainNode, ReadOp<Hardware::DefaultLogicalDrive, Hardware::VorkLun> {
    StandInController(bool withProperty, RequestChainNode::Sp driver)
        : RequestChainNode(withProperty ? boost::shared_ptr<MemoryManaged>(new VorkBlockDriver::HostCtrlProperty(0))
                                        : boost::shared_ptr<MemoryManaged>(),
                           std::move(driver))
    {
    }
    std::uint32_t read(Hardware::DefaultLogicalDrive* drive, Hardware::VorkLun* lun) override
    {
        if (refuse)
            return Result::notSupported;
        const std::uint8_t address[8] = {static_cast<std::uint8_t>(drive->driveNumber()), 0, 0, 0x40};
        *lun = Hardware::VorkLun(this, address);
        return Result::success;
    }
    bool refuse = false;
};

std::vector<std::uint8_t> bytesOf(const char* hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; hex[i] != '\0' && hex[i + 1] != '\0'; i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(std::string(hex + i, 2), nullptr, 16)));
    return bytes;
}

// A driver of `version`, a controller and the logical drive `number` behind it.
class DriveChain {
public:
    DriveChain(std::uint32_t version, std::uint32_t number, const char* identifier = firstIdentifier,
               bool withProperty = true)
        : driver(new VersionedDriver(version)), driverNode(driver),
          controller(new StandInController(withProperty, driverNode)), controllerNode(controller),
          identifierBytes(bytesOf(identifier)),
          drive(new Hardware::DefaultLogicalDrive({}, controllerNode, number, identifierBytes.data(), true,
                                                  reinterpret_cast<const std::uint8_t*>("ENCLOSURE PRODID"),
                                                  reinterpret_cast<const std::uint8_t*>("WWID0001"), nullptr)),
          driveNode(drive)
    {
    }

    REVEVAD_DRIVE_INFO info()
    {
        REVEVAD_DRIVE_INFO record{};
        result = driver->read(drive, &record);
        return record;
    }

    VersionedDriver* driver;
    RequestChainNode::Sp driverNode;
    StandInController* controller;
    RequestChainNode::Sp controllerNode;
    std::vector<std::uint8_t> identifierBytes;
    Hardware::DefaultLogicalDrive* drive;
    RequestChainNode::Sp driveNode;
    std::uint32_t result = 0;
};

std::string nodeText(const REVEVAD_DRIVE_INFO& info)
{
    return std::string(info.deviceNode, strnlen(info.deviceNode, sizeof info.deviceNode));
}

void createUnit(const TestSupport::ScratchHostIo& host, const std::string& name, const char* uniqueId, const char* lunId,
                const char* usage)
{
    const std::string unit = "/sys/block/tvork!" + name + "/device/";
    host.createDirectory(unit);
    if (uniqueId != nullptr)
        host.createFile(unit + "unique_id", uniqueId);
    if (lunId != nullptr)
        host.createFile(unit + "lunid", lunId);
    if (usage != nullptr)
        host.createFile(unit + "usage_count", usage);
}

// Counts the listings of /sys/block.
class CountingHost : public TestSupport::ScratchHostIo {
public:
    int listDirectory(const char* path, std::vector<std::string>& names) override
    {
        if (path != nullptr && std::string(path) == "/sys/block")
            ++blockListings;
        return ScratchHostIo::listDirectory(path, names);
    }
    int blockListings = 0;
};

std::string identifierOf(unsigned number)
{
    char text[33];
    std::snprintf(text, sizeof text, "600508B1001C010203040506070809%02X", number);
    return text;
}

} // namespace

TEST(LogicalDriveNodes, SysfsNodesAreTriedShortestNameFirstInAlphabeticalOrder)
{
    TestSupport::ScratchHostIo host;
    for (const char* name : {"tvork!c0d1", "tvork!c0d10", "tvork!c0d2", "tvork!c1d0", "tvork!c10d0", "sda"})
        host.createDirectory(std::string("/sys/block/") + name);
    VersionedDriver driver(0x20606);
    std::vector<std::string> names;
    EXPECT_EQ(driver.numberOfLUNsFromSystem(0), 3u);
    EXPECT_EQ(driver.numberOfLUNsFromSystem(1), 1u);
    EXPECT_TRUE(driver.listOfLUNsFromSystem(0, 3, names));
    EXPECT_EQ(names, (std::vector<std::string>{"c0d1", "c0d2", "c0d10"}));
    EXPECT_FALSE(driver.listOfLUNsFromSystem(2, 0, names));
}

TEST(LogicalDriveNodes, OlderDriversListTheirNodesInTheirProcEntry)
{
    TestSupport::ScratchHostIo host;
    const std::string longName(200, 'x');
    host.createFile("/proc/driver/vork/vork0", "tvork0: Vantis Beltorn Controller\nLogical drives: 2\n\n"
                                               "tvork/c0d0: 100.00GB RAID 1\ntvork/c0d1: 50.00GB RAID 1\ntvork/" +
                                                   longName + ": 1.00GB RAID 0\n");
    VersionedDriver driver(0x205FF);
    std::vector<std::string> names;
    EXPECT_EQ(driver.numberOfLUNsFromSystem(0), 2u);
    EXPECT_EQ(driver.numberOfLUNsFromSystem(1), 0u);
    ASSERT_TRUE(driver.listOfLUNsFromSystem(0, 2, names));
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "c0d0");
    EXPECT_EQ(names[1], "c0d1");
    EXPECT_EQ(names[2], std::string(73, 'x')); // the rest of the line lies beyond the read
}

TEST(LogicalDriveNodes, ANodesSysfsEntryBelongsToTheLunByUniqueIdOrLunId)
{
    struct Case {
        const char* uniqueId;
        const char* lunId;
        const char* usage;
        const char* identifier;
        std::uint8_t lun[8];
        bool match;
        std::uint16_t flags;
    };
    const Case cases[] = {
        {"600508B1001C0102030405060708090A\n", nullptr, nullptr, firstIdentifier, {1, 0, 0, 0x40}, true, 0},
        {"600508B1001C0102030405060708090B\n", "1073741825\n", "1\n", firstIdentifier, {1, 0, 0, 0x40}, true, 1},
        {nullptr, "0x0100004000000000\n", "0\n", firstIdentifier, {1, 0, 0, 0x40}, true, 0},
        {nullptr, "0x01000040000000ab\n", "2\n", firstIdentifier, {1, 0, 0, 0x40, 0, 0, 0, 0xAB}, true, 1},
        {nullptr, "0x0100004000000000\n", "-1\n", firstIdentifier, {2, 0, 0, 0x40}, false, 0},
        // A hexadecimal LUN id is not read as the decimal 0 that would match every LUN whose
        // first four bytes are zero.
        {nullptr, "0x0000000000000001\n", nullptr, firstIdentifier, {0, 0, 0, 0, 5}, false, 0},
        {"00000000000000000000000000000000\n", nullptr, nullptr, "00000000000000000000000000000000", {1}, false, 0},
        {nullptr, nullptr, "1\n", firstIdentifier, {0xFF, 0xFF, 0xFF, 0xFF}, false, 0},
    };
    for (const Case& c : cases) {
        TestSupport::ScratchHostIo host;
        createUnit(host, "c0d1", c.uniqueId, c.lunId, c.usage);
        VersionedDriver driver(0x20606);
        const Hardware::VorkLun lun(nullptr, c.lun);
        REVEVAD_DRIVE_INFO info{};
        EXPECT_EQ(driver.isMatchingLogDrvFoundInSysFS("c0d1", lun, c.identifier, &info), c.match) << c.lunId;
        EXPECT_EQ(nodeText(info), c.match ? "/dev/tvork/c0d1" : "") << c.lunId;
        EXPECT_EQ(+info.deviceNodeEnd, c.flags) << c.lunId;
    }
}

TEST(LogicalDriveNodes, AFoundDriveGetsItsNodeIdentifiersAndIsRecorded)
{
    TrsimgrTest::ObservedMachine machine(TestSupport::smallMachine());
    DriveChain chain(0x20606, 0);
    const REVEVAD_DRIVE_INFO info = chain.info();
    EXPECT_EQ(chain.result, Result::success);
    EXPECT_EQ(nodeText(info), "/dev/tvork/c0d0");
    EXPECT_EQ(+info.deviceNodeEnd, driveNamedByPlaceFlag);
    EXPECT_EQ(std::vector<std::uint8_t>(info.vpd83Id, info.vpd83Id + 16), chain.identifierBytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.enclosureProductId), 16), "ENCLOSURE PRODID");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.enclosureWwid), 8), "WWID0001");
    EXPECT_EQ(+info.externalFlag, 1);
    EXPECT_EQ(+info.lvmNode[0], '\0');
    EXPECT_EQ(chain.drive->deviceNode(), "c0d0");
    // The recorded node still matches: no listing.
    const int listings = TrsimgrTest::ObservedHost::count(machine.host().listed, "/sys/block");
    EXPECT_EQ(nodeText(chain.info()), "/dev/tvork/c0d0");
    EXPECT_EQ(TrsimgrTest::ObservedHost::count(machine.host().listed, "/sys/block"), listings);
    REVEVAD_LVMNODE_INFO lvm{};
    lvm.lvmNode[0] = 'x';
    EXPECT_EQ(chain.driver->read(chain.drive, &lvm), Result::success);
    EXPECT_EQ(lvm.lvmNode[0], '\0');
}

TEST(LogicalDriveNodes, AStaleNodeIsFoundAgainWithItsIdentifiers)
{
    TrsimgrTest::ObservedMachine machine(TestSupport::smallMachine());
    DriveChain chain(0x20606, 0);
    chain.drive->deviceNodeIs("c0d1");
    const REVEVAD_DRIVE_INFO info = chain.info();
    EXPECT_EQ(nodeText(info), "/dev/tvork/c0d0");
    EXPECT_EQ(chain.drive->deviceNode(), "c0d0");
    EXPECT_EQ(std::vector<std::uint8_t>(info.vpd83Id, info.vpd83Id + 16), chain.identifierBytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.enclosureProductId), 16), "ENCLOSURE PRODID");
    EXPECT_EQ(+info.externalFlag, 1);
}

// The kernel renumbers the drive's node between two reads: the second read finds it under its
// new name and answers its identifiers, not the zeros of a fresh record.
TEST(LogicalDriveNodes, ADriveRenumberedBetweenReadsIsFoundAgainWithItsIdentifiers)
{
    TestSupport::ScratchHostIo host;
    createUnit(host, "c0d0", "600508B1001C01020304050607080900\n", "1073741824\n", "0\n");
    createUnit(host, "c0d1", "600508B1001C0102030405060708090A\n", "1073741825\n", "0\n");
    DriveChain chain(0x20606, 1);
    EXPECT_EQ(nodeText(chain.info()), "/dev/tvork/c0d1");
    std::filesystem::rename(host.scratchPath("/sys/block/tvork!c0d1"), host.scratchPath("/sys/block/tvork!c0d2"));
    createUnit(host, "c0d1", "600508B1001C0102030405060708090F\n", "1073741831\n", "0\n");
    const REVEVAD_DRIVE_INFO info = chain.info();
    EXPECT_EQ(chain.result, Result::success);
    EXPECT_EQ(nodeText(info), "/dev/tvork/c0d2");
    EXPECT_EQ(chain.drive->deviceNode(), "c0d2");
    EXPECT_EQ(std::vector<std::uint8_t>(info.vpd83Id, info.vpd83Id + 16), chain.identifierBytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.enclosureWwid), 8), "WWID0001");
}

TEST(LogicalDriveNodes, OlderDriversMatchByTheLunInformationOfEachOpenedNode)
{
    TrsimgrTest::ObservedMachine machine(TestSupport::smallMachine(R"(, "system": {"driverVersion": "2.5.255"})"));
    DriveChain second(0x205FF, 1, "00000000000000000000000000000000");
    const REVEVAD_DRIVE_INFO info = second.info();
    EXPECT_EQ(nodeText(info), "/dev/tvork/c0d1");
    // Mounted and opened to ask it: in use elsewhere; it holds a partition. The node is the
    // drive's by its place.
    EXPECT_EQ(+info.deviceNodeEnd, driveInUseFlag | drivePartitionedFlag | driveNamedByPlaceFlag);
    EXPECT_EQ(TrsimgrTest::ObservedHost::count(machine.host().listed, "/sys/block"), 0);
}

// The sysfs entries of a controller's nodes are listed once for the drives of a pass, not
// once (twice) for each drive, and each drive still gets its own node.
TEST(LogicalDriveNodes, TheDrivesOfOneControllerShareOneListingOfTheirNodes)
{
    CountingHost host;
    constexpr unsigned drives = 4;
    for (unsigned n = 0; n < drives; ++n) {
        const std::string lunId = std::to_string(0x40000000u + n) + "\n";
        createUnit(host, "c0d" + std::to_string(n), (identifierOf(n) + "\n").c_str(), lunId.c_str(), "0\n");
    }
    DriveChain chain(0x20606, drives - 1, identifierOf(drives - 1).c_str());
    EXPECT_EQ(nodeText(chain.info()), "/dev/tvork/c0d3");
    for (unsigned n = 0; n + 1 < drives; ++n) {
        const std::vector<std::uint8_t> identifier = bytesOf(identifierOf(n).c_str());
        Hardware::DefaultLogicalDrive* drive =
            new Hardware::DefaultLogicalDrive({}, chain.controllerNode, n, identifier.data(), false, nullptr, nullptr, nullptr);
        const RequestChainNode::Sp driveNode(drive);
        REVEVAD_DRIVE_INFO info{};
        EXPECT_EQ(chain.driver->read(drive, &info), Result::success);
        EXPECT_EQ(nodeText(info), "/dev/tvork/c0d" + std::to_string(n));
        EXPECT_EQ(std::vector<std::uint8_t>(info.vpd83Id, info.vpd83Id + 16), identifier);
    }
    EXPECT_EQ(host.blockListings, 1);
}

TEST(LogicalDriveNodes, ADriveWithoutANodeIsReportedWithTheHypervisorsNodeWhenThereIsOne)
{
    TrsimgrTest::ObservedMachine machine(TestSupport::smallMachine());
    DriveChain missing(0x20606, 5, "00000000000000000000000000000005");
    EXPECT_EQ(nodeText(missing.info()), "");
    EXPECT_EQ(missing.result, Result::success);
    EXPECT_FALSE(missing.drive->hasDeviceNode());
    ASSERT_EQ(machine.host().mknod("/dev/tvork-c0d5", S_IFBLK | 0644, makedev(104, 80)), 0);
    EXPECT_EQ(nodeText(missing.info()), "/dev/tvork-c0d5");
}

TEST(LogicalDriveNodes, WithoutALunOrTheDriversPropertyTheReadFails)
{
    TrsimgrTest::ObservedMachine machine(TestSupport::smallMachine());
    DriveChain refused(0x20606, 0);
    refused.controller->refuse = true;
    refused.info();
    EXPECT_EQ(refused.result, Result::commandFailed);
    DriveChain unowned(0x20606, 0, firstIdentifier, false);
    unowned.info();
    EXPECT_EQ(unowned.result, Result::notInitialised);
}
