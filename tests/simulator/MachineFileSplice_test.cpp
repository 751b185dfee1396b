#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileSplice.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

// Writing back a machine whose controllers alone changed: only the changed controllers' text
// is written anew, every other byte of the file is kept.
namespace {

using Simulator::Machine;

Machine machineOf(const std::string& text)
{
    Simulator::MachineReadResult result = Simulator::readMachine(text, "machine.json");
    EXPECT_TRUE(result.ok) << result.message;
    return result.machine;
}

// The small machine with two more controllers beside its own, in slots and buses of their own.
Machine threeControllers()
{
    Machine machine = machineOf(TestSupport::smallMachine());
    for (unsigned extra = 1; extra <= 2; ++extra) {
        Simulator::ControllerDescription controller = machine.controllers[0];
        controller.serialNumber = "SERIAL0" + std::to_string(extra + 1);
        controller.slot += extra;
        controller.pci.bus += extra;
        machine.controllers.push_back(controller);
    }
    machine.bootDevices.clear();
    return machine;
}

TEST(MachineFileSpliceTest, AFileTheWriterWroteGetsTheSameBytesAsAWholeNewWrite)
{
    const std::vector<std::vector<unsigned>> changedSets = {{0}, {1}, {2}, {0, 2}};
    const Machine before = threeControllers();
    const std::string text = Simulator::writeMachine(before);
    for (const std::vector<unsigned>& changed : changedSets) {
        Machine after = before;
        for (const unsigned c : changed)
            after.controllers[c].firmware = "9.9" + std::to_string(c);
        const std::optional<std::string> spliced = Simulator::splicedMachineText(text, before, after);
        ASSERT_TRUE(spliced.has_value());
        EXPECT_EQ(*spliced, Simulator::writeMachine(after)) << "controllers changed: " << changed.size();
    }
}

TEST(MachineFileSpliceTest, TheBytesOfTheOtherPartsOfAHandWrittenFileAreKept)
{
    const std::string text = "{\"controllers\"  :[\n\t" + Simulator::writeController(threeControllers().controllers[0]) +
                             " ,  " + Simulator::writeController(threeControllers().controllers[1]) +
                             "], \"systemVariables\": {\"TQHORD\": \"01\"}}\n";
    const Machine before = machineOf(text);
    Machine after = before;
    after.controllers[0].firmware = "9.99";
    const std::optional<std::string> spliced = Simulator::splicedMachineText(text, before, after);
    ASSERT_TRUE(spliced.has_value());
    const std::size_t second = text.find(" ,  ");
    EXPECT_EQ(spliced->substr(0, 20), "{\"controllers\"  :[\n\t");
    EXPECT_EQ(spliced->substr(spliced->find(" ,  ")), text.substr(second));
    EXPECT_NE(spliced->find("\n\t  \"firmware\": \"9.99\",\n"), std::string::npos) << *spliced;
    EXPECT_EQ(machineOf(*spliced).controllers[0].firmware, "9.99");
    EXPECT_TRUE(machineOf(*spliced).controllers[1] == before.controllers[1]);
}

TEST(MachineFileSpliceTest, AChangeBeyondTheControllersOrOfTheirNumberIsWrittenWhole)
{
    struct Case {
        const char* name;
        void (*change)(Machine&);
    };
    const Case cases[] = {
        {"a system variable", [](Machine& machine) { machine.systemVariables["TQHORD"] = "02"; }},
        {"a controller added", [](Machine& machine) { machine.controllers.push_back(machine.controllers[0]); }},
        {"a controller removed", [](Machine& machine) { machine.controllers.pop_back(); }},
        {"the user", [](Machine& machine) { machine.user.uid = 1000; }},
    };
    const Machine before = threeControllers();
    const std::string text = Simulator::writeMachine(before);
    for (const Case& c : cases) {
        Machine after = before;
        after.controllers[0].firmware = "9.99";
        c.change(after);
        EXPECT_FALSE(Simulator::splicedMachineText(text, before, after).has_value()) << c.name;
    }
}

TEST(MachineFileSpliceTest, AListOfControllersUnderAnotherSpellingOfItsNameIsNotFound)
{
    const Machine before = machineOf(TestSupport::smallMachine());
    std::string text = Simulator::writeMachine(before);
    text.replace(text.find("\"controllers\""), 13, "\"contr\\u006fllers\"");
    ASSERT_TRUE(Simulator::readMachine(text, "machine.json").ok);
    Machine after = before;
    after.controllers[0].firmware = "9.99";
    EXPECT_FALSE(Simulator::splicedMachineText(text, before, after).has_value());
}

} // namespace
