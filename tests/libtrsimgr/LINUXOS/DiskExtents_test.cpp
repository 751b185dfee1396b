// The disk extents of a logical drive: the discovery of the operating-system node over a
// simulated machine, and the extents provider over scratch mount tables and device nodes
// whose block-device ioctls answer as each case gives.
#include <cerrno>
#include <cstring>
#include <list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <linux/fs.h>
#include <linux/hdreg.h>

#include "libtrsimgr/DATA/RequestingDevice.h"
#include "libtrsimgr/HARDWARE/LogicalDrive.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LINUXOS/DefaultLinux.h"
#include "libtrsimgr/LINUXOS/ExtentsInfo.h"
#include "support/ScratchHostIo.h"
#include "support/SimulatedMachine.h"

using namespace ReveVad;

namespace {

// Answers the logical drive's drive information with a node name, or refuses.
struct DriveInformation : RequestChainNode, ReadOp<Hardware::DefaultLogicalDrive, REVEVAD_DRIVE_INFO> {
    DriveInformation(std::string name, RequestChainNode::Sp next) : RequestChainNode({}, std::move(next)), node(std::move(name)) {}
    std::uint32_t read(Hardware::DefaultLogicalDrive*, REVEVAD_DRIVE_INFO* info) override
    {
        if (refuse)
            return Result::commandFailed;
        // Copies at most the field's size and no terminator: bytes after a shorter name stay as
        // the caller left them, and a name that fills the field has no ending zero.
        std::memcpy(info->deviceNode, node.c_str(), std::min(node.size(), sizeof info->deviceNode));
        return Result::success;
    }
    std::string node;
    bool refuse = false;
};

using LogicalDriveDevice = RequestingDevice<Hardware::DefaultLogicalDrive, ObjectType::logicalDisk>;

// A logical drive whose chain is the drive-information node and the operating-system node.
class DriveWithExtents {
public:
    // The initialisers depend on the order in which the members are declared: the operating-system
    // node comes first, the information node takes it as its successor, the drive gets the
    // information node as its chain, and the device takes the drive over. Reordering the members
    // would hand on pointers that are not yet set.
    explicit DriveWithExtents(const std::string& node)
        : os(new OperatingSystem::DefaultLinux(ok)), information(new DriveInformation(node, os)), chainEnd(information),
          drive(new Hardware::DefaultLogicalDrive({}, chainEnd, 1, identifier, false, nullptr, nullptr, nullptr)),
          device(RequestChainNode::Sp(drive))
    {
    }
    // Discovery hands over the extents it creates, so they are deleted here. The body runs before
    // the members are destroyed, so the extents go while the device and its chain still exist.
    ~DriveWithExtents()
    {
        for (ManageableDevice* extent : found)
            delete extent;
    }

    std::list<ManageableDevice*>& extents(std::uint32_t type = ObjectType::diskExtent)
    {
        // Finding nothing is also a success: the cases without extents pass this check and differ
        // in the empty list.
        EXPECT_EQ(device.funcDiscover(type, found), Result::success);
        return found;
    }

    bool ok = false;
    const std::uint8_t identifier[16] = {};
    RequestChainNode::Sp os;
    // A plain pointer for switching the refusal on later; chainEnd holds the ownership.
    DriveInformation* information;
    RequestChainNode::Sp chainEnd;
    Hardware::DefaultLogicalDrive* drive;
    LogicalDriveDevice device;
    std::list<ManageableDevice*> found;
};

REVEVAD_DISK_EXTENT_INFO extentInfo(ManageableDevice* extent)
{
    REVEVAD_DISK_EXTENT_INFO info{};
    info.mountPointCount = 1;
    EXPECT_EQ(extent->funcGetObjInfo(0, &info, nullptr), Result::success);
    return info;
}

// How a node answers the block-device ioctls.
struct Sizing {
    // The cases fill these fields by position, so their order matters. The pair bytes and size
    // serves BLKGETSIZE64 and is in bytes, while blocks and count serve BLKGETSIZE, which counts
    // units of 512 bytes.
    bool bytes = true;
    std::uint64_t size = 0;
    bool blocks = false;
    unsigned long count = 0;
    int sectorError = 0; // errno of a refused BLKSSZGET, 0 when it answers
    int sectorSize = 512;
    bool geometry = true;
    // The partition's start in sectors, as HDIO_GETGEO reports it; a byte offset needs the sector
    // size as well.
    unsigned long start = 0;
};

// A scratch host whose block-device ioctls answer by the node's sizing.
class BlockHost : public TestSupport::ScratchHostIo {
public:
    int open(const char* path, int flags, mode_t mode = 0) override
    {
        const int fd = ScratchHostIo::open(path, flags, mode);
        // An ioctl brings just a descriptor, so the path is kept here. A descriptor number that is
        // used again gets the newer path.
        if (fd >= 0)
            paths[fd] = path;
        return fd;
    }
    int ioctl(int fd, unsigned long request, void* argument) override
    {
        // A path that was given no sizing gets a default one through the map's operator: size 0,
        // sectors of 512 bytes and start 0.
        const Sizing& node = sizing[paths[fd]];
        switch (request) {
        case BLKGETSIZE64:
            return answer(node.bytes, [&] { *static_cast<std::uint64_t*>(argument) = node.size; });
        case BLKGETSIZE:
            return answer(node.blocks, [&] { *static_cast<unsigned long*>(argument) = node.count; });
        case BLKSSZGET:
            if (node.sectorError != 0) {
                errno = node.sectorError;
                return -1;
            }
            *static_cast<int*>(argument) = node.sectorSize;
            return 0;
        case HDIO_GETGEO:
            return answer(node.geometry, [&] { static_cast<hd_geometry*>(argument)->start = node.start; });
        default:
            errno = ENOTTY;
            return -1;
        }
    }
    void node(const std::string& path, Sizing answers = {})
    {
        createFile(path);
        sizing[path] = answers;
    }

    std::map<std::string, Sizing> sizing;

private:
    // Runs the fill step only for a request that answers; a refusal leaves the caller's argument
    // untouched and sets ENOTTY.
    template <class Fill>
    static int answer(bool answers, Fill fill)
    {
        if (!answers) {
            errno = ENOTTY;
            return -1;
        }
        fill();
        return 0;
    }

    std::map<int, std::string> paths;
};

// The length is bounded by the field, so a mount point that fills it without an ending zero is
// read no further than its end.
std::vector<std::string> mountPointsOf(const std::vector<LinuxExtentsInfoProvider::ExtentInfo_struct>& extents)
{
    std::vector<std::string> mountPoints;
    for (const auto& extent : extents)
        mountPoints.emplace_back(extent.mountPoint, strnlen(extent.mountPoint, sizeof extent.mountPoint));
    return mountPoints;
}

} // namespace

TEST(DiskExtents, AMountedPartitionOfTheDrivesNodeIsItsExtent)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine());
    for (const char* node : {"/dev/sdb", "/dev/tvork/c0d1"}) {
        DriveWithExtents drive(node);
        std::list<ManageableDevice*>& extents = drive.extents();
        ASSERT_EQ(extents.size(), 1u) << node;
        const REVEVAD_DISK_EXTENT_INFO info = extentInfo(extents.front());
        // The unary plus passes a promoted copy, so the check binds no reference to the record's
        // own field.
        EXPECT_EQ(+info.extentIndex, 0u);
        EXPECT_EQ(+info.startOffset, 2048u * 512);
        // The size is expected in whole sectors; 10000000000 is exactly 19531250 sectors of 512
        // bytes, so the rounding takes nothing away here.
        EXPECT_EQ(+info.extentSize, 10000000000ULL / 512 * 512);
        EXPECT_EQ(+info.mountPointCount, 1u);
        EXPECT_STREQ(info.mountPoint, "/data");
        EXPECT_EQ(extents.front()->identifier(), "extent 0");
        EXPECT_EQ(extents.front()->objectType(), ObjectType::diskExtent);
    }
}

TEST(DiskExtents, WithoutANodeOrForAnotherChildTypeThereAreNoExtents)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine());
    DriveWithExtents other("/dev/sdb");
    EXPECT_TRUE(other.extents(ObjectType::physicalDisk).empty());
    DriveWithExtents unnamed("");
    EXPECT_TRUE(unnamed.extents().empty());
    DriveWithExtents refused("/dev/sdb");
    // Set after the chain is built and before discovery reads the drive information, so the name
    // is refused although the node has one.
    refused.information->refuse = true;
    EXPECT_TRUE(refused.extents().empty());
    DriveWithExtents unmounted("/dev/sda");
    EXPECT_TRUE(unmounted.extents().empty());
}

TEST(DiskExtents, EachMountPointOfThePartitionsIsAnExtentInByteOrder)
{
    BlockHost host;
    host.node("/dev/sdb", Sizing{true, 300});
    // By position: 100 bytes, no block count, sectors of 512 bytes, and a start at sector 2048,
    // which makes byte 1048576.
    host.node("/dev/sdb1", Sizing{true, 100, false, 0, 0, 512, true, 2048});
    host.node("/dev/sdb2", Sizing{true, 200, false, 0, 0, 512, true, 4096});
    // The tables overlap on purpose: /boot stands in both and must give one extent, while
    // /dev/sdb2 has a different mount point in each and must give two. The second table names sdb2
    // first, so the expected order cannot come from the reading order alone.
    host.createFile("/etc/mtab", "/dev/sdb1 /boot ext4 rw 0 0\n/dev/sdb2 / ext4 rw 0 0\n");
    host.createFile("/etc/fstab", "/dev/sdb2 /mnt/alt ext4 defaults 0 0\n/dev/sdb1 /boot ext4 defaults 0 0\n");
    std::vector<LinuxExtentsInfoProvider::ExtentInfo_struct> extents;
    LinuxExtentsInfoProvider().BuildExtentList("/dev/sdb", extents);
    ASSERT_EQ(mountPointsOf(extents), (std::vector<std::string>{"/boot", "/", "/mnt/alt"}));
    for (std::uint32_t e = 0; e < extents.size(); ++e)
        EXPECT_EQ(extents[e].extentNumber, e);
    EXPECT_STREQ(extents[0].deviceName, "/dev/sdb1");
    EXPECT_EQ(extents[0].startingOffset, 2048u * 512);
    EXPECT_EQ(extents[1].startingOffset, 4096u * 512);
    EXPECT_EQ(extents[2].size, 200u);
}

// Both spellings of a number come before the next number, hence sdb1, sdbp1, sdb2. The node sdb16
// is past the limit, c0d01 lacks the p that its family needs, and a dm node belongs to no
// recognised family, so not even its own name is listed.
TEST(DiskExtents, PartitionsAreTheNodesOfTheRecognisedFamiliesUpTo15)
{
    BlockHost host;
    for (const char* node : {"/dev/sdb", "/dev/sdb1", "/dev/sdbp1", "/dev/sdb2", "/dev/sdb16", "/dev/tvork/c0d0",
                             "/dev/tvork/c0d0p0", "/dev/tvork/c0d0p1", "/dev/tvork/c0d01", "/dev/dm-3", "/dev/dm-3p1"})
        host.node(node);
    const LinuxExtentsInfoProvider provider;
    std::vector<std::string> names;
    provider.GetPartitionNames("/dev/sdb", names);
    EXPECT_EQ(names, (std::vector<std::string>{"/dev/sdb", "/dev/sdb1", "/dev/sdbp1", "/dev/sdb2"}));
    names.clear();
    provider.GetPartitionNames("/dev/tvork/c0d0", names);
    EXPECT_EQ(names, (std::vector<std::string>{"/dev/tvork/c0d0", "/dev/tvork/c0d0p0", "/dev/tvork/c0d0p1"}));
    names.clear();
    provider.GetPartitionNames("/dev/dm-3", names);
    EXPECT_TRUE(names.empty());
}

TEST(DiskExtents, AnExtentOfTheMountTablesIsListedEvenWhenItsSizeIsNotKnown)
{
    BlockHost host;
    host.node("/dev/sdc");
    // Both size requests are refused, so the partition has no known size and the extent keeps 0
    // for size and start.
    host.node("/dev/sdc1", Sizing{false});
    const std::string longMount = "/" + std::string(99, 'm');
    host.createFile("/etc/fstab", "/dev/sdc1 " + longMount + " ext4 defaults 0 0\n");
    std::vector<LinuxExtentsInfoProvider::ExtentInfo_struct> extents;
    LinuxExtentsInfoProvider().BuildExtentList("/dev/sdc", extents);
    ASSERT_EQ(extents.size(), 1u);
    // The mount point is 100 characters long and its first 80 must arrive; the explicit length
    // keeps the comparison from needing an ending zero.
    EXPECT_EQ(std::string(extents[0].mountPoint, 80), longMount.substr(0, 80));
    EXPECT_EQ(extents[0].size, 0u);
    EXPECT_EQ(extents[0].startingOffset, 0u);
}

TEST(DiskExtents, TheSizeFallsBackToTheBlockCountAndTheSectorSizeTo512)
{
    struct Case {
        Sizing sizing;
        bool found;
        unsigned long long size;
        unsigned long long start;
    };
    // The start is sectors times sector size: 8 * 4096 = 32768. Without a byte size, the block
    // count serves: 2048 * 512 = 1048576. EINVAL and EBADRQC on the sector size mean 512, so start
    // 10 becomes 5120, while EIO fails the call with size 0. Refused geometry also fails it, but
    // the size already found, 4096, remains.
    const Case cases[] = {
        {Sizing{true, 4096, false, 0, 0, 4096, true, 8}, true, 4096, 32768},
        {Sizing{false, 0, true, 2048, 0, 512, true, 0}, true, 1048576, 0},
        {Sizing{false, 0, true, 2048, EINVAL, 0, true, 10}, true, 1048576, 5120},
        {Sizing{false, 0, true, 2048, EBADRQC, 0, true, 0}, true, 1048576, 0},
        {Sizing{true, 4096, false, 0, EIO, 0, true, 0}, false, 0, 7},
        {Sizing{true, 4096, false, 0, 0, 512, false, 0}, false, 4096, 7},
        {Sizing{false}, false, 0, 7},
    };
    for (const Case& c : cases) {
        BlockHost host;
        host.node("/dev/sdd", c.sizing);
        // The values 7 and 9 show what a failed call leaves alone: the start stays 7 in the
        // failing cases, while the size becomes 0 or the size found.
        unsigned long long start = 7;
        unsigned long long size = 9;
        EXPECT_EQ(LinuxExtentsInfoProvider::GetBlockDeviceSize("/dev/sdd", start, size), c.found);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(start, c.start);
    }
    TestSupport::ScratchHostIo none;
    unsigned long long start = 7;
    unsigned long long size = 9;
    // There is no such node, so the call ends before the size is touched and it is still 9; a node
    // that refuses its size gives 0 instead.
    EXPECT_FALSE(LinuxExtentsInfoProvider::GetBlockDeviceSize("/dev/sde", start, size));
    EXPECT_EQ(size, 9u);
    EXPECT_FALSE(LinuxExtentsInfoProvider::isExistent(""));
}
