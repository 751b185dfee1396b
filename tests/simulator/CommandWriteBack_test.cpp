/*
 * Drives a `MachineStore` over a small machine file in a temporary folder and compares what the
 * store shows with what the file holds. The usual path is to load a store, call `beginCommand`,
 * change the machine through `update` or `updateController`, and call `endCommand`; the file is
 * checked before and after that last call. Some tests open a second store on the same file to play
 * another process, and one forks a real child. The helpers read the file back without a store, so
 * held changes cannot pass for written ones.
 */
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineStore.h"
#include "support/SimulatedMachine.h"
#include "support/TempDirectory.h"

// The write-back of a command: what the emulated devices change while a command of the
// program is open reaches the machine at once and its file once, when the command ends.
namespace {

namespace fs = std::filesystem;
using Simulator::Machine;
using Simulator::MachineStore;

constexpr std::chrono::milliseconds shortWait{200};

std::string textOf(const std::string& path)
{
    // The temporary stream lives until the end of this statement, long enough to be copied. A file
    // that cannot be opened gives an empty text, not a failure.
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

// Tells a replaced file from an untouched one: a new file moved over the old has another inode
// even if its bytes are the same. A failed `stat` marks the test as failed and gives 0, from the
// zeroed struct.
ino_t inodeOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_ino;
}

bool setVariable(MachineStore& store, const std::string& name, const std::string& value = "01")
{
    return store.update([&](Machine& machine) {
        machine.systemVariables[name] = value;
        return true;
    });
}

// Goes through `update`, which hands out the whole machine, so it exercises another path than
// `setControllerFirmware` although the same field changes.
bool setFirmware(MachineStore& store, const std::string& firmware)
{
    return store.update([&](Machine& machine) {
        machine.controllers[0].firmware = firmware;
        return true;
    });
}

// The same as a change of that controller alone.
bool setControllerFirmware(MachineStore& store, const std::string& firmware)
{
    return store.updateController(0, [&](Simulator::ControllerDescription& controller) {
        controller.firmware = firmware;
        return true;
    });
}

// The system variables and the first controller's firmware as the file holds them.
std::string variablesIn(const std::string& path)
{
    // Parses the file afresh, so the result shows only what has reached the disk. The first
    // controller must exist, since its firmware is read without a check.
    const Simulator::MachineReadResult result = Simulator::readMachineFile(path);
    EXPECT_TRUE(result.ok) << result.message;
    std::string text;
    for (const auto& [name, value] : result.machine.systemVariables)
        text += name + "=" + value + " ";
    return text + "firmware=" + result.machine.controllers[0].firmware;
}

class CommandWriteBackTest : public ::testing::Test {
protected:
    // The members below are initialized before this body runs, so `file` already has its path. The
    // temporary stream closes at the end of the statement, so the text is complete before a store
    // loads it.
    CommandWriteBackTest() { std::ofstream(file) << TestSupport::smallMachine(); }

    // Each call gives an independent store with its own copy of the machine, so two of them on the
    // one file behave as two processes would.
    std::unique_ptr<MachineStore> loaded()
    {
        auto store = std::make_unique<MachineStore>(file, shortWait);
        std::string message;
        EXPECT_TRUE(store->load(message)) << message;
        return store;
    }

    TestSupport::TempDirectory folder{"command-write-back"};
    // Has to stay below `folder`, which its initializer uses: members are initialized in the order
    // they are declared.
    std::string file = folder.file("machine.json");
};

TEST_F(CommandWriteBackTest, EveryChangeOfACommandIsSeenAtOnceAndWrittenOnceAtItsEnd)
{
    const auto store = loaded();
    const std::string before = textOf(file);
    const ino_t original = inodeOf(file);
    store->beginCommand();
    ASSERT_TRUE(setVariable(*store, "FIRST"));
    ASSERT_TRUE(setVariable(*store, "SECOND"));
    ASSERT_TRUE(setFirmware(*store, "9.99"));
    // The changes show in the store's machine here, while the bytes and inode checked next are
    // still those from before the command.
    EXPECT_EQ(store->machine().systemVariables.count("FIRST"), 1u);
    EXPECT_EQ(store->machine().controllers[0].firmware, "9.99");
    EXPECT_EQ(textOf(file), before);
    EXPECT_EQ(inodeOf(file), original);
    EXPECT_FALSE(fs::exists(file + ".lock")) << "no lock is taken before the end";

    ASSERT_TRUE(store->endCommand());
    // FIRST, SECOND and 9.99 come from the three changes; TQHIPL and TQHORD were in the small
    // machine from the start.
    EXPECT_EQ(variablesIn(file), "FIRST=01 SECOND=01 TQHIPL=000102 TQHORD=01 firmware=9.99");
    const ino_t written = inodeOf(file);
    // A different inode shows that the end put a new file in place of the old one and did not
    // write into it.
    EXPECT_NE(written, original);
    EXPECT_TRUE(store->endCommand()) << "a second end has nothing to write";
    EXPECT_EQ(inodeOf(file), written);
}

// Only the changes of one controller made while a command is open can be placed: the store
// names the controllers changed since a generation as long as every change since was one.
TEST_F(CommandWriteBackTest, TheControllersChangedSinceAGenerationAreNamedOnlyWhileEveryChangeWasOfOne)
{
    using Changed = std::optional<std::vector<std::size_t>>;
    // The answers have three forms: an empty list when nothing changed, a list of controller
    // indexes, and `nullopt` when the changes cannot be put down to single controllers.
    const auto store = loaded();
    const unsigned loadedAt = store->generation();
    EXPECT_EQ(store->controllersChangedSince(loadedAt), Changed(std::vector<std::size_t>{}));
    ASSERT_TRUE(setControllerFirmware(*store, "9.01"));
    EXPECT_EQ(store->controllersChangedSince(loadedAt), std::nullopt) << "outside a command it changes the whole machine";

    store->beginCommand();
    const unsigned begun = store->generation();
    ASSERT_TRUE(setControllerFirmware(*store, "9.02"));
    ASSERT_TRUE(setControllerFirmware(*store, "9.03"));
    // Two changes of controller 0 give one entry, not two.
    EXPECT_EQ(store->controllersChangedSince(begun), Changed(std::vector<std::size_t>{0}));
    const unsigned placed = store->generation();
    ASSERT_TRUE(setVariable(*store, "FIRST"));
    EXPECT_EQ(store->controllersChangedSince(placed), std::nullopt);
    // One change of the whole machine spoils the answer for every generation before it, even for
    // `begun`, after which single-controller changes came first.
    EXPECT_EQ(store->controllersChangedSince(begun), std::nullopt);
    const unsigned whole = store->generation();
    ASSERT_TRUE(setControllerFirmware(*store, "9.04"));
    // Counting from a generation taken after the whole-machine change works again, since only the
    // change to 9.04 lies behind it.
    EXPECT_EQ(store->controllersChangedSince(whole), Changed(std::vector<std::size_t>{0}));
    EXPECT_EQ(store->controllersChangedSince(placed), std::nullopt) << "the change of the whole machine lies between";

    // A long run of changes is no longer placed from its start, though the latest still are.
    for (int change = 0; change < 2000; ++change)
        ASSERT_TRUE(setControllerFirmware(*store, change % 2 == 0 ? "9.05" : "9.06"));
    // 2001 changes now lie after `whole`, the one to 9.04 and the 2000 of the loop. The loop
    // alternates two values so that each step really changes the firmware.
    EXPECT_EQ(store->controllersChangedSince(whole), std::nullopt);
    const unsigned late = store->generation();
    ASSERT_TRUE(setControllerFirmware(*store, "9.07"));
    EXPECT_EQ(store->controllersChangedSince(late), Changed(std::vector<std::size_t>{0}));
    EXPECT_TRUE(store->endCommand());
}

// The library's worker and event threads change the machine too: while a command is open their
// changes wait with the command's for its end, and after it they are written at once.
TEST_F(CommandWriteBackTest, AnotherThreadsChangesWaitForTheOpenCommandAndGoAtOnceAfterIt)
{
    const auto store = loaded();
    const std::string before = textOf(file);
    store->beginCommand();
    // The worker runs through WORKER0 to WORKER4 ten times while this thread sets the firmware 50
    // times. An `ASSERT` that fails in the lambda leaves only the lambda, not the test.
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(setVariable(*store, "WORKER" + std::to_string(i % 5)));
    });
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(setFirmware(*store, "9." + std::to_string(i % 10)));
    // Joining before the file is compared makes sure that all 100 changes were made while the
    // command was open.
    worker.join();
    EXPECT_EQ(textOf(file), before);
    ASSERT_TRUE(store->endCommand());
    // The last firmware set is for i = 49, and 49 % 10 gives `9.9`. The five variables show that
    // neither thread's changes overwrote the other's.
    EXPECT_EQ(variablesIn(file), "TQHIPL=000102 TQHORD=01 WORKER0=01 WORKER1=01 WORKER2=01 WORKER3=01 WORKER4=01 "
                                 "firmware=9.9");
    // No command is open any more, so the change has to be in the file as soon as the thread is
    // joined, without an `endCommand`.
    std::thread([&] { ASSERT_TRUE(setVariable(*store, "AFTER")); }).join();
    EXPECT_NE(variablesIn(file).find("AFTER=01"), std::string::npos);
}

TEST_F(CommandWriteBackTest, ACommandWhoseChangesCancelOutLeavesTheFileUntouched)
{
    const auto store = loaded();
    const std::string before = textOf(file);
    const ino_t original = inodeOf(file);
    store->beginCommand();
    ASSERT_TRUE(setVariable(*store, "PASSING"));
    // `erase` gives the number of entries removed, so the update returns true only if the variable
    // was really there.
    ASSERT_TRUE(store->update([](Machine& machine) { return machine.systemVariables.erase("PASSING") == 1; }));
    ASSERT_TRUE(store->endCommand());
    // Equal bytes alone would also fit a rewrite with the same content; the inode shows that the
    // file was not replaced either.
    EXPECT_EQ(textOf(file), before);
    EXPECT_EQ(inodeOf(file), original);
}

TEST_F(CommandWriteBackTest, AWriteBackThatFailsAtTheEndNamesTheFileAndChangesNothing)
{
    const auto store = loaded();
    const std::string before = textOf(file);
    // A symbolic link in the lock's place makes opening the lock fail with ELOOP. Its target does
    // not exist, so the check further down can tell whether the link was followed and the target
    // created.
    ASSERT_EQ(::symlink(folder.file("elsewhere").c_str(), (file + ".lock").c_str()), 0);
    store->beginCommand();
    ASSERT_TRUE(setVariable(*store, "LOST"));
    EXPECT_FALSE(store->endCommand());
    // Checked right after the end, before the calls below can set errno anew.
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(store->failure(), "machine file " + file + ": not written: its lock " + file +
                                    ".lock cannot be opened: Too many levels of symbolic links");
    EXPECT_EQ(textOf(file), before);
    EXPECT_FALSE(fs::exists(folder.file("elsewhere")));
    EXPECT_EQ(store->machine().systemVariables.count("LOST"), 0u) << "the machine is again what the file holds";
}

TEST_F(CommandWriteBackTest, AnInconsistentChangeIsRefusedAtOnceAndNothingIsHeld)
{
    const auto store = loaded();
    const std::string before = textOf(file);
    store->beginCommand();
    // The copy has the same slot and serial number as the original, which the store refuses
    // although the lambda returns true.
    EXPECT_FALSE(store->update([](Machine& machine) {
        machine.controllers.push_back(machine.controllers[0]);
        return true;
    }));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(store->machine().controllers.size(), 1u);
    // The refused change left nothing behind, so the end succeeds and has nothing to write.
    EXPECT_TRUE(store->endCommand());
    EXPECT_EQ(textOf(file), before);
}

// A change of one controller while a command is open copies and checks that controller alone,
// yet what it would break across the controllers is still refused, with what it breaks named.
TEST_F(CommandWriteBackTest, AChangeOfOneControllerIsRefusedWhereItWouldBreakTheMachine)
{
    // Made outside a command, so the second controller is in the file when the temporary store
    // goes; the store loaded below then starts with two controllers. Slot and serial number are
    // changed because two controllers may not share them, as the last two cases show.
    ASSERT_TRUE(loaded()->update([](Machine& machine) {
        Simulator::ControllerDescription second = machine.controllers[0];
        second.serialNumber = "SERIAL02";
        second.slot = 4;
        second.arrays.clear();
        machine.controllers.push_back(second);
        return true;
    }));
    struct Case {
        const char* name;
        std::size_t controller;
        std::function<void(Simulator::ControllerDescription&)> change;
        const char* refusal; // empty for a change that is taken
    };
    // The small machine's first controller has three drives, so the copy of `drives[0]` would
    // become `drives[3]`, the index named in the refusal.
    const Case cases[] = {
        {"its own firmware", 1, [](auto& controller) { controller.firmware = "9.99"; }, ""},
        {"a drive in a bay another drive holds", 0,
         [](auto& controller) { controller.drives.push_back(controller.drives[0]); },
         "$.controllers[0].drives[3]: bay 1 of box 1 on port 1I already holds drives[0]"},
        {"the serial number of another controller", 1, [](auto& controller) { controller.serialNumber = "SERIAL01"; },
         "$.controllers[1].serialNumber: serial number SERIAL01 is already $.controllers[0]'s"},
        {"the slot of another controller", 1, [](auto& controller) { controller.slot = 3; },
         "$.controllers[1].slot: slot 3 already holds $.controllers[0]"},
    };
    const auto store = loaded();
    store->beginCommand();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda returns true in every case, so a false result can only come from the store's
        // own check.
        const bool taken = store->updateController(c.controller, [&](Simulator::ControllerDescription& controller) {
            c.change(controller);
            return true;
        });
        EXPECT_EQ(taken, c.refusal[0] == '\0');
        EXPECT_EQ(store->failure(), c.refusal[0] == '\0' ? std::string()
                                                          : "machine file " + file +
                                                                ": not written: the change would leave it inconsistent: " +
                                                                c.refusal);
    }
    bool ran = false;
    // Only indexes 0 and 1 exist. The call for index 2 still returns true but does not run the
    // lambda, which would set `ran`.
    EXPECT_TRUE(store->updateController(2, [&](Simulator::ControllerDescription&) { return ran = true; }));
    EXPECT_FALSE(ran) << "a controller that is not there";
    ASSERT_TRUE(store->endCommand());
    // The file must hold the one change that was taken and no trace of the three refused ones:
    // serial number, slot and the count of three drives are as before.
    const Simulator::MachineReadResult written = Simulator::readMachineFile(file);
    ASSERT_TRUE(written.ok) << written.message;
    ASSERT_EQ(written.machine.controllers.size(), 2u);
    EXPECT_EQ(written.machine.controllers[1].firmware, "9.99");
    EXPECT_EQ(written.machine.controllers[1].serialNumber, "SERIAL02");
    EXPECT_EQ(written.machine.controllers[1].slot, 4u);
    EXPECT_EQ(written.machine.controllers[0].drives.size(), 3u);
}

// A controller's change undone in the same command writes nothing; undone by a later command,
// it gives the file back its bytes as they were read.
TEST_F(CommandWriteBackTest, AControllersChangeUndoneLeavesTheFileAsItWas)
{
    const auto store = loaded();
    const std::string before = textOf(file);
    const ino_t original = inodeOf(file);
    store->beginCommand();
    ASSERT_TRUE(setControllerFirmware(*store, "9.99"));
    // 2.14 is the firmware the small machine starts with, so this undoes the line above.
    ASSERT_TRUE(setControllerFirmware(*store, "2.14"));
    ASSERT_TRUE(store->endCommand());
    EXPECT_EQ(inodeOf(file), original) << "undone in the command";

    store->beginCommand();
    ASSERT_TRUE(setControllerFirmware(*store, "9.99"));
    ASSERT_TRUE(store->endCommand());
    EXPECT_EQ(variablesIn(file), "TQHIPL=000102 TQHORD=01 firmware=9.99");
    store->beginCommand();
    ASSERT_TRUE(setControllerFirmware(*store, "2.14"));
    ASSERT_TRUE(store->endCommand());
    // The middle command did rewrite the file, so getting the same bytes back means that the
    // original text returns with its layout, not just equal values.
    EXPECT_EQ(textOf(file), before) << "undone by the next command";
}

// Another process writes while this one's command runs: each part of the machine that only
// one of them changed is kept; a part both changed fails this command's write-back.
TEST_F(CommandWriteBackTest, WhatAnotherProcessWroteMeanwhileIsMergedUnlessItChangedTheSamePart)
{
    // `theirValue` is null where the other process leaves TQHORD alone; `written` is what
    // `endCommand` should return.
    struct Case {
        const char* name;
        const char* theirValue; // what the other process sets TQHORD to
        bool written;
        const char* fileAfter;
    };
    // Both sides start from TQHORD=01. In the second case both end at 02 and agree. In the third
    // ours is 02 and theirs 03, so nothing of our command is written: OURS is missing and the
    // firmware stays 2.14.
    const Case cases[] = {
        {"another part", nullptr, true, "OURS=01 THEIRS=01 TQHIPL=000102 TQHORD=01 firmware=9.99"},
        {"the same part to the same end", "02", true, "OURS=01 THEIRS=01 TQHIPL=000102 TQHORD=02 firmware=9.99"},
        {"the same part to another end", "03", false, "THEIRS=01 TQHIPL=000102 TQHORD=03 firmware=2.14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the file for each case. Both stores load before either changes anything, so they
        // share the same starting point for the merge.
        std::ofstream(file, std::ios::trunc) << TestSupport::smallMachine();
        const auto ours = loaded();
        const auto theirs = loaded();
        ours->beginCommand();
        ASSERT_TRUE(setVariable(*ours, "OURS"));
        ASSERT_TRUE(setFirmware(*ours, "9.99"));
        ASSERT_TRUE(setVariable(*ours, "TQHORD", "02"));
        // The other store has no command open, so this reaches the file at once, while our changes
        // are still held.
        ASSERT_TRUE(setVariable(*theirs, "THEIRS"));
        if (c.theirValue != nullptr) {
            ASSERT_TRUE(setVariable(*theirs, "TQHORD", c.theirValue));
        } else {
            // Sets TQHORD back to its starting value, so that our command no longer counts as
            // having changed it.
            ASSERT_TRUE(setVariable(*ours, "TQHORD", "01"));
        }
        EXPECT_EQ(ours->endCommand(), c.written);
        if (!c.written) {
            EXPECT_EQ(ours->failure(), "machine file " + file +
                                           ": not written: $.systemVariables.TQHORD was changed by another process meanwhile");
        }
        EXPECT_EQ(variablesIn(file), c.fileAfter);
    }
}

// While a command runs the file is not looked at again, unless the program has taken a lock
// that orders it after another process; the next command looks again.
TEST_F(CommandWriteBackTest, AnOutsideChangeIsSeenAtTheNextCommandOrAfterALockIsTaken)
{
    const auto store = loaded();
    const auto other = loaded();
    const auto sees = [&](const char* name) { return store->machine().systemVariables.count(name) == 1; };

    store->beginCommand();
    EXPECT_FALSE(sees("X"));
    ASSERT_TRUE(setVariable(*other, "X"));
    EXPECT_FALSE(sees("X")) << "a command sees the machine it began with";
    // Without this call the store would keep showing the machine as the command found it, as the
    // check above proves.
    store->expectOutsideChanges();
    EXPECT_TRUE(sees("X"));
    ASSERT_TRUE(setVariable(*store, "MINE"));
    ASSERT_TRUE(setVariable(*other, "Y"));
    store->expectOutsideChanges();
    // The outside change is taken in while MINE is still held and unwritten; neither may push out
    // the other.
    EXPECT_TRUE(sees("Y")) << "taken under the change this command holds";
    EXPECT_TRUE(sees("MINE"));
    ASSERT_TRUE(store->endCommand());

    store->beginCommand();
    // Written while the command is open and without `expectOutsideChanges`, so it is the next
    // `beginCommand` that has to pick it up.
    ASSERT_TRUE(setVariable(*other, "Z"));
    store->endCommand();
    store->beginCommand();
    EXPECT_TRUE(sees("Z"));
    store->endCommand();
    EXPECT_EQ(variablesIn(file), "MINE=01 TQHIPL=000102 TQHORD=01 X=01 Y=01 Z=01 firmware=2.14");
}

TEST_F(CommandWriteBackTest, AProcessKilledInTheMiddleOfACommandLeavesTheOldFileWhole)
{
    const std::string before = textOf(file);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must never return into the test framework. It leaves by SIGKILL or `_exit`,
    // neither of which runs destructors, so the temporary folder stays for the parent to inspect.
    if (child == 0) {
        MachineStore store(file, shortWait);
        std::string message;
        if (!store.load(message))
            ::_exit(1);
        store.beginCommand();
        setVariable(store, "NEVER");
        setFirmware(store, "0.00");
        ::raise(SIGKILL);
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Fails if the child ended through `_exit`, with 1 for a failed load or 2 for a signal that
    // did not kill it.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(textOf(file), before);
    // The folder may hold nothing but the machine file: no lock and no half-written copy is left.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename(), "machine.json");
}

} // namespace
