// The access-list and host-mode dumps of the storage systems of simulated machines, over the
// built library: each run discovers the machine in a child process of its own (the simulated
// host and the library are chosen once per process), dumps every storage system it found into
// a diagnostic-data record and writes the records as text, which the test compares whole with
// the expected file.
#include <gtest/gtest.h>

#include "ChildProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/target/DeviceLibraryStartup.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "core/DeviceOperation.h"
#include "diagnostics/DumpAccessListEntries.h"
#include "diagnostics/DumpHostModes.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/StorageSystem.h"
#include "stovane/diagnostics/DumpTreeText.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

namespace {

using TestSupport::fileText;

namespace Names = Interface::DiagnosticMod::AttributeComposite;

bool isStorageSystem(const Core::Device& device)
{
    return device.HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                    Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
}

// The dumps of every storage system below the device, in discovery order, as a storage-system
// visit runs them.
void dumpStorageSystems(const Common::shared_ptr<Core::Device>& device, std::ostream& out)
{
    if (isStorageSystem(*device)) {
        auto* storageSystem = dynamic_cast<Schema::StorageSystem*>(device.get());
        if (storageSystem != nullptr) {
            SCSIDevice& scsi = static_cast<ConcreteSCSIDevice&>(*storageSystem);
            const Diagnostics::DumpRecord record =
                Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, Diagnostics::AttributeMap());
            Diagnostics::dumpHostModeAttributes(scsi, record);
            Diagnostics::dumpHostModeElements(scsi, record);
            Diagnostics::dumpSSP2ACLEntries(&scsi, record);
            out << TestSupport::treeText(record);
        }
    }
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child)
        dumpStorageSystems(*child, out);
}

[[noreturn]] void dumpInChild(const std::string& machine, const std::string& output)
{
    setenv("REVEVAD_SIMULATION", machine.c_str(), 1);
    applyOperationFilter(true);
    const Common::shared_ptr<Core::Device> root = CYUDModRoot::GetModRoot(false);
    std::ofstream out(output);
    if (root) {
        for (auto child = root->BeginChild(); child != root->EndChild(); ++child) {
            ApplicationReenumeratePredicate predicate(false);
            (*child)->Reenumerate(predicate);
        }
        dumpStorageSystems(root, out);
    }
    out.close();
    std::_Exit(root ? 0 : 1);
}

struct DumpCase {
    const char* machine;  // in machines/ or the test data folder
    bool fromMachines;
    const char* expected; // in the test data folder
};

void PrintTo(const DumpCase& c, std::ostream* out) { *out << c.expected; }

class StorageSystemDumps : public ::testing::TestWithParam<DumpCase> {
protected:
    TestSupport::TempDirectory m_folder{"stovane-storage-dumps"};
};

TEST_P(StorageSystemDumps, PublishTheStorageSystemsAccessListAndHostModes)
{
    const DumpCase& c = GetParam();
    const std::string data = std::string(STOVANE_TEST_DATA) + "/storagedumps/";
    const std::string source = (c.fromMachines ? std::string(STOVANE_MACHINES) + "/" : data) + c.machine;
    const std::string machine = m_folder.file("machine.json");
    std::filesystem::copy_file(source, machine, std::filesystem::copy_options::overwrite_existing);
    const std::string before = fileText(machine);
    const std::string output = m_folder.file("dumps.txt");
    ASSERT_TRUE(E2E::runInChild([&] { dumpInChild(machine, output); })) << "the run did not finish";
    EXPECT_EQ(fileText(output), fileText(data + c.expected)) << c.machine;
    EXPECT_EQ(fileText(machine), before) << "the dumps only read";
    const std::string dumps = fileText(output);
    for (const char* code : {"STVMGMT1", "STVPROBE", "SITEKEY9", "SITEPRB9"})
        EXPECT_EQ(dumps.find(code), std::string::npos) << code;
}

INSTANTIATE_TEST_SUITE_P(Machines, StorageSystemDumps,
                         ::testing::Values(DumpCase{"demo.json", true, "demo.txt"},
                                           DumpCase{"presenting.json", false, "presenting.txt"},
                                           DumpCase{"refusing.json", false, "refusing.txt"},
                                           DumpCase{"configured.json", false, "configured.txt"}),
                         [](const ::testing::TestParamInfo<DumpCase>& info) {
                             const std::string name = info.param.expected;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
