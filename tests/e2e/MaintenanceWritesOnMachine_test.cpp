// The maintenance writes the command-line program registers but does not offer, run over the
// built library on a simulated machine once their (operation, device type) pairs are enabled:
// aligning an array's logical drives and switching a tape drive's disaster-recovery mode off
// and on.
// The run is a child process of its own (the simulated host and the library are chosen once
// per process); it discovers the machine as the program does, performs each write on every
// device that offers it and writes one line per perform; the test reads those lines and the
// machine file the emulated controller wrote back.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DeviceModelRun.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/target/DeviceLibraryStartup.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "core/DeviceOperation.h"
#include "core/OperationRegistration.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/MaintenanceWriteNames.h"
#include "interface/StorageModNames.h"
#include "support/TempDirectory.h"

namespace {

using Json = nlohmann::json;

// A SAS controller whose two drives have 4096-byte physical blocks and hold a RAID 1 array of
// two logical drives of 1953125 blocks each, the second one starting right after the first
// (not on a 4096-byte boundary); and two tape drives, the mode of the first on.
const char* const MACHINE = R"({"controllers": [{
    "model": "Vantis Mundal", "family": "sas", "slot": 4, "serialNumber": "PDNMF0ALIGN01", "firmware": "6.60",
    "cache": {"size": "1 GiB"}, "battery": {"count": 1},
    "drives": [
      {"port": "1I", "box": 1, "bay": 1, "size": "600 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL EG0600",
       "physicalBlockSize": "4096 B"},
      {"port": "1I", "box": 1, "bay": 2, "size": "600 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL EG0600",
       "physicalBlockSize": "4096 B"}
    ],
    "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [
      {"raid": "1", "size": "1 GB"},
      {"raid": "1", "size": "1 GB"}]}],
    "tapes": [
      {"model": "TARSEL Ultrium 6-SCSI", "serialNumber": "T1", "disasterRecoveryMode": "enabled"},
      {"model": "TARSEL Ultrium 5-SCSI", "serialNumber": "T2", "disasterRecoveryMode": "disabled"}
    ]}]})";

struct Write {
    const char* deviceType;
    const char* operation;
};

using Writes = std::vector<Write>;

const Write ALIGN = {Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, Interface::ConfigMod::Array::OPERATION_WRITE_ALIGN_LOGICAL_DRIVES};
const Write DISABLE_MODE = {Interface::StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE,
                            Interface::ConfigMod::TapeDrive::OPERATION_WRITE_DISABLE_ZELR_MODE};
const Write ENABLE_MODE = {Interface::StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE,
                           Interface::ConfigMod::TapeDrive::OPERATION_WRITE_ENABLE_ZELR_MODE};

// Performs each write on every device that offers it: one line "operation status".
void performAll(std::ostream& out, const Common::shared_ptr<Core::Device>& device, const Writes& writes)
{
    for (const Write& write : writes) {
        if (device->HasOperation(write.operation)) {
            const Core::OperationReturn result = device->PerformOperation(device->GetOperation(write.operation));
            out << write.operation << ' ' << result.GetValueFor(Interface::MAVEMod::OperationReturn::ATTR_NAME_STATUS).c_str() << '\n';
        }
    }
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        performAll(out, *child, writes);
    }
}

// Every write is enabled, so that one the run performs finds the others offered where they apply.
[[noreturn]] void writeInChild(const std::string& machine, const std::string& output, const Writes& writes)
{
    setenv("REVEVAD_SIMULATION", machine.c_str(), 1);
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = true;
    const Common::shared_ptr<Core::Device> root = E2E::discoverMachine([] {
        for (const Write& write : {ALIGN, DISABLE_MODE, ENABLE_MODE}) {
            EnableDeviceOperation(write.deviceType, write.operation);
        }
    });
    std::ofstream out(output);
    if (root) {
        performAll(out, root, writes);
    }
    out.close();
    std::_Exit(root ? 0 : 1);
}

class MaintenanceWritesOnMachine : public ::testing::Test {
protected:
    // The lines of the run and the machine file it left.
    std::vector<std::string> run(const Writes& writes)
    {
        const std::string file = machineFile();
        std::ofstream(file) << MACHINE;
        const std::string output = m_folder.file("performed.txt");
        EXPECT_TRUE(E2E::runInChild([&] { writeInChild(file, output, writes); })) << "the run did not finish";
        return E2E::linesOf(output);
    }

    std::string machineFile() const { return m_folder.file("machine.json"); }
    Json machine() const
    {
        std::ifstream in(machineFile());
        return Json::parse(in);
    }

    TestSupport::TempDirectory m_folder{"stovane-maintenance-writes"};
};

TEST_F(MaintenanceWritesOnMachine, TheUnalignedDriveMovesAndTheTapesModeGoesOff)
{
    const std::vector<std::string> lines = run({ALIGN, DISABLE_MODE});
    EXPECT_EQ(lines, (std::vector<std::string>{"OPERATION_WRITE_DISABLE_ZELR_MODE ATTR_VALUE_STATUS_SUCCESS",
                                               "OPERATION_WRITE_ALIGN_LOGICAL_DRIVES ATTR_VALUE_STATUS_SUCCESS"}))
        << "the array and the tape drive whose mode is on offer their writes, nothing else does";
    const Json written = machine();
    const Json& drives = written["controllers"][0]["arrays"][0]["logicalDrives"];
    ASSERT_EQ(drives.size(), 2U);
    EXPECT_FALSE(drives[0].contains("dataOffset")) << "the first drive stays at block 0";
    EXPECT_EQ(drives[0].value("alignment", ""), "4 KiB");
    EXPECT_EQ(drives[1].value("dataOffset", 0U), 1953128U) << "1953125 rounded up to 8 blocks";
    EXPECT_EQ(drives[1].value("alignment", ""), "4 KiB");
    const Json& tapes = written["controllers"][0]["tapes"];
    EXPECT_EQ(tapes[0]["disasterRecoveryMode"], "disabled");
    EXPECT_EQ(tapes[1]["disasterRecoveryMode"], "disabled");
}

TEST_F(MaintenanceWritesOnMachine, SwitchingOneTapesModeOnSwitchesTheOtherOff)
{
    EXPECT_EQ(run({ENABLE_MODE}), std::vector<std::string>{"OPERATION_WRITE_ENABLE_ZELR_MODE ATTR_VALUE_STATUS_SUCCESS"})
        << "only the drive whose mode is off offers to switch it on";
    const Json written = machine();
    const Json& tapes = written["controllers"][0]["tapes"];
    EXPECT_EQ(tapes[0]["disasterRecoveryMode"], "disabled");
    EXPECT_EQ(tapes[1]["disasterRecoveryMode"], "enabled");
}

} // namespace
