// The monitoring reads the command-line program registers but does not offer, run over the
// built library on a copy of the demo machine once their (operation, device type) pairs are
// enabled: a performance sample of each controller that offers one, the monitoring switch,
// and the storage system's serial output.
// The run is a child process of its own; it writes one line per fact the test checks.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DeviceModelRun.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/AttributeComposite.h"
#include "core/DeviceOperation.h"
#include "core/OperationRegistration.h"
#include "diagnostics/records/DumpRecord.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "support/TempDirectory.h"

namespace {

namespace Monitoring = Interface::DiagnosticMod::ArrayController;
namespace Records = Interface::DiagnosticMod::AttributeComposite;
namespace Result = Interface::MAVEMod::OperationReturn;
namespace Controller = Interface::StorageMod::ArrayController;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

// A missing key gives "-", so a lost attribute shows up as a difference in the written line
// instead of ending the run. The callers pass many keys as quoted strings, and a misspelled one
// would print "-" in the same way.
std::string text(const AttributeMap& map, const char* key)
{
    const auto found = map.find(key);
    return found == map.end() ? "-" : std::string(found->second.toString().view());
}

// Looks one level deeper than text(): the drive's identifying attributes sit in a map of their
// own, stored as the value of the association attribute. No association, a value that is not a
// map, or a map without the key all give "-".
std::string associated(const AttributeMap& map, const char* key)
{
    const auto found = map.find(Records::ATTR_NAME_ASSOCIATION);
    const AttributeMap* association = found == map.end() ? nullptr : found->second.GetAs<AttributeMap>();
    return association != nullptr ? text(*association, key) : "-";
}

// The record is copied out because the pointer reaches into the local value, which ends with this
// function. When the attribute holds no record the result is an empty DumpRecord, which callers
// must test before they dereference it.
DumpRecord recordOf(const Core::OperationReturn& result, const char* name)
{
    const Core::AttributeValue value = result.GetValue(name);
    const DumpRecord* record = value.GetAs<DumpRecord>();
    return record != nullptr ? *record : DumpRecord();
}

// The operation found on the device is used without a null check, so the device must offer it;
// visit() asks HasOperation before each path that leads here. Arguments are set on the operation
// in the order given, and an empty list performs it as it was found.
Core::OperationReturn perform(const Common::shared_ptr<Core::Device>& device, const char* operation,
                              std::vector<std::pair<const char*, const char*>> arguments)
{
    const Common::shared_ptr<Core::DeviceOperation> found = device->GetOperation(operation);
    for (const auto& [name, value] : arguments)
        found->SetArgument({Core::DeviceOperation::ACTION_SET, Core::Attribute(name, Core::AttributeValue(value))});
    return device->PerformOperation(found);
}

// Answers whether the sample was read.
bool sample(std::ostream& out, const Common::shared_ptr<Core::Device>& controller)
{
    const Core::OperationReturn result =
        perform(controller, Monitoring::OPERATION_READ_PMS_DATA,
                {{Monitoring::ATTR_NAME_RESET_PMS_COUNTERS, Monitoring::ATTR_VALUE_RESET_PMS_COUNTERS_FALSE},
                 {Monitoring::ATTR_NAME_PMS_DATA_TYPE, Monitoring::ATTR_VALUE_PMS_DATA_TYPE_RAW}});
    // The status line is written before the record is looked at, so a read that brings no data
    // still leaves its status in the output.
    const std::string id = E2E::textOf(*controller, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID);
    out << "sample " << id << ' ' << E2E::textOf(result, Result::ATTR_NAME_STATUS) << '\n';
    const DumpRecord data = recordOf(result, Monitoring::ATTR_NAME_PMS_DATA);
    if (!data)
        return false;
    const AttributeMap map = Diagnostics::recordMap(*data);
    out << "controller version=" << text(map, "ATTR_NAME_STRUCTURE_VERSION") << " interval=" << text(map, "ATTR_NAME_SAMPLE_INTERVAL")
        << " busy=" << text(map, "ATTR_NAME_PERCENT_BUSY") << '\n';
    // The sample's children hold both kinds of drive, told apart only by the name they are stored
    // under: volume data gives a "logical" line, and whatever else is there gives a "physical"
    // one. The number of keys is printed too, so an attribute that appears or disappears changes
    // the line even when it is not among those shown.
    for (auto child = data->BeginAttribute(); child != data->EndAttribute(); ++child) {
        const AttributeMap record = Diagnostics::recordMap(**child);
        if ((*child)->first == Monitoring::ATTR_NAME_PMS_VOLUME_DATA)
            out << "logical " << associated(record, "ATTR_NAME_DRIVE_NUMBER") << " reads=" << text(record, "ATTR_NAME_LOGICAL_READS")
                << " writes=" << text(record, "ATTR_NAME_LOGICAL_WRITES") << " latency=" << text(record, "ATTR_NAME_AVG_READ_LATENCY")
                << " keys=" << record.size() << '\n';
        else
            out << "physical " << associated(record, "ATTR_NAME_DEVICE_NUMBER") << " reads=" << text(record, "ATTR_NAME_READ_REQUESTS")
                << " writes=" << text(record, "ATTR_NAME_WRITE_REQUESTS") << " keys=" << record.size() << '\n';
    }
    return true;
}

void switchMonitoring(std::ostream& out, const Common::shared_ptr<Core::Device>& controller, const char* state)
{
    const Core::OperationReturn result = perform(controller, Monitoring::OPERATION_WRITE_SET_PMS_STATE, {{Monitoring::ATTR_NAME_PMS_STATE, state}});
    out << "switch " << state << ' ' << E2E::textOf(result, Result::ATTR_NAME_STATUS);
    // A failure reason is added only when the result carries one, so a switch without it ends its
    // line after the status.
    if (result.HasAttribute(Result::ATTR_NAME_OPERATION_FAILURE_REASON))
        out << ' ' << E2E::textOf(result, Result::ATTR_NAME_OPERATION_FAILURE_REASON);
    out << '\n';
}

void serialOutput(std::ostream& out, const Common::shared_ptr<Core::Device>& system)
{
    const Core::OperationReturn result = perform(system, Interface::DiagnosticMod::StorageSystem::OPERATION_READ_SERIAL_OUTPUT_BUFFER, {});
    out << "serial output " << E2E::textOf(result, Result::ATTR_NAME_STATUS) << '\n';
    const DumpRecord data = recordOf(result, Records::ATTR_NAME_DIAGNOSTIC_DATA);
    if (!data)
        return;
    // The data is nested two deep, structures and then their members; only members give a line.
    for (auto structure = data->BeginAttribute(); structure != data->EndAttribute(); ++structure) {
        for (auto member = (*structure)->BeginAttribute(); member != (*structure)->EndAttribute(); ++member) {
            const AttributeMap map = Diagnostics::recordMap(**member);
            std::string value = text(map, Records::ATTR_NAME_VALUE);
            // Line breaks inside a value become '|', so "a\nb" is written as a|b and each member
            // stays on one line. The size comes from its own attribute and is not affected.
            for (char& c : value)
                c = c == '\n' ? '|' : c;
            out << "member " << text(map, Records::ATTR_NAME_NAME) << '=' << value << " size=" << text(map, Records::ATTR_NAME_SIZE) << '\n';
        }
    }
}

// Walks the tree depth first, the device before its children, so the order of the output lines
// follows the order of discovery. The sample is taken before monitoring is switched, and a
// controller whose sample brought no data is not switched at all.
void visit(std::ostream& out, const Common::shared_ptr<Core::Device>& device)
{
    const bool sampled = device->HasOperation(Monitoring::OPERATION_READ_PMS_DATA) && sample(out, device);
    if (device->HasOperation(Interface::DiagnosticMod::StorageSystem::OPERATION_READ_SERIAL_OUTPUT_BUFFER))
        serialOutput(out, device);
    if (sampled && device->HasOperation(Monitoring::OPERATION_WRITE_SET_PMS_STATE)) {
        // Disabled is asked for twice, so the output also records the answer to switching off what
        // has just been switched off. The sequence must end in disabled, because the test finally
        // checks the machine file for that state.
        for (const char* state : {Monitoring::ATTR_VALUE_PMS_STATE_ENABLED, Monitoring::ATTR_VALUE_PMS_STATE_DISABLED,
                                  Monitoring::ATTR_VALUE_PMS_STATE_DISABLED})
            switchMonitoring(out, device, state);
    }
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child)
        visit(out, *child);
}

// The body of the child process. The simulation variable is set before discovery starts, and the
// exit code tells whether a root device was found.
[[noreturn]] void runInChild(const std::string& machine, const std::string& output)
{
    setenv("REVEVAD_SIMULATION", machine.c_str(), 1);
    // The operations are enabled in a callback handed to discoverMachine, not after it returns;
    // visit() then relies on HasOperation to see them.
    const Common::shared_ptr<Core::Device> root = E2E::discoverMachine([] {
        EnableDeviceOperation(Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Monitoring::OPERATION_READ_PMS_DATA);
        EnableDeviceOperation(Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Monitoring::OPERATION_WRITE_SET_PMS_STATE);
        EnableDeviceOperation(Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
                              Interface::DiagnosticMod::StorageSystem::OPERATION_READ_SERIAL_OUTPUT_BUFFER);
    });
    std::ofstream out(output);
    if (root)
        visit(out, root);
    // std::_Exit runs no destructors and flushes no streams, so without this close the lines still
    // in the buffer would be lost.
    out.close();
    std::_Exit(root ? 0 : 1);
}

TEST(MonitoringOnDemo, SamplesSwitchAndSerialOutputComeFromTheMachineFile)
{
    TestSupport::TempDirectory folder("stovane-monitoring-on-demo");
    const std::string machine = folder.file("machine.json");
    {
        std::ifstream in(DEMO_MACHINE);
        // The output stream is a temporary that closes at the end of this statement, so the copy
        // is complete on disk before the child opens it.
        std::ofstream(machine) << in.rdbuf();
    }
    const std::string output = folder.file("lines.txt");
    // Two functions share this name: the E2E one takes the callable to run in a child, and the
    // local one, with two arguments, is what runs there and never returns.
    ASSERT_TRUE(E2E::runInChild([&] { runInChild(machine, output); })) << "the run did not finish";
    const std::vector<std::string> lines = E2E::linesOf(output);
    std::ostringstream all;
    for (const std::string& line : lines)
        all << line << '\n';
    std::ifstream expected(std::string(STOVANE_TEST_DATA) + "/monitoring/on-demo.txt");
    std::ostringstream wanted;
    wanted << expected.rdbuf();
    EXPECT_EQ(all.str(), wanted.str());
    std::ifstream written(machine);
    // The file is read again in the parent, so the check sees what the child left on disk and not
    // state held in memory.
    const nlohmann::json file = nlohmann::json::parse(written);
    EXPECT_FALSE(file["controllers"][1]["performanceMonitoring"]["enabled"].get<bool>()) << "the last switch is kept";
}

} // namespace
