// The device count that the diagnostic report's progress shows while it rediscovers the tree,
// run over the built library on machines of several shapes: at every progress step it is the
// count of the whole tree as it then stands (CountDiagnosableDevices of the diagnostic root),
// also when devices vanish during the rediscovery. Each machine runs in a child process of its
// own, which writes one line per progress step: the count published and the count of the tree.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DeviceModelRun.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "diagnostics/report/ReportGenerator.h"
#include "diagnostics/report/ReportStateReporter.h"
#include "support/LargeControllerMachine.h"
#include "support/TempDirectory.h"

namespace {

using QVYUDCOMMON::CYORGen;

// Recounts the whole tree at every step it receives.
class RecountingReporter : public QVYUDCOMMON::YORStateReporter {
public:
    RecountingReporter(CYORGen& generator, const Common::string& filter, std::ostream& out)
        : m_generator(generator), m_filter(filter), m_out(out)
    {
    }

    bool UpdateProgress(int, int, int, const std::string&, int, int devicesTotal, const std::string&) override
    {
        const int recount = CYORGen::CountDiagnosableDevices(&m_generator, CYUDModRoot::GetModRootForDiags(), m_filter);
        m_out << devicesTotal << ' ' << recount << '\n';
        return true;
    }

private:
    CYORGen& m_generator;
    Common::string m_filter;
    std::ostream& m_out;
};

std::string uniqueIdOf(const Common::shared_ptr<Core::Device>& device)
{
    return E2E::textOf(*device, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID);
}

// The report's build on the machine, with no filter or with the first controller's.
[[noreturn]] void buildInChild(const std::string& machine, const std::string& locks, bool firstControllerOnly,
                               const std::string& output)
{
    setenv("REVEVAD_SIMULATION", machine.c_str(), 1);
    setenv("ZAMXE_LOCK_FILES_DIR", locks.c_str(), 1);
    const Common::shared_ptr<Core::Device> root = E2E::discoverMachine();
    if (!root || root->BeginChild() == root->EndChild())
        std::_Exit(1);
    const std::string filter = firstControllerOnly ? uniqueIdOf(*root->BeginChild()) + "," : std::string();
    std::ofstream out(output);
    CYORGen generator("label", "1.2.3.4");
    RecountingReporter reporter(generator, Common::string(std::string_view(filter)), out);
    generator.BuildReport(3, &reporter, false, true, filter);
    out.close();
    std::_Exit(0);
}

struct Step {
    int published;
    int recounted;
};

struct Shape {
    const char* name;
    std::string machine;
    bool firstControllerOnly;
    // A device of the tree vanishes while the report rediscovers it.
    bool vanishes;
};

std::string demoWith(const nlohmann::json& faults)
{
    std::ifstream in(std::string(STOVANE_MACHINES) + "/demo.json");
    nlohmann::json machine = nlohmann::json::parse(in);
    machine["faults"] = faults;
    return machine.dump(2);
}

std::string demo() { return demoWith(nlohmann::json::array()); }

TEST(DiagProgressCount, EveryStepOfTheRediscoveryShowsTheCountOfTheWholeTree)
{
    // The demo machine comes first: a machine with a vanishing device starts with the demo's
    // count and ends below it.
    const Shape shapes[] = {
        {"demo", demo(), false, false},
        {"demo, first controller", demo(), true, false},
        {"one large controller", TestSupport::LargeController{100, 4, 5}.json(), false, false},
        {"a controller vanishing", demoWith({{{"kind", "vanish"}, {"controller", 0}, {"afterDiscoveries", 3}}}), false,
         true},
        {"an adapter's drive vanishing",
         demoWith({{{"kind", "vanish"}, {"device", "hba0-disk0"}, {"afterDiscoveries", 3}}}), false, true},
    };
    int demoFirst = 0;
    int demoLast = 0;
    for (const Shape& shape : shapes) {
        TestSupport::TempDirectory folder{"stovane-diag-progress"};
        const std::string machine = folder.file("machine.json");
        std::ofstream(machine) << shape.machine;
        const std::string output = folder.file("steps.txt");
        ASSERT_TRUE(E2E::runInChild(
            [&] { buildInChild(machine, folder.path().string(), shape.firstControllerOnly, output); }))
            << shape.name << ": the build did not finish";
        std::vector<Step> steps;
        for (const std::string& line : E2E::linesOf(output)) {
            std::istringstream fields(line);
            Step step{};
            fields >> step.published >> step.recounted;
            steps.push_back(step);
        }
        ASSERT_GT(steps.size(), 5u) << shape.name;
        // The build first publishes a cleared state twice, then the counts.
        EXPECT_EQ(steps[0].published, 0) << shape.name;
        EXPECT_EQ(steps[1].published, 0) << shape.name;
        for (std::size_t index = 2; index < steps.size(); ++index) {
            EXPECT_EQ(steps[index].published, steps[index].recounted) << shape.name << ", step " << index;
        }
        if (demoFirst == 0) {
            demoFirst = steps[2].published;
            demoLast = steps.back().published;
        }
        if (shape.vanishes) {
            EXPECT_EQ(steps[2].published, demoFirst) << shape.name << ": the device is there at first";
            EXPECT_LT(steps.back().published, demoLast) << shape.name << ": and then gone";
        }
    }
}

} // namespace
