// The machine file is checked for changes once per host call: inside one check scope the
// machine stays as the scope found it, and a change another writer makes is seen by the
// next scope and by the next host call.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "simulator/machine/MachineStore.h"
#include "support/SimulatedMachine.h"
#include "support/TempDirectory.h"

namespace {

// Writes the small machine again with another host name, as another process would.
void renameHost(const std::string& file, const std::string& hostname)
{
    std::ofstream(file) << TestSupport::smallMachine(R"(, "system": {"hostname": ")" + hostname + R"("})");
}

} // namespace

TEST(MachineFileChecks, AScopeKeepsTheMachineItFoundAndTheNextScopeSeesTheChange)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine(R"(, "system": {"hostname": "first"})"));
    Simulator::MachineStore store(machine.file());
    std::string message;
    ASSERT_TRUE(store.load(message)) << message;
    {
        const Simulator::MachineStore::CheckOnce outer(store);
        renameHost(machine.file(), "second-name");
        EXPECT_EQ(store.machine().system.hostname, "first");
        const Simulator::MachineStore::CheckOnce inner(store);
        EXPECT_EQ(store.machine().system.hostname, "first");
    }
    EXPECT_EQ(store.machine().system.hostname, "second-name");
    const Simulator::MachineStore::CheckOnce next(store);
    renameHost(machine.file(), "third-machine-name");
    EXPECT_EQ(store.machine().system.hostname, "second-name");
}

TEST(MachineFileChecks, EachHostCallSeesTheFileAsItIsWhenTheCallBegins)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine(R"(, "system": {"hostname": "first"})"));
    struct utsname names {};
    ASSERT_EQ(machine.host().uname(&names), 0);
    EXPECT_STREQ(names.nodename, "first");
    renameHost(machine.file(), "second-name");
    ASSERT_EQ(machine.host().uname(&names), 0);
    EXPECT_STREQ(names.nodename, "second-name");
}

namespace {

// A process that may touch no device reads the machine without its lists, and the whole
// machine when it first needs it.
TEST(MachineFileChecks, TheMachineWithoutItsListsIsReadFirstAndTheWholeMachineWhenNeeded)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine(R"(, "system": {"hostname": "first"})"));
    Simulator::MachineStore store(machine.file());
    std::string message;
    ASSERT_TRUE(store.loadFacts(message)) << message;
    EXPECT_TRUE(store.holdsOnlyFacts());
    EXPECT_EQ(store.facts().system.hostname, "first");
    EXPECT_TRUE(store.facts().controllers.empty());
    EXPECT_EQ(store.machine().controllers.size(), 1u);
    EXPECT_FALSE(store.holdsOnlyFacts());
}

// What the first read can see is refused at once; what lies inside a list is refused when the
// whole machine is first needed, and that ends the process with the message.
TEST(MachineFileChecks, ABrokenMachineIsRefusedWhenTheBrokenPartIsRead)
{
    TestSupport::TempDirectory folder("facts");
    const std::string file = folder.file("m.json");
    std::ofstream(file) << R"({"controllers": [], "extra": 1})";
    Simulator::MachineStore atOnce(file);
    std::string message;
    EXPECT_FALSE(atOnce.loadFacts(message));
    EXPECT_EQ(message, "machine file " + file + ": $.extra: unknown field");

    std::ofstream(file) << R"({"controllers": [{"model": 1}]})";
    const std::string errors = folder.file("errors.txt");
    const pid_t child = fork();
    if (child == 0) {
        std::freopen(errors.c_str(), "w", stderr);
        Simulator::MachineStore later(file);
        std::string ignored;
        if (!later.loadFacts(ignored))
            _exit(2);
        later.machine();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EXIT_FAILURE);
    std::ifstream written(errors);
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("Error: machine file " + file + ": $.controllers[0].model: ", 0), 0u) << text;
}

} // namespace
