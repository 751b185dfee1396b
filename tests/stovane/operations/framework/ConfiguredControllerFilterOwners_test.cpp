#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ConfiguredControllerFilter.h"
#include "tests/stovane/schema/SchemaTestDevices.h"

namespace {

namespace DeviceNames = Interface::MAVEMod::Device;
namespace ReasonNames = Interface::MAVEMod::UnavailableOperationReason;
namespace StorageReasons = Interface::StorageMod::UnavailableOperationReason;
namespace PhysicalNames = Interface::StorageMod::PhysicalDrive;

using Node = SchemaTest::Plain;
using NodePtr = Common::shared_ptr<Node>;

void publish(Core::Device& device, const char* name, const char* value)
{
    device.PublishAttribute(Core::Attribute(Common::string(name), Core::AttributeValue(value)));
}

NodePtr typed(Core::Device& parent, const char* key, const char* type)
{
    NodePtr device = SchemaTest::Attach(parent, SchemaTest::Make<Node>(key));
    publish(*device, DeviceNames::ATTR_NAME_TYPE, type);
    return device;
}

// Where the filter is applied.
enum class Target { Controller, LogicalDrive, PhysicalDrive };

struct Case {
    const char* name;
    const char* owner;                      // the controller-level type
    const char* logicalDriveCount;          // nullptr: not published
    std::vector<const char*> driveStatuses; // of the physical drives, in order
    Target target;
    bool available;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// A root, a controller of the case's type with one array and one logical drive, and its
// physical drives with the case's statuses.
struct CaseTree {
    explicit CaseTree(const Case& c)
    {
        controller = typed(*root, "C", c.owner);
        if (c.logicalDriveCount != nullptr)
            publish(*controller, Interface::StorageMod::StorageSystem::ATTR_NAME_LOGICAL_DRIVE_COUNT, c.logicalDriveCount);
        NodePtr array = typed(*controller, "A", Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
        logicalDrive = typed(*array, "L1", Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
        int n = 0;
        for (const char* status : c.driveStatuses) {
            physicalDrive = typed(*controller, ("P" + std::to_string(n++)).c_str(), PhysicalNames::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
            publish(*physicalDrive, PhysicalNames::ATTR_NAME_STATUS, status);
        }
    }

    Common::shared_ptr<Core::Device> target(Target t) const
    {
        switch (t) {
        case Target::LogicalDrive:
            return logicalDrive;
        case Target::PhysicalDrive:
            return physicalDrive;
        default:
            return controller;
        }
    }

    NodePtr root = SchemaTest::Make<Node>("ROOT");
    NodePtr controller;
    NodePtr logicalDrive;
    NodePtr physicalDrive;
};

constexpr const char* ARRAY_CONTROLLER = Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
constexpr const char* STORAGE_SYSTEM = Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
constexpr const char* OK = PhysicalNames::ATTR_VALUE_STATUS_OK;
constexpr const char* FAILED = "ATTR_VALUE_STATUS_FAILED";

const Case CASES[] = {
    {"ConfiguredController", ARRAY_CONTROLLER, "1", {OK}, Target::Controller, true},
    {"ConfiguredStorageSystem", STORAGE_SYSTEM, "3", {FAILED, OK}, Target::Controller, true},
    {"NoLogicalDriveCount", ARRAY_CONTROLLER, nullptr, {OK}, Target::Controller, false},
    {"LogicalDriveCountZero", ARRAY_CONTROLLER, "0", {OK}, Target::Controller, false},
    {"LogicalDriveCountWithoutDigits", ARRAY_CONTROLLER, "none", {OK}, Target::Controller, false},
    {"EveryPhysicalDriveFailed", ARRAY_CONTROLLER, "2", {FAILED, FAILED}, Target::Controller, false},
    {"NoPhysicalDrive", STORAGE_SYSTEM, "2", {}, Target::Controller, false},
    {"FromALogicalDrive", ARRAY_CONTROLLER, "1", {OK}, Target::LogicalDrive, true},
    {"FromAPhysicalDrive", STORAGE_SYSTEM, "1", {OK}, Target::PhysicalDrive, true},
    {"FromALogicalDriveOfAnUnconfiguredController", ARRAY_CONTROLLER, "0", {OK}, Target::LogicalDrive, false},
};

class ConfiguredControllerFilterOwnersTest : public ::testing::TestWithParam<Case> {};

TEST_P(ConfiguredControllerFilterOwnersTest, AnswersForTheOwningController)
{
    const Case& c = GetParam();
    CaseTree tree(c);
    Operations::FilterConfiguredController filter;
    const Core::FilterReturn result = filter.Apply(tree.target(c.target));
    EXPECT_EQ(result.m_available, c.available);
    if (c.available) {
        EXPECT_EQ(result.BeginAttribute(), result.EndAttribute()) << "an available result carries no attributes";
    } else {
        EXPECT_EQ(result.GetValueFor(ReasonNames::ATTR_NAME_UNAVAILABLE_REASON),
                  StorageReasons::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfiguredControllerFilterOwnersTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ConfiguredControllerFilterOwners, ADeviceWithoutOwningControllerIsNotConfigured)
{
    NodePtr root = SchemaTest::Make<Node>("ROOT");
    NodePtr drive = typed(*root, "P", PhysicalNames::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    publish(*drive, PhysicalNames::ATTR_NAME_STATUS, OK);
    Operations::FilterConfiguredController filter;
    EXPECT_FALSE(filter.Apply(drive).m_available);
    EXPECT_FALSE(filter.Apply(Common::shared_ptr<Core::Device>()).m_available);
}

}  // namespace
