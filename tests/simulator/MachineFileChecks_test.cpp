// The machine file is checked for changes once per host call: inside one check scope the
// machine stays as the scope found it, and a change another writer makes is seen by the
// next scope and by the next host call.
#include <fstream>
#include <string>

#include <sys/utsname.h>

#include <gtest/gtest.h>

#include "simulator/machine/MachineStore.h"
#include "support/SimulatedMachine.h"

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
