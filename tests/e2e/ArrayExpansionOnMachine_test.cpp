// Array expansion over the built library on a simulated machine: one run discovers the
// machine as the program does, reads the expansion offered on array A and adds the offered
// drives; a second run, a fresh process, discovers the machine again and lists what array A
// holds. Each run is a child process of its own that writes its lines for the test to read.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DeviceModelRun.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/Array.h"
#include "support/TempDirectory.h"

namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Expansion = Interface::ConfigMod::Array;
namespace Status = Interface::MAVEMod::OperationReturn;

using E2E::firstOfType;
using E2E::listLogicalDrives;
using E2E::textOf;

// A SAS controller with array A on bays 1 to 3 holding one RAID 5 logical drive of 10 GB,
// and two unassigned drives of the same kind and size on bays 4 and 5.
const char* const MACHINE = R"({"controllers": [{
    "model": "Vantis Mundal", "family": "sas", "slot": 4, "serialNumber": "PDNMF0EXPAND1", "firmware": "6.60",
    "cache": {"size": "1 GiB"}, "battery": {"count": 1},
    "drives": [
      {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL EG0300"},
      {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL EG0300"},
      {"port": "1I", "box": 1, "bay": 3, "size": "300 GB", "type": "sas", "serialNumber": "D3", "model": "TARSEL EG0300"},
      {"port": "1I", "box": 1, "bay": 4, "size": "300 GB", "type": "sas", "serialNumber": "D4", "model": "TARSEL EG0300"},
      {"port": "1I", "box": 1, "bay": 5, "size": "300 GB", "type": "sas", "serialNumber": "D5", "model": "TARSEL EG0300"}
    ],
    "arrays": [{"name": "A", "drives": ["1I:1:1", "1I:1:2", "1I:1:3"], "logicalDrives": [{"raid": "5", "size": "10 GB"}]}]}]})";

const char* const EXPAND = Interface::ConfigMod::Array::OPERATION_WRITE_EXPAND_ARRAY;

Common::shared_ptr<Core::Device> firstArray(const Common::shared_ptr<Core::Device>& root)
{
    return firstOfType(root, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
}

// The offer as "TYPE[*] min max increment: drive count", then the expansion by the first type
// with every offered drive: "status reason".
void expandArray(std::ostream& out, const Common::shared_ptr<Core::Device>& root)
{
    const auto array = firstArray(root);
    if (array && array->HasOperation(EXPAND)) {
        const Common::shared_ptr<Core::DeviceOperation> operation = array->GetOperation(EXPAND);
        const Common::shared_ptr<Core::Capability> tree = operation->GetCapability(array);
        Common::shared_ptr<Core::Capability> chosen;
        for (auto types = tree->BeginCapability(); types != tree->EndCapability(); ++types) {
            for (auto type = (*types)->BeginCapability(); type != (*types)->EndCapability(); ++type) {
                const Common::shared_ptr<Core::Capability> drives = *(*type)->BeginCapability();
                out << textOf(**type, Expansion::ATTR_NAME_EXPAND_TYPE)
                    << ((*type)->HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE) ? "*" : "") << ' '
                    << textOf(*drives, Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM) << ' '
                    << textOf(*drives, Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM) << ' '
                    << textOf(*drives, Cap::ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT) << ": "
                    << std::distance(drives->BeginCapability(), drives->EndCapability()) << '\n';
                if (!chosen) {
                    chosen = *type;
                }
            }
        }
        if (chosen) {
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::Attribute(Common::string(Expansion::ATTR_NAME_EXPAND_TYPE), chosen->GetValueFor(Expansion::ATTR_NAME_EXPAND_TYPE))));
            const Common::shared_ptr<Core::Capability> drives = *chosen->BeginCapability();
            for (auto drive = drives->BeginCapability(); drive != drives->EndCapability(); ++drive) {
                operation->SetArgument(Core::DeviceOperation::Argument(
                    Core::DeviceOperation::ACTION_SET,
                    Core::Attribute(Common::string(DeviceNames::ATTR_NAME_UNIQUE_ID), (*drive)->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID))));
            }
            const Core::OperationReturn result = array->PerformOperation(operation);
            out << textOf(result, Status::ATTR_NAME_STATUS) << ' ' << textOf(result, Status::ATTR_NAME_OPERATION_FAILURE_REASON) << '\n';
        }
    }
}

// "data drives: n", then the logical drives, then whether the expansion is still offered.
void listArray(std::ostream& out, const Common::shared_ptr<Core::Device>& root)
{
    const auto array = firstArray(root);
    if (const auto* planned = dynamic_cast<const Schema::Array*>(array.get())) {
        out << "data drives: " << planned->getDataDriveMap().count() << '\n';
        listLogicalDrives(out, array);
        out << (array->HasOperation(EXPAND) ? "expansion offered" : "expansion not offered") << '\n';
    }
}

class ArrayExpansionOnMachine : public ::testing::Test {
protected:
    ArrayExpansionOnMachine() { std::ofstream(machineFile()) << MACHINE; }

    std::vector<std::string> expand() { return E2E::linesFromChild(machineFile(), m_folder.file("lines.txt"), expandArray); }
    std::vector<std::string> arrayA() { return E2E::linesFromChild(machineFile(), m_folder.file("lines.txt"), listArray); }

    std::string machineFile() const { return m_folder.file("machine.json"); }
    nlohmann::json machineJson() const
    {
        std::ifstream in(machineFile());
        return nlohmann::json::parse(in);
    }

    TestSupport::TempDirectory m_folder{"stovane-array-expansion"};
};

TEST_F(ArrayExpansionOnMachine, TheArrayGrowsOntoTheOfferedDrives)
{
    const std::vector<std::string> before = arrayA();
    ASSERT_EQ(before.size(), 3U);
    EXPECT_EQ(before[0], "data drives: 3");
    EXPECT_EQ(before[2], "expansion offered");

    EXPECT_EQ(expand(), (std::vector<std::string>{std::string(Expansion::ATTR_VALUE_EXPAND_TYPE_ORIGINAL) + "* 1 2 1: 2",
                                                  std::string(Status::ATTR_VALUE_STATUS_SUCCESS) + " "}));

    const std::vector<std::string> after = arrayA();
    ASSERT_EQ(after.size(), 3U);
    EXPECT_EQ(after[0], "data drives: 5");
    EXPECT_EQ(after[1], before[1]) << "the logical drive keeps its number, level, strip and size";
    EXPECT_EQ(after[2], "expansion not offered") << "no unassigned drive is left";
    const nlohmann::json array = machineJson()["controllers"][0]["arrays"][0];
    EXPECT_EQ(array["drives"], nlohmann::json({"1I:1:1", "1I:1:2", "1I:1:3", "1I:1:4", "1I:1:5"}));
}

}  // namespace
