// What the simulated machine offers the array-controller block driver and the 2.4 kernels'
// SCSI layer: partition nodes of the logical drives, their mounts under both device names,
// big passthroughs of 32 chunks, and the send-command ioctl of the disks.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <linux/hdreg.h>
#include <scsi/scsi_ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "platform/kernel/VorkDriverInterface.h"
#include "support/HostFiles.h"
#include "support/SimulatedMachine.h"

namespace {

// The fault makes command 0x00 (TEST UNIT READY) end with SCSI status 2 and the given sense bytes,
// which the last test looks for.
class BlockDriverNodesTest : public ::testing::Test {
protected:
    TestSupport::SimulatedMachine machine{TestSupport::smallMachine(R"(,
  "faults": [{"kind": "status", "controller": 0, "scsiCommand": "0x00", "scsiStatus": 2, "sense": "70000600"}])")};
    // Declared after the machine, so the host is asked for once the simulated machine has been set
    // up.
    Platform::HostIo& host = Platform::host();
};

// A send-command buffer: the two lengths, the command block, room for the data.
std::vector<std::uint8_t> sendCommandBuffer(const std::vector<std::uint8_t>& cdb, std::uint32_t in, std::uint32_t out)
{
    // The ioctl puts its answer over the command block, from offset 8 on, while data to be sent
    // follows the block. The larger of the two lengths therefore leaves room for either direction.
    std::vector<std::uint8_t> buffer(8 + cdb.size() + std::max(in, out) + 3, 0);
    std::memcpy(buffer.data(), &in, 4);
    std::memcpy(buffer.data() + 4, &out, 4);
    std::memcpy(buffer.data() + 8, cdb.data(), cdb.size());
    return buffer;
}

} // namespace

TEST_F(BlockDriverNodesTest, PartitionsOfALogicalDriveHaveBlockDriverNodes)
{
    struct stat status {};
    ASSERT_EQ(host.stat("/dev/tvork/c0d1p1", &status), 0);
    EXPECT_TRUE(S_ISBLK(status.st_mode));
    EXPECT_EQ(major(status.st_rdev), Kernel::Vork::FIRST_MAJOR);
    // Each disk owns a run of minors whose first is the whole disk: disk 1, partition 1 is one
    // past the start of the second run.
    EXPECT_EQ(minor(status.st_rdev), Kernel::Vork::MINORS_PER_DISK + 1);
    EXPECT_NE(host.stat("/dev/tvork/c0d1p2", &status), 0);
    const int fd = host.open("/dev/tvork/c0d1p1", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    std::uint64_t bytes = 0;
    EXPECT_EQ(host.ioctl(fd, BLKGETSIZE64, &bytes), 0);
    // Whole sectors only; 10000000000 bytes are exactly 19531250 of them.
    EXPECT_EQ(bytes, 10000000000ULL / 512 * 512);
    hd_geometry geometry{};
    EXPECT_EQ(host.ioctl(fd, HDIO_GETGEO, &geometry), 0);
    EXPECT_EQ(geometry.start, 2048u);
    host.close(fd);
    // The leading space and the line end make the whole name match, so a longer one such as
    // c0d1p10 would not pass.
    EXPECT_NE(TestSupport::hostFileText("/proc/partitions").find(" tvork/c0d1p1\n"), std::string::npos);
}

TEST_F(BlockDriverNodesTest, AMountIsListedUnderBothNamesOfItsDevice)
{
    for (const char* table : {"/etc/mtab", "/etc/fstab"}) {
        const std::string text = TestSupport::hostFileText(table);
        EXPECT_NE(text.find("/dev/sdb1 /data ext4"), std::string::npos) << table;
        EXPECT_NE(text.find("/dev/tvork/c0d1p1 /data ext4"), std::string::npos) << table;
    }
}

TEST_F(BlockDriverNodesTest, ABigPassthroughMayUseAllOf32Chunks)
{
    std::vector<std::uint8_t> data(32 * 1024, 0);
    Kernel::Vork::BigPassthroughCommand record{};
    record.lunAddress[3] = 0x40;
    // READ(10) for 64 blocks of 512 bytes, which is exactly the 32768 bytes of the buffer.
    const std::uint8_t cdb[] = {0x28, 0, 0, 0, 0, 0, 0, 0, 64, 0};
    record.request.cdbLength = sizeof cdb;
    std::memcpy(record.request.cdb, cdb, sizeof cdb);
    // The direction sits in the top two bits of this byte.
    record.request.typeAttributeDirection = Kernel::Vork::DIRECTION_READ << 6;
    record.dataLength = static_cast<std::uint32_t>(data.size());
    // 32768 bytes in chunks of 1024 take all 32 chunks.
    record.chunkSize = 1024;
    record.dataBuffer = reinterpret_cast<std::uintptr_t>(data.data());
    const int fd = host.open("/dev/tvork/c0d0", O_RDONLY);
    EXPECT_EQ(host.ioctl(fd, Kernel::Vork::BIG_PASSTHROUGH, &record), 0);
    // One byte more would need a 33rd chunk. The call must be refused before any data moves, since
    // the buffer has not grown.
    record.dataLength = 32 * 1024 + 1;
    EXPECT_EQ(host.ioctl(fd, Kernel::Vork::BIG_PASSTHROUGH, &record), -1);
    EXPECT_EQ(errno, EINVAL);
    host.close(fd);
}

TEST_F(BlockDriverNodesTest, DisksAnswerTheSendCommandIoctl)
{
    const int fd = host.open("/dev/sda", O_RDWR);
    ASSERT_GE(fd, 0);
    std::vector<std::uint8_t> inquiry = sendCommandBuffer({0x12, 0, 0, 0, 36, 0}, 0, 36);
    ASSERT_EQ(host.ioctl(fd, SCSI_IOCTL_SEND_COMMAND, inquiry.data()), 0);
    // The first 8 skips the two lengths, the second the INQUIRY bytes before the vendor name.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(inquiry.data()) + 8 + 8, 6), "TARSEL");
    std::vector<std::uint8_t> written(512, 0x3C);
    // WRITE(10) of one block at block 7.
    std::vector<std::uint8_t> write = sendCommandBuffer({0x2A, 0, 0, 0, 0, 7, 0, 0, 1, 0}, 512, 0);
    // The data goes behind the two lengths and the 10-byte command block.
    std::memcpy(write.data() + 8 + 10, written.data(), written.size());
    ASSERT_EQ(host.ioctl(fd, SCSI_IOCTL_SEND_COMMAND, write.data()), 0);
    std::vector<std::uint8_t> back(512, 0);
    // Read back by another way than the ioctl, at byte 3584, to show that the block reached the
    // disk.
    EXPECT_EQ(host.pread(fd, back.data(), back.size(), 7 * 512), 512);
    EXPECT_EQ(back, written);
    std::vector<std::uint8_t> unitReady = sendCommandBuffer({0, 0, 0, 0, 0, 0}, 0, 0);
    // A command the disk fails gives its SCSI status as a positive result, not -1; the sense bytes
    // then stand where data would, from offset 8.
    EXPECT_EQ(host.ioctl(fd, SCSI_IOCTL_SEND_COMMAND, unitReady.data()), 2);
    EXPECT_EQ(unitReady[8], 0x70);
    host.close(fd);
}
