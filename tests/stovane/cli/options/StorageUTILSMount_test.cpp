/*
 * Checks how a removable device is mounted at a temporary mount point, against a scratch host that
 * records mount calls and answers with a chosen result. One test goes through the outcomes of the
 * mount call itself, the other through mount points that must be refused before any mount is
 * tried. Both look at the return value, the separate flag that tells whether this call mounted the
 * device, and the printed text.
 */
#include "cli/options/StorageUTILS.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include <unistd.h>

#include "support/ScratchHostIo.h"

namespace {

constexpr const char DEVICE[] = "/dev/disk/by-id/usb-Stick-part1";
constexpr const char MOUNT_POINT[] = "/tmp/mnt1/";
constexpr const char NO_MOUNT_POINT[] = "ERROR: could not create temporary mount point\n";

class MountTest : public ::testing::Test {
protected:
    // The scratch directories really belong to the user running the tests, so the host must report
    // that same user for the ownership check to pass.
    void SetUp() override { m_host.effectiveUser = ::geteuid(); }

    bool mount(bool& mounted)
    {
        StorageUTILS utils(&m_output, false, false);
        return utils.mountRemovableDevice(DEVICE, MOUNT_POINT, mounted);
    }

    TestSupport::ScratchHostIo m_host;
    std::ostringstream m_output;
};

// What the mount call answers, followed by what the caller must see. The two flags differ for
// EBUSY: the call succeeds, yet nothing was mounted by it.
struct MountCase {
    int result;
    int error;
    bool succeeds;
    bool mounted;
    const char* output;
};

// A device that is already mounted counts as success, but was not mounted here.
TEST_F(MountTest, MountsVfatAndTellsWhetherItMountedAnything)
{
    const MountCase cases[] = {
        {0, 0, true, true, ""},
        {-1, EBUSY, true, false, ""},
        {-1, EIO, false, false, "ERROR could not mount device\nerrno=5\n"},
    };
    for (const MountCase& item : cases) {
        m_host.mounts.clear();
        m_output.str("");
        m_host.mountResult = item.result;
        m_host.mountErrno = item.error;
        // Starts as the opposite of the expected value, so a call that leaves the flag unset fails
        // the test.
        bool mounted = !item.mounted;
        EXPECT_EQ(mount(mounted), item.succeeds) << item.error;
        EXPECT_EQ(mounted, item.mounted) << item.error;
        EXPECT_EQ(m_output.str(), item.output) << item.error;
        // Stops the test here when no call was recorded, since the next lines read the first
        // element.
        ASSERT_EQ(m_host.mounts.size(), 1u);
        EXPECT_EQ(m_host.mounts[0].source, DEVICE);
        EXPECT_EQ(m_host.mounts[0].target, MOUNT_POINT);
        EXPECT_EQ(m_host.mounts[0].fileSystemType, "vfat");
        EXPECT_EQ(m_host.mounts[0].flags, 0u);
        // The directory stays in place between the cases, so the second and third also show that
        // an existing directory of the user is accepted.
        EXPECT_TRUE(std::filesystem::is_directory(m_host.scratchPath("/tmp/mnt1")));
    }
}

// The mount point must be a real directory of this user: never a planted link, never
// something that is no directory, never another user's directory.
TEST_F(MountTest, RefusesAMountPointThatIsNotOwnDirectory)
{
    const std::filesystem::path mountPoint = m_host.scratchPath("/tmp/mnt1");
    const std::filesystem::path elsewhere = m_host.scratchPath("/etc");
    m_host.createDirectory("/etc");
    m_host.createDirectory("/tmp");
    const auto plantLink = [&] { std::filesystem::create_directory_symlink(elsewhere, mountPoint); };
    const auto plantFile = [&] { m_host.createFile("/tmp/mnt1"); };
    const auto otherOwner = [&] {
        m_host.createDirectory("/tmp/mnt1");
        // The directory keeps its real owner; shifting the reported user by one makes it look like
        // somebody else's.
        m_host.effectiveUser = ::geteuid() + 1;
    };
    // The lambdas have different types, so each is wrapped in the same function type to fit in one
    // list.
    for (const auto& plant : {std::function<void()>(plantLink), std::function<void()>(plantFile),
                              std::function<void()>(otherOwner)}) {
        // Clears what the previous round planted. For a link this removes the link itself, not the
        // directory it leads to.
        std::filesystem::remove_all(mountPoint);
        m_host.effectiveUser = ::geteuid();
        m_output.str("");
        m_host.mounts.clear();
        plant();
        bool mounted = true;
        EXPECT_FALSE(mount(mounted));
        EXPECT_FALSE(mounted);
        EXPECT_EQ(m_output.str(), NO_MOUNT_POINT);
        EXPECT_TRUE(m_host.mounts.empty());
    }
    // Nothing was created through the planted link either.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

} // namespace
