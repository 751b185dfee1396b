/*
 * A table of cases feeds one parameterized test: each row pairs a machine file with a command
 * line, the fixture launches the program on a copy of that machine, and the output must equal the
 * text of the expected file. A new view needs a row and its expected file. One further test uses
 * the same fixture without the table and takes its expectations from the demo machine file itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "MachineCopy.h"
#include "StovaneProcess.h"

// What the administrator reads: the show commands run by the built program on simulated
// machines, each whole output compared with its expected file in data/show.
namespace {

using E2E::Launch;
using E2E::contentOf;
using E2E::run;

const std::string SHOW_DATA = std::string(STOVANE_TEST_DATA) + "/show/";
const std::string SAS_MACHINE = SHOW_DATA + "sas-controller.json";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";
const std::string BOARD_ID_MACHINE = SHOW_DATA + "board-ids.json";

// The machine is held by reference, so it must name a string that outlives the table, as the path
// constants above do. There is no status field because each case must exit with 0.
struct Case {
    const char* expected;
    const std::string& machine;
    const char* command;
};

// GoogleTest finds this by argument-dependent lookup and prints the expected file's name instead
// of the raw bytes of the case.
void PrintTo(const Case& c, std::ostream* out) { *out << c.expected; }

class ShowViewsTest : public ::testing::TestWithParam<Case> {
protected:
    Launch onCopyOf(const std::string& machine, const std::string& command) const
    {
        // The command goes as one argument, so a list separated by semicolons reaches the program
        // whole.
        return m_copy.onCopyOf(machine, {command});
    }

private:
    E2E::MachineCopy m_copy{"stovane-show"};
};

TEST_P(ShowViewsTest, PrintsTheExpectedOutput)
{
    const Case& item = GetParam();
    const auto result = run(onCopyOf(item.machine, item.command));
    EXPECT_EQ(result.output, contentOf(SHOW_DATA + item.expected)) << item.command;
    EXPECT_EQ(result.status, 0) << item.command;
}

const Case CASES[] = {
    {"demo-config.txt", DEMO_MACHINE, "ctrl all show config"},
    {"config-notes.txt", SAS_MACHINE, "ctrl slot=3 show config"},
    {"controller-brief.txt", SAS_MACHINE, "ctrl all show"},
    {"status-lines.txt", SAS_MACHINE,
     "ctrl all show status;ctrl slot=3 array all show status;ctrl slot=3 ld all show status;"
     "ctrl slot=3 pd all show status;ctrl slot=3 enclosure all show status"},
    {"array-failed-drive-note.txt", SAS_MACHINE, "ctrl slot=3 array B show"},
    {"logicaldrives.txt", SAS_MACHINE, "ctrl slot=3 ld 1 show;ctrl slot=3 ld all show"},
    {"drives.txt", SAS_MACHINE, "ctrl slot=3 pd all show"},
    {"spare-and-ssd-detail.txt", SAS_MACHINE, "ctrl slot=3 pd 1I:1:4 show;ctrl slot=3 pd 2I:1:3 show"},
    {"enclosures.txt", SAS_MACHINE, "ctrl slot=3 enclosure all show;ctrl slot=3 enclosure all show detail"},
    {"tape.txt", SAS_MACHINE, "ctrl slot=3 tapedrive all show"},
    {"ssdinfo.txt", SAS_MACHINE, "ctrl slot=3 show ssdinfo;ctrl all show ssdinfo summary"},
    {"nonarray-controller.txt", DEMO_MACHINE, "ctrl nonvt show"},
    {"demo-detail-sas.txt", DEMO_MACHINE, "ctrl slot=4 show detail"},
    {"demo-detail-legacy.txt", DEMO_MACHINE, "ctrl slot=2 show detail"},
    {"board-ids.txt", BOARD_ID_MACHINE, "ctrl all show"},
};

INSTANTIATE_TEST_SUITE_P(Views, ShowViewsTest, ::testing::ValuesIn(CASES), E2E::expectedFileStem<Case>);

// The demo's controllers on the host bus are shown by the models its file names, so their
// board ids and models agree.
TEST_F(ShowViewsTest, TheDemoControllersShowTheModelsOfTheirMachineFile)
{
    const auto machine = nlohmann::json::parse(contentOf(DEMO_MACHINE));
    const auto result = run(onCopyOf(DEMO_MACHINE, "ctrl all show"));
    for (const auto& controller : machine["controllers"]) {
        // A controller without a driver entry reads as an empty string and is still checked.
        if (controller.value("driver", "") == "fibre") {
            continue;
        }
        const std::string heading =
            controller["model"].get<std::string>() + " in Slot " + std::to_string(controller["slot"].get<int>());
        // The newline ties the heading to the start of a line, and the space after the number
        // keeps Slot 1 from matching Slot 12.
        EXPECT_NE(result.output.find("\n" + heading + " "), std::string::npos) << heading;
    }
}

} // namespace
