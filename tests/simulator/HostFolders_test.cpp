#include <cerrno>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/FileText.h"
#include "support/SimulatedMachine.h"

namespace {

using TestSupport::fileText;

namespace fs = std::filesystem;

// The files the programs make in the host's fixed folders lie in the machine's host folder
// beside the machine file, shared by every host over that file and by no other.
class HostFoldersTest : public ::testing::Test {
protected:
    // Creates the file through the host in force and writes the bytes into it; the errno of a
    // refused open, 0 when written.
    int writeThroughHost(const std::string& path, const std::string& bytes)
    {
        const int fd = host.open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return errno;
        EXPECT_EQ(host.write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        EXPECT_EQ(host.close(fd), 0);
        return 0;
    }

    TestSupport::SimulatedMachine machine{TestSupport::smallMachine()};
    Platform::HostIo& host = Platform::host();
    fs::path hostFolder = machine.file() + ".host";
    // A name no other test uses, so that the real host's folders can be checked for it.
    std::string name = "host-folders-test-" + std::to_string(::getpid());
};

TEST_F(HostFoldersTest, EachFixedFolderIsServedBesideTheMachineFile)
{
    for (const char* folder : {"/var/lock", "/var/tmp", "/tmp/mnt1", "/dev/shm"}) {
        const std::string path = std::string(folder) + "/" + name;
        ASSERT_EQ(writeThroughHost(path, folder), 0) << folder;
        EXPECT_EQ(fileText(hostFolder.string() + path), folder);
        EXPECT_FALSE(fs::exists(path)) << "written on the real host: " << path;
        struct stat status {};
        EXPECT_EQ(host.stat(path.c_str(), &status), 0) << folder;
        EXPECT_EQ(host.unlink(path.c_str()), 0) << folder;
        EXPECT_FALSE(fs::exists(hostFolder.string() + path));
    }
    EXPECT_EQ(fs::status(hostFolder).permissions(), fs::perms(0755));
    EXPECT_EQ(host.mkdir(("/var/tmp/" + name).c_str(), 0700), 0);
    EXPECT_TRUE(fs::is_directory(hostFolder / "var" / "tmp" / name));
    std::vector<std::string> names;
    EXPECT_EQ(host.listDirectory("/var/tmp", names), 0);
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
}

// A folder the caller names outside the fixed folders is the real host's.
TEST_F(HostFoldersTest, OtherFoldersStayOnTheRealHost)
{
    const std::string path = (machine.folder().path() / name).string();
    ASSERT_EQ(writeThroughHost(path, "real"), 0);
    EXPECT_EQ(fileText(path), "real");
    EXPECT_FALSE(fs::exists(hostFolder));
}

TEST_F(HostFoldersTest, ALockIsSharedByTheHostsOfOneMachineFileOnly)
{
    const std::string path = "/var/lock/" + name;
    const int held = host.open(path.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(host.flock(held, LOCK_EX | LOCK_NB), 0);

    const std::unique_ptr<Simulator::SimulatedHostIo> sameFile = machine.secondHost();
    const int same = sameFile->open(path.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(same, 0);
    EXPECT_EQ(sameFile->flock(same, LOCK_EX | LOCK_NB), -1);
    EXPECT_EQ(errno, EWOULDBLOCK);

    TestSupport::SimulatedMachine otherMachine{TestSupport::smallMachine()};
    const int other = otherMachine.host().open(path.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    EXPECT_EQ(otherMachine.host().flock(other, LOCK_EX | LOCK_NB), 0);
    for (const int fd : {held, same, other})
        ::close(fd);
}

// The host folder lies beside the file that a link to the machine file leads to.
TEST_F(HostFoldersTest, EveryNameOfTheMachineFileSharesItsHostFolder)
{
    TestSupport::TempDirectory elsewhere("host-folders-link");
    const std::string link = elsewhere.file("linked.json");
    fs::create_symlink(machine.file(), link);
    Platform::RealHostIo real;
    Simulator::SimulatedHostIo linked(link, real);
    std::string message;
    ASSERT_TRUE(linked.start(message)) << message;
    const int fd = linked.open(("/var/lock/" + name).c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(fs::exists(hostFolder / "var" / "lock" / name));
    EXPECT_FALSE(fs::exists(link + ".host"));
}

// Nothing another user could have planted on the way is followed or used.
TEST_F(HostFoldersTest, AFolderThatIsNotSafelyTheUsersOwnIsRefused)
{
    const fs::path victim = machine.folder().path() / "victim";
    fs::create_directories(victim / "lock");
    struct Case {
        const char* what;
        std::function<void()> plant;
        bool asRoot;
    };
    const Case cases[] = {
        {"a link at the host folder's name", [&] { fs::create_directory_symlink(victim, hostFolder); }, false},
        {"a link on the way", [&] {
             fs::create_directories(hostFolder);
             fs::create_directory_symlink(victim, hostFolder / "var");
         }, false},
        {"a folder others may write", [&] {
             fs::create_directories(hostFolder / "var" / "lock");
             fs::permissions(hostFolder / "var", fs::perms(0777));
         }, false},
        {"a folder of another user", [&] {
             fs::create_directories(hostFolder);
             ASSERT_EQ(::chown(hostFolder.c_str(), 65534, 65534), 0);
         }, true},
    };
    for (const Case& item : cases) {
        // Only root can give a folder away.
        if (item.asRoot && ::geteuid() != 0)
            continue;
        fs::remove_all(hostFolder);
        item.plant();
        EXPECT_EQ(writeThroughHost("/var/lock/" + name, "x"), EACCES) << item.what;
        EXPECT_FALSE(fs::exists(victim / "lock" / name)) << item.what;
        EXPECT_FALSE(fs::exists(victim / name)) << item.what;
    }
}

TEST_F(HostFoldersTest, NamedSemaphoresAreFilesOfTheHostFolder)
{
    const std::string semaphore = "/" + name;
    sem_t* made = host.openSemaphore(semaphore.c_str(), O_CREAT | O_EXCL, 0644, 1);
    ASSERT_NE(made, SEM_FAILED);
    EXPECT_TRUE(fs::is_regular_file(hostFolder / "dev" / "shm" / ("sem." + name)));
    EXPECT_EQ(host.openSemaphore(name.c_str(), O_CREAT | O_EXCL, 0644, 1), SEM_FAILED);
    EXPECT_EQ(errno, EEXIST);

    // Another host over the file sees the same value.
    const std::unique_ptr<Simulator::SimulatedHostIo> sameFile = machine.secondHost();
    sem_t* opened = sameFile->openSemaphore(name.c_str(), 0, 0, 0);
    ASSERT_NE(opened, SEM_FAILED);
    EXPECT_EQ(sem_trywait(opened), 0);
    EXPECT_EQ(sem_trywait(made), -1);
    EXPECT_EQ(sem_post(made), 0);
    EXPECT_EQ(sem_trywait(opened), 0);
    EXPECT_EQ(sameFile->closeSemaphore(opened), 0);

    EXPECT_EQ(host.closeSemaphore(made), 0);
    EXPECT_EQ(host.unlinkSemaphore(semaphore.c_str()), 0);
    EXPECT_FALSE(fs::exists(hostFolder / "dev" / "shm" / ("sem." + name)));
    EXPECT_EQ(host.openSemaphore(name.c_str(), 0, 0, 0), SEM_FAILED);
    EXPECT_EQ(errno, ENOENT);
    for (const char* invalid : {"", "/", "a/b", ".."}) {
        EXPECT_EQ(host.openSemaphore(invalid, O_CREAT, 0644, 0), SEM_FAILED) << invalid;
        EXPECT_EQ(errno, EINVAL) << invalid;
    }
}

} // namespace
