#include "cli/target/StorageSystemLocks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "cli/output/TextWrap.h"
#include "cli/target/CommandTarget.h"
#include "cli/target/ImplicitTarget.h"
#include "support/TempDirectory.h"
#include "tests/stovane/cli/TargetTestTree.h"

namespace {

using namespace TargetTest;
using Labels = std::vector<std::string>;

// A refusal that names a lock file of the test's lock folder. Where its lines break follows
// the length of the temporary folder's path, which the user's environment chooses, so the
// layout is left to the shell's own wrapping.
std::string laidOut(const std::string& message) { return "\n" + wrapText(message, "Error: ", MESSAGE_WIDTH) + "\n\n"; }
namespace Locking = Interface::ConfigMod::StorageSystem;

constexpr char READY = 'r';
// The wait for another instance's lock in these tests.
constexpr std::chrono::milliseconds SHORT_WAIT{200};
constexpr char REFUSED = 'n';

// A second process, a fresh instance with no error recorded, that runs the work, tells the test whether it succeeded, and holds on
// until the test lets it go (or kills it).
class OtherInstance {
public:
    explicit OtherInstance(const std::function<bool()>& work)
    {
        if (pipe(m_toTest) != 0 || pipe(m_toChild) != 0) {
            ADD_FAILURE() << "pipe failed";
            return;
        }
        m_child = fork();
        if (m_child == 0) {
            CError::m_nErrorCode = 0;
            const char answer = work() ? READY : REFUSED;
            char go = 0;
            if (write(m_toTest[1], &answer, 1) != 1 || read(m_toChild[0], &go, 1) < 0) {
                _exit(2);
            }
            _exit(0);
        }
    }
    ~OtherInstance() { finish(); }

    // The child's answer: true when its work succeeded.
    bool answer()
    {
        char answer = 0;
        return read(m_toTest[0], &answer, 1) == 1 && answer == READY;
    }

    // Lets the child run to its end (its objects released) and waits for it.
    void finish()
    {
        if (m_child <= 0) {
            return;
        }
        const char go = 'g';
        EXPECT_EQ(write(m_toChild[1], &go, 1), 1);
        waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

    void kill()
    {
        ::kill(m_child, SIGKILL);
        waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

private:
    int m_toTest[2] = {-1, -1};
    int m_toChild[2] = {-1, -1};
    pid_t m_child = -1;
};

class StorageSystemLocksTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        setenv("ZAMXE_LOCK_FILES_DIR", m_locks.path().c_str(), 1);
        Target::StorageSystemLocks::setWait(SHORT_WAIT);
        storageSystem = addStorageSystem(root, "ss", "CSN1", {});
        addController(storageSystem, "r1", {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R1"}});
    }
    void TearDown() override
    {
        unsetenv("ZAMXE_LOCK_FILES_DIR");
        Target::StorageSystemLocks::setWait(Target::StorageSystemLocks::DEFAULT_WAIT);
        TreeFixture::TearDown();
    }

    // Resolves the target of a changing command and locks its storage systems, as the
    // dispatcher does.
    static Labels lockTarget(CTarget& target, const std::string& text = "controller serialnumber=r1",
                             const std::string& commandWord = "modify")
    {
        target.setTarget(text, TargetList{}, false, true, commandWord);
        target.lockStorageSystems();
        return labels(target.m_devices);
    }

    std::string lockedMessage() const
    {
        return "\nError: \"Unknown Controller\" is locked by another instance of ZAM.\n\n";
    }

    // The access check's refusal: the quoted name and the reason.
    std::string refusedMessage(const std::string& reason) const
    {
        return laidOut("\"Unknown Controller\"" + reason);
    }

    StorageSystemNode storageSystem;

private:
    TestSupport::TempDirectory m_locks{"stovane-locks"};
};

// The lock file lies in the lock directory whatever the identity holds.
TEST_F(StorageSystemLocksTest, TheLockFileNameCannotLeaveTheDirectory)
{
    const std::string path = Target::StorageSystemLocks::lockFilePath("../x/y");
    EXPECT_EQ(path, std::string(getenv("ZAMXE_LOCK_FILES_DIR")) + "/stovane-storage-system-2E2E2F782F79.lock");
    unsetenv("ZAMXE_LOCK_FILES_DIR");
    EXPECT_EQ(Target::StorageSystemLocks::lockFilePath("A"), "/var/lock/stovane-storage-system-41.lock");
}

TEST_F(StorageSystemLocksTest, ALinkAtTheLockFilesNameIsRefused)
{
    const std::string target = std::string(getenv("ZAMXE_LOCK_FILES_DIR")) + "/elsewhere";
    ASSERT_EQ(symlink(target.c_str(), Target::StorageSystemLocks::lockFilePath("SS:LINK").c_str()), 0);
    EXPECT_FALSE(Target::StorageSystemLocks::acquire("SS:LINK"));
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(StorageSystemLocksTest, SharesOfOneProcessNestAndTheLastOneUnlocks)
{
    EXPECT_TRUE(Target::StorageSystemLocks::acquire("SS:CSN9"));
    EXPECT_TRUE(Target::StorageSystemLocks::acquire("SS:CSN9"));
    Target::StorageSystemLocks::release("SS:CSN9");
    OtherInstance whileShared([] { return Target::StorageSystemLocks::acquire("SS:CSN9"); });
    EXPECT_FALSE(whileShared.answer());
    whileShared.finish();
    Target::StorageSystemLocks::release("SS:CSN9");
    OtherInstance afterwards([] { return Target::StorageSystemLocks::acquire("SS:CSN9"); });
    EXPECT_TRUE(afterwards.answer());
}

// Two instances configuring one storage system: the second is refused while the first
// holds the lock, and gets it once the first is done.
TEST_F(StorageSystemLocksTest, TwoInstancesCompeteForTheLock)
{
    OtherInstance first([] {
        auto* target = new CTarget(&std::cout);
        return lockTarget(*target) == Labels{"r1"};
    });
    ASSERT_TRUE(first.answer());
    {
        CTarget second(&std::cout);
        EXPECT_EQ(lockTarget(second), Labels{});
        EXPECT_EQ(takeOutput(), lockedMessage());
        EXPECT_TRUE(second.m_lockedStorageSystems.empty());
    }
    first.finish();
    CError::m_nErrorCode = 0;
    CTarget second(&std::cout);
    EXPECT_EQ(lockTarget(second), Labels{"r1"});
    EXPECT_EQ(labels(second.m_lockedStorageSystems), Labels{"ss"});
    EXPECT_EQ(takeOutput(), "");
}

// The lock goes with its process however the process ends.
TEST_F(StorageSystemLocksTest, AKilledInstanceHoldsNoLock)
{
    OtherInstance holder([] {
        auto* target = new CTarget(&std::cout);
        return lockTarget(*target) == Labels{"r1"};
    });
    ASSERT_TRUE(holder.answer());
    holder.kill();
    CTarget target(&std::cout);
    EXPECT_EQ(lockTarget(target), Labels{"r1"});
}

// A finished command gives its lock back: the command object goes, or the resolution that
// took it found nothing to use.
TEST_F(StorageSystemLocksTest, AFinishedCommandHoldsNoLock)
{
    {
        CTarget command(&std::cout);
        EXPECT_EQ(lockTarget(command), Labels{"r1"});
    }
    OtherInstance afterCommand([] {
        CTarget target(&std::cout);
        return lockTarget(target) == Labels{"r1"};
    });
    EXPECT_TRUE(afterCommand.answer());
    afterCommand.finish();

    CTarget reused(&std::cout);
    EXPECT_EQ(lockTarget(reused), Labels{"r1"});
    EXPECT_EQ(lockTarget(reused, "controller serialnumber=r9"), Labels{});
    EXPECT_TRUE(reused.m_lockedStorageSystems.empty());
    OtherInstance afterEmptyTarget([] {
        CTarget target(&std::cout);
        return lockTarget(target) == Labels{"r1"};
    });
    EXPECT_TRUE(afterEmptyTarget.answer());
}

// A storage system reached through a set target is locked only for the time of each
// command.
TEST_F(StorageSystemLocksTest, TheImplicitTargetHoldsNoLockBetweenCommands)
{
    CImplicitTarget implicit(&std::cout);
    implicit.handleCommand("set target controller serialnumber=r1", false, false);
    EXPECT_EQ(implicit.m_targetText, "controller serialnumber=r1");
    OtherInstance other([] {
        CTarget target(&std::cout);
        return lockTarget(target) == Labels{"r1"};
    });
    EXPECT_TRUE(other.answer());
}

TEST_F(StorageSystemLocksTest, UnlockingTwiceReleasesOnce)
{
    addBoxLock(storageSystem);
    CTarget target(&std::cout);
    EXPECT_EQ(lockTarget(target), Labels{"r1"});
    takeJournal();
    target.unlockStorageSystems();
    target.unlockStorageSystems();
    EXPECT_EQ(takeJournal(), (Labels{"TopLevel ss", "OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM@ss"}));
}

// A storage system that left the tree is not asked to unlock, but its lock on this machine
// is given back.
TEST_F(StorageSystemLocksTest, AStorageSystemThatLeftTheTreeIsReleasedSilently)
{
    addBoxLock(storageSystem);
    CTarget target(&std::cout);
    EXPECT_EQ(lockTarget(target), Labels{"r1"});
    takeJournal();
    storageSystem->markDeleted();
    target.unlockStorageSystems();
    EXPECT_EQ(takeJournal(), Labels{});
    EXPECT_EQ(takeOutput(), "");
    OtherInstance other([] { return Target::StorageSystemLocks::acquire("SS:CSN1"); });
    EXPECT_TRUE(other.answer());
}

TEST_F(StorageSystemLocksTest, UnlockFailuresAreReportedAndTheOthersStillUnlocked)
{
    storageSystem->addOperation(action(Locking::OPERATION_WRITE_LOCK_STORAGE_SYSTEM));
    storageSystem->addOperation(action(Locking::OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM, [](Core::Device&) { return failure(); }));
    const StorageSystemNode second = addStorageSystem(root, "ss2", "CSN2", {});
    addController(second, "r2", {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R2"}});
    second->addOperation(action(Locking::OPERATION_WRITE_LOCK_STORAGE_SYSTEM, [](Core::Device& device) {
        publish(device, Locking::ATTR_NAME_LOCK_STATE, Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_THIS);
        return Core::OperationReturn();
    }));
    second->addOperation(action(Locking::OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM));

    CTarget target(&std::cout);
    EXPECT_EQ(lockTarget(target, "controller all"), (Labels{"r1", "r2"}));
    takeJournal();
    target.unlockStorageSystems();
    EXPECT_EQ(takeOutput(), "\nError: An internal error occurred while unlocking Unknown Controller\n\n"
                            "\nError: Unknown Controller could not be unlocked.\n\n");
    EXPECT_EQ(takeJournal(), (Labels{"TopLevel ss", "OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM@ss", "Application ss",
                                     "TopLevel ss2", "OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM@ss2"}));
    EXPECT_EQ(CError::m_nErrorCode, 1);
    EXPECT_TRUE(target.m_lockedStorageSystems.empty());
}

// Locking after the resolution reports a storage system that another holder took in the
// meantime, and locks the others.
TEST_F(StorageSystemLocksTest, LockingAfterTheResolution)
{
    CTarget target(&std::cout);
    target.setTarget("controller serialnumber=r1", TargetList{}, false, true, "modify");
    target.unlockStorageSystems();
    OtherInstance other([] { return Target::StorageSystemLocks::acquire("SS:CSN1"); });
    ASSERT_TRUE(other.answer());
    target.lockStorageSystems();
    EXPECT_EQ(takeOutput(), "\nError: Unknown Controller is locked by another instance of ZAM.\n\n");
    EXPECT_TRUE(target.m_lockedStorageSystems.empty());
}

// A lock file that cannot be used is told apart from a lock another instance holds: a link
// planted at its name, and a lock directory this user may not write.
TEST_F(StorageSystemLocksTest, AnUnusableLockFileIsNotReportedAsAnotherInstancesLock)
{
    const std::string path = Target::StorageSystemLocks::lockFilePath("SS:CSN1");
    const std::string planted = std::string(getenv("ZAMXE_LOCK_FILES_DIR")) + "/elsewhere";
    ASSERT_EQ(symlink(planted.c_str(), path.c_str()), 0);
    {
        CTarget target(&std::cout);
        EXPECT_EQ(lockTarget(target), Labels{});
        EXPECT_EQ(takeOutput(), refusedMessage(" could not be locked: its lock file " + path +
                                               " is a link, which is not followed."));
        EXPECT_EQ(Target::StorageSystemLocks::take("SS:CSN1").outcome, Target::StorageSystemLocks::Outcome::linkAtLockFile);
        EXPECT_FALSE(std::filesystem::exists(planted));
    }
    ASSERT_EQ(unlink(path.c_str()), 0);

    const std::string closed = std::string(getenv("ZAMXE_LOCK_FILES_DIR")) + "/closed";
    ASSERT_EQ(mkdir(closed.c_str(), 0555), 0);
    setenv("ZAMXE_LOCK_FILES_DIR", closed.c_str(), 1);
    const std::string expected = refusedMessage(" could not be locked: its lock file " +
                                                Target::StorageSystemLocks::lockFilePath("SS:CSN1") +
                                                " cannot be used (Permission denied).");
    // Root may write any directory: the attempt is made as an unprivileged user.
    OtherInstance unprivileged([this, &expected] {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            return false;
        }
        takeOutput();
        CTarget target(&std::cout);
        const bool refused = lockTarget(target).empty();
        return refused && takeOutput() == expected &&
               Target::StorageSystemLocks::take("SS:CSN1").error == EACCES;
    });
    EXPECT_TRUE(unprivileged.answer());
}

// The storage system's own lock refused: this machine's lock, taken first, is given back; the
// storage system is unlocked again only when its re-read state says this instance holds it.
TEST_F(StorageSystemLocksTest, ARefusedBoxLockGivesEverythingBack)
{
    struct Case {
        bool lockSucceeds;
        const char* stateAfterLock;
        const char* stateAfterReread;
        bool unlocked;
    };
    const Case cases[] = {
        {false, Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_NONE, Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_THIS, true},
        {true, Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_OTHER, Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_THIS, true},
        {false, Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_NONE, Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_OTHER, false},
        {true, Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_OTHER, Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_NONE, false},
    };
    int number = 0;
    for (const Case& item : cases) {
        const std::string label = "box" + std::to_string(++number);
        const StorageSystemNode box = addStorageSystem(root, label, "CSB" + std::to_string(number), {});
        addController(box, "b" + std::to_string(number),
                      {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "B" + std::to_string(number)}});
        box->addOperation(action(Locking::OPERATION_WRITE_LOCK_STORAGE_SYSTEM, [item](Core::Device& device) {
            publish(device, Locking::ATTR_NAME_LOCK_STATE, item.stateAfterLock);
            return item.lockSucceeds ? Core::OperationReturn() : failure();
        }));
        box->addOperation(action(Locking::OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM));
        box->script = [item](Core::Device& device) {
            publish(device, Locking::ATTR_NAME_LOCK_STATE, item.stateAfterReread);
        };
        CError::m_nErrorCode = 0;
        takeJournal();
        {
            CTarget target(&std::cout);
            EXPECT_EQ(lockTarget(target, "controller serialnumber=b" + std::to_string(number)), Labels{}) << label;
            // A lock request that failed is told apart from a lock another holder has.
            EXPECT_EQ(takeOutput(), item.lockSucceeds
                                        ? "\nError: \"Unknown Controller\" is locked by another instance of ZAM.\n\n"
                                        : "\nError: \"Unknown Controller\" could not be locked: its lock request failed.\n\n")
                << label;
            Labels expected{"OPERATION_WRITE_LOCK_STORAGE_SYSTEM@" + label, "TopLevel " + label};
            if (item.unlocked) {
                expected.push_back("OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM@" + label);
            }
            EXPECT_EQ(takeJournal(), expected) << label;
            EXPECT_TRUE(target.m_lockedStorageSystems.empty());
        }
        const std::string identity = "SS:CSB" + std::to_string(number);
        OtherInstance other([identity] { return Target::StorageSystemLocks::acquire(identity); });
        EXPECT_TRUE(other.answer()) << label << ": this machine's lock is still held";
    }
}

TEST_F(StorageSystemLocksTest, ReadCommandsAndControllersOutsideAStorageSystemTakeNoLock)
{
    addLocalController(root, "c1", "1", "P1");
    CTarget show(&std::cout);
    show.setTarget("controller serialnumber=r1", TargetList{}, false, false, "show");
    show.lockStorageSystems();
    EXPECT_TRUE(show.m_lockedStorageSystems.empty());
    CTarget local(&std::cout);
    EXPECT_EQ(lockTarget(local, "controller slot=1"), Labels{"c1"});
    EXPECT_TRUE(local.m_lockedStorageSystems.empty());
}

TEST_F(StorageSystemLocksTest, RescanWithoutATreeDoesNothing)
{
    CYUDModRoot::sm_pModroot = DevicePtr();
    CTarget target(&std::cout);
    target.rescan(true);
    EXPECT_EQ(takeJournal(), Labels{});
    CYUDModRoot::sm_pModroot = root;
    target.rescan(false);
    EXPECT_EQ(takeJournal(), Labels{"TopLevel root"});
}

// A command that changes a controller outside a storage system holds the controller's own
// lock from its resolution to its end; readers take none, and a storage system's lock covers
// its controllers.
TEST_F(StorageSystemLocksTest, AChangingCommandHoldsTheLockOfEachControllerItChanges)
{
    addLocalController(root, "c1", "1", "P1");
    struct Case {
        const char* text;
        const char* commandWord;
        bool changes;
        Labels lockedControllers;
        Labels lockedStorageSystems;
    };
    const Case cases[] = {
        {"controller slot=1", "modify", true, {"c1"}, {}},
        {"controller slot=1", "delete", true, {"c1"}, {}},
        {"controller all", "create", true, {"c1"}, {"ss"}},
        {"controller serialnumber=r1", "modify", true, {}, {"ss"}},
        {"controller slot=1", "show", false, {}, {}},
        {"controller slot=1", "diag", false, {}, {}},
        {"controller slot=1", "help", true, {}, {}},
        {"controller slot=1", "target", true, {}, {}},
    };
    for (const Case& item : cases) {
        const std::string label = std::string(item.text) + " " + item.commandWord;
        {
            CTarget target(&std::cout);
            target.setTarget(item.text, TargetList{}, false, item.changes, item.commandWord);
            target.lockStorageSystems();
            EXPECT_EQ(labels(target.m_lockedControllers), item.lockedControllers) << label;
            EXPECT_EQ(labels(target.m_lockedStorageSystems), item.lockedStorageSystems) << label;
            OtherInstance whileHeld([] { return Target::StorageSystemLocks::acquire("AC:c1", Target::StorageSystemLocks::Kind::controller); });
            EXPECT_EQ(whileHeld.answer(), item.lockedControllers.empty()) << label;
        }
        OtherInstance afterwards([] { return Target::StorageSystemLocks::acquire("AC:c1", Target::StorageSystemLocks::Kind::controller); });
        EXPECT_TRUE(afterwards.answer()) << label;
        EXPECT_EQ(takeOutput(), "") << label;
    }
}

// A second writer waits for the controller's lock; when the wait runs out it is refused with a
// message that names the controller, and gives back the locks it had taken.
TEST_F(StorageSystemLocksTest, AWriterRefusedAfterTheWaitNamesTheControllerAndKeepsNoLock)
{
    addLocalController(root, "c1", "1", "P1");
    addLocalController(root, "c2", "2", "P2");
    OtherInstance holder([] { return Target::StorageSystemLocks::acquire("AC:c2", Target::StorageSystemLocks::Kind::controller); });
    ASSERT_TRUE(holder.answer());
    {
        CTarget target(&std::cout);
        EXPECT_EQ(lockTarget(target, "controller all"), Labels{});
        EXPECT_EQ(takeOutput(), laidOut("\"Vantis Tuvell in Slot 2\" is locked by another instance of ZAM: its lock file " +
                                      std::string(getenv("ZAMXE_LOCK_FILES_DIR")) +
                                      "/stovane-controller-41433A6332.lock stayed held for 200 ms."));
        EXPECT_TRUE(target.m_lockedControllers.empty());
        EXPECT_TRUE(target.m_lockedStorageSystems.empty());
    }
    OtherInstance other([] {
        return Target::StorageSystemLocks::acquire("AC:c1", Target::StorageSystemLocks::Kind::controller) &&
               Target::StorageSystemLocks::acquire("SS:CSN1");
    });
    EXPECT_TRUE(other.answer());
}

// A lock that its holder gives back within the wait is taken.
TEST_F(StorageSystemLocksTest, ALockGivenBackWithinTheWaitIsTaken)
{
    addLocalController(root, "c1", "1", "P1");
    Target::StorageSystemLocks::setWait(std::chrono::seconds(20));
    OtherInstance holder([] { return Target::StorageSystemLocks::acquire("AC:c1", Target::StorageSystemLocks::Kind::controller); });
    ASSERT_TRUE(holder.answer());
    std::thread release([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        holder.finish();
    });
    CTarget target(&std::cout);
    EXPECT_EQ(lockTarget(target, "controller slot=1"), Labels{"c1"});
    release.join();
    EXPECT_EQ(takeOutput(), "");
}

// A FIFO or a folder at a lock file's name is neither waited on nor used.
TEST_F(StorageSystemLocksTest, SomethingOtherThanAFileAtTheLockNameIsRefused)
{
    addLocalController(root, "c1", "1", "P1");
    const std::string path = Target::StorageSystemLocks::lockFilePath("AC:c1", Target::StorageSystemLocks::Kind::controller);
    for (const auto& make : std::vector<std::function<int()>>{[&] { return mkfifo(path.c_str(), 0600); },
                                                               [&] { return mkdir(path.c_str(), 0700); }}) {
        ASSERT_EQ(make(), 0);
        CTarget target(&std::cout);
        EXPECT_EQ(lockTarget(target, "controller slot=1"), Labels{});
        EXPECT_EQ(takeOutput(), laidOut("\"Vantis Tuvell in Slot 1\" could not be locked: its lock file " + path +
                                      " is not a regular file."));
        ASSERT_EQ(std::filesystem::remove(path), true);
        CError::m_nErrorCode = 0;
    }
}

} // namespace
