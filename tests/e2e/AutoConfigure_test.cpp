#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// The autoconfig command on the demo machine's slot 4 controller, stripped of its arrays and
// of some drives: what it configures, as the next process shows it, and what it refuses.
namespace {

using E2E::contains;
using E2E::RunResult;
using nlohmann::json;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

// Slot 4 without arrays, keeping the drives on the port, in the bays given (all bays when none).
std::string slotFourWithout(const std::string& port, const std::vector<int>& bays)
{
    std::ifstream file(DEMO_MACHINE);
    json machine = json::parse(file);
    for (json& controller : machine["controllers"]) {
        if (controller["slot"] != 4) {
            continue;
        }
        controller["arrays"] = json::array();
        json kept = json::array();
        for (const json& drive : controller["drives"]) {
            const bool inBay = bays.empty() || std::find(bays.begin(), bays.end(), drive["bay"].get<int>()) != bays.end();
            if ((port.empty() || drive["port"] == port) && inBay) {
                kept.push_back(drive);
            }
        }
        controller["drives"] = kept;
    }
    return machine.dump(1);
}

class AutoConfigureTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    AutoConfigureTest() : ChangingMachine(DEMO_MACHINE, "stovane-autoconfig") {}

    void use(const std::string& text) const { std::ofstream(machine(), std::ios::trunc) << text; }
};

TEST_F(AutoConfigureTest, UnassignedDrivesOfOneTypeAreConfiguredWithoutConsent)
{
    use(slotFourWithout("2E", {3, 4}));
    const RunResult configured = stovane("ctrl slot=4 autoconfig");
    EXPECT_EQ(configured.output, "");
    EXPECT_EQ(configured.status, 0);
    const std::string shown = stovane("ctrl slot=4 show config").output;
    EXPECT_TRUE(contains(shown, "   array A (SAS, Unused Space: 0  MB)\n\n\n"
                                "      logicaldrive 1 (558.8 GB, RAID 1, OK)\n\n"
                                "      physicaldrive 2E:1:3 (port 2E:box 1:bay 3, SAS, 600.0 GB, OK)\n"
                                "      physicaldrive 2E:1:4 (port 2E:box 1:bay 4, SAS, 600.0 GB, OK)\n"))
        << shown;
    EXPECT_FALSE(contains(shown, "unassigned")) << shown;
}

struct RefusalCase {
    std::string machine;
    const char* refusal;  // what the run prints
};

TEST_F(AutoConfigureTest, WhatStandsInTheWayIsNamedAndNothingChanges)
{
    const RefusalCase cases[] = {
        {slotFourWithout("2E", {}),
         "\n"
         "Error: Automatic configuration needs unassigned physical drives of one type.\n"
         "       The unassigned drives are: physicaldrive 2E:1:1 (SATA), physicaldrive\n"
         "       2E:1:2 (SATA), physicaldrive 2E:1:3 (SAS), physicaldrive 2E:1:4 (SAS).\n"
         "\n"},
        {slotFourWithout("", {}),
         "\n"
         "Error: Automatic configuration needs between one and six unassigned physical\n"
         "       drives. Unassigned drives found: 8.\n"
         "\n"},
        {E2E::contentOf(DEMO_MACHINE),
         "\n"
         "Error: Automatic configuration needs a controller without logical drives.\n"
         "       Logical drives are configured on: array A, array B.\n"
         "\n"},
    };
    for (const RefusalCase& c : cases) {
        use(c.machine);
        const RunResult refused = stovane("ctrl slot=4 autoconfig");
        EXPECT_EQ(refused.output, c.refusal);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(machineText(), c.machine) << c.refusal;
    }
}

} // namespace
