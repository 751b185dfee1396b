#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StovaneProcess.h"
#include "cli/TextWrap.h"
#include "support/TempDirectory.h"

// Command targets as a user meets them on the demo machine: the syntax of the target and of
// the command words, the implicit target, and targets that name no detected controller.
namespace {

using E2E::Launch;
using E2E::run;

std::string error(const std::string& message) { return "\n" + wrapText(message, "Error: ", MESSAGE_WIDTH) + "\n\n"; }

class TargetsTest : public ::testing::Test {
protected:
    TargetsTest()
    {
        std::filesystem::copy_file(std::string(STOVANE_MACHINES) + "/demo.json", m_folder.file("demo.json"));
    }

    // The program on a copy of the demo machine, with a lock directory of its own.
    Launch onDemoMachine(std::vector<std::string> arguments) const
    {
        return Launch{std::move(arguments),
                      {"REVEVAD_SIMULATION=" + m_folder.file("demo.json"),
                       "ZAMXE_LOCK_FILES_DIR=" + m_folder.path().string()}};
    }

private:
    TestSupport::TempDirectory m_folder{"stovane-targets"};
};

TEST_F(TargetsTest, MalformedTargetsAndCommandWordsAreRefused)
{
    struct Case {
        const char* command;
        std::string output;
    };
    const Case cases[] = {
        {"controller slot=1 show show", error("Syntax error at \"show\"")},
        {"controller slot=1 modify raid=5 raid=1", error("Syntax error at \"raid\"")},
        {"controller slot=1 create delete", error("Syntax error at \"delete\"")},
        {"show", error("Expecting \"controller\" in target. Type \"help\" for more information.")},
        {"array a show", error("Expecting \"controller\" in target. Type \"help\" for more information.")},
        {"controller show", error("Expecting parameters to identify controller")},
        {"controller all array a show",
         error("After specifying a wildcard, you cannot specify any further devices in the target.")},
        {"controller serialnumber=ball1 show", error("Invalid command. Type \"help\" for a list of valid commands.")},
        {"controller port=1 show",
         error("The controller must be identified by slot, chassisname, wwn, serialnumber, or IPF information.")},
        {"controller iocabinet=1 show", error("Expecting \"iobay=#\"") + error("Expecting \"iochassis=#\"")},
        {"controller ctrlpath=9 show", error("Expecting \"ctrlpath=#:#\"")},
        {"controller slot=1 ld show", error("Expecting parameters to identify logicaldrive")},
        {"controller slot=1 disk 1 show",
         error("Invalid target syntax. \"disk\" is not a valid target. Type \"help\" for more details.")},
    };
    for (const Case& item : cases) {
        const auto result = run(onDemoMachine({item.command}));
        EXPECT_EQ(result.output, item.output) << item.command;
        EXPECT_EQ(result.status, 1) << item.command;
    }
}

// Targets that name no controller of the machine.
TEST_F(TargetsTest, TargetsThatDoNotResolve)
{
    struct Case {
        const char* command;
        std::string output;
    };
    const Case cases[] = {
        {"controller slot=1 show", error("The controller identified by \"slot=1\" was not detected.")},
        {"controller serialnumber=p1 array all show",
         error("The controller identified by \"serialnumber=p1\" was not detected.")},
        {"controller chassisname=\"Lab C\" show", error("The controller identified by \"chassisname=Lab C\" was not detected.")},
        {"controller slot=1 pd 1i:1:1-1i:1:3 modify led=on",
         error("The controller identified by \"slot=1\" was not detected.")},
    };
    for (const Case& item : cases) {
        const auto result = run(onDemoMachine({item.command}));
        EXPECT_EQ(result.output, item.output) << item.command;
        EXPECT_EQ(result.status, 1) << item.command;
    }
}

// Discovery finds the demo machine's controllers and adapters: the wildcards and the slots
// resolve.
TEST_F(TargetsTest, TheDetectedControllersResolve)
{
    for (const char* command :
         {"controller all show", "controller slot=2 show", "controller slot=4 show", "controller nonvt show"}) {
        const auto result = run(onDemoMachine({command}));
        EXPECT_EQ(result.output.find("Error:"), std::string::npos) << command << ": " << result.output;
        EXPECT_EQ(result.status, 0) << command;
    }
}

TEST_F(TargetsTest, ShowTargetWithoutATarget)
{
    const auto result = run(onDemoMachine({"show target"}));
    EXPECT_EQ(result.output, "\n   Target not set.\n\n");
    EXPECT_EQ(result.status, 0);
}

// A target that does not resolve is not set; the commands after it run without one.
TEST_F(TargetsTest, SetTargetThatDoesNotResolve)
{
    const auto result = run(onDemoMachine({"set target controller slot=1;show target"}));
    EXPECT_EQ(result.output, error("The controller identified by \"slot=1\" was not detected.") +
                                 "   The target was not set.\n\n\n   Target not set.\n\n");
    EXPECT_EQ(result.status, 1);
}

// At the prompt each line starts without an error; the shell goes on after the failure.
TEST_F(TargetsTest, TheImplicitTargetAtThePrompt)
{
    const auto result = run(onDemoMachine({"-nocmdlinehistory"}),
                            "set target controller slot=3\nshow target\nlogicaldrive 1 show\nclear target\nexit\n");
    EXPECT_TRUE(E2E::contains(result.output, "   The target was not set.\n")) << result.output;
    EXPECT_TRUE(E2E::contains(result.output, "\n   Target not set.\n")) << result.output;
    EXPECT_TRUE(E2E::contains(result.output,
                              error("Expecting \"controller\" in target. Type \"help\" for more information.")))
        << result.output;
    EXPECT_TRUE(E2E::contains(result.output, "\n   Target Cleared.\n")) << result.output;
    EXPECT_EQ(result.status, 0);
}

} // namespace
