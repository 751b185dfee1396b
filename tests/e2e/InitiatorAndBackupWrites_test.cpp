// The create-initiator and split-mirror-backup operations over the built library on simulated
// machines, performed by name on the devices that discovery found, as a caller of the library
// does: the change reaches the machine file, and the next process sees it. Each run is a child
// process of its own (the simulated host and the library are chosen once per process); it
// writes the operation's status, or why it is not offered, and the test reads it.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DeviceModelRun.h"
#include "OperationByName.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "StovaneProcess.h"
#include "cli/target/DeviceLibraryStartup.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "core/DeviceFinder.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "support/TempDirectory.h"

namespace {

using Json = nlohmann::json;
using E2E::Request;
using E2E::performInChild;

class InitiatorAndBackupWrites : public ::testing::Test {
protected:
    std::string perform(const Json& machine, const Request& request)
    {
        std::ofstream(file) << machine.dump(2) << '\n';
        return performOnFile(request);
    }

    std::string performOnFile(const Request& request)
    {
        const std::string output = m_folder.file("result.txt");
        EXPECT_TRUE(E2E::runInChild([&] { performInChild(file, output, request); })) << "the run did not finish";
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

    static Json demoMachine()
    {
        std::ifstream in(std::string(STOVANE_MACHINES) + "/demo.json");
        return Json::parse(in);
    }

    TestSupport::TempDirectory m_folder{"stovane-writes"};
    std::string file = m_folder.file("machine.json");
};

TEST_F(InitiatorAndBackupWrites, ANewInitiatorIsKeptByTheStorageSystemAndShownByTheNextProcess)
{
    const Request request{Interface::ConfigMod::StorageSystem::OPERATION_WRITE_CREATE_INITIATOR,
                          Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
                          {{Interface::StorageMod::Initiator::ATTR_NAME_INITIATOR_ID, "500143800a1b2c3d"},
                           {Interface::StorageMod::Initiator::ATTR_NAME_CONNECTION_NAME, "NEWHOST"}}};
    ASSERT_EQ(perform(demoMachine(), request), Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    const Json kept = fileJson()["controllers"][2]["serverNames"];
    EXPECT_EQ(kept, Json::parse(R"([{"portWwn": "0x500143800A1B2C3D", "connectionName": "NEWHOST"}])"));

    const Request rename{request.operation, request.deviceType,
                         {{Interface::StorageMod::Initiator::ATTR_NAME_INITIATOR_ID, "500143800A1B2C3D"},
                          {Interface::StorageMod::Initiator::ATTR_NAME_CONNECTION_NAME, "RENAMED"}}};
    ASSERT_EQ(performOnFile(rename), Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS) << "the next process reads the table";
    EXPECT_EQ(fileJson()["controllers"][2]["serverNames"][0]["connectionName"], "RENAMED");

    const std::string before = E2E::contentOf(file);
    const Request invalid{request.operation, request.deviceType,
                          {{Interface::StorageMod::Initiator::ATTR_NAME_INITIATOR_ID, "XYZ"},
                           {Interface::StorageMod::Initiator::ATTR_NAME_CONNECTION_NAME, "BAD"}}};
    EXPECT_EQ(performOnFile(invalid), Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    EXPECT_EQ(E2E::contentOf(file), before) << "a refused argument changes nothing";
}

// The demo's legacy controller, which holds a RAID 1+0 array of two logical drives (and a
// RAID 1 array with a failed drive), made able
// to split mirrors and roll back (its extended identify flags, where rollback is reported, are
// read once the further flags carry a feature).
Json splittingMachine()
{
    std::ifstream in(std::string(STOVANE_MACHINES) + "/demo.json");
    Json machine = Json::parse(in);
    machine["controllers"][0]["features"] = {"splitMirror", "rollback", "multiPath"};
    return machine;
}

TEST_F(InitiatorAndBackupWrites, ASplitMirrorBackupMakesABackupArrayThatTheNextProcessFinds)
{
    const Request request{Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP,
                          Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY,
                          {{Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID, "@0"}, {Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID, "@1"}}};
    ASSERT_EQ(perform(splittingMachine(), request), Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    const Json arrays = fileJson()["controllers"][0]["arrays"];
    // Arrays A and B of the demo, then the backup array.
    ASSERT_EQ(arrays.size(), 3u);
    const Json& made = arrays[2]["logicalDrives"];
    EXPECT_EQ(made.size(), 2u);
    for (const Json& backup : made) {
        EXPECT_EQ(backup["raid"], "0");
        EXPECT_EQ(backup["splitMirror"]["backup"], true);
        EXPECT_EQ(backup["splitMirror"]["backupTimestamp"], made[0]["splitMirror"]["backupTimestamp"]);
    }
    // The next process reads the split: the array is a split-mirror set's, no data array to
    // split again.
    EXPECT_EQ(performOnFile(request), "unavailable ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE");
}

TEST_F(InitiatorAndBackupWrites, AControllerThatCannotSplitMirrorsIsNotOffered)
{
    const Request request{Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP,
                          Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, {}};
    EXPECT_EQ(perform(demoMachine(), request), "unavailable ATTR_VALUE_UNAVAILABLE_REASON_ROLLBACK_NOT_SUPPORTED");
}

} // namespace
