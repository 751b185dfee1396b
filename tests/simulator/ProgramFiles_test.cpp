/*
 * Follows one true-or-false setting from the machine file to the two places where it shows: a
 * program file on the emulated host, and the text the writer gives back. The host tests must build
 * the simulated machine first, since they look through Platform::host() for what that machine
 * holds.
 */
#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

#include "platform/Host.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

namespace {

constexpr const char PROGRAM_FILE[] = "/opt/qv/stovane/bin/stovane_esx";
const std::string HYPERVISOR_EDITION = R"({"system": {"hypervisorEdition": true}, "controllers": []})";
const std::string STANDARD_EDITION = R"({"controllers": []})";

TEST(ProgramFilesTest, TheHypervisorEditionsProgramFileIsThereWhenTheMachineSaysSo)
{
    TestSupport::SimulatedMachine machine{HYPERVISOR_EDITION};
    EXPECT_EQ(Platform::host().access(PROGRAM_FILE, R_OK), 0);
}

// The folder belongs to the simulator, so the real host's file never shows through.
TEST(ProgramFilesTest, WithoutTheFlagTheProgramFileIsMissingWhateverTheRealHostHolds)
{
    TestSupport::SimulatedMachine machine{STANDARD_EDITION};
    EXPECT_NE(Platform::host().access(PROGRAM_FILE, F_OK), 0);
    // The folder exists even without the flag, so the file is not missing merely because its
    // folder is.
    EXPECT_EQ(Platform::host().access("/opt/qv/stovane/bin", F_OK), 0);
}

TEST(ProgramFilesTest, TheFlagIsWrittenBackOnlyWhenSet)
{
    for (const std::string& text : {HYPERVISOR_EDITION, STANDARD_EDITION}) {
        const Simulator::MachineReadResult read = Simulator::readMachine(text, "m.json");
        ASSERT_TRUE(read.ok) << read.message;
        const std::string written = Simulator::writeMachine(read.machine);
        // The key must appear in the text exactly when the flag is true. A false flag leaves it
        // out, and the second read then has to arrive at false without it.
        EXPECT_EQ(written.find("hypervisorEdition") != std::string::npos, read.machine.system.hypervisorEdition);
        const Simulator::MachineReadResult again = Simulator::readMachine(written, "m.json");
        ASSERT_TRUE(again.ok) << again.message;
        EXPECT_EQ(again.machine.system.hypervisorEdition, read.machine.system.hypervisorEdition) << text;
    }
}

TEST(ProgramFilesTest, AFlagThatIsNotTrueOrFalseIsRefused)
{
    const Simulator::MachineReadResult read =
        Simulator::readMachine(R"({"system": {"hypervisorEdition": "yes"}, "controllers": []})", "m.json");
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.message, "machine file m.json: $.system.hypervisorEdition: expected true or false");
}

} // namespace
