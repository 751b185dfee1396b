// The emulated controller keeps Pause and Resume Background Activity (0x98, 0x99) in the
// machine file, so that the next process finds its background work still paused; a repeated
// command and a refused one leave the file byte for byte.
#include "simulator/devices/controllers/BackgroundActivityCommands.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/ControllerLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineStore.h"
#include "support/TempDirectory.h"

namespace {

const char* const MACHINE = R"({
  "controllers": [
    {"model": "Vantis Beltorn", "family": "legacy", "slot": 3, "serialNumber": "HOST01", "firmware": "2.14",
     "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}]}
  ]
})";

// Gives each test a machine file of its own and a store loaded from it. Commands go to the store,
// while the checks read the file back.
class BackgroundActivityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ofstream(file) << MACHINE;
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
    }

    Simulator::CommandOutcome send(std::uint8_t opcode, std::vector<std::uint8_t> data = {})
    {
        // Pause carries 1 in the fourth field and resume 0. An empty data vector makes the length
        // 0, the form in which both commands are accepted.
        const Simulator::LegacyCommand command{opcode, true, 0, opcode == Simulator::PAUSE_BACKGROUND_ACTIVITY ? 1u : 0u, 0,
                                               data.data(), static_cast<std::uint32_t>(data.size())};
        return Simulator::runLegacyCommand(store, {0, std::nullopt}, command);
    }

    std::string fileText() const
    {
        std::ostringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }

    // Asks the file rather than the store, as a new process would. An unreadable file records a
    // failure and gives false, without touching the controller list.
    bool pausedInTheFile() const
    {
        const Simulator::MachineReadResult reread = Simulator::readMachineFile(file);
        EXPECT_TRUE(reread.ok) << reread.message;
        return reread.ok && reread.machine.controllers[0].backgroundActivityPaused;
    }

    // These three members depend on each other in order: file needs folder, and store needs file.
    // Destruction runs backwards, so folder goes last.
    TestSupport::TempDirectory folder{"background-activity"};
    std::string file = folder.file("machine.json");
    Simulator::MachineStore store{file};
};

TEST_F(BackgroundActivityTest, APauseLastsUntilTheResumeAcrossProcesses)
{
    EXPECT_EQ(send(Simulator::PAUSE_BACKGROUND_ACTIVITY).commandStatus, 0);
    EXPECT_TRUE(pausedInTheFile());
    // The match includes the writer's spacing, one space after the colon.
    EXPECT_NE(fileText().find("\"backgroundActivityPaused\": true"), std::string::npos);
    EXPECT_EQ(send(Simulator::RESUME_BACKGROUND_ACTIVITY).commandStatus, 0);
    EXPECT_FALSE(pausedInTheFile());
    EXPECT_EQ(fileText().find("backgroundActivityPaused"), std::string::npos) << "a running controller writes no field";
}

TEST_F(BackgroundActivityTest, RepeatedAndRefusedCommandsWriteNothing)
{
    // The fixture's own text, so even a rewrite with equal content but other formatting would be
    // caught.
    const std::string before = fileText();
    EXPECT_EQ(send(Simulator::RESUME_BACKGROUND_ACTIVITY).commandStatus, 0) << "already running";
    EXPECT_NE(send(Simulator::PAUSE_BACKGROUND_ACTIVITY, std::vector<std::uint8_t>(512, 0)).commandStatus, 0)
        << "the commands carry no data";
    EXPECT_EQ(fileText(), before);
    ASSERT_EQ(send(Simulator::PAUSE_BACKGROUND_ACTIVITY).commandStatus, 0);
    // The first pause does change the file, so the baseline is taken again here.
    const std::string paused = fileText();
    EXPECT_EQ(send(Simulator::PAUSE_BACKGROUND_ACTIVITY).commandStatus, 0);
    EXPECT_EQ(fileText(), paused);
}

TEST(BackgroundActivityField, IsReadAndRefusedWhenNotAFlag)
{
    TestSupport::TempDirectory folder{"background-activity-field"};
    const std::string file = folder.file("machine.json");
    std::string text = MACHINE;
    const std::string firmware = "\"firmware\": \"2.14\",";
    // Replaces in a copy, so text stays unchanged for the second variant; the position found in
    // text holds for the copy as well.
    std::ofstream(file) << std::string(text).replace(text.find(firmware), firmware.size(), firmware + " \"backgroundActivityPaused\": true,");
    const Simulator::MachineReadResult paused = Simulator::readMachineFile(file);
    ASSERT_TRUE(paused.ok) << paused.message;
    EXPECT_TRUE(paused.machine.controllers[0].backgroundActivityPaused);
    // Opening the stream again truncates the file. The number 1 is refused although it could be
    // read as true.
    std::ofstream(file) << std::string(text).replace(text.find(firmware), firmware.size(), firmware + " \"backgroundActivityPaused\": 1,");
    const Simulator::MachineReadResult refused = Simulator::readMachineFile(file);
    EXPECT_FALSE(refused.ok);
    // The message has to name the field by its path, down to the controller's index.
    EXPECT_NE(refused.message.find("$.controllers[0].backgroundActivityPaused"), std::string::npos) << refused.message;
}

// The array configuration engine that takes drives out of an array is a feature of the
// machine file, reported in the identify reply's first feature byte.
TEST(ArrayConfigurationEngineFeature, IsReportedOnlyWhenTheMachineFileGivesIt)
{
    for (const bool featured : {false, true}) {
        std::string text = MACHINE;
        if (featured) {
            const std::string key = "\"firmware\": \"2.14\",";
            // find must succeed, since npos would make replace throw; the key is the firmware
            // entry of MACHINE.
            text.replace(text.find(key), key.size(), key + " \"features\": [\"ace\"],");
        }
        // A new directory and store for each pass, so the run without the feature leaves nothing
        // to the other.
        TestSupport::TempDirectory folder{"ace-feature"};
        const std::string file = folder.file("machine.json");
        std::ofstream(file) << text;
        Simulator::MachineStore store(file);
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
        IDENTIFY_CONTROLLER reply{};
        const Simulator::LegacyCommand command{0x11, false, 0, 0, 0, reinterpret_cast<std::uint8_t*>(&reply), sizeof reply};
        ASSERT_EQ(Simulator::runLegacyCommand(store, {0, std::nullopt}, command).commandStatus, 0);
        // The mask is compared as a bool, so the bit must be absent without the feature as well as
        // present with it.
        EXPECT_EQ((reply.pbFeaturesSupported[0] & 0x10) != 0, featured);
    }
}

}  // namespace
