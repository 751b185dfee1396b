#include <cstring>

#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>

#include <gtest/gtest.h>

#include "platform/kernel/VorkDriverInterface.h"
#include "support/HostFiles.h"
#include "support/SimulatedMachine.h"

// The logical drives of a SAS host's remote controller are disks of the operating system after
// the host's own: block-driver nodes that name them by their identifier and their external LUN
// address, SCSI disks that answer with their identifier, each counted and registered apart from
// the host's own logical drive of the same number.
namespace {

std::string sasMachine(const char* family)
{
    return std::string(R"({
  "controllers": [{
    "model": "Vantis Mundal", "family": ")") +
           family + R"(", "slot": 3, "serialNumber": "HOST01", "firmware": "6.60",
    "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}],
    "arrays": [{"drives": ["1I:1:1"], "logicalDrives": [{"raid": "0", "size": "100 GB", "uniqueId": "600508B1001C00000000000000000001"}]}],
    "remoteControllers": [{
      "model": "Vantis Orvane 2000 SAS", "serialNumber": "REMOTE01", "firmware": "J200",
      "drives": [{"port": "1E", "box": 1, "bay": 1, "size": "600 GB", "type": "sas", "serialNumber": "D11", "model": "TARSEL EG0600"}],
      "arrays": [{"drives": ["1E:1:1"], "logicalDrives": [
        {"raid": "0", "size": "200 GB", "uniqueId": "600508B1001C00000000000000000011"},
        {"raid": "0", "size": "300 GB", "uniqueId": "600508B1001C00000000000000000012"}]}]
    }]
  }]
})";
}

class ExternalLogicalDriveDisksTest : public ::testing::Test {
protected:
    std::string text(const char* path) { return TestSupport::hostFileText(path); }

    // The identifier of the first descriptor of the disk's device identification page.
    std::string pageIdentifier(const char* disk)
    {
        const int fd = host.open(disk, O_RDWR);
        EXPECT_GE(fd, 0) << disk;
        unsigned char cdb[6] = {0x12, 0x01, 0x83, 0x00, 0x60, 0x00};
        unsigned char data[96] = {};
        unsigned char sense[32] = {};
        sg_io_hdr_t request{};
        request.interface_id = 'S';
        request.dxfer_direction = SG_DXFER_FROM_DEV;
        request.cmd_len = sizeof cdb;
        request.cmdp = cdb;
        request.dxfer_len = sizeof data;
        request.dxferp = data;
        request.mx_sb_len = sizeof sense;
        request.sbp = sense;
        request.timeout = 2000;
        EXPECT_EQ(host.ioctl(fd, SG_IO, &request), 0) << disk;
        host.close(fd);
        static const char digits[] = "0123456789ABCDEF";
        std::string hex;
        for (int b = 8; b < 24; ++b) {
            hex += digits[data[b] >> 4];
            hex += digits[data[b] & 0xF];
        }
        return hex;
    }

    TestSupport::SimulatedMachine machine{sasMachine("sas")};
    Platform::HostIo& host = Platform::host();
};

TEST_F(ExternalLogicalDriveDisksTest, BlockDriverNodesFollowTheHostsOwn)
{
    EXPECT_NE(text("/proc/driver/tvork/tvork0").find("Logical drives: 3\n"), std::string::npos);
    EXPECT_EQ(text("/sys/block/tvork!c0d0/device/unique_id"), "600508B1001C00000000000000000001\n");
    EXPECT_EQ(text("/sys/block/tvork!c0d0/device/lunid"), "0x0000004000000000\n");
    EXPECT_EQ(text("/sys/block/tvork!c0d1/device/unique_id"), "600508B1001C00000000000000000011\n");
    EXPECT_EQ(text("/sys/block/tvork!c0d1/device/lunid"), "0x0000014001000000\n");
    EXPECT_EQ(text("/sys/block/tvork!c0d2/device/unique_id"), "600508B1001C00000000000000000012\n");
    EXPECT_EQ(text("/sys/block/tvork!c0d2/device/lunid"), "0x0100014001000000\n");
    EXPECT_EQ(text("/sys/block/sdc/size"), "585937500\n");
}

TEST_F(ExternalLogicalDriveDisksTest, ANodeReportsTheExternalLunAndItsOwnUsers)
{
    const int external = host.open("/dev/tvork/c0d1", O_RDONLY);
    ASSERT_GE(external, 0);
    Kernel::Vork::LunInformation information{};
    EXPECT_EQ(host.ioctl(external, Kernel::Vork::GET_LUN_INFORMATION, &information), 0);
    EXPECT_EQ(information.lunId, 0x40010000U);
    EXPECT_EQ(information.openCount, 1);
    EXPECT_EQ(text("/sys/block/tvork!c0d1/device/usage_count"), "1\n");
    // The host's own logical drive 0 is another drive.
    EXPECT_EQ(text("/sys/block/tvork!c0d0/device/usage_count"), "0\n");
    host.close(external);
    EXPECT_EQ(text("/sys/block/tvork!c0d1/device/usage_count"), "0\n");
}

TEST_F(ExternalLogicalDriveDisksTest, DisksAnswerWithTheRemoteDrivesIdentifier)
{
    EXPECT_EQ(pageIdentifier("/dev/sda"), "600508B1001C00000000000000000001");
    EXPECT_EQ(pageIdentifier("/dev/sdb"), "600508B1001C00000000000000000011");
    EXPECT_EQ(pageIdentifier("/dev/sdc"), "600508B1001C00000000000000000012");
}

// The older family presents no external logical drive: its remote controller's logical
// drives are no disks of the host.
TEST(ExternalLogicalDriveDisks, NoneBehindAnOlderFamilyHost)
{
    TestSupport::SimulatedMachine machine{sasMachine("legacy")};
    EXPECT_NE(TestSupport::hostFileText("/proc/driver/tvork/tvork0").find("Logical drives: 1\n"), std::string::npos);
    EXPECT_EQ(Platform::host().access("/sys/block/tvork!c0d1", F_OK), -1);
}

} // namespace
