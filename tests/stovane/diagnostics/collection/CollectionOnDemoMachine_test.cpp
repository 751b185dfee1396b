// The diagnostic read over the built library on the demo machine: discovery runs as the program
// runs it, then the read runs on every device that offers it. The run is a child process of its
// own (the simulated host and the library are chosen once per process); it writes one line per
// device, its type, the status and the records of its diagnostic record ("!" marks an error
// record), and the test reads them.
#include <gtest/gtest.h>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/DeviceModelRun.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/DeviceOperation.h"
#include "diagnostics/records/DumpRecord.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DiagnosticRecordNames.h"
#include "support/TempDirectory.h"

namespace {

using Json = nlohmann::json;
namespace Records = Interface::DiagnosticMod::AttributeComposite;
constexpr const char* READ_DIAGNOSTIC_INFO = Interface::DiagnosticMod::ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO;

std::string nameOf(const Diagnostics::DumpRecord& record)
{
    const Diagnostics::AttributeMap map = Diagnostics::recordMap(*record);
    const auto found = map.find(Records::ATTR_NAME_NAME);
    return found == map.end() ? "-" : std::string(found->second.toString().c_str());
}

bool isErrorRecord(const Diagnostics::DumpRecord& record)
{
    return record->BeginAttribute() != record->EndAttribute() &&
           (*record->BeginAttribute())->first.view() == Records::ATTR_NAME_ERROR;
}

void writeRecord(std::ostream& out, const Common::shared_ptr<Core::Device>& device)
{
    const Core::OperationReturn result = device->PerformOperation(device->GetOperation(READ_DIAGNOSTIC_INFO));
    out << E2E::textOf(*device, Interface::MAVEMod::Device::ATTR_NAME_TYPE) << ' '
        << result.GetValueFor(Interface::MAVEMod::OperationReturn::ATTR_NAME_STATUS).c_str() << ':';
    const Core::AttributeValue published = result.GetValue(Records::ATTR_NAME_DIAGNOSTIC_DATA);
    const Diagnostics::DumpRecord* data = published.GetAs<Diagnostics::DumpRecord>();
    if (data == nullptr) {
        out << " no record\n";
        return;
    }
    for (auto child = (*data)->BeginAttribute(); child != (*data)->EndAttribute(); ++child) {
        out << ' ' << nameOf(*child) << (isErrorRecord(*child) ? "!" : "");
    }
    out << '\n';
}

void readAll(std::ostream& out, const Common::shared_ptr<Core::Device>& device)
{
    if (device->HasOperation(READ_DIAGNOSTIC_INFO)) {
        writeRecord(out, device);
    }
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        readAll(out, *child);
    }
}

[[noreturn]] void readInChild(const std::string& machine, const std::string& output)
{
    setenv("REVEVAD_SIMULATION", machine.c_str(), 1);
    const Common::shared_ptr<Core::Device> root = E2E::discoverMachine();
    std::ofstream out(output);
    if (root) {
        readAll(out, root);
    }
    out.close();
    std::_Exit(root ? 0 : 1);
}

class CollectionOnDemoMachine : public ::testing::Test {
protected:
    std::vector<std::string> read(const Json& machine)
    {
        const std::string file = m_folder.file("demo.json");
        std::ofstream(file) << machine.dump(2);
        const std::string output = m_folder.file("records.txt");
        EXPECT_TRUE(E2E::runInChild([&] { readInChild(file, output); }))
            << "the read did not finish";
        return E2E::linesOf(output);
    }

    static Json demoMachine()
    {
        std::ifstream in(std::string(STOVANE_MACHINES) + "/demo.json");
        return Json::parse(in);
    }

    TestSupport::TempDirectory m_folder{"stovane-diagnostic-collection"};
};

// Every read succeeds, and each device holds the records of its kind. The emulated
// controllers of the demo report no mirror-pair information and are not of the two models that
// keep a volume profile, so their logical drives get neither; the emulated host adapters answer
// only some of their inquiry pages, and the drives of the storage system no SCSI command: those
// leave error records. The enclosure of the known model also gets its subcomponent versions.
TEST_F(CollectionOnDemoMachine, EveryDeviceOfTheCollectedKindsGetsItsRecords)
{
    const std::string success = " ATTR_VALUE_STATUS_SUCCESS:";
    const std::string hbaBoth = "ATTR_VALUE_TYPE_HBA" + success + " VPD_PAGE_80! VPD_PAGE_83!";
    const std::string hbaSerial = "ATTR_VALUE_TYPE_HBA" + success + " VPD_PAGE_80 VPD_PAGE_83";
    const std::string cage = "ATTR_VALUE_TYPE_DRIVE_CAGE" + success + " SENSE_BUS_PARAMETERS";
    const std::string array = "ATTR_VALUE_TYPE_ARRAY" + success;
    const std::string logical = "ATTR_VALUE_TYPE_LOGICAL_DRIVE" + success +
                                " IDENTIFY_LOGICAL_DRIVE LOGICAL_DRIVE_CONFIG LOGICAL_DRIVE_STATUS VPD_PAGE_80 VPD_PAGE_83";
    const std::string drive = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE" + success + " PHYSICAL_DRIVE_STATUS";
    const std::string statistics = " SENSE_MNP_STATISTICS SENSE_MNP_STATISTICS";
    const std::string pages = " MODE_SENSE_10 VPD_PAGE_80 VPD_PAGE_83";
    const std::string olderDrive =
        drive + statistics + " SENSE_MNP_VIOLATIONS MNP_PARAMETER_CONTROL PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG" + pages;
    const std::string sasDrive = drive + statistics + " SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG" + pages;
    const std::string ssd = drive + " VANTIS_SSD_WEAR_GAUGE" + statistics + " SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG" + pages;
    const std::string systemDrive = drive + statistics + " SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG MODE_SENSE_10! VPD_PAGE_80! VPD_PAGE_83!";
    const std::string initiator = "ATTR_VALUE_TYPE_INITIATOR" + success;
    const std::string enclosure = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE" + success;
    const std::string cagedEnclosure = enclosure + " SENSE_BUS_PARAMETERS";
    const std::string versionedEnclosure = cagedEnclosure + " SUBCOMPONENT_VERSIONS";
    const std::string sep = "ATTR_VALUE_TYPE_SEP" + success + " PHYSICAL_DRIVE_STATUS";
    const std::string plainController = "ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER" + success + " NON_VANTIS_CONTROLLER_INFO";
    const std::string plainDrive = "ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE" + success + " PHYSICAL_DRIVE_INFO";
    const std::string system = "ATTR_VALUE_TYPE_STORAGE_SYSTEM" + success +
                               " CACHE_CONFIG_STATUS CONTROLLER_PARAMETERS MAINTENANCE_OPERATION MNP_STATUS"
                               " SENSE_MNP_VIOLATIONS REDUNDANT_CONTROLLER_PARAMETERS SUBSYSTEM_PARAMETERS SURFACE_STATUS"
                               " EXTERNAL_BOX_PARAMETERS CONNECTION_NAME_INTIATORID_ENTRIES";
    // The local controllers of the two generations with their NVRAM images (the SAS one also
    // with its erase state), and the controller of the storage system, which is not local.
    const std::string controller = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER" + success + " IDENTIFY_CONTROLLER";
    const std::string localDumps = " CACHE_CONFIG_STATUS CONTROLLER_PARAMETERS MAINTENANCE_OPERATION MNP_STATUS "
                                   "SENSE_MNP_VIOLATIONS SUBSYSTEM_PARAMETERS SURFACE_STATUS SENSE_EXPANSION_ABILITY";
    const std::string olderController = controller + localDumps + " VPD_PAGE_80 VPD_PAGE_83 QUORVEL_LOCAL_NVRAM";
    const std::string sasController = controller + localDumps + " ERASE_STATE VPD_PAGE_80 VPD_PAGE_83 PLOVRIN_LOCAL_NVRAM";
    const std::string systemController =
        controller + " REDUNDANT_CONTROLLER_PARAMETERS LOGGED_IN_DEVICES_BUFFER VPD_PAGE_80 VPD_PAGE_83";
    // The shell discovers no enclosure behind a host bus adapter.
    std::vector<std::string> expected = {hbaBoth, hbaBoth, hbaBoth, hbaSerial, hbaSerial,
                                         plainController, plainDrive, plainDrive, plainDrive, olderController, cagedEnclosure, cage};
    expected.insert(expected.end(), 8, olderDrive);
    expected.insert(expected.end(), {array, logical, logical, array, logical, sasController, cagedEnclosure, sep, cage, sasDrive,
                                     sasDrive, sasDrive, ssd, versionedEnclosure, sep, cage});
    expected.insert(expected.end(), 4, sasDrive);
    expected.insert(expected.end(), {array, logical, array, logical, system, systemController, cagedEnclosure, sep, cage,
                                     systemDrive, systemDrive, systemDrive, array, logical, initiator, initiator});
    EXPECT_EQ(read(demoMachine()), expected);
}

// The lines of one device type, in tree order.
std::vector<std::string> linesOfType(const std::vector<std::string>& lines, const std::string& type)
{
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.rfind(type + " ", 0) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

// A tape drive on the SAS controller gets its drive status, its special inquiry and both its
// pages.
TEST_F(CollectionOnDemoMachine, ATapeDriveGetsItsRecords)
{
    Json machine = demoMachine();
    machine["controllers"][1]["tapes"] = Json::array({{{"model", "TARSEL Ultrium 6"}, {"serialNumber", "TAPE0001"}}});
    EXPECT_EQ(linesOfType(read(machine), "ATTR_VALUE_TYPE_TAPE_DRIVE"),
              std::vector<std::string>{"ATTR_VALUE_TYPE_TAPE_DRIVE ATTR_VALUE_STATUS_SUCCESS: PHYSICAL_DRIVE_STATUS "
                                       "PASS_THROUGH_SPECIAL_INQUIRY VPD_PAGE_80 VPD_PAGE_83"});
}

// The processor of the maker's expander card shows the ASIC revision its information read
// leaves.
TEST_F(CollectionOnDemoMachine, TheExpanderCardProcessorShowsItsAsicRevision)
{
    std::ifstream in(std::string(STOVANE_E2E_DATA) + "/monitoring/expander-card.json");
    const std::vector<std::string> seps = linesOfType(read(Json::parse(in)), "ATTR_VALUE_TYPE_SEP");
    ASSERT_FALSE(seps.empty());
    EXPECT_NE(std::find(seps.begin(), seps.end(),
                        "ATTR_VALUE_TYPE_SEP ATTR_VALUE_STATUS_SUCCESS: PHYSICAL_DRIVE_STATUS HARDWARE_REVISIONS"),
              seps.end())
        << seps.front();
}

} // namespace
