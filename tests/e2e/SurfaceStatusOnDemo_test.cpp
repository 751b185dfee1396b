// The surface status dump over the built library on the demo machine: each controller-level
// device of the discovered tree (array controllers and storage systems) is dumped, and what
// the dump ties to the tree is written one line per fact: the drives below the device as
// discovery found them, the record's first child, the index entries of the per-drive arrays,
// the current volume's association and the extension members. The run is a child process of
// its own (the simulated host and the library are chosen once per process).
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DeviceModelRun.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/DiagnosticTypeProxies.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/SurfaceStatusDump.h"
#include "interface/ControllerReadNames.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "support/TempDirectory.h"
#include "transport/TOLKDevice.h"

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;
using DevicePtr = Common::shared_ptr<Core::Device>;

// The members whose index entries the run lists, then the extension members.
const char* const INDEXED_MEMBERS[] = {"pdwCurrentBlock", "pdwInconsistentBlock", "pdwSurfaceAnalysisPassTime",
                                       "pdwBigCurrentBlock"};
// Unlike the indexed members, these may be missing from a dump. describeDump skips a name it
// cannot find, so a device without extensions gets no line for them.
const char* const EXTENSION_MEMBERS[] = {
    "wExtendedSurfaceAnalysisStatus", "dwExtendedSurfaceAnalysisPassTime", "dwExtendedSurfaceAnalysisPassCount",
    "wExtendedControllerResets",      "dwExtendedBlocksReassigned",        "qwExtendedInconsistentBlock",
    "qwExtendedCurrentBlock"};

// Declared ahead because mapText and valueOf call each other.
std::string valueOf(const Core::AttributeValue& value);

// Joins the entries with single spaces in the map's own order and wraps them in braces, as in
// {ATTR_NAME_DRIVE_NUMBER=0 ATTR_NAME_TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE}. An empty map gives {}.
std::string mapText(const AttributeMap& map)
{
    std::string text;
    for (const auto& [key, value] : map) {
        text += (text.empty() ? "" : " ") + std::string(key.view()) + "=" + valueOf(value);
    }
    return "{" + text + "}";
}

std::string valueOf(const Core::AttributeValue& value)
{
    // A value that is itself a map, such as an association, goes through mapText, which comes back
    // here for each entry. Nested maps therefore print as nested braces.
    if (const auto* map = value.GetAs<AttributeMap>()) {
        return mapText(*map);
    }
    return std::string(value.toString().view());
}

// Returns "-" for a key the record does not have. describeDump both prints that mark and tests for
// it to recognise an absent member, so the two uses must keep the same text.
std::string keyOf(const DumpRecord& record, const char* key)
{
    // The map is kept in a local because the iterator below points into it.
    const AttributeMap map = Diagnostics::recordMap(*record);
    const auto found = map.find(Common::string(key));
    return found == map.end() ? "-" : valueOf(found->second);
}

// Each index entry below the member as index>association.
std::string entriesOf(const DumpRecord& member)
{
    std::string text;
    // A member without index entries gives an empty string, so its line ends right after the name.
    for (auto child = member->BeginAttribute(); child != member->EndAttribute(); ++child) {
        text += " " + keyOf(*child, Names::ATTR_NAME_VALUE) + ">" + keyOf(*child, Names::ATTR_NAME_ASSOCIATION);
    }
    return text;
}

// Walks the tree depth first: a matching child's number comes before the numbers found below it,
// and siblings keep the tree's order. The device passed in is not tested itself. Each number
// brings its own leading space, so the result can follow a label directly and is empty when
// nothing matches.
std::string numbersBelow(const DevicePtr& device, const char* type, const char* numberName)
{
    std::string text;
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        if ((*child)->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, type)) {
            text += " " + E2E::textOf(**child, numberName);
        }
        // The search goes on below matching devices as well as others, so a drive is found at
        // whatever depth discovery placed it.
        text += numbersBelow(*child, type, numberName);
    }
    return text;
}

bool isControllerLevel(const Core::Device& device)
{
    return device.HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                    Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ||
           device.HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                    Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
}

// Writes the facts of one device, each line starting with its unique id so that a test can search
// for the lines of one controller. The device and commands arguments are the same object seen
// through two types: the first is read for the tree, the second is sent the commands.
void describeDump(std::ostream& out, const DevicePtr& device, TOLKDevice& commands)
{
    namespace Logical = Interface::StorageMod::LogicalDrive;
    namespace Physical = Interface::StorageMod::PhysicalDrive;
    const std::string id = E2E::textOf(*device, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID);
    // These numbers come from discovery, not from the dump, and give the expected output something
    // to hold the index entries below against.
    out << id << " drives-per-port "
        << E2E::textOf(*device, Interface::StorageMod::ArrayController::ATTR_NAME_DRIVES_PER_PORT) << " logical"
        << numbersBelow(device, Logical::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Logical::ATTR_NAME_DRIVE_NUMBER) << " physical"
        << numbersBelow(device, Physical::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Physical::ATTR_NAME_DEVICE_NUMBER) << '\n';
    // An empty parent for the dump to hang its result on. The first attribute is dereferenced
    // without a check, so dumpSurfaceStatus has to add a record even when the command fails.
    const DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
    Diagnostics::dumpSurfaceStatus(commands, parent);
    const DumpRecord structure = *parent->BeginAttribute();
    // The key of the first child tells the outcome: ATTR_NAME_MEMBER for a dumped structure,
    // ATTR_NAME_ERROR for a failed one. The fault test searches for exactly this line.
    out << id << " " << keyOf(structure, Names::ATTR_NAME_NAME) << " "
        << std::string((*structure->BeginAttribute())->first.view()) << '\n';
    for (const char* name : INDEXED_MEMBERS) {
        out << id << " " << name << entriesOf(Diagnostics::findStructureMember(structure, name)) << '\n';
    }
    // Here the association sits on the member itself, not on index entries below it. It prints as
    // a braced map, or as "-" when there is none.
    out << id << " wCurrentVolume "
        << keyOf(Diagnostics::findStructureMember(structure, "wCurrentVolume"), Names::ATTR_NAME_ASSOCIATION) << '\n';
    for (const char* name : EXTENSION_MEMBERS) {
        const DumpRecord member = Diagnostics::findStructureMember(structure, name);
        if (keyOf(member, Names::ATTR_NAME_NAME) == "-") {
            continue;
        }
        // An array's value is one text with its elements separated by blanks. Splitting it gives
        // the count, and printing just the first two keeps a 64-element array to a short line.
        std::istringstream values(keyOf(member, Names::ATTR_NAME_VALUE));
        std::vector<std::string> elements;
        for (std::string value; values >> value;) {
            elements.push_back(value);
        }
        out << id << " " << name << " " << keyOf(member, Names::ATTR_NAME_TYPE) << " size "
            << keyOf(member, Names::ATTR_NAME_SIZE) << " offset " << keyOf(member, Names::ATTR_NAME_OFFSET)
            << " values " << elements.size() << " first";
        // The explicit type is needed because size() and the literal 2 differ in type. A member
        // with one element prints one value, an empty one none.
        for (std::size_t n = 0; n < std::min<std::size_t>(elements.size(), 2); ++n) {
            out << " " << elements[n];
        }
        out << entriesOf(member) << '\n';
    }
}

// Visits the device before its children. A device that takes no commands or is not at controller
// level is not dumped, but the walk still goes below it, so a controller under a storage system is
// reached too.
void dumpControllers(std::ostream& out, const DevicePtr& device)
{
    if (auto* commands = dynamic_cast<TOLKDevice*>(device.get()); commands != nullptr && isControllerLevel(*device)) {
        describeDump(out, device, *commands);
    }
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        dumpControllers(out, *child);
    }
}

// The body of the child process. It never returns to the test: the result goes back through the
// output file and the exit status.
[[noreturn]] void dumpInChild(const std::string& machine, const std::string& output)
{
    // Has to come before discovery, since the simulated host is chosen once per process. The last
    // argument replaces a value inherited from the environment.
    setenv("REVEVAD_SIMULATION", machine.c_str(), 1);
    const DevicePtr root = E2E::discoverMachine();
    Diagnostics::registerDiagnosticTypeProxies();
    std::ofstream out(output);
    if (root) {
        dumpControllers(out, root);
    }
    // _Exit does not flush open streams, so without this close the buffered lines could be lost.
    out.close();
    // Ends without running static destructors or exit handlers. Status 1 means that discovery gave
    // no tree, in which case the output file is empty.
    std::_Exit(root ? 0 : 1);
}

using Json = nlohmann::json;

// Parsed anew on each call, so one test's changes to the machine do not reach another.
Json demoMachine()
{
    return Json::parse(std::ifstream(std::string(STOVANE_MACHINES) + "/demo.json"));
}

// The lines of one run on the machine.
std::string runOn(const Json& machineFile)
{
    TestSupport::TempDirectory folder{"stovane-surface-status"};
    const std::string machine = folder.file("demo.json");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the child reads it.
    std::ofstream(machine) << machineFile.dump(2);
    const std::string output = folder.file("dumps.txt");
    // A fatal assertion cannot be used in a function that returns a value. After a failure the
    // lines written so far are still returned, and the calling test can show them.
    EXPECT_TRUE(E2E::runInChild([&] { dumpInChild(machine, output); }))
        << "the run did not finish";
    std::ostringstream text;
    text << std::ifstream(output).rdbuf();
    return text.str();
}

// The demo machine's SAS-family controller.
Json& sasController(Json& machine)
{
    // Returned by reference so that callers edit the machine in place. The same index, 1, selects
    // this controller in the injected faults.
    return machine["controllers"][1];
}

// Compares the whole output with the stored file, so a changed order of lines or devices fails as
// well as a changed value.
TEST(SurfaceStatusOnDemo, TiesTheArraysToTheDiscoveredDrives)
{
    std::ostringstream expected;
    expected << std::ifstream(std::string(STOVANE_TEST_DATA) + "/surface-status/demo.txt").rdbuf();
    EXPECT_EQ(runOn(demoMachine()), expected.str());
}

// The SAS controller with the extended drive maps, its first logical drive initializing: the
// current volume names that logical drive.
TEST(SurfaceStatusOnDemo, TheCurrentVolumeOfAnExtendedMapControllerNamesItsDrive)
{
    Json machine = demoMachine();
    sasController(machine)["features"].push_back("extendedDriveMaps");
    sasController(machine)["arrays"][0]["logicalDrives"][0]["parityInitialization"] = {{"state", "in progress"},
                                                                                       {"percent", 40}};
    const std::string lines = runOn(machine);
    // The newline after the closing brace pins the end of the line: the association holds these
    // two entries and nothing more.
    EXPECT_NE(lines.find("AC:PDNMF0ARH8Q4L1 wCurrentVolume "
                         "{ATTR_NAME_DRIVE_NUMBER=0 ATTR_NAME_TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE}\n"),
              std::string::npos)
        << lines;
    // The controller left unchanged has no association for its current volume.
    EXPECT_NE(lines.find("AC:PBKUD0BRH1A2B3 wCurrentVolume -\n"), std::string::npos) << lines;
}

// Replies the machine fails, cuts short or garbles: each dump is its error record alone, never
// zeros or changed bytes shown as the structure; the other controllers are dumped as before.
TEST(SurfaceStatusOnDemo, InjectedFaultsMeetOnlyTheirController)
{
    const Json faults[] = {{{"kind", "status"}, {"controller", 1}, {"controllerCommand", "0x70"}, {"commandStatus", 4}},
                           {{"kind", "short"}, {"controller", 1}, {"controllerCommand", "0x70"}, {"length", 1000}},
                           {{"kind", "garbled"}, {"controller", 1}, {"controllerCommand", "0x70"}}};
    for (const Json& fault : faults) {
        // A fresh machine for each fault, so that the faults are tried singly and do not add up.
        Json machine = demoMachine();
        machine["faults"].push_back(fault);
        const std::string lines = runOn(machine);
        EXPECT_NE(lines.find("AC:PDNMF0ARH8Q4L1 SURFACE_STATUS ATTR_NAME_ERROR\n"), std::string::npos) << lines;
        // The failed dump must leave neither an extension line nor an index entry for drive 0,
        // either of which would mean that reply bytes were shown as data.
        EXPECT_EQ(lines.find("AC:PDNMF0ARH8Q4L1 wExtended"), std::string::npos) << lines;
        EXPECT_EQ(lines.find("AC:PDNMF0ARH8Q4L1 pdwSurfaceAnalysisPassTime 0>"), std::string::npos) << lines;
        EXPECT_NE(lines.find("AC:PBKUD0BRH1A2B3 SURFACE_STATUS ATTR_NAME_MEMBER\n"), std::string::npos) << lines;
        EXPECT_NE(lines.find("SS:2S6520B123 qwExtendedCurrentBlock"), std::string::npos) << lines;
    }
}

// A logical drive's last surface-analysis pass shows in its element of the extensions.
TEST(SurfaceStatusOnDemo, TheExtensionsHoldTheMachinesValues)
{
    Json machine = demoMachine();
    sasController(machine)["arrays"][1]["logicalDrives"][0]["surfaceScan"] = {
        {"passes", 3}, {"passSeconds", 3600}, {"blocksReassigned", 2}};
    const std::string lines = runOn(machine);
    // Element 0 stays zero and element 1 holds the changed drive's value: 3600 seconds is
    // 0x00000E10. The offsets follow from the sizes, as 64 DWORDs of 4 bytes take 256 bytes and
    // 1584 + 256 = 1840. Each text ends in a space because the index entries follow on the same
    // line.
    for (const char* line :
         {"dwExtendedSurfaceAnalysisPassTime DWORD [] size 64 offset 1584 values 64 first 0x00000000 0x00000E10 ",
          "dwExtendedSurfaceAnalysisPassCount DWORD [] size 64 offset 1840 values 64 first 0x00000000 0x00000003 ",
          "dwExtendedBlocksReassigned DWORD [] size 64 offset 2224 values 64 first 0x00000000 0x00000002 "}) {
        EXPECT_NE(lines.find(std::string("AC:PDNMF0ARH8Q4L1 ") + line), std::string::npos) << line << "\n" << lines;
    }
}

} // namespace
