// The emulated controller's table of legacy commands: one route for each command, found by
// its opcode and the way its data goes; a command no route takes is invalid and changes
// nothing.
#include "simulator/devices/controllers/LegacyCommandTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support/FileText.h"
#include "support/TempDirectory.h"

namespace {

using Simulator::LegacyDirection;
using Simulator::LegacyRoute;

// A second route for a command the table already routes would never be reached.
TEST(LegacyCommandTableTest, EveryRouteIsTheOneItsCommandFinds)
{
    for (const LegacyRoute& route : Simulator::legacyRoutes()) {
        for (const bool toController : {false, true}) {
            const bool takes = route.direction == LegacyDirection::either ||
                               (route.direction == LegacyDirection::write) == toController;
            if (takes) {
                EXPECT_EQ(Simulator::legacyRouteOf(route.opcode, toController), &route)
                    << "opcode " << unsigned(route.opcode) << (toController ? " written" : " read");
            }
        }
    }
}

struct UntakenCase {
    const char* what;
    std::uint8_t opcode;
    bool toController;
};

// One fibre-attached storage system with a cache, a logical drive and its drives, so that every
// command below would find what it works on if the controller took it that way.
constexpr char MACHINE[] = R"({"controllers": [{"model": "Vantis MALVORTH 2000", "family": "sas", "slot": 1,
  "serialNumber": "S1", "firmware": "1.0", "driver": "fibre", "cache": {"size": "512 MiB"},
  "performanceMonitoring": {"enabled": false},
  "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"},
             {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL DG0300"}],
  "arrays": [{"name": "A", "drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [{"raid": "1", "size": "100 GB"}]}]}]})";

TEST(LegacyCommandTableTest, ACommandNothingTakesIsInvalidAndLeavesTheFileAsItWas)
{
    const UntakenCase cases[] = {
        {"an opcode no command has", 0xFF, false},
        {"the same, written", 0xFF, true},
        {"Identify Controller written", 0x11, true},
        {"Set Configuration read", 0x51, false},
        {"Sense Cache Configuration written", 0xC1, true},
        {"Set Cache Configuration read", 0xC0, false},
        {"Flush/Disable Cache read", 0xC2, false},
        {"Lock Management written", 0xD4, true},
        {"Get Logged-In Devices written", 0xD8, true},
        {"Fail Physical Drive read", 0xF1, false},
        {"Sample written", 0xA8, true},
    };
    TestSupport::TempDirectory folder{"legacy-table"};
    const std::string file = folder.file("machine.json");
    std::ofstream(file) << MACHINE;
    Simulator::MachineStore store{file};
    std::string message;
    ASSERT_TRUE(store.load(message)) << message;
    const std::string before = TestSupport::fileText(file);
    for (const UntakenCase& c : cases) {
        std::vector<std::uint8_t> data(512, 0);
        const Simulator::LegacyCommand command{c.opcode, c.toController, 0, 0, 0, data.data(), 512};
        const Simulator::CommandOutcome outcome = Simulator::runLegacyCommand(store, Simulator::ControllerPath{}, command);
        EXPECT_EQ(outcome.commandStatus, 4) << c.what;
        EXPECT_EQ(outcome.transferred, 0u) << c.what;
        EXPECT_EQ(TestSupport::fileText(file), before) << c.what;
    }
}

} // namespace
