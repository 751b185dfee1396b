// The subcomponent-version and wear-gauge structure dumps over the built library on the demo
// machine: discovery and the information reads run as the program runs them, the enclosure
// processors are discovered as show config discovers them, and the dumps are taken of the
// external enclosure's processor and of the solid-state drive. The run is a child process of
// its own; it writes the records of each dump, and the test compares them.
#include <gtest/gtest.h>

#include "ChildProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cli/target/DeviceLibraryStartup.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "diagnostics/DumpEnclosureSubcomponentVersions.h"
#include "diagnostics/DumpSSDWearGauge.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/drive_info/ReadSSDInfo.h"
#include "schema/SEP.h"
#include "support/TempDirectory.h"
#include "tests/stovane/diagnostics/DumpTreeText.h"

namespace {

using Json = nlohmann::json;
namespace Device = Interface::MAVEMod::Device;

// Selects the dump function for the enclosure processor. The first reads a version buffer and the
// second reads diagnostic pages, so a fault must hit the command of the layout under test to show
// in its records.
enum class Layout { first, second };

bool isOfType(const Core::Device& device, const char* type)
{
    return device.HasAttributeAndIs(Device::ATTR_NAME_TYPE, type);
}

// A device that does not offer the operation is passed over silently, and the result of one that
// does is not looked at; a failed discovery shows only as records absent from the dump.
void performIfOffered(Core::Device& device, const char* name)
{
    if (device.HasOperation(name)) {
        device.PerformOperation(device.GetOperation(name));
    }
}

// The re-enumeration does not discover enclosure processors; show config discovers them on
// each enclosure, as here.
void discoverProcessors(const Common::shared_ptr<Core::Device>& device)
{
    // The children are visited first and the operation runs after the loop, so whatever it adds
    // below this device cannot disturb the iteration over its children.
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        discoverProcessors(*child);
    }
    if (isOfType(*device, Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE)) {
        performIfOffered(*device, Interface::StorageMod::StorageEnclosure::OPERATION_DISCOVER_SEPS);
    }
}

// The records of one dump below a diagnostic-data record of their own, as text.
template <class Dump>
std::string dumpText(Dump dump)
{
    // Each dump gets a fresh parent record, and only the records below it are turned into text.
    // That is why the expected texts begin with STRUCTURE and show no line for the parent.
    const Diagnostics::DumpRecord record = Diagnostics::makeRecord(
        Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_DIAGNOSTIC_DATA, Diagnostics::AttributeMap());
    dump(record);
    std::string text;
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        text += TestSupport::treeText(*child);
    }
    return text;
}

// Dumps the versions of every processor of the model and, after the solid-state information read
// that the diagnostic visit runs first, the wear of every solid-state drive.
void dumpDevices(const Common::shared_ptr<Core::Device>& device, const std::string& model, Layout layout, std::ostream& out)
{
    // The product ID is trimmed before the comparison, so padding does not matter. Processors of
    // other models are skipped, which keeps their versions out of the expected text.
    if (isOfType(*device, Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP) &&
        device->GetValueFor(Interface::StorageMod::SEP::ATTR_NAME_PRODUCT_ID).trim() == model.c_str()) {
        // The cast to a reference throws if a device that calls itself a processor is of another
        // class, so a mismatch ends the run instead of dropping the dump.
        SCSIDevice& processor = dynamic_cast<Schema::SEP&>(*device);
        out << dumpText([&](const Diagnostics::DumpRecord& record) {
            if (layout == Layout::first) {
                Diagnostics::dumpEnclosureSubcomponentVersions(processor, record);
            } else {
                Diagnostics::dumpEnclosureSubcomponentVersions2(processor, record);
            }
        });
    }
    const bool solidState = isOfType(*device, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) &&
                            device->HasAttributeAndIs(Interface::StorageMod::PhysicalDrive::ATTR_NAME_INTERFACE,
                                                      Interface::StorageMod::PhysicalDrive::ATTR_VALUE_INTERFACE_SAS_SSD);
    // The information read must come before the dump, which reports on the same device object. The
    // operation is created directly, without asking the device whether it offers it.
    if (solidState) {
        device->PerformOperation(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadSSDInfo));
        out << dumpText([&](const Diagnostics::DumpRecord& record) { Diagnostics::dumpSSDWearGauge(*device, record); });
    }
    // A device's own records come before those of its children, so the text follows discovery
    // order. On the demo machine the drive is reached before the external enclosure's processor,
    // and its wear gauge therefore comes first.
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        dumpDevices(*child, model, layout, out);
    }
}

// The body of the child process, which never returns to the test. Its steps depend on each other:
// choose the machine, get the root, re-enumerate, discover the processors, then dump. Without a
// root the output stays empty and the exit status is 1.
[[noreturn]] void dumpInChild(const std::string& machine, const std::string& output,
                              const std::string& model, Layout layout)
{
    // Set before the first use of the library, because the simulated host is chosen once per
    // process and a later change would have no effect.
    setenv("REVEVAD_SIMULATION", machine.c_str(), 1);
    applyOperationFilter(true);
    const Common::shared_ptr<Core::Device> root = CYUDModRoot::GetModRoot(false);
    std::ofstream out(output);
    if (root) {
        for (auto child = root->BeginChild(); child != root->EndChild(); ++child) {
            ApplicationReenumeratePredicate predicate(false);
            (*child)->Reenumerate(predicate);
        }
        // Must run before the dump: without it the tree holds no enclosure processors and the text
        // would have only the wear gauge.
        discoverProcessors(root);
        dumpDevices(root, model, layout, out);
    }
    // Closed by hand because _Exit runs no destructors; text still in the stream's buffer would be
    // lost.
    out.close();
    std::_Exit(root ? 0 : 1);
}

class SubcomponentAndWearDumps : public ::testing::Test {
protected:
    // Parses the file anew on each call, so a test can alter its copy without affecting the next
    // one.
    static Json demo()
    {
        std::ifstream in(std::string(STOVANE_MACHINES) + "/demo.json");
        return Json::parse(in);
    }

    // Writes the machine, has a child process dump it and returns the child's text. The same two
    // files are overwritten on every call, so calls within a test must follow one another. A
    // failed run is reported, but the test goes on and compares whatever was written.
    std::string dump(const Json& machine, const std::string& model, Layout layout)
    {
        const std::string file = m_folder.file("machine.json");
        std::ofstream(file) << machine.dump(2);
        const std::string output = m_folder.file("dumps.txt");
        EXPECT_TRUE(E2E::runInChild([&] { dumpInChild(file, output, model, layout); }))
            << "the run did not finish";
        std::ostringstream text;
        text << std::ifstream(output).rdbuf();
        return text.str();
    }

    TestSupport::TempDirectory m_folder{"stovane-dumps"};
};

// SIZE is the length of the value as text: "TRUE" gives 4 and "12.340000" gives 9. The text
// appears once because the demo has one solid-state drive, and it begins every expected result,
// since neither the enclosure changes nor the faults touch the drive.
constexpr const char DEMO_WEAR_GAUGE[] =
    "STRUCTURE NAME=VANTIS_SSD_WEAR_GAUGE\n"
    "  MEMBER NAME=Status SIZE=2 TYPE=char [] VALUE=OK\n"
    "  MEMBER NAME=Supported SIZE=4 TYPE=char [] VALUE=TRUE\n"
    "  MEMBER NAME=LogFull SIZE=5 TYPE=char [] VALUE=FALSE\n"
    "  MEMBER NAME=Utilization SIZE=9 TYPE=char [] VALUE=12.340000\n"
    "  MEMBER NAME=RemainingDaysUntilWearout SIZE=4 TYPE=char [] VALUE=2592\n"
    "  MEMBER NAME=PowerOnHours SIZE=4 TYPE=char [] VALUE=8760\n"
    "  MEMBER NAME=PowerCycles SIZE=3 TYPE=char [] VALUE=412\n"
    "  MEMBER NAME=HasReravTripSSDWearout SIZE=5 TYPE=char [] VALUE=FALSE\n"
    "  MEMBER NAME=Has56DayWarning SIZE=5 TYPE=char [] VALUE=FALSE\n"
    "  MEMBER NAME=HasUtilizationWarning SIZE=4 TYPE=char [] VALUE=NONE\n";

TEST_F(SubcomponentAndWearDumps, TheDemoMachinePublishesItsEnclosureVersionsAndItsDriveWear)
{
    // Components of one kind share a member and are numbered within it, so the two power supplies
    // appear as "(1) 1.60, (2) 1.62".
    EXPECT_EQ(dump(demo(), "D2600 ENCLOSURE", Layout::first),
              std::string(DEMO_WEAR_GAUGE) + "STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
                                             "  MEMBER NAME=SEP SIZE=1 TYPE=BYTE VALUE=(1) 0150\n"
                                             "  MEMBER NAME=BackplaneModule(BPM) SIZE=1 TYPE=BYTE VALUE=(1) 1.10\n"
                                             "  MEMBER NAME=PowerSupply SIZE=1 TYPE=BYTE VALUE=(1) 1.60, (2) 1.62\n");
}

// The external enclosure as a model of the second layout, whose processor gives its versions in
// the element descriptor page.
Json withSecondLayoutEnclosure(Json machine)
{
    // The machine is taken by value, so the caller's copy stays as it was. The new model name must
    // equal the one passed to dump, or the processor is skipped.
    Json& enclosure = machine["controllers"][1]["enclosures"][1];
    enclosure["model"] = "D3700 ENCLOSURE";
    // Replaces the processor entry as a whole, so the dump can show only the versions listed here
    // and the firmware, which becomes the SEP member.
    enclosure["processor"] = Json::parse(R"({"firmware": "2.10", "elementVersions": [
        {"component": "powerSupply", "version": "1.60"}, {"component": "powerSupply", "version": "1.62"},
        {"component": "fanModule2", "version": "3.05"}, {"component": "linkModuleA", "version": "0.52"},
        {"component": "ledControl", "version": "11"}]})");
    return machine;
}

TEST_F(SubcomponentAndWearDumps, AnEnclosureOfTheSecondLayoutPublishesItsElementVersions)
{
    const std::string text = dump(withSecondLayoutEnclosure(demo()), "D3700 ENCLOSURE", Layout::second);
    // The single linkModuleA entry, 0.52, is published for both port A and port B. No backplane
    // member appears, as the machine lists no version for one.
    EXPECT_EQ(text, std::string(DEMO_WEAR_GAUGE) +
                        "STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
                        "  MEMBER NAME=SEP SIZE=1 TYPE=BYTE VALUE=(1) 2.10\n"
                        "  MEMBER NAME=PowerSupply SIZE=1 TYPE=BYTE VALUE=(1) 1.60, (2) 1.62\n"
                        "  MEMBER NAME=FanModule2 SIZE=1 TYPE=BYTE VALUE=(1) 3.05\n"
                        "  MEMBER NAME=PortAEnclosureLinkModule SIZE=1 TYPE=BYTE VALUE=(1) 0.52\n"
                        "  MEMBER NAME=PortBEnclosureLinkModule SIZE=1 TYPE=BYTE VALUE=(1) 0.52\n"
                        "  MEMBER NAME=LEDControlPSOC SIZE=1 TYPE=BYTE VALUE=(1) 11\n");
}

// A fault the machine injects on a command of the dump: the records show what came back.
struct FaultCase {
    // Names the case in a failure message.
    const char* title;
    Layout layout;
    // JSON text of one entry for the machine's fault list.
    const char* fault;
    // What must follow the wear gauge in the dump.
    const char* records;
};

TEST_F(SubcomponentAndWearDumps, InjectedFaultsShowInTheRecords)
{
    // The cases show two kinds of failure. A refused command keeps wCommandStatus at 0 and reports
    // the injected answer: scsiStatus 2 as bScsiStatus 0x02, and the 05 and 24 of the sense as
    // bSenseKey and bASC. A short transfer is the reverse, with wCommandStatus 0x0002 and the
    // other fields zero.
    const FaultCase cases[] = {
        {"the version buffer fails", Layout::first,
         R"({"kind": "status", "controller": 1, "scsiCommand": "0x3C", "scsiStatus": 2, "sense": "700005000000000A000000002400"})",
         "STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
         "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0000\n"
         "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x02\n"
         "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x05\n"
         "  ERROR NAME=bASC TYPE=BYTE VALUE=0x24\n"
         "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00\n"},
        // A buffer cut short is no record of versions, even where its first descriptor came.
        {"the version buffer stops after its first descriptor", Layout::first,
         R"({"kind": "short", "controller": 1, "scsiCommand": "0x3C", "length": 12})",
         "STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
         "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0002\n"
         "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x00\n"
         "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x00\n"
         "  ERROR NAME=bASC TYPE=BYTE VALUE=0x00\n"
         "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00\n"},
        {"the diagnostic pages fail", Layout::second,
         R"({"kind": "status", "controller": 1, "scsiCommand": "0x1C", "scsiStatus": 2, "sense": "700005000000000A000000002400"})",
         "STRUCTURE NAME=SUBCOMPONENT_VERSIONS\n"
         "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0000\n"
         "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x02\n"
         "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x05\n"
         "  ERROR NAME=bASC TYPE=BYTE VALUE=0x24\n"
         "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00\n"},
    };
    for (const FaultCase& c : cases) {
        // Built from a fresh demo in each round, so no fault carries over to the next case.
        Json machine = withSecondLayoutEnclosure(demo());
        machine["faults"] = Json::array({Json::parse(c.fault)});
        if (c.layout == Layout::first) {
            // Puts the demo's own enclosure back, because the machine was built with the second
            // layout and the first needs the unchanged model and processor.
            machine["controllers"][1]["enclosures"][1] = demo()["controllers"][1]["enclosures"][1];
        }
        // Must name the enclosure now in the machine; with the other model no processor would
        // match and the error records would be missing.
        const std::string model = c.layout == Layout::first ? "D2600 ENCLOSURE" : "D3700 ENCLOSURE";
        EXPECT_EQ(dump(machine, model, c.layout), std::string(DEMO_WEAR_GAUGE) + c.records) << c.title;
    }
}

} // namespace
