/*
 * Checks that changes to a machine file survive two processes writing at once, and that a file
 * which stops parsing is neither believed nor overwritten. The first test forks writers that share
 * nothing but the file, waits for both and reads the result afresh. The second spoils the file
 * behind a store that has already loaded it.
 */
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineStore.h"
#include "support/SimulatedMachine.h"

namespace {

constexpr int changesPerWriter = 25;

// One writer process: its own store over the file, each change a variable of its own.
[[noreturn]] void writer(const std::string& file, char tag)
{
    Simulator::MachineStore store(file);
    std::string message;
    bool ok = store.load(message);
    for (int i = 0; ok && i < changesPerWriter; ++i) {
        ok = store.update([&](Simulator::Machine& machine) {
            machine.systemVariables[std::string(1, tag) + std::to_string(i)] = "01";
            return true;
        });
    }
    // `_exit` ends the child without running destructors, so its forked copy of the parent's
    // simulated machine is not torn down. It also keeps the child from returning into the test
    // runner.
    _exit(ok ? 0 : 1);
}

TEST(PersistenceTest, TwoConcurrentWritersLoseNothing)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine());
    pid_t children[2];
    const char tags[2] = {'A', 'B'};
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        if (children[i] == 0)
            writer(machine.file(), tags[i]);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const Simulator::MachineReadResult result = Simulator::readMachineFile(machine.file());
    ASSERT_TRUE(result.ok) << result.message;
    // Two variables come with the small machine and each writer adds 25 under its own letter, so
    // 52 are expected; an overwritten update would leave fewer.
    EXPECT_EQ(result.machine.systemVariables.size(), 2u + 2 * changesPerWriter);
    EXPECT_EQ(result.machine.systemVariables.count("A24"), 1u);
    EXPECT_EQ(result.machine.systemVariables.count("B24"), 1u);
}

TEST(PersistenceTest, AFileTurnedBrokenKeepsTheLastGoodMachineAndRefusesWrites)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine());
    Simulator::MachineStore& store = machine.host().store();
    std::ofstream(machine.file()) << "{ broken";
    EXPECT_EQ(store.machine().controllers.size(), 1u);
    // The callback returns true, so the refusal comes from the store and not from the change.
    EXPECT_FALSE(store.update([](Simulator::Machine&) { return true; }));
    EXPECT_EQ(machine.fileText(), "{ broken");
}

} // namespace
