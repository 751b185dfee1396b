#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// The autoconfig command on the demo machine's slot 4 controller, stripped of its arrays and
// of some drives: the logical drive it makes, as the next process shows it, and what it
// refuses without changing the machine file.
namespace {

using E2E::contains;
using E2E::RunResult;
using nlohmann::json;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

const std::string NEEDS_CONTROLLER =
    "\nError: The autoconfig command needs a controller target, for example\n       \"controller slot=1 autoconfig\".\n\n";

// Slot 4 without arrays, keeping the drives on the port, in the bays given (all bays when
// none); a drive of the bay `resized` gets the size `size`.
std::string slotFourWithout(const std::string& port, const std::vector<int>& bays, int resized = 0,
                            const std::string& size = "")
{
    std::ifstream file(DEMO_MACHINE);
    json machine = json::parse(file);
    for (json& controller : machine["controllers"]) {
        if (controller["slot"] != 4) {
            continue;
        }
        controller["arrays"] = json::array();
        json kept = json::array();
        for (json drive : controller["drives"]) {
            const bool inBay = bays.empty() || std::find(bays.begin(), bays.end(), drive["bay"].get<int>()) != bays.end();
            if (drive["bay"] == resized) {
                drive["size"] = size;
            }
            if ((port.empty() || drive["port"] == port) && inBay) {
                kept.push_back(drive);
            }
        }
        controller["drives"] = kept;
    }
    return machine.dump(1);
}

// The report of a word the command does not take, the first of the words after "autoconfig".
std::string syntaxErrorAt(const std::string& words, const std::string& first)
{
    return "\nCommand Line Entered: \n   controller slot=4 autoconfig " + words + "\n\nError: \"" + first +
           "\"  See help for usage.\n\n";
}

// Slot 4 without arrays and with `count` unassigned 600 GB SAS drives, in the bays of port 2E.
std::string slotFourWithSasDrives(int count)
{
    std::ifstream file(DEMO_MACHINE);
    json machine = json::parse(file);
    for (json& controller : machine["controllers"]) {
        if (controller["slot"] != 4) {
            continue;
        }
        json model;
        for (const json& drive : controller["drives"]) {
            if (drive["port"] == "2E" && drive["bay"] == 4) {
                model = drive;
            }
        }
        controller["arrays"] = json::array();
        controller["drives"] = json::array();
        for (int bay = 1; bay <= count; ++bay) {
            model["bay"] = bay;
            model["serialNumber"] = "6SL4K1A2100" + std::to_string(bay);
            controller["drives"].push_back(model);
        }
    }
    return machine.dump(1);
}

class AutoConfigureTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    AutoConfigureTest() : ChangingMachine(DEMO_MACHINE, "stovane-autoconfig") {}

    void use(const std::string& text) const { std::ofstream(machine(), std::ios::trunc) << text; }
};

struct Configuration {
    std::string machine;
    const char* command;
    const char* array;  // the new array and its logical drive (or its end), as "show config" lists them
};

// One logical drive on one new array of all the unassigned drives; the level follows their
// count. Nothing is asked for consent.
TEST_F(AutoConfigureTest, TheUnassignedDrivesBecomeOneLogicalDriveOfTheLevelTheirCountTakes)
{
    const Configuration configurations[] = {
        {slotFourWithout("2E", {4}), "ctrl slot=4 autoconfig",
         "   array A (SAS, Unused Space: 0  MB)\n\n\n"
         "      logicaldrive 1 (558.8 GB, RAID 0, OK)\n\n"
         "      physicaldrive 2E:1:4 (port 2E:box 1:bay 4, SAS, 600.0 GB, OK)\n"},
        {slotFourWithout("2E", {3, 4}), "ctrl slot=4 autoconfig",
         "   array A (SAS, Unused Space: 0  MB)\n\n\n"
         "      logicaldrive 1 (558.8 GB, RAID 1, OK)\n\n"
         "      physicaldrive 2E:1:3 (port 2E:box 1:bay 3, SAS, 600.0 GB, OK)\n"
         "      physicaldrive 2E:1:4 (port 2E:box 1:bay 4, SAS, 600.0 GB, OK)\n"},
        {slotFourWithout("1I", {1, 2, 3}), "ctrl slot=4 autoconfig",
         "   array A (SAS, Unused Space: 0  MB)\n\n\n"
         "      logicaldrive 1 (1.1 TB, RAID 5, OK)\n\n"
         "      physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS, 600.0 GB, OK)\n"
         "      physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS, 600.0 GB, OK)\n"
         "      physicaldrive 1I:1:3 (port 1I:box 1:bay 3, SAS, 600.0 GB, OK)\n"},
        // Six drives, the most it takes, in one array.
        {slotFourWithSasDrives(6), "ctrl slot=4 autoconfig",
         ", RAID 5, OK)\n\n"
         "      physicaldrive 2E:1:1 (port 2E:box 1:bay 1, SAS, 600.0 GB, OK)\n"
         "      physicaldrive 2E:1:2 (port 2E:box 1:bay 2, SAS, 600.0 GB, OK)\n"
         "      physicaldrive 2E:1:3 (port 2E:box 1:bay 3, SAS, 600.0 GB, OK)\n"
         "      physicaldrive 2E:1:4 (port 2E:box 1:bay 4, SAS, 600.0 GB, OK)\n"
         "      physicaldrive 2E:1:5 (port 2E:box 1:bay 5, SAS, 600.0 GB, OK)\n"
         "      physicaldrive 2E:1:6 (port 2E:box 1:bay 6, SAS, 600.0 GB, OK)\n"},
    };
    for (const Configuration& c : configurations) {
        use(c.machine);
        const RunResult configured = stovane(c.command);
        EXPECT_EQ(configured.output, "") << c.array;
        EXPECT_EQ(configured.status, 0) << c.array;
        EXPECT_NE(machineText(), c.machine) << c.array;
        const std::string shown = stovane("ctrl slot=4 show config").output;
        EXPECT_TRUE(contains(shown, c.array)) << shown;
        EXPECT_FALSE(contains(shown, "unassigned")) << shown;
    }
}

struct RefusalCase {
    std::string machine;
    const char* command;
    std::string output;
    int status;
};

// A refusal names what stands in the way; it, a query and the bare command leave the machine
// file byte for byte.
TEST_F(AutoConfigureTest, RefusalsAndQueriesLeaveTheMachineFileAsItWas)
{
    const std::string twoDrives = slotFourWithout("2E", {3, 4});
    const RefusalCase cases[] = {
        {slotFourWithout("2E", {}), "ctrl slot=4 autoconfig",
         "\nError: Automatic configuration needs unassigned physical drives of one type.\n"
         "       The unassigned drives are: physicaldrive 2E:1:1 (SATA), physicaldrive\n"
         "       2E:1:2 (SATA), physicaldrive 2E:1:3 (SAS), physicaldrive 2E:1:4 (SAS).\n\n",
         1},
        {slotFourWithout("2E", {3, 4}, 3, "300 GB"), "ctrl slot=4 autoconfig",
         "\nError: Automatic configuration needs unassigned physical drives of one size.\n"
         "       The unassigned drives are: physicaldrive 2E:1:3 (300 GB), physicaldrive \n"
         "       2E:1:4 (600.0 GB).\n\n",
         1},
        {slotFourWithout("", {}), "ctrl slot=4 autoconfig",
         "\nError: Automatic configuration needs between one and six unassigned physical\n"
         "       drives. Unassigned drives found: 8.\n\n",
         1},
        {slotFourWithSasDrives(7), "ctrl slot=4 autoconfig",
         "\nError: Automatic configuration needs between one and six unassigned physical\n"
         "       drives. Unassigned drives found: 7.\n\n",
         1},
        {E2E::contentOf(DEMO_MACHINE), "ctrl slot=4 autoconfig",
         "\nError: Automatic configuration needs a controller without logical drives.\n"
         "       Logical drives are configured on: array A, array B.\n\n",
         1},
        {twoDrives, "ctrl slot=4 autoconfig raid=5", syntaxErrorAt("raid=5", "raid"), 1},
        {twoDrives, "ctrl slot=4 autoconfig raid=6", syntaxErrorAt("raid=6", "raid"), 1},
        {twoDrives, "ctrl slot=4 autoconfig raid=?", syntaxErrorAt("raid=?", "raid"), 1},
        {slotFourWithout("1I", {1, 2, 3}), "ctrl slot=4 autoconfig raid=?", syntaxErrorAt("raid=?", "raid"), 1},
        // The bare command resolves no target, blanks around it or not, and never takes the
        // controller of an earlier command.
        {twoDrives, "autoconfig", NEEDS_CONTROLLER, 1},
        {twoDrives, "  autoconfig  ", NEEDS_CONTROLLER, 1},
        {twoDrives, "ctrl slot=4 show status;autoconfig",
         "\nVantis Mundal in Slot 4\n   Controller Status: OK\n   Cache Status: OK\n   Battery/Capacitor Status: OK\n\n\n" +
             NEEDS_CONTROLLER,
         1},
    };
    for (const RefusalCase& c : cases) {
        use(c.machine);
        const RunResult refused = stovane(c.command);
        EXPECT_EQ(refused.output, c.output) << c.command;
        EXPECT_EQ(refused.status, c.status) << c.command;
        EXPECT_EQ(machineText(), c.machine) << c.command;
    }
}

// The command chooses the drives and the level itself and takes no value parameter: a level
// the drive count would take, a query or a drive list is a syntax error on every machine, and
// the machine file stays byte for byte. A "forced" given out of habit is
// dropped, so the command with it makes the count's level as the bare command does.
TEST_F(AutoConfigureTest, EveryValueParameterIsASyntaxErrorThatChangesNothing)
{
    struct Machine {
        std::string text;
        const char* level;  // the level "show config" gives the logical drive of the bare command
    };
    const Machine machines[] = {
        {slotFourWithout("2E", {4}), "RAID 0"},
        {slotFourWithout("2E", {3, 4}), "RAID 1"},
        {slotFourWithout("1I", {1, 2, 3}), "RAID 5"},
    };
    const struct {
        const char* words;
        const char* first;
    } parameters[] = {
        {"raid=0", "raid"},      {"raid=1", "raid"},         {"raid=5", "raid"},
        {"raid=?", "raid"},      {"raid=0 forced", "raid"},
        {"forced raid=0", "raid"}, {"drives=2e:1:4", "drives"}, {"size=max", "size"},
    };
    for (const Machine& m : machines) {
        for (const auto& p : parameters) {
            use(m.text);
            const RunResult refused = stovane(std::string("ctrl slot=4 autoconfig ") + p.words);
            EXPECT_EQ(refused.output, syntaxErrorAt(p.words, p.first)) << p.words;
            EXPECT_EQ(refused.status, 1) << p.words;
            EXPECT_EQ(machineText(), m.text) << p.words;
        }
        EXPECT_EQ(stovane("ctrl slot=4 autoconfig forced").status, 0);
        const std::string shown = stovane("ctrl slot=4 show config").output;
        EXPECT_TRUE(contains(shown, std::string(", ") + m.level + ", OK)")) << shown;
    }
}

} // namespace
