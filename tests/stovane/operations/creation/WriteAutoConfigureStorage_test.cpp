#include "CreationTree.h"
#include "StandInOperations.h"
#include "interface/ConfigModNames.h"
#include "interface/StorageCreationNames.h"
#include "operations/creation/CreationSupport.h"
#include "operations/creation/WriteAutoConfigureStorage.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace CreationTest;

namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Level = Interface::StorageMod::LogicalDrive;
namespace Spare = Interface::ConfigMod::ArrayController;
namespace Result = Interface::MAVEMod::OperationReturn;

constexpr const char* UNASSIGNED = Interface::ConfigMod::ArrayController::OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE;
constexpr const char* UNUSED = Interface::ConfigMod::Array::OPERATION_WRITE_CONFIGURE_UNUSED_SPACE;

using OfferingController = Offering<Schema::ArrayController>;
using OfferingArray = Offering<Schema::Array>;

// A local controller in good status offering the unassigned-drive configuration, with two
// arrays offering the unused-space configuration; each stand-in is named after its device.
struct AutoTree {
    AutoTree()
    {
        controller = SchemaTest::Attach(*root, Common::shared_ptr<OfferingController>(new OfferingController(ReadsTest::CONTROLLER_HANDLE, 0, 32, 128, "slot 1")));
        publish(*controller, Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK);
        publish(*controller, Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_LOCAL);
        controller->log = &log;
        controller->offer(UNASSIGNED, standIn("controller"));
        for (std::uint16_t n = 0; n < 2; ++n) {
            const PhysicalDriveMap drives(ReadsTest::DriveBits(16, {n}));
            const PhysicalDriveMap empty(ReadsTest::DriveBits(16, {}));
            arrays.push_back(SchemaTest::Attach(*controller, Common::shared_ptr<OfferingArray>(new OfferingArray(
                                                                 n, LogicalDriveMap(ReadsTest::DriveBits(4, {})), drives, empty, empty, empty, empty, {}, 0, false))));
            arrays.back()->offer(UNUSED, standIn("array " + std::to_string(n)));
        }
    }

    Common::shared_ptr<Core::DeviceOperation> standIn(const std::string& name)
    {
        Common::shared_ptr<StandInOperation> operation(new StandInOperation(name, log));
        operation->answer = [this, name](std::size_t) {
            return failing.count(name) != 0 ? Core::OperationReturn(Result::ATTR_VALUE_STATUS_FAILURE) : Core::OperationReturn();
        };
        return operation;
    }

    void addFreeDrive()
    {
        auto drive = SchemaTest::Attach(*controller, Common::shared_ptr<Schema::PhysicalDrive>(
                                                         new Schema::PhysicalDrive(0x6009, 9, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED)));
        publish(*drive, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK);
    }

    Core::OperationReturn configure(const char* raid, const char* assignSpare = nullptr)
    {
        const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteAutoConfigureStorage);
        operation->SetArgument(Operations::Creation::valueArgument(Level::ATTR_NAME_RAID, raid));
        if (assignSpare != nullptr) {
            operation->SetArgument(Operations::Creation::valueArgument(Spare::ATTR_NAME_ASSIGN_SPARE, assignSpare));
        }
        return controller->PerformOperation(operation);
    }

    // Each perform as "name: RAID level[, spare choice]".
    std::vector<std::string> performed() const
    {
        std::vector<std::string> out;
        for (const auto& [name, arguments] : log.performs) {
            std::string line = name + ": " + arguments.at(Level::ATTR_NAME_RAID);
            if (arguments.count(Spare::ATTR_NAME_ASSIGN_SPARE) != 0) {
                line += ", " + arguments.at(Spare::ATTR_NAME_ASSIGN_SPARE);
            }
            out.push_back(line);
        }
        return out;
    }

    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<OfferingController> controller;
    std::vector<Common::shared_ptr<OfferingArray>> arrays;
    StandInLog log;
    std::set<std::string> failing;
    ReadsTest::ControllerStub stub;
};

const std::string RAID_5 = Level::ATTR_VALUE_RAID_5;
const std::string NO_SPARE = Spare::ATTR_VALUE_ASSIGN_SPARE_FALSE;

TEST(WriteAutoConfigureStorage, ConfiguresTheDrivesThenTheUnusedSpaceOfEveryArray)
{
    struct Case {
        const char* name;
        std::function<void(AutoTree&)> arrange;
        bool success;
        std::vector<std::string> performed;
        int reenumerations;
    };
    const Case cases[] = {
        {"every step", [](AutoTree&) {}, true, {"controller: " + RAID_5 + ", " + NO_SPARE, "array 0: " + RAID_5, "array 1: " + RAID_5}, 3},
        {"drives still waiting: any level for the arrays", [](AutoTree& t) { t.addFreeDrive(); }, true,
         {"controller: " + RAID_5 + ", " + NO_SPARE, "array 0: Any", "array 1: Any"}, 3},
        {"no unassigned-drive configuration offered", [](AutoTree& t) { t.controller->withdraw(UNASSIGNED); }, true,
         {"array 0: " + RAID_5, "array 1: " + RAID_5}, 2},
        {"an array without unused space is passed over", [](AutoTree& t) { t.arrays[0]->withdraw(UNUSED); }, true,
         {"controller: " + RAID_5 + ", " + NO_SPARE, "array 1: " + RAID_5}, 2},
        {"the drives fail: no array is touched", [](AutoTree& t) { t.failing.insert("controller"); }, false,
         {"controller: " + RAID_5 + ", " + NO_SPARE}, 0},
        {"the first array fails: the second is not touched", [](AutoTree& t) { t.failing.insert("array 0"); }, false,
         {"controller: " + RAID_5 + ", " + NO_SPARE, "array 0: " + RAID_5}, 1},
        {"a failed re-enumeration ends it", [](AutoTree& t) { t.controller->failReenumeration = true; }, false,
         {"controller: " + RAID_5 + ", " + NO_SPARE}, 1},
    };
    for (const Case& c : cases) {
        AutoTree tree;
        c.arrange(tree);
        EXPECT_EQ(tree.configure(RAID_5.c_str()).IsSuccess(), c.success) << c.name;
        EXPECT_EQ(tree.performed(), c.performed) << c.name;
        EXPECT_EQ(tree.log.reenumerations, c.reenumerations) << c.name;
    }
}

TEST(WriteAutoConfigureStorage, PassesTheSpareChoiceOn)
{
    AutoTree tree;
    tree.configure(RAID_5.c_str(), Spare::ATTR_VALUE_ASSIGN_SPARE_TRUE);
    ASSERT_FALSE(tree.performed().empty());
    EXPECT_EQ(tree.performed().front(), "controller: " + RAID_5 + ", " + Spare::ATTR_VALUE_ASSIGN_SPARE_TRUE);
}

}  // namespace
