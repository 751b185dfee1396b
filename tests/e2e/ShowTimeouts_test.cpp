// `show config` on a machine whose controller leaves one kind of command unanswered (an
// injected time-out of 1 second on each command of that kind): the run ends in bounded time,
// as a guard against paying the time-out once per logical-drive number or drive (256 seconds
// and more). A controller that still answers all that its configuration is read from is still
// shown; one whose configuration could not be read whole is reported, never shown half-read.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "StovaneProcess.h"
#include "support/TempDirectory.h"

namespace {

using E2E::contains;
using E2E::Launch;
using E2E::run;

// Far above what the run pays for a handful of unanswered commands, and below the time after
// which the test stops reading from a program that prints nothing.
constexpr auto runBound = std::chrono::seconds(18);

struct Case {
    const char* field; // "controllerCommand" or "scsiCommand"
    const char* command;
    bool shown;        // whether the controller is still read whole and shown, else reported
};

class ShowTimeouts : public ::testing::Test {
protected:
    Launch launchWithTimeoutOn(const Case& c)
    {
        nlohmann::json machine = nlohmann::json::parse(std::ifstream(std::string(STOVANE_MACHINES) + "/small.json"));
        machine["faults"] = {{{"kind", "timeout"}, {"controller", 0}, {c.field, c.command}, {"seconds", 1}}};
        const std::string file = m_folder.file("machine.json");
        std::ofstream(file) << machine.dump(2);
        return Launch{{"ctrl all show config"},
                      {"REVEVAD_SIMULATION=" + file}};
    }

    TestSupport::TempDirectory m_folder{"stovane-timeouts"};
};

} // namespace

TEST_F(ShowTimeouts, EachKindOfUnansweredCommandEndsTheRunInBoundedTime)
{
    const std::vector<Case> cases = {
        {"controllerCommand", "0x10", false}, // identify logical drive
        {"controllerCommand", "0x11", false}, // identify controller
        {"controllerCommand", "0x12", false}, // logical drive status
        {"controllerCommand", "0x15", false}, // identify physical drive
        {"controllerCommand", "0x66", false}, // sense subsystem information
        {"controllerCommand", "0x92", true},  // pass-through special inquiry
        {"scsiCommand", "0x12", false},       // INQUIRY
        {"scsiCommand", "0x25", true},        // READ CAPACITY of the logical drives
    };
    for (const Case& c : cases) {
        const Launch launch = launchWithTimeoutOn(c);
        const auto start = std::chrono::steady_clock::now();
        const auto result = run(launch);
        EXPECT_LT(std::chrono::steady_clock::now() - start, runBound) << c.field << " " << c.command;
        EXPECT_EQ(contains(result.output, "Vantis Quorvel in Slot 1"), c.shown)
            << c.field << " " << c.command << "\n" << result.output;
        EXPECT_EQ(contains(result.output, "\nError: "), !c.shown) << c.field << " " << c.command << "\n" << result.output;
        EXPECT_EQ(result.status, c.shown ? 0 : 1) << c.field << " " << c.command;
    }
}
