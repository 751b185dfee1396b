#include "FilterTestTree.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/LogicalDriveStateFilters.h"

#include <gtest/gtest.h>

namespace {

using FrameworkTest::AVAILABLE;
using FrameworkTest::Node;
using FrameworkTest::TestTree;

namespace ArrayNames = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

constexpr const char* AC = Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
constexpr const char* SS = Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
constexpr const char* HBA = Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA;
constexpr const char* ARRAY = ArrayNames::ATTR_VALUE_TYPE_ARRAY;
constexpr const char* LD = Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;
constexpr const char* PD = Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
constexpr const char* OTHER = "ATTR_VALUE_TYPE_OTHER";
constexpr const char* NOT_DISCOVERED =
    Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED;

using Attributes = std::vector<std::pair<const char*, const char*>>;

// A controller holding one array of one logical drive and a physical drive.
std::vector<Node> controllerTree(Attributes controller, Attributes array, Attributes drive)
{
    return {{"ac", AC, std::move(controller),
             {{"array", ARRAY, std::move(array), {{"ld", LD, std::move(drive), {}}}}, {"pd", PD, {}, {}}}}};
}

struct FilterCase {
    const char* name;
    std::vector<Node> tree;
    const char* asked;
    std::string expected;
};

std::string answerFor(Core::Filter& filter, const FilterCase& c)
{
    TestTree tree(c.tree);
    return FrameworkTest::answerOf(filter.Apply(tree.at(c.asked)));
}

TEST(FilterIsDataLogicalDevice, AnswersByArrayTypeOrLogicalDriveType)
{
    const Attributes dataArray{{ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA}};
    const Attributes cacheArray{{ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE}};
    const Attributes dataDrive{{Drive::ATTR_NAME_LOGICAL_DRIVE_TYPE, Drive::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA}};
    const Attributes cacheDrive{{Drive::ATTR_NAME_LOGICAL_DRIVE_TYPE, "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}};
    const std::string refused = Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE;
    struct Case {
        FilterCase filterCase;
        bool cacheSwitch;
    };
    const Case cases[] = {
        {{"data array", controllerTree({}, dataArray, {}), "array", AVAILABLE}, false},
        {{"cache array", controllerTree({}, cacheArray, {}), "array", refused}, false},
        {{"array without a type", controllerTree({}, {}, {}), "array", refused}, false},
        {{"data array, cache switch", controllerTree({}, dataArray, {}), "array", refused}, true},
        {{"cache array, cache switch", controllerTree({}, cacheArray, {}), "array", AVAILABLE}, true},
        {{"data logical drive", controllerTree({}, {}, dataDrive), "ld", AVAILABLE}, false},
        {{"cache logical drive", controllerTree({}, {}, cacheDrive), "ld", refused}, false},
        {{"cache logical drive, cache switch", controllerTree({}, {}, cacheDrive), "ld", refused}, true},
        {{"data logical drive, cache switch", controllerTree({}, {}, dataDrive), "ld", AVAILABLE}, true},
        {{"logical drive without a type", controllerTree({}, {}, {}), "ld", refused}, false},
        {{"physical drive", controllerTree({}, {}, {}), "pd", AVAILABLE}, false},
        {{"controller", controllerTree({}, {}, {}), "ac", AVAILABLE}, true},
    };
    for (const Case& c : cases) {
        Operations::FilterIsDataLogicalDevice filter(c.cacheSwitch);
        EXPECT_EQ(answerFor(filter, c.filterCase), c.filterCase.expected) << c.filterCase.name;
    }
}

TEST(FilterIsNotCaching, RefusesWhileTheArrayControllerHoldsACacheArrayOrCacheDrive)
{
    const std::string refused = Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_CACHE_DRIVE;
    const char* arrays = Controller::ATTR_NAME_CACHE_ARRAY_COUNT;
    const char* drives = Controller::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT;
    // A storage system whose first array controller holds the cache counts.
    const std::vector<Node> storageSystem{{"ss", SS, {}, {{"ac1", AC, {{arrays, "1"}}, {}}, {"ac2", AC, {}, {{"ld", LD, {}, {}}}}}}};
    const FilterCase cases[] = {
        {"no counts", controllerTree({}, {}, {}), "ld", AVAILABLE},
        {"both 0", controllerTree({{arrays, "0"}, {drives, "0"}}, {}, {}), "ld", AVAILABLE},
        {"a cache logical drive", controllerTree({{arrays, "0"}, {drives, "1"}}, {}, {}), "ld", refused},
        {"a cache array", controllerTree({{arrays, "1"}}, {}, {}), "array", refused},
        {"asked on a physical drive", controllerTree({{drives, "2"}}, {}, {}), "pd", refused},
        {"count without digits", controllerTree({{arrays, "none"}}, {}, {}), "ld", AVAILABLE},
        {"first array controller of a storage system", storageSystem, "ld", refused},
        {"no array controller", {{"hba", HBA, {{arrays, "1"}}, {{"pd", PD, {}, {}}}}}, "pd", AVAILABLE},
    };
    for (const FilterCase& c : cases) {
        Operations::FilterIsNotCaching filter;
        EXPECT_EQ(answerFor(filter, c), c.expected) << c.name;
    }
}

TEST(FilterCacheStatus, EveryPresentArrayControllerNeedsAUsableCache)
{
    const std::string refused = Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK;
    const char* cache = Controller::ATTR_NAME_CACHE_STATUS;
    const char* state = Controller::ATTR_NAME_CONTROLLER_STATE;
    const char* notPresent = Controller::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_PRESENT;
    const auto storageSystem = [](Attributes first, Attributes second) {
        return std::vector<Node>{
            {"ss", SS, {}, {{"ac1", AC, std::move(first), {{"ld", LD, {}, {}}}}, {"ac2", AC, std::move(second), {}}}}};
    };
    const Attributes ok{{cache, Controller::ATTR_VALUE_CACHE_STATUS_OK}};
    const FilterCase cases[] = {
        {"cache OK", controllerTree(ok, {}, {}), "ld", AVAILABLE},
        {"cache not configured", controllerTree({{cache, Controller::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED}}, {}, {}),
         "array", AVAILABLE},
        {"cache status absent", controllerTree({}, {}, {}), "ld", refused},
        {"cache failed", controllerTree({{cache, "ATTR_VALUE_CACHE_STATUS_FAILED"}}, {}, {}), "ld", refused},
        {"only controller not present", controllerTree({{state, notPresent}}, {}, {}), "ld", AVAILABLE},
        {"second controller's cache failed", storageSystem(ok, {{cache, "ATTR_VALUE_CACHE_STATUS_FAILED"}}), "ld", refused},
        {"second controller not present", storageSystem(ok, {{state, notPresent}}), "ld", AVAILABLE},
        {"both controllers OK", storageSystem(ok, ok), "ss", AVAILABLE},
        {"no array controller", {{"hba", HBA, {}, {{"pd", PD, {}, {}}}}}, "pd", NOT_DISCOVERED},
        {"no owning controller", {{"box", OTHER, {}, {{"pd", PD, {}, {}}}}}, "pd", NOT_DISCOVERED},
    };
    for (const FilterCase& c : cases) {
        Operations::FilterCacheStatus filter;
        EXPECT_EQ(answerFor(filter, c), c.expected) << c.name;
    }
}

TEST(FilterTransformationCapable, RefusesATransformingArrayAnUnconfiguredDriveAndAMissingTransformationCache)
{
    const char* size = Controller::ATTR_NAME_TRANSFORMATION_CACHE_SIZE;
    const Attributes withCache{{size, "256"}};
    const Attributes transforming{{ArrayNames::ATTR_NAME_IS_ARRAY_TRANSFORMING, ArrayNames::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE}};
    const Attributes notConfigured{{Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_NOT_CONFIGURED}};
    const std::vector<Node> secondWithoutCache{
        {"ss", SS, {}, {{"ac1", AC, withCache, {{"array", ARRAY, {}, {{"ld", LD, {}, {}}}}}}, {"ac2", AC, {{size, "0"}}, {}}}}};
    const FilterCase cases[] = {
        {"array at rest", controllerTree(withCache, {}, {}), "array", AVAILABLE},
        {"logical drive at rest", controllerTree(withCache, {}, {}), "ld", AVAILABLE},
        {"array transforming", controllerTree(withCache, transforming, {}), "array",
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING},
        {"transforming wins over not configured", controllerTree(withCache, transforming, notConfigured), "ld",
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING},
        {"logical drive not configured", controllerTree(withCache, {}, notConfigured), "ld",
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED},
        {"not configured comes before the cache size", controllerTree({}, {}, notConfigured), "ld",
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED},
        {"cache size absent", controllerTree({}, {}, {}), "ld", Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO},
        {"cache size 0", controllerTree({{size, "0"}}, {}, {}), "array",
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO},
        {"cache size 00 is not 0", controllerTree({{size, "00"}}, {}, {}), "array", AVAILABLE},
        {"second controller of a storage system", secondWithoutCache, "ld",
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO},
        {"no array controller", {{"hba", HBA, {}, {{"array", ARRAY, {}, {}}}}}, "array", AVAILABLE},
        {"outside any array", controllerTree({{size, "0"}}, {}, {}), "pd",
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO},
        {"outside any array, no controller", {{"box", OTHER, {}, {{"pd", PD, {}, {}}}}}, "pd", AVAILABLE},
    };
    for (const FilterCase& c : cases) {
        Operations::FilterTransformationCapable filter;
        EXPECT_EQ(answerFor(filter, c), c.expected) << c.name;
    }
}

}  // namespace
