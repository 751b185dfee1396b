#include "FilterTestTree.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ConfiguredControllerFilter.h"

#include <gtest/gtest.h>

namespace {

using FrameworkTest::AVAILABLE;
using FrameworkTest::Node;
using FrameworkTest::TestTree;

namespace Drive = Interface::StorageMod::PhysicalDrive;

constexpr const char* AC = Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
constexpr const char* SS = Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
constexpr const char* ARRAY = Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY;
constexpr const char* LD = Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;
constexpr const char* PD = Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
constexpr const char* OTHER = "ATTR_VALUE_TYPE_OTHER";
constexpr const char* COUNT = Interface::StorageMod::StorageSystem::ATTR_NAME_LOGICAL_DRIVE_COUNT;

using Attributes = std::vector<std::pair<const char*, const char*>>;

const Attributes DRIVE_OK{{Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK}};
const Attributes DRIVE_FAILED{{Drive::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"}};

// A controller with an array of one logical drive on the first physical drive, and a second
// physical drive unassigned.
std::vector<Node> controller(const char* type, Attributes attributes, Attributes first, Attributes second)
{
    return {{"ctrl", type, std::move(attributes),
             {{"array", ARRAY, {}, {{"ld", LD, {}, {}}, {"pd1", PD, std::move(first), {}}}},
              {"pd2", PD, std::move(second), {}}}}};
}

TEST(FilterConfiguredController, NeedsALogicalDriveAndAHealthyPhysicalDrive)
{
    const std::string notConfigured =
        Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED;
    struct Case {
        const char* name;
        std::vector<Node> tree;
        const char* asked;
        std::string expected;
    };
    const Case cases[] = {
        {"configured array controller", controller(AC, {{COUNT, "1"}}, DRIVE_OK, DRIVE_OK), "ctrl", AVAILABLE},
        {"configured storage system", controller(SS, {{COUNT, "2"}}, DRIVE_OK, DRIVE_OK), "ctrl", AVAILABLE},
        {"asked on a logical drive", controller(AC, {{COUNT, "1"}}, DRIVE_OK, DRIVE_OK), "ld", AVAILABLE},
        {"asked on a physical drive", controller(AC, {{COUNT, "1"}}, DRIVE_OK, DRIVE_OK), "pd2", AVAILABLE},
        {"one healthy drive is enough", controller(AC, {{COUNT, "1"}}, DRIVE_FAILED, DRIVE_OK), "ctrl", AVAILABLE},
        {"no logical drive", controller(AC, {{COUNT, "0"}}, DRIVE_OK, DRIVE_OK), "ctrl", notConfigured},
        {"count absent", controller(AC, {}, DRIVE_OK, DRIVE_OK), "ld", notConfigured},
        {"count without digits", controller(AC, {{COUNT, "many"}}, DRIVE_OK, DRIVE_OK), "ctrl", notConfigured},
        {"every physical drive failed", controller(AC, {{COUNT, "1"}}, DRIVE_FAILED, DRIVE_FAILED), "ctrl", notConfigured},
        {"physical drives without a status", controller(AC, {{COUNT, "1"}}, {}, {}), "ctrl", notConfigured},
        {"no owning controller", controller(OTHER, {{COUNT, "1"}}, DRIVE_OK, DRIVE_OK), "ld", notConfigured},
    };
    for (const Case& c : cases) {
        TestTree tree(c.tree);
        Operations::FilterConfiguredController filter;
        EXPECT_EQ(FrameworkTest::answerOf(filter.Apply(tree.at(c.asked))), c.expected) << c.name;
    }
}

}  // namespace
