/*
 * Checks the listing of removable media and the mounting and unmounting of devices against a
 * scratch host in place of the real one. The tests put device entries or plain files into the
 * host, or set exit statuses for programs, then call the functions and compare the returned map or
 * result. For mounts they also read back the recorded program runs, since the order and the exact
 * arguments matter.
 */
#include "common/RemovableMedia.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/ScratchHostIo.h"

namespace {

using Common::createDirectories;
using Common::getRemovableMediaDevices;
using Common::mountDevice;
using Common::unmountDevice;
using Devices = std::map<std::string, std::string>;

const std::string byId = "/dev/disk/by-id/";

class RemovableMediaTest : public ::testing::Test {
protected:
    void addEntries(const std::vector<std::string>& names)
    {
        // The directory is made even when names is empty.
        host.createDirectory(byId);
        for (const std::string& name : names)
            host.createFile(byId + name);
    }

    TestSupport::ScratchHostIo host;
};

struct MediaCase {
    const char* what;
    std::vector<std::string> entries;
    Devices expected;
};

TEST_F(RemovableMediaTest, OffersUsbDisksByTheirEntries)
{
    // A label is the entry name without "usb-" and with underscores turned into spaces:
    // "usb-Acme_Stick-0:0" becomes "Acme Stick-0:0". A disk that has partitions is replaced by
    // them, so "usb-A-0:0" disappears once "usb-A-0:0-part1" exists. "usb-A-0:0x" merely starts
    // with the same text and stays as a disk of its own.
    const MediaCase cases[] = {
        {"disk with a partition", {"usb-Acme_Stick-0:0", "usb-Acme_Stick-0:0-part1"},
         {{byId + "usb-Acme_Stick-0:0-part1", "Acme Stick-0:0-part1"}}},
        {"disk without partitions", {"usb-Acme_Stick-0:0"}, {{byId + "usb-Acme_Stick-0:0", "Acme Stick-0:0"}}},
        {"virtual media", {"usb-QV_Vyk_LUN_01_Media_0-0:0", "usb-QV_Vyk_LUN_01_Media_1-0:1", "usb-QV_Vyk_LUN_01_Media_2-0:2"},
         {{byId + "usb-QV_Vyk_LUN_01_Media_2-0:2", "QV Vyk LUN 01 Media 2-0:2"}}},
        {"internal card and virtual disk", {"usb-QV_Vyk_Internal_SD-CARD_1-0:0", "usb-Acme_KVM_vmDisk-0:0"}, {}},
        {"first and tenth partitions",
         {"usb-A-0:0", "usb-A-0:0-part1", "usb-A-0:0-part10", "usb-A-0:0-part2"},
         {{byId + "usb-A-0:0-part1", "A-0:0-part1"},
          {byId + "usb-A-0:0-part10", "A-0:0-part10"},
          {byId + "usb-A-0:0-part2", "A-0:0-part2"}}},
        {"disk whose name extends another's", {"usb-A-0:0", "usb-A-0:0-part1", "usb-A-0:0x"},
         {{byId + "usb-A-0:0-part1", "A-0:0-part1"}, {byId + "usb-A-0:0x", "A-0:0x"}}},
        {"two disks", {"usb-A-0:0", "usb-A-0:0-part1", "usb-B-0:0"},
         {{byId + "usb-A-0:0-part1", "A-0:0-part1"}, {byId + "usb-B-0:0", "B-0:0"}}},
        {"not usb", {"ata-Disk_1", "wwn-0x5000"}, {}},
    };
    for (const MediaCase& c : cases) {
        // A host for each row, so that entries of one row are not found in the next.
        TestSupport::ScratchHostIo own;
        own.createDirectory(byId);
        for (const std::string& name : c.entries)
            own.createFile(byId + name);
        Devices devices;
        // The result tells whether the map has entries, so rows that expect nothing also expect
        // false.
        EXPECT_EQ(getRemovableMediaDevices(devices), !c.expected.empty()) << c.what;
        EXPECT_EQ(devices, c.expected) << c.what;
    }
}

TEST_F(RemovableMediaTest, FloppyAlone)
{
    host.createFile("/dev/fd0");
    // A longer name that starts with "fd0" must not be taken for the floppy drive. No by-id
    // directory exists here either, and the floppy must still be found.
    host.createFile("/dev/fd01");
    Devices devices;
    EXPECT_TRUE(getRemovableMediaDevices(devices));
    EXPECT_EQ(devices, (Devices{{"/dev/fd0", "Floppy Disk Drive"}}));
}

TEST_F(RemovableMediaTest, NothingFound)
{
    host.createFile("/dev/sda");
    Devices devices;
    EXPECT_FALSE(getRemovableMediaDevices(devices));
    EXPECT_TRUE(devices.empty());
}

TEST_F(RemovableMediaTest, EntriesOfTheCallerStayAndCount)
{
    // The map is added to, not cleared: "/dev/fd0" is found again and gets its new label, while
    // "/dev/other" stays although the host has no such file.
    Devices devices{{"/dev/fd0", "old label"}, {"/dev/other", "Other"}};
    host.createFile("/dev/fd0");
    EXPECT_TRUE(getRemovableMediaDevices(devices));
    EXPECT_EQ(devices, (Devices{{"/dev/fd0", "Floppy Disk Drive"}, {"/dev/other", "Other"}}));
}

TEST_F(RemovableMediaTest, MountUnmountsCreatesAndMounts)
{
    host.programExitStatus["/bin/umount"] = 1; // nothing was mounted: fine
    // Spaces, a semicolon and "$(x)" must reach the programs as part of one argument, which would
    // fail if a shell split or expanded the command.
    const std::string device = byId + "usb-A b;$(x)-0:0-part1";
    EXPECT_TRUE(mountDevice(device, "/tmp/mnt1/stick"));
    EXPECT_TRUE(std::filesystem::is_directory(host.scratchPath("/tmp/mnt1/stick")));
    // The device and then the mount point are unmounted before the mount itself, whatever those
    // two runs return.
    ASSERT_EQ(host.programRuns.size(), 3u);
    EXPECT_EQ(host.programRuns[0].arguments, (std::vector<std::string>{"/bin/umount", device}));
    EXPECT_TRUE(host.programRuns[0].discardOutput);
    EXPECT_EQ(host.programRuns[1].arguments, (std::vector<std::string>{"/bin/umount", "/tmp/mnt1/stick"}));
    EXPECT_EQ(host.programRuns[2].arguments,
              (std::vector<std::string>{"/bin/mount", "-t", "vfat", "-o", "sync", device, "/tmp/mnt1/stick"}));
    EXPECT_FALSE(host.programRuns[2].discardOutput);
}

TEST_F(RemovableMediaTest, MountReportsTheMountStatus)
{
    // Any status but 0 would do; the unmount runs before it keep their default and do not decide
    // the result.
    host.programExitStatus["/bin/mount"] = 32;
    EXPECT_FALSE(mountDevice("/dev/sdb1", "/tmp/mnt1"));
}

TEST_F(RemovableMediaTest, MountPointThatCannotBeMadeFails)
{
    // A plain file stands where the directory should be, so neither that path nor one below it can
    // become a directory.
    host.createFile("/tmp/mnt1");
    EXPECT_FALSE(mountDevice("/dev/sdb1", "/tmp/mnt1/x"));
    EXPECT_FALSE(mountDevice("/dev/sdb1", "/tmp/mnt1"));
    // Unmount runs are allowed at this point; only the mount must not have been tried.
    for (const auto& run : host.programRuns)
        EXPECT_NE(run.arguments[0], "/bin/mount");
}

TEST_F(RemovableMediaTest, UnsafePathsAreRefusedUnrun)
{
    // Both paths must be absolute and free of ".." parts and control characters such as a newline.
    // "-oremount" would otherwise reach the program as an option.
    const std::pair<std::string, std::string> cases[] = {
        {"sdb1", "/tmp/mnt1"},
        {"-oremount", "/tmp/mnt1"},
        {"/dev/sdb1", "tmp/mnt1"},
        {"/dev/../etc/shadow", "/tmp/mnt1"},
        {"/dev/sdb1", "/tmp/.."},
        {"/dev/sdb1\n", "/tmp/mnt1"},
        {"", "/tmp/mnt1"},
    };
    for (const auto& [device, mountPoint] : cases)
        EXPECT_FALSE(mountDevice(device, mountPoint)) << device << " " << mountPoint;
    EXPECT_FALSE(unmountDevice("sdb1"));
    // The refusal comes before the first unmount, so not even that has run.
    EXPECT_TRUE(host.programRuns.empty());
}

TEST_F(RemovableMediaTest, UnmountReportsTheStatus)
{
    EXPECT_TRUE(unmountDevice("/dev/sdb1"));
    host.programExitStatus["/bin/umount"] = 1;
    EXPECT_FALSE(unmountDevice("/dev/sdb1"));
    // A negative status counts as a failure just like a positive one.
    host.programExitStatus["/bin/umount"] = -1;
    EXPECT_FALSE(unmountDevice("/dev/sdb1"));
}

TEST_F(RemovableMediaTest, CreateDirectoriesAcceptsExistingOnes)
{
    host.createDirectory("/var/tmp");
    EXPECT_TRUE(createDirectories("/var/tmp/a/b/"));
    // The second call finds the whole path in place and still succeeds; the first also shows that
    // a trailing slash is accepted.
    EXPECT_TRUE(createDirectories("/var/tmp/a/b"));
    EXPECT_TRUE(std::filesystem::is_directory(host.scratchPath("/var/tmp/a/b")));
    EXPECT_FALSE(createDirectories(""));
}

} // namespace
