/*
 * Checks the scratch host that takes the place of the real one for as long as it lives. Its
 * constructor makes Platform::host() return it and its destructor brings the earlier host back, so
 * a test holds it in a local variable. The test sets up files, memory and answers on the object
 * itself, then makes its calls through Platform::host() and looks at the recorded calls
 * afterwards.
 */
#include "support/ScratchHostIo.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Host.h"

namespace {

TEST(ScratchHostIoTest, InstallsItselfAndRestoresThePreviousHost)
{
    Platform::HostIo* before = &Platform::host();
    {
        // The inner block ends this object's life before the last comparison, which needs the
        // destructor to have run.
        TestSupport::ScratchHostIo scratch;
        EXPECT_EQ(&Platform::host(), &scratch);
    }
    EXPECT_EQ(&Platform::host(), before);
}

TEST(ScratchHostIoTest, AbsolutePathsLiveInTheScratchFolder)
{
    TestSupport::ScratchHostIo scratch;
    scratch.createFile("/dev/disk/by-id/usb-Stick", "x");
    std::vector<std::string> names;
    ASSERT_EQ(Platform::host().listDirectory("/dev/disk/by-id/", names), 0);
    // Searches for the one name, so other entries such as "." do not matter.
    EXPECT_NE(std::find(names.begin(), names.end(), "usb-Stick"), names.end());
    EXPECT_EQ(Platform::host().access("/dev/disk/by-id/usb-Stick", F_OK), 0);
    EXPECT_EQ(Platform::host().access("/dev/disk/by-id/usb-Other", F_OK), -1);

    // mkdir makes only the last folder of a path, so the parent has to exist in the scratch folder
    // first.
    scratch.createDirectory("/tmp");
    ASSERT_EQ(Platform::host().mkdir("/tmp/mnt1", 0755), 0);
    EXPECT_TRUE(std::filesystem::is_directory(scratch.scratchPath("/tmp/mnt1")));
}

TEST(ScratchHostIoTest, PhysicalMemoryComesFromTheImage)
{
    TestSupport::ScratchHostIo scratch;
    // The physical address serves as the file offset: what is stored at 0xF0010 is read back with
    // pread at 0xF0010.
    scratch.writePhysicalMemory(0xF0010, {'$', 'I', 'P', 'L'});
    const int fd = Platform::host().open("/dev/mem", O_RDONLY);
    ASSERT_GE(fd, 0);
    char bytes[4] = {};
    EXPECT_EQ(Platform::host().pread(fd, bytes, 4, 0xF0010), 4);
    // The four bytes carry no terminating zero, so the length is given.
    EXPECT_EQ(std::string(bytes, 4), "$IPL");
    Platform::host().close(fd);
}

TEST(ScratchHostIoTest, KnobsAnswerAndCallsAreRecorded)
{
    TestSupport::ScratchHostIo scratch;
    scratch.effectiveUser = 500;
    scratch.mountResult = -1;
    scratch.mountErrno = EBUSY;
    scratch.programExitStatus["/bin/mount"] = 32;
    scratch.environment["LINES"] = "24";

    EXPECT_EQ(Platform::host().geteuid(), 500u);
    errno = 0;
    EXPECT_EQ(Platform::host().mount("/dev/sdb1", "/tmp/mnt1", "vfat", 0, nullptr), -1);
    EXPECT_EQ(errno, EBUSY);
    EXPECT_EQ(Platform::host().runProgram({"/bin/mount", "/dev/sdb1"}, false), 32);
    // No exit status was set for /bin/umount, so it counts as a success with 0.
    EXPECT_EQ(Platform::host().runProgram({"/bin/umount", "/dev/sdb1"}, true), 0);
    EXPECT_STREQ(Platform::host().getenv("LINES"), "24");
    EXPECT_EQ(Platform::host().getenv("HOME"), nullptr);

    // The refused mount is recorded too. The size is asserted because the next line indexes the
    // list.
    ASSERT_EQ(scratch.mounts.size(), 1u);
    EXPECT_EQ(scratch.mounts[0].target, "/tmp/mnt1");
    EXPECT_EQ(scratch.programRuns.size(), 2u);
    EXPECT_EQ(scratch.programRuns[1].arguments, (std::vector<std::string>{"/bin/umount", "/dev/sdb1"}));
    EXPECT_TRUE(scratch.programRuns[1].discardOutput);
}

} // namespace
