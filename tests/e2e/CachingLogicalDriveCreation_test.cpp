// The caching logical-drive creation over the built library on a simulated machine, performed
// by name on a device that discovery found, with the defaults its capabilities give, as the
// command layer does: the new cache logical drive and its caching pair reach the machine file.
// Each run is a child process of its own (the simulated host and the library are chosen once
// per process); it writes the operation's status, or why it is not offered.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DeviceModelRun.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "StovaneProcess.h"
#include "cli/target/DeviceLibraryStartup.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "core/DeviceFinder.h"
#include "core/DeviceOperation.h"
#include "interface/CachingLogicalDriveNames.h"
#include "interface/ConfigModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "support/TempDirectory.h"

namespace {

using Json = nlohmann::json;
using Arguments = std::vector<std::pair<std::string, std::string>>;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::MAVEMod::OperationReturn;

const char* const OPERATION = Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE;
// Logical drive 2 of the machine: a 100 GB data logical drive that no cache serves yet.
constexpr const char* UNCACHED = "2";
// A value of this text stands for the unique id of the uncached data logical drive.
constexpr const char* UNCACHED_ID = "@uncached";

// Where the operation runs: the uncached data logical drive, or the caching array.
enum class Target { DataLogicalDrive, CachingArray };

Common::shared_ptr<Core::Device> findDevice(const Common::shared_ptr<Core::Device>& root, const char* name, const char* value)
{
    Core::DeviceFinder finder(root);
    finder.AddCriterion(Core::Attribute(name, Core::AttributeValue(value)));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

Common::shared_ptr<Core::Device> uncachedDrive(const Common::shared_ptr<Core::Device>& root)
{
    Core::DeviceFinder finder(root);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(DriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE)));
    finder.AddCriterion(Core::Attribute(DriveNames::ATTR_NAME_DRIVE_NUMBER, Core::AttributeValue(UNCACHED)));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

// Writes the line the test reads and ends the child (std::_Exit flushes nothing).
[[noreturn]] void answer(std::ofstream& out, const std::string& line)
{
    out << line << '\n';
    out.close();
    std::_Exit(0);
}

[[noreturn]] void performInChild(const std::string& machine, const std::string& output, Target target,
                                 const Arguments& arguments)
{
    setenv("REVEVAD_SIMULATION", machine.c_str(), 1);
    const Common::shared_ptr<Core::Device> root = E2E::discoverMachine();
    std::ofstream out(output);
    if (!root)
        std::_Exit(1);
    const Common::shared_ptr<Core::Device> data = uncachedDrive(root);
    const Common::shared_ptr<Core::Device> device =
        target == Target::DataLogicalDrive
            ? data
            : findDevice(root, Interface::StorageMod::Array::ATTR_NAME_ARRAY_TYPE, Interface::StorageMod::Array::ATTR_VALUE_ARRAY_TYPE_CACHE);
    if (!device || !data)
        answer(out, "no device");
    const Common::shared_ptr<Core::DeviceOperation> operation = device->GetOperation(OPERATION);
    if (!operation) {
        const Common::shared_ptr<Core::AttributeSource> unavailable = device->GetUnavailableOperation(OPERATION);
        answer(out, std::string("unavailable ") +
                        (unavailable ? unavailable->GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON).c_str() : ""));
    }
    for (const auto& [name, value] : arguments) {
        const std::string text = value == UNCACHED_ID ? data->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str() : value;
        operation->SetArgument({Core::DeviceOperation::ACTION_SET, Core::Attribute(name.c_str(), Core::AttributeValue(text.c_str()))});
    }
    if (operation->CheckCapability(device) != Core::DeviceOperation::CAPABILITY_OK)
        answer(out, "capability refused");
    const Core::OperationReturn result = device->PerformOperation(operation);
    answer(out, result.GetValueFor(Status::ATTR_NAME_STATUS).c_str());
}

class CachingLogicalDriveCreation : public ::testing::Test {
protected:
    CachingLogicalDriveCreation()
    {
        std::ifstream in(std::string(STOVANE_TEST_DATA) + "/volumes/caching.json");
        std::ofstream(file) << Json::parse(in).dump(2) << '\n';
    }

    std::string perform(Target target, const Arguments& arguments = {})
    {
        const std::string output = m_folder.file("result.txt");
        EXPECT_TRUE(E2E::runInChild([&] { performInChild(file, output, target, arguments); })) << "the run did not finish";
        std::ifstream in(output);
        std::string line;
        std::getline(in, line);
        return line;
    }

    Json cachingArray() const
    {
        std::ifstream in(file);
        return Json::parse(in)["controllers"][0]["arrays"][1];
    }

    TestSupport::TempDirectory m_folder{"stovane-caching"};
    std::string file = m_folder.file("machine.json");
};

TEST_F(CachingLogicalDriveCreation, ADataLogicalDriveGetsACacheOnTheCachingArray)
{
    ASSERT_EQ(perform(Target::DataLogicalDrive), Status::ATTR_VALUE_STATUS_SUCCESS);
    const Json drives = cachingArray()["logicalDrives"];
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[1]["caching"]["primary"], 2);
    EXPECT_EQ(drives[1]["caching"]["algorithm"], "hashing");
    EXPECT_EQ(drives[1]["caching"]["lineSize"], 128);
    EXPECT_EQ(perform(Target::DataLogicalDrive), "unavailable ATTR_VALUE_UNAVAILABLE_REASON_ALREADY_CACHED")
        << "the next process sees the pair";
}

TEST_F(CachingLogicalDriveCreation, TheCachingArrayCachesTheNamedDataLogicalDriveWithTheGivenParameters)
{
    const Arguments arguments = {{DriveNames::ATTR_NAME_PRIMARY_LUN_TO_CACHE, UNCACHED_ID},
                                 {DriveNames::ATTR_NAME_CACHE_WRITE_POLICY, DriveNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKSAFE},
                                 {DriveNames::ATTR_NAME_CACHE_LINE_SIZE, DriveNames::ATTR_VALUE_CACHE_LINE_SIZE_256}};
    ASSERT_EQ(perform(Target::CachingArray, arguments), Status::ATTR_VALUE_STATUS_SUCCESS);
    const Json cache = cachingArray()["logicalDrives"].back()["caching"];
    EXPECT_EQ(cache["primary"], 2);
    EXPECT_EQ(cache["writePolicy"], "writebacksafe");
    EXPECT_EQ(cache["lineSize"], 256);
}

TEST_F(CachingLogicalDriveCreation, AnInvalidCachingArgumentLeavesTheMachineFileAsItWas)
{
    const std::string before = E2E::contentOf(file);
    EXPECT_EQ(perform(Target::DataLogicalDrive, {{DriveNames::ATTR_NAME_MAX_LU_WRITE_COMMANDS, "300"}}),
              Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    EXPECT_EQ(E2E::contentOf(file), before);
}

} // namespace
