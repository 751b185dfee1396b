// Logical-drive creation over the built library on a simulated machine: one run discovers the
// machine as the program does and creates a logical drive in the free space of an array; a
// second run, a fresh process, discovers the machine again and lists its logical drives. Each
// run is a child process of its own (the simulated host and the library are chosen once per
// process) that writes its lines for the test to read.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DeviceModelRun.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/target/DeviceLibraryStartup.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/LogicalDriveCreationNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

namespace {

namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::MAVEMod::OperationReturn;
using Arguments = std::map<std::string, std::string>;

// A SAS controller with array A on bays 1 and 2 holding one RAID 1 logical drive of 1 GB,
// and plenty of free space left on its 300 GB drives.
const char* const MACHINE = R"({"controllers": [{
    "model": "Vantis Mundal", "family": "sas", "slot": 4, "serialNumber": "PDNMF0CREATE1", "firmware": "6.60",
    "cache": {"size": "1 GiB"}, "battery": {"count": 1},
    "drives": [
      {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL EG0300"},
      {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL EG0300"}
    ],
    "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [{"raid": "1", "size": "1 GB"}]}]}]})";

using E2E::firstOfType;
using E2E::listLogicalDrives;
using E2E::textOf;

// The first array of the array controller in the slot, at or below the device.
Common::shared_ptr<Core::Device> firstArrayInSlot(const Common::shared_ptr<Core::Device>& device, const char* slot)
{
    if (device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                  Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) &&
        device->HasAttributeAndIs(Interface::StorageMod::ArrayController::ATTR_NAME_SLOT, slot)) {
        return firstOfType(device, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
    }
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        if (const auto found = firstArrayInSlot(*child, slot)) {
            return found;
        }
    }
    return Common::shared_ptr<Core::Device>();
}

// Creates on the first array of the controller in slot 4: one line "status drive-number reason".
void createLogicalDrive(std::ostream& out, const Common::shared_ptr<Core::Device>& root, const Arguments& arguments)
{
    const auto array = firstArrayInSlot(root, "4");
    const char* name = Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE;
    if (array && array->HasOperation(name)) {
        const Common::shared_ptr<Core::DeviceOperation> operation = array->GetOperation(name);
        for (const auto& [argument, value] : arguments) {
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::Attribute(Common::string(argument.c_str()), Core::AttributeValue(value.c_str()))));
        }
        const Core::OperationReturn result = array->PerformOperation(operation);
        out << textOf(result, Status::ATTR_NAME_STATUS) << ' ' << textOf(result, DriveNames::ATTR_NAME_DRIVE_NUMBER) << ' '
            << textOf(result, Status::ATTR_NAME_OPERATION_FAILURE_REASON) << '\n';
        out << "below the array:";
        for (auto child = array->BeginChild(); child != array->EndChild(); ++child) {
            out << ' ' << textOf(**child, DriveNames::ATTR_NAME_DRIVE_NUMBER);
        }
        out << '\n';
    }
}

// The RAID levels the creation offers on the first array of the controller in slot 4, with
// the strip sizes of each: one line per level, a default marked "*".
void listOffers(std::ostream& out, const Common::shared_ptr<Core::Device>& root)
{
    const auto array = firstArrayInSlot(root, "4");
    const char* name = Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE;
    namespace Cap = Interface::MAVEMod::Capability;
    const auto isDefault = [](Core::Capability& node) {
        return node.HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE) ? "*" : "";
    };
    const auto classOf = [](const Common::shared_ptr<Core::Capability>& node, const char* argument) {
        for (auto child = node->BeginCapability(); child != node->EndCapability(); ++child) {
            if ((*child)->HasAttributeAndIs(Cap::ATTR_NAME_ATTRIBUTE_NAME, argument)) {
                return *child;
            }
        }
        return Common::shared_ptr<Core::Capability>();
    };
    if (array && array->HasOperation(name)) {
        const Common::shared_ptr<Core::Capability> tree = array->GetOperation(name)->GetCapability(array);
        if (const auto raid = classOf(tree, DriveNames::ATTR_NAME_RAID)) {
            for (auto level = raid->BeginCapability(); level != raid->EndCapability(); ++level) {
                out << textOf(**level, DriveNames::ATTR_NAME_RAID) << isDefault(**level) << ':';
                if (const auto stripes = classOf(*level, DriveNames::ATTR_NAME_STRIPE_SIZE)) {
                    for (auto stripe = stripes->BeginCapability(); stripe != stripes->EndCapability(); ++stripe) {
                        out << ' ' << textOf(**stripe, DriveNames::ATTR_NAME_STRIPE_SIZE) << isDefault(**stripe);
                    }
                }
                out << '\n';
            }
        }
    }
}

class LogicalDriveCreationOnMachine : public ::testing::Test {
protected:
    LogicalDriveCreationOnMachine() { std::ofstream(machineFile()) << MACHINE; }

    template <class Write>
    std::vector<std::string> inChild(Write write)
    {
        return E2E::linesFromChild(machineFile(), m_folder.file("lines.txt"), write);
    }
    std::vector<std::string> create(const Arguments& arguments)
    {
        return inChild([&arguments](std::ostream& out, const Common::shared_ptr<Core::Device>& root) {
            createLogicalDrive(out, root, arguments);
        });
    }
    std::vector<std::string> offers() { return inChild(listOffers); }
    std::vector<std::string> logicalDrives() { return inChild(listLogicalDrives); }

    std::string machineFile() const { return m_folder.file("machine.json"); }
    std::string machineText() const { return TestSupport::fileText(machineFile()); }

    TestSupport::TempDirectory m_folder{"stovane-logical-drive-creation"};
};

Arguments raid1(const char* blocks)
{
    return {{DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_1},
            {DriveNames::ATTR_NAME_STRIPE_SIZE, "256"},
            {DriveNames::ATTR_NAME_SECTORS, "32"},
            {DriveNames::ATTR_NAME_USEABLE_BLOCKS, blocks}};
}

TEST_F(LogicalDriveCreationOnMachine, TheNewDriveIsFoundByTheNextDiscovery)
{
    const std::vector<std::string> before = logicalDrives();
    ASSERT_EQ(before.size(), 1U);
    EXPECT_EQ(create(raid1("2088960")), (std::vector<std::string>{"ATTR_VALUE_STATUS_SUCCESS 1 ", "below the array: 0"}))
        << "the tree learns of the new drive at the next discovery";
    const std::vector<std::string> after = logicalDrives();
    ASSERT_EQ(after.size(), 2U);
    EXPECT_EQ(after[0], before[0]) << "the drive that was there is untouched";
    EXPECT_EQ(after[1], "ld 1 ATTR_VALUE_RAID_1 256 2088960");
    const auto written = nlohmann::json::parse(machineText());
    EXPECT_EQ(written["controllers"][0]["arrays"][0]["logicalDrives"].size(), 2U);
}

// Asked to, the creation adds the new drive to the tree at once; only the exact text "YES"
// asks.
TEST_F(LogicalDriveCreationOnMachine, TheNewDriveJoinsTheTreeAtOnceWhenAskedTo)
{
    struct Case {
        const char* answer;
        const char* below;
    };
    for (const Case& c : {Case{"YES", "below the array: 0 1"}, Case{"yes", "below the array: 0"}}) {
        std::ofstream(machineFile()) << MACHINE;
        Arguments arguments = raid1("2088960");
        arguments[DriveNames::ATTR_NAME_AUTO_REENUMERATE] = c.answer;
        EXPECT_EQ(create(arguments), (std::vector<std::string>{"ATTR_VALUE_STATUS_SUCCESS 1 ", c.below})) << c.answer;
    }
}

// The demo machine's controller in slot 4 holds logical drives 0 (array A, three drives) and 1
// (array B): the levels offered on array A suit three drives, and the new drive is number 2.
TEST_F(LogicalDriveCreationOnMachine, TheDemoGetsASecondLogicalDriveOnArrayA)
{
    {
        std::ifstream demo(std::string(STOVANE_MACHINES) + "/demo.json");
        std::ofstream(machineFile()) << demo.rdbuf();
    }
    EXPECT_EQ(offers(), (std::vector<std::string>{"ATTR_VALUE_RAID_0: 16 32 64 128 256 512*",
                                                  "ATTR_VALUE_RAID_5*: 16 32 64 128 256 512* 1024"}))
        << "three drives suit RAID 0 and RAID 5 of the levels the controller lists; the last is the default";
    const std::size_t before = logicalDrives().size();
    Arguments arguments = raid1("2088960");
    arguments[DriveNames::ATTR_NAME_RAID] = DriveNames::ATTR_VALUE_RAID_5;
    EXPECT_EQ(create(arguments).at(0), "ATTR_VALUE_STATUS_SUCCESS 2 ");
    const std::vector<std::string> after = logicalDrives();
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_NE(std::find(after.begin(), after.end(), "ld 2 ATTR_VALUE_RAID_5 256 2088960"), after.end());
}

TEST_F(LogicalDriveCreationOnMachine, ARefusedSizeLeavesTheMachineFileAsItWas)
{
    const std::string before = machineText();
    EXPECT_EQ(create(raid1("999999999999")).at(0), "ATTR_VALUE_STATUS_FAILURE  ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_BIG");
    EXPECT_EQ(machineText(), before);
    EXPECT_EQ(logicalDrives().size(), 1U);
}

} // namespace
