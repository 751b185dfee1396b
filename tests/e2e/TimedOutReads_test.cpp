// A controller read that times out, over the built library on the demo machine with the
// simulation clock replaced, so that the 30-second hang is counted and not waited for: the
// re-enumeration of the controller fails with the communication error and the library's
// time-out result as its low-level status, the hang is paid once, and a later
// re-enumeration of the same run fails the same way without sending the command again. The
// run is a child process of its own; it writes what it saw, one line each, and the test
// reads the lines.
#include <gtest/gtest.h>

#include "ChildProcess.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/target/DeviceLibraryStartup.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "simulator/machine/SimulationClock.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

namespace {

namespace Result = Interface::MAVEMod::OperationReturn;

// The sleeps the simulated devices ask for, counted instead of slept.
class CountingClock : public Simulator::SimulationClock {
public:
    void sleepSeconds(unsigned seconds) override
    {
        ++sleeps;
        slept += seconds;
    }
    unsigned sleeps = 0;
    unsigned slept = 0;
};

Common::shared_ptr<Core::Device> controllerInSlot(const Common::shared_ptr<Core::Device>& device, const char* slot)
{
    if (device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                  Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) &&
        device->HasAttributeAndIs(Interface::StorageMod::ArrayController::ATTR_NAME_SLOT, slot)) {
        return device;
    }
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        if (const auto found = controllerInSlot(*child, slot))
            return found;
    }
    return Common::shared_ptr<Core::Device>();
}

// One line for each way in which results of the controller's re-enumeration failed: the
// status and the low-level status; then the sleeps so far.
void reenumerate(std::ostream& out, Common::shared_ptr<Core::Device> controller, const CountingClock& clock)
{
    ApplicationReenumeratePredicate predicate(false);
    std::set<std::string> failures;
    for (const Core::OperationReturn& result : ReenumerateDevice(controller, false, predicate)) {
        if (!result.IsSuccess())
            failures.insert(std::string(result.GetValueFor(Result::ATTR_NAME_STATUS).c_str()) + ' ' +
                            result.GetValueFor(Result::ATTR_NAME_LOW_LEVEL_STATUS).c_str());
    }
    for (const std::string& failure : failures)
        out << failure << '\n';
    out << "sleeps " << clock.sleeps << ' ' << clock.slept << '\n';
}

[[noreturn]] void readInChild(const std::string& machine, const std::string& output)
{
    static CountingClock clock;
    Simulator::setSimulationClock(&clock);
    setenv("REVEVAD_SIMULATION", machine.c_str(), 1);
    applyOperationFilter(false);
    const Common::shared_ptr<Core::Device> root = CYUDModRoot::GetModRoot(false);
    const Common::shared_ptr<Core::Device> controller = root ? controllerInSlot(root, "4") : root;
    std::ofstream out(output);
    if (controller) {
        reenumerate(out, controller, clock);
        reenumerate(out, controller, clock);
    }
    out.close();
    std::_Exit(controller ? 0 : 1);
}

} // namespace

TEST(TimedOutReads, FailWithTheTimeOutAsLowLevelStatusAndArePaidOnce)
{
    const TestSupport::TempDirectory folder("timed-out-reads");
    nlohmann::json machine = nlohmann::json::parse(TestSupport::fileText(std::string(STOVANE_MACHINES) + "/demo.json"));
    machine["faults"] = {{{"kind", "timeout"}, {"controller", 1}, {"controllerCommand", "0x50"}, {"seconds", 30}}};
    const std::string file = folder.file("machine.json");
    std::ofstream(file) << machine.dump(2) << "\n";
    const std::string output = folder.file("results.txt");
    ASSERT_TRUE(E2E::runInChild([&] { readInChild(file, output); })) << "the run found no controller in slot 4";
    // 0x80000006 as a signed number.
    const std::string timedOut = std::string(Result::ATTR_VALUE_STATUS_COMMUNICATION_ERROR) + " -2147483642";
    EXPECT_EQ(E2E::linesOf(output), (std::vector<std::string>{timedOut, "sleeps 1 30", timedOut, "sleeps 1 30"}));
}
