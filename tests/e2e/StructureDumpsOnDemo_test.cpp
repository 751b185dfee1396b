// The structure dumps of the diagnostic data run over the built library on the demo machine:
// each controller-level device of the discovered tree (array controllers and storage systems)
// is dumped with every controller dumper, and each dump must be a structure of members that
// the emulated controller answered, not a command error.
// The run is a child process of its own (the simulated host and the library are chosen once
// per process); it writes one line per dump: the device's unique ID, the structure and the kind
// of the record's first child (ATTR_NAME_MEMBER for a dump, ATTR_NAME_ERROR for a failure).
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DeviceModelRun.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "diagnostics/CacheConfigStatusDump.h"
#include "diagnostics/ControllerParametersDump.h"
#include "diagnostics/ControllerStatusDumps.h"
#include "diagnostics/RedundantControllerParametersDump.h"
#include "diagnostics/SurfaceStatusDump.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "support/TempDirectory.h"
#include "transport/TOLKDevice.h"

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
using Diagnostics::DumpRecord;

struct ControllerDump {
    const char* structure;
    void (*dump)(TOLKDevice&, const DumpRecord&);
};

const ControllerDump CONTROLLER_DUMPS[] = {
    {"MNP_STATUS", Diagnostics::dumpMNPStatus},
    {"SUBSYSTEM_PARAMETERS", Diagnostics::dumpSubsystemParameters},
    {"SENSE_MNP_VIOLATIONS", Diagnostics::dumpSenseMNPViolations},
    {"MAINTENANCE_OPERATION", Diagnostics::dumpMaintenanceOperation},
    {"REDUNDANT_CONTROLLER_PARAMETERS", Diagnostics::dumpRedundantControllerParameters},
    {"SURFACE_STATUS", Diagnostics::dumpSurfaceStatus},
    {"CONTROLLER_PARAMETERS", Diagnostics::dumpControllerParameters},
    {"CACHE_CONFIG_STATUS", Diagnostics::dumpCacheConfigStatus},
};

std::string firstChildKind(const DumpRecord& parent)
{
    if (parent->BeginAttribute() == parent->EndAttribute())
        return "nothing";
    const DumpRecord structure = *parent->BeginAttribute();
    if (structure->BeginAttribute() == structure->EndAttribute())
        return "empty";
    return std::string((*structure->BeginAttribute())->first.view());
}

void dumpControllers(std::ostream& out, const Common::shared_ptr<Core::Device>& device)
{
    const bool controllerLevel =
        device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                  Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ||
        device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                  Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
    if (auto* commands = dynamic_cast<TOLKDevice*>(device.get()); commands != nullptr && controllerLevel) {
        for (const ControllerDump& dump : CONTROLLER_DUMPS) {
            const DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, Diagnostics::AttributeMap());
            dump.dump(*commands, parent);
            out << E2E::textOf(*device, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID) << ' ' << dump.structure << ' '
                << firstChildKind(parent) << '\n';
        }
    }
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        dumpControllers(out, *child);
    }
}

[[noreturn]] void dumpInChild(const std::string& machine, const std::string& output)
{
    setenv("REVEVAD_SIMULATION", machine.c_str(), 1);
    const Common::shared_ptr<Core::Device> root = E2E::discoverMachine();
    std::ofstream out(output);
    if (root) {
        dumpControllers(out, root);
    }
    out.close();
    std::_Exit(root ? 0 : 1);
}

TEST(StructureDumpsOnDemo, EveryControllerAnswersEveryDump)
{
    TestSupport::TempDirectory folder{"stovane-structure-dumps"};
    const std::string machine = folder.file("demo.json");
    std::ofstream(machine) << std::ifstream(std::string(STOVANE_MACHINES) + "/demo.json").rdbuf();
    const std::string output = folder.file("dumps.txt");
    ASSERT_TRUE(E2E::runInChild([&] { dumpInChild(machine, output); }))
        << "the run did not finish";
    const std::vector<std::string> lines = E2E::linesOf(output);
    // Two array controllers in the server, the storage system and its own controller.
    ASSERT_EQ(lines.size(), std::size(CONTROLLER_DUMPS) * 4) << "every controller-level device is dumped";
    for (const std::string& line : lines) {
        EXPECT_TRUE(line.ends_with(std::string(" ") + Names::ATTR_NAME_MEMBER)) << line;
    }
}

} // namespace
