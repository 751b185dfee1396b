// Mirroring an array onto new drives over the built library on a copy of the demo machine, as
// a client of the library does (the program itself does not offer the operation): the
// emulated controller keeps the mirror in the machine file, and the next process finds the
// array mirrored. Each run is a child process of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "DeviceModelRun.h"
#include "StovaneProcess.h"
#include "core/DeviceFinder.h"
#include "core/DeviceOperation.h"
#include "core/OperationRegistration.h"
#include "interface/MAVEModNames.h"
#include "interface/MirrorArrayNames.h"
#include "interface/StorageModNames.h"
#include "support/TempDirectory.h"

namespace {

using Json = nlohmann::json;
namespace MirrorNames = Interface::ConfigMod::Array;
namespace DeviceNames = Interface::MAVEMod::Device;

void offerMirror()
{
    EnableDeviceOperation(Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, MirrorNames::OPERATION_WRITE_MIRROR_ARRAY);
}

Common::shared_ptr<Core::Device> deviceWith(const Common::shared_ptr<Core::Device>& root, const char* name, const std::string& value)
{
    Core::DeviceFinder finder(root);
    finder.AddCriterion(Core::Attribute(name, Core::AttributeValue(value.c_str())));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

[[noreturn]] void answer(std::ofstream& out, const std::string& line)
{
    out << line << '\n';
    out.close();
    std::_Exit(0);
}

// Mirrors the array of the first RAID 0 logical drive onto the drives of those device numbers
// on its controller (a number that names no drive goes as it is); writes the status, or why
// the mirror is not offered.
[[noreturn]] void mirrorInChild(const std::string& machine, const std::string& output,
                                const std::vector<std::string>& numbers, const char* type)
{
    setenv("REVEVAD_SIMULATION", machine.c_str(), 1);
    const Common::shared_ptr<Core::Device> root = E2E::discoverMachine(offerMirror);
    std::ofstream out(output);
    if (!root)
        std::_Exit(1);
    const Common::shared_ptr<Core::Device> drive =
        deviceWith(root, Interface::StorageMod::LogicalDrive::ATTR_NAME_RAID, Interface::StorageMod::LogicalDrive::ATTR_VALUE_RAID_0);
    if (!drive)
        answer(out, "no logical drive");
    const Common::shared_ptr<Core::Device> array = drive->GetParent();
    const Common::shared_ptr<Core::Device> controller = array->GetParent();
    const Common::shared_ptr<Core::DeviceOperation> operation = array->GetOperation(MirrorNames::OPERATION_WRITE_MIRROR_ARRAY);
    if (!operation) {
        const Common::shared_ptr<Core::AttributeSource> unavailable = array->GetUnavailableOperation(MirrorNames::OPERATION_WRITE_MIRROR_ARRAY);
        answer(out, std::string("unavailable ") +
                        (unavailable ? unavailable->GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON).c_str() : ""));
    }
    operation->SetArgument({Core::DeviceOperation::ACTION_SET, Core::Attribute(MirrorNames::ATTR_NAME_MIRROR_TYPE, Core::AttributeValue(type))});
    for (const std::string& number : numbers) {
        const Common::shared_ptr<Core::Device> newDrive = deviceWith(controller, Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER, number);
        const std::string id = newDrive ? newDrive->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID).c_str() : number;
        operation->SetArgument({Core::DeviceOperation::ACTION_SET, Core::Attribute(DeviceNames::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(id.c_str()))});
    }
    answer(out, array->PerformOperation(operation).GetValueFor(Interface::MAVEMod::OperationReturn::ATTR_NAME_STATUS).c_str());
}

// The demo with its legacy controller reporting mirror drive pairs, and its second array a
// one-drive RAID 0 array on bay 7 (the failed bay 8 healthy and unassigned).
Json mirrorableDemo()
{
    std::ifstream in(std::string(STOVANE_MACHINES) + "/demo.json");
    Json machine = Json::parse(in);
    Json& controller = machine["controllers"][0];
    controller["features"] = {"mirrorPairs"};
    controller["drives"][7].erase("status");
    Json& array = controller["arrays"][1];
    array["drives"] = {"1I:1:7"};
    array["logicalDrives"][0]["raid"] = "0";
    array["logicalDrives"][0].erase("status");
    return machine;
}

// The device numbers of bays 8 and 6 of the legacy controller.
constexpr const char* BAY_8 = "7";
constexpr const char* BAY_6 = "5";

class MirrorArrayOnMachine : public ::testing::Test {
protected:
    std::string mirror(const std::vector<std::string>& numbers, const char* type = MirrorNames::ATTR_VALUE_MIRROR_TYPE_TEMP_REMIRROR)
    {
        const std::string output = m_folder.file("result.txt");
        EXPECT_TRUE(E2E::runInChild([&] { mirrorInChild(file, output, numbers, type); }))
            << "the run did not finish";
        std::ifstream in(output);
        std::string line;
        std::getline(in, line);
        return line;
    }

    Json fileJson() const
    {
        std::ifstream in(file);
        return Json::parse(in);
    }

    void SetUp() override { std::ofstream(file) << mirrorableDemo().dump(2) << '\n'; }

    TestSupport::TempDirectory m_folder{"stovane-mirror"};
    std::string file = m_folder.file("machine.json");
};

TEST_F(MirrorArrayOnMachine, TheRemirrorMakesTheArrayAMirrorThatTheNextProcessFinds)
{
    ASSERT_EQ(mirror({BAY_8}), Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    const Json arrays = fileJson()["controllers"][0]["arrays"];
    ASSERT_EQ(arrays.size(), 2u) << "the temporary copy is gone";
    EXPECT_EQ(arrays[1]["drives"], Json::parse(R"(["1I:1:7", "1I:1:8"])"));
    ASSERT_EQ(arrays[1]["logicalDrives"].size(), 1u);
    EXPECT_EQ(arrays[1]["logicalDrives"][0]["raid"], "1");
    EXPECT_EQ(arrays[1]["logicalDrives"][0]["size"], "60 GB");
    // The next process shows the logical drive as a mirror on both drives.
    const E2E::RunResult shown = E2E::run(E2E::Launch({"ctrl", "slot=2", "show", "config"}, {"REVEVAD_SIMULATION=" + file}));
    EXPECT_EQ(shown.status, 0) << shown.output;
    EXPECT_TRUE(E2E::contains(shown.output, "logicaldrive 3 (55.9 GB, RAID 1, OK)")) << shown.output;
    EXPECT_TRUE(E2E::contains(shown.output, "      physicaldrive 1:6   (port 1:id 6 , SAS, 146.0 GB, OK)\n"
                                            "      physicaldrive 1:7   (port 1:id 7 , SAS, 146.0 GB, OK)\n"))
        << shown.output;
}

TEST_F(MirrorArrayOnMachine, TheExpansionMigratesTheLogicalDriveToAMirrorOnBothDrives)
{
    ASSERT_EQ(mirror({BAY_8}, MirrorNames::ATTR_VALUE_MIRROR_TYPE_EXPAND_EXISTING), Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    const Json arrays = fileJson()["controllers"][0]["arrays"];
    ASSERT_EQ(arrays.size(), 2u);
    EXPECT_EQ(arrays[1]["drives"], Json::parse(R"(["1I:1:7", "1I:1:8"])"));
    ASSERT_EQ(arrays[1]["logicalDrives"].size(), 1u);
    EXPECT_EQ(arrays[1]["logicalDrives"][0]["raid"], "1");
    EXPECT_EQ(arrays[1]["logicalDrives"][0]["size"], "60 GB");
}

TEST_F(MirrorArrayOnMachine, ARefusedMirrorChangesNothing)
{
    const std::string before = E2E::contentOf(file);
    EXPECT_EQ(mirror({BAY_8, BAY_6}), Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID) << "two drives for one";
    EXPECT_EQ(mirror({"no-such-drive"}), Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID) << "no such drive";
    EXPECT_EQ(E2E::contentOf(file), before);
}

} // namespace
