// The configuration of a whole controller over the built library on a simulated machine: one
// run discovers the machine as the program does and configures the controller automatically
// (arrays from its unassigned drives, then logical drives in all free space); a second run, a
// fresh process, discovers the machine again and lists its arrays and logical drives. Each run
// is a child process of its own (the simulated host and the library are chosen once per
// process) that writes its lines for the test to read.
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
#include "interface/ConfigModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageCreationNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/WriteAutoConfigureStorage.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

namespace {

namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::MAVEMod::OperationReturn;

// A SAS controller with array A on bays 1 and 2 holding one RAID 1 logical drive of 1 GB, and
// two unassigned drives of the same size on bays 3 and 4.
const char* const MACHINE = R"({"controllers": [{
    "model": "Vantis Mundal", "family": "sas", "slot": 4, "serialNumber": "PDNMF0CONFIG1", "firmware": "6.60",
    "cache": {"size": "1 GiB"}, "battery": {"count": 1},
    "drives": [
      {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL EG0300"},
      {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL EG0300"},
      {"port": "1I", "box": 1, "bay": 3, "size": "300 GB", "type": "sas", "serialNumber": "D3", "model": "TARSEL EG0300"},
      {"port": "1I", "box": 1, "bay": 4, "size": "300 GB", "type": "sas", "serialNumber": "D4", "model": "TARSEL EG0300"}
    ],
    "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [{"raid": "1", "size": "1 GB"}]}]}]})";

using E2E::firstOfType;
using E2E::listLogicalDrives;
using E2E::textOf;

// The configuration operations are not among the program's shell operations: the run offers
// them as a client of the library would.
void offerConfigurationOperations()
{
    namespace Config = Interface::ConfigMod;
    const char* controller = Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
    EnableDeviceOperation(controller, Config::StorageSystem::OPERATION_WRITE_AUTO_CONFIGURE_STORAGE);
    EnableDeviceOperation(controller, Config::ArrayController::OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE);
    EnableDeviceOperation(Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, Config::Array::OPERATION_WRITE_CONFIGURE_UNUSED_SPACE);
}

void listConfiguration(std::ostream& out, const Common::shared_ptr<Core::Device>& device)
{
    namespace ArrayNames = Interface::StorageMod::Array;
    if (device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, ArrayNames::ATTR_VALUE_TYPE_ARRAY)) {
        out << "array " << textOf(*device, ArrayNames::ATTR_NAME_ARRAY_NUMBER) << '\n';
    }
    if (device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, DriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        out << "ld " << textOf(*device, DriveNames::ATTR_NAME_DRIVE_NUMBER) << ' ' << textOf(*device, DriveNames::ATTR_NAME_RAID) << '\n';
    }
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        listConfiguration(out, *child);
    }
}

// Configures the controller: one line "status reason".
void configureController(std::ostream& out, const Common::shared_ptr<Core::Device>& root, const char* raid)
{
    const auto controller = firstOfType(root, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    const char* name = Interface::ConfigMod::StorageSystem::OPERATION_WRITE_AUTO_CONFIGURE_STORAGE;
    if (controller && controller->HasOperation(name)) {
        const Common::shared_ptr<Core::DeviceOperation> operation = controller->GetOperation(name);
        operation->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET, Core::Attribute(Common::string(DriveNames::ATTR_NAME_RAID), Core::AttributeValue(raid))));
        const Core::OperationReturn result = controller->PerformOperation(operation);
        out << textOf(result, Status::ATTR_NAME_STATUS) << ' ' << textOf(result, Status::ATTR_NAME_OPERATION_FAILURE_REASON) << '\n';
    } else if (controller) {
        Operations::WriteAutoConfigureStorage offered;
        out << "unavailable "
            << textOf(offered.GetFilter()->Apply(controller), Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON) << '\n';
    }
}

class ArrayConfigurationOnMachine : public ::testing::Test {
protected:
    ArrayConfigurationOnMachine() { std::ofstream(machineFile()) << MACHINE; }

    template <class Write>
    std::vector<std::string> inChild(Write write)
    {
        return E2E::linesFromChild(machineFile(), m_folder.file("lines.txt"), write, offerConfigurationOperations);
    }
    std::vector<std::string> configure(const char* raid)
    {
        return inChild([raid](std::ostream& out, const Common::shared_ptr<Core::Device>& root) {
            configureController(out, root, raid);
        });
    }
    std::vector<std::string> configuration() { return inChild(listConfiguration); }

    std::string machineFile() const { return m_folder.file("machine.json"); }
    std::string machineText() const { return TestSupport::fileText(machineFile()); }

    TestSupport::TempDirectory m_folder{"stovane-array-configuration"};
};

TEST_F(ArrayConfigurationOnMachine, TheUnassignedDrivesAndTheFreeSpaceAreConfigured)
{
    const std::vector<std::string> before = configuration();
    ASSERT_EQ(before, (std::vector<std::string>{"array 0", "ld 0 ATTR_VALUE_RAID_1"}));
    EXPECT_EQ(configure(DriveNames::ATTR_VALUE_RAID_1), std::vector<std::string>{"ATTR_VALUE_STATUS_SUCCESS "});
    const std::vector<std::string> after = configuration();
    EXPECT_EQ(after, (std::vector<std::string>{"array 0", "ld 0 ATTR_VALUE_RAID_1", "ld 1 ATTR_VALUE_RAID_1", "array 1",
                                               "ld 2 ATTR_VALUE_RAID_1"}));
    const auto written = nlohmann::json::parse(machineText());
    EXPECT_EQ(written["controllers"][0]["arrays"].size(), 2U);
}

// RAID 5 needs three drives: the two-drive arrays refuse it, nothing is written and the
// machine file stays byte for byte.
TEST_F(ArrayConfigurationOnMachine, ALevelTheArraysCannotTakeIsRefusedAndNothingIsWritten)
{
    const std::string before = machineText();
    EXPECT_EQ(configure(DriveNames::ATTR_VALUE_RAID_5), std::vector<std::string>{"ATTR_VALUE_STATUS_ARGUMENT_INVALID "});
    EXPECT_EQ(machineText(), before);
    EXPECT_EQ(configuration(), (std::vector<std::string>{"array 0", "ld 0 ATTR_VALUE_RAID_1"}));
}

}  // namespace
