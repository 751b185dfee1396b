// The holders of an array controller's opened node, over a scratch host whose files stand
// for the driver's entries and nodes.
#include <cerrno>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "libtrsimgr/VTDRIVERS/OpenVorkFd.h"
#include "standins/TestClocks.h"
#include "support/ScratchHostIo.h"

namespace {

// A scratch host on which the first opens of some paths fail.
class FlakyHost : public TestSupport::ScratchHostIo {
public:
    int open(const char* path, int flags, mode_t mode = 0) override
    {
        ++attempts[path];
        auto failing = failures.find(path);
        if (failing != failures.end() && failing->second > 0) {
            --failing->second;
            errno = EBUSY;
            return -1;
        }
        return ScratchHostIo::open(path, flags, mode);
    }

    std::map<std::string, int> failures;
    std::map<std::string, int> attempts;
};

class OpenVorkFdTest : public ::testing::Test {
protected:
    FlakyHost host;
    TrsimgrTest::SteppingClock clock;
    TrsimgrTest::ScopedClock scoped{clock};
};

} // namespace

TEST_F(OpenVorkFdTest, AControllerNodeIsTakenOnlyWhenTheDriverListsTheController)
{
    struct Case {
        bool procEntry;
        const char* nodes[3];
        const char* opened; // null: none
    };
    const Case cases[] = {
        {false, {"/dev/tvork/c2d0"}, nullptr},
        {true, {}, nullptr},
        {true, {"/dev/tvork/c2d0"}, "/dev/tvork/c2d0"},
        {true, {"/dev/tvork/c2d0", "/dev/tvork-c2d0"}, "/dev/tvork-c2d0"},
        {true, {"/dev/tvork-c2d0", "/dev/tvork/c2d0/tvork/c2d0"}, "/dev/tvork/c2d0/tvork/c2d0"},
    };
    for (const Case& c : cases) {
        FlakyHost scratch;
        if (c.procEntry)
            scratch.createFile("/proc/driver/tvork/tvork2");
        for (const char* node : c.nodes) {
            if (node != nullptr)
                scratch.createFile(node);
        }
        const OpenVorkFd holder(2);
        EXPECT_EQ(holder.isValid(), c.opened != nullptr) << c.procEntry;
        EXPECT_EQ(holder.path(), c.opened != nullptr ? c.opened : "") << c.procEntry;
    }
}

TEST_F(OpenVorkFdTest, ALogicalDriveNodeIsOpenedAgainAfterAPauseAtMostThreeMoreTimes)
{
    host.createFile("/dev/tvork/c0d1");
    struct Case {
        int failures;
        bool valid;
        int attempts;
    };
    for (const Case& c : {Case{0, true, 1}, Case{2, true, 3}, Case{3, true, 4}, Case{4, false, 4}}) {
        host.failures["/dev/tvork/c0d1"] = c.failures;
        host.attempts.clear();
        const std::uint64_t waitedBefore = clock.waitedMicroseconds();
        const OpenVorkFd holder(std::string("c0d1"));
        EXPECT_EQ(holder.isValid(), c.valid) << c.failures;
        EXPECT_EQ(host.attempts["/dev/tvork/c0d1"], c.attempts) << c.failures;
        EXPECT_EQ(clock.waitedMicroseconds() - waitedBefore, 100000u * (c.attempts - 1)) << c.failures;
    }
    host.failures["/dev/nadr0"] = 1;
    host.createFile("/dev/nadr0");
    EXPECT_TRUE(OpenNADRforESX_Fd(std::string("/dev/nadr0")).isValid());
}

TEST_F(OpenVorkFdTest, TheOtherDriversNodesAreOpenedWhenTheyExist)
{
    EXPECT_FALSE(OpenNADRforLinux_Fd(1u).isValid());
    EXPECT_EQ(host.attempts["/dev/sg1"], 0);
    host.createFile("/dev/sg1");
    host.createFile("/dev/nadr1");
    host.createFile("/dev/ormel1");
    EXPECT_EQ(OpenNADRforLinux_Fd(1u).path(), "/dev/sg1");
    EXPECT_EQ(OpenNADRforESX_Fd(1u).path(), "/dev/nadr1");
    EXPECT_EQ(OpenORMELforESX_Fd(1u).path(), "/dev/ormel1");
}

TEST_F(OpenVorkFdTest, ANodeIsMountedWhenAMountedDeviceNameBeginsWithItsPath)
{
    host.createFile("/dev/tvork/c0d1");
    host.createFile("/dev/tvork/c0d2");
    const OpenVorkFd first(std::string("c0d1"));
    const OpenVorkFd second(std::string("c0d2"));
    EXPECT_FALSE(first.isMounted()); // no mount table
    host.createFile("/etc/mtab", "proc /proc proc rw 0 0\n/dev/tvork/c0d1p2 /home ext4 rw 0 0\n");
    EXPECT_TRUE(first.isMounted());
    EXPECT_FALSE(second.isMounted());
    EXPECT_FALSE(OpenVorkFd(7u).isMounted());
}
