#include <string>
#include <vector>

#include "core/Capability.h"
#include "core/FilterReturn.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/controller_settings/WriteManageControllerParameters.h"
#include "tests/stovane/operations/DriveTree.h"
#include "tests/stovane/operations/ReadsTree.h"

#include <gtest/gtest.h>

namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace Controller = Interface::StorageMod::ArrayController;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using Operation = Operations::WriteManageControllerParameters;
using Strings = std::vector<std::string>;

void setPrivate(Core::Device& device, const char* name, const char* value)
{
    device.PublishPrivateAttribute(Core::PrivateAttribute(Common::string(name), Common::Any(Common::string(value))));
}

std::vector<CapabilityPtr> childrenOf(Core::Capability& node)
{
    return std::vector<CapabilityPtr>(node.BeginCapability(), node.EndCapability());
}

std::string nameOf(const Core::Capability& argument)
{
    return argument.GetValueFor(Cap::ATTR_NAME_ATTRIBUTE_NAME).c_str();
}

std::string text(const Core::Capability& node, const char* name)
{
    return node.GetValueFor(name).c_str();
}

Strings classNames(Core::Capability& node)
{
    Strings names;
    for (const CapabilityPtr& child : childrenOf(node)) {
        names.push_back(nameOf(*child));
    }
    return names;
}

CapabilityPtr classNamed(Core::Capability& node, const std::string& name)
{
    for (const CapabilityPtr& child : childrenOf(node)) {
        if (nameOf(*child) == name) {
            return child;
        }
    }
    return CapabilityPtr();
}

// Each instance as its value followed by " default" and " current" where it is marked.
Strings instancesOf(Core::Capability& argument)
{
    Strings described;
    const std::string name = nameOf(argument);
    for (const CapabilityPtr& instance : childrenOf(argument)) {
        std::string entry = instance->GetValueFor(name.c_str()).c_str();
        if (instance->HasAttribute(Cap::ATTR_NAME_DEFAULT_VALUE)) {
            entry += " default";
        }
        if (instance->HasAttribute(Cap::ATTR_NAME_CURRENT_VALUE)) {
            entry += " current";
        }
        described.push_back(entry);
    }
    return described;
}

// A local controller with a battery-backed cache of 1024 units, 256 of them unbacked, a
// current ratio of 25/75 beside the default 50/50, a transformation cache, and a power-on
// prompt time-out of 30.
class ControllerParametersCapability : public ::testing::Test {
protected:
    void SetUp() override
    {
        Core::Device& controller = *tree.controller;
        setPrivate(controller, Controller::ATTR_NAME_HAS_SPLITCACHE, Controller::ATTR_VALUE_HAS_SPLITCACHE_FALSE);
        ReadsTest::publish(controller, Controller::ATTR_NAME_CACHE_BOARD_PRESENT, Controller::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE);
        ReadsTest::publish(controller, Controller::ATTR_NAME_BATTERY_PACK_COUNT, "1");
        ReadsTest::publish(controller, Controller::ATTR_NAME_CACHE_SIZE_TOTAL, "1024");
        ReadsTest::publish(controller, Controller::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, "256");
        ReadsTest::publish(controller, Controller::ATTR_NAME_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_25_75");
        setPrivate(controller, Controller::ATTR_NAME_DEFAULT_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_50_50");
        ReadsTest::publish(controller, Controller::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "64");
        ReadsTest::publish(controller, Controller::ATTR_NAME_REBUILD_PRIORITY, Controller::ATTR_VALUE_REBUILD_PRIORITY_HIGH);
        ReadsTest::publish(controller, Controller::ATTR_NAME_POST_PROMPT_TIMEOUT, "30");
    }

    CapabilityPtr capability() { return Operation().GetCapability(tree.controller); }

    CapabilityPtr readPercent()
    {
        const CapabilityPtr root = capability();
        return classNamed(*root, Controller::ATTR_NAME_CACHE_RATIO_READ_PERCENT);
    }

    ReadsTest::DriveTree tree;
};

TEST_F(ControllerParametersCapability, ClassesComeInTheirOrder)
{
    const CapabilityPtr root = capability();
    EXPECT_EQ(classNames(*root), (Strings{Controller::ATTR_NAME_CACHE_RATIO_READ_PERCENT, Controller::ATTR_NAME_EXPAND_PRIORITY,
                                          Controller::ATTR_NAME_REBUILD_PRIORITY, Controller::ATTR_NAME_POST_PROMPT_TIMEOUT}));
    EXPECT_FALSE(classNamed(*root, Controller::ATTR_NAME_CACHE_RATIO)) << "the ratio word is taken but never offered";
}

TEST_F(ControllerParametersCapability, ReadShareIsBoundedByTheBackedCache)
{
    CapabilityPtr argument = readPercent();
    ASSERT_TRUE(argument);
    EXPECT_EQ(text(*argument, Cap::ATTR_NAME_MAXIMUM_VALUE), "75");
    EXPECT_EQ(text(*argument, Cap::ATTR_NAME_MINIMUM_VALUE), "25");
    EXPECT_EQ(text(*argument, Cap::ATTR_NAME_INSTANCE_TYPE), Cap::ATTR_VALUE_INSTANCE_TYPE_BLOCK);
    EXPECT_EQ(instancesOf(*argument), (Strings{"25 current", "50 default"}));
    EXPECT_EQ(text(*argument, Controller::ATTR_NAME_CACHE_RATIO_INCREMENT), "5");

    ReadsTest::publish(*tree.controller, LogicalDrive::ATTR_NAME_NO_BATTERY_WRITE_CACHE, LogicalDrive::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED);
    ReadsTest::publish(*tree.controller, Controller::ATTR_NAME_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_50_50");
    argument = readPercent();
    ASSERT_TRUE(argument);
    EXPECT_EQ(text(*argument, Cap::ATTR_NAME_MAXIMUM_VALUE), "100");
    EXPECT_EQ(text(*argument, Cap::ATTR_NAME_MINIMUM_VALUE), "0");
    EXPECT_EQ(instancesOf(*argument), (Strings{"50 default current"}));
}

TEST_F(ControllerParametersCapability, IncrementFollowsLocationAndCacheAlgorithm)
{
    ReadsTest::publish(*tree.controller, Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE);
    EXPECT_EQ(text(*readPercent(), Controller::ATTR_NAME_CACHE_RATIO_INCREMENT), "10");
    setPrivate(*tree.controller, Controller::ATTR_NAME_ALTERNATE_Zoq_CACHE_ALGORITHM, Controller::ATTR_VALUE_ALTERNATE_Zoq_CACHE_ALGORITHM_TRUE);
    EXPECT_EQ(text(*readPercent(), Controller::ATTR_NAME_CACHE_RATIO_INCREMENT), "50");
}

// Each condition removes the read-share class and nothing else; a ratio text without the
// ratio form, or a cache whose total is 0 or below its unbacked part, gives no class either.
TEST_F(ControllerParametersCapability, ConditionsThatRemoveTheReadShare)
{
    struct Case {
        const char* label;
        const char* name;
        const char* value;
        bool isPrivate;
    };
    const Case cases[] = {
        {"no battery", Controller::ATTR_NAME_BATTERY_PACK_COUNT, "0", false},
        {"split cache", Controller::ATTR_NAME_HAS_SPLITCACHE, Controller::ATTR_VALUE_HAS_SPLITCACHE_TRUE, true},
        {"no cache board", Controller::ATTR_NAME_CACHE_BOARD_PRESENT, Controller::ATTR_VALUE_CACHE_BOARD_PRESENT_FALSE, false},
        {"total 0", Controller::ATTR_NAME_CACHE_SIZE_TOTAL, "0", false},
        {"total below the unbacked part", Controller::ATTR_NAME_CACHE_SIZE_TOTAL, "100", false},
        {"current ratio without the form", Controller::ATTR_NAME_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_", false},
        {"default ratio without the form", Controller::ATTR_NAME_DEFAULT_CACHE_RATIO, "fifty", true},
    };
    for (const Case& item : cases) {
        ReadsTest::DriveTree fresh;
        std::swap(tree, fresh);
        SetUp();
        if (item.isPrivate) {
            setPrivate(*tree.controller, item.name, item.value);
        } else {
            ReadsTest::publish(*tree.controller, item.name, item.value);
        }
        const CapabilityPtr root = capability();
        EXPECT_EQ(classNames(*root), (Strings{Controller::ATTR_NAME_EXPAND_PRIORITY, Controller::ATTR_NAME_REBUILD_PRIORITY,
                                              Controller::ATTR_NAME_POST_PROMPT_TIMEOUT}))
            << item.label;
    }
}

TEST_F(ControllerParametersCapability, CachingLogicalDriveRemovesTheReadShare)
{
    const char* associations[] = {LogicalDrive::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN,
                                  LogicalDrive::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN};
    for (const char* association : associations) {
        ReadsTest::DriveTree fresh;
        std::swap(tree, fresh);
        SetUp();
        const auto drive = tree.addLogicalDrive(0, 0x4200);
        EXPECT_TRUE(readPercent()) << "a drive outside caching leaves it";
        ReadsTest::publish(*drive, LogicalDrive::ATTR_NAME_CACHING_ASSOCIATION, association);
        EXPECT_FALSE(readPercent()) << association;
    }
}

TEST_F(ControllerParametersCapability, PrioritiesAndPromptTimeOut)
{
    const CapabilityPtr root = capability();
    EXPECT_EQ(instancesOf(*classNamed(*root, Controller::ATTR_NAME_REBUILD_PRIORITY)),
              (Strings{"ATTR_VALUE_REBUILD_PRIORITY_HIGH current", "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM default",
                       "ATTR_VALUE_REBUILD_PRIORITY_LOW"}));
    EXPECT_EQ(instancesOf(*classNamed(*root, Controller::ATTR_NAME_EXPAND_PRIORITY)),
              (Strings{"ATTR_VALUE_EXPAND_PRIORITY_HIGH", "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM default", "ATTR_VALUE_EXPAND_PRIORITY_LOW"}));
    const CapabilityPtr timeout = classNamed(*root, Controller::ATTR_NAME_POST_PROMPT_TIMEOUT);
    EXPECT_EQ(instancesOf(*timeout), (Strings{"30 current", "15 default"}));
    EXPECT_EQ(text(*timeout, Cap::ATTR_NAME_MAXIMUM_VALUE), "255");
    EXPECT_EQ(text(*timeout, Cap::ATTR_NAME_MINIMUM_VALUE), "0");

    ReadsTest::publish(*tree.controller, Controller::ATTR_NAME_POST_PROMPT_TIMEOUT, "15");
    ReadsTest::publish(*tree.controller, Controller::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "0");
    const CapabilityPtr again = capability();
    EXPECT_EQ(instancesOf(*classNamed(*again, Controller::ATTR_NAME_POST_PROMPT_TIMEOUT)), (Strings{"15 default current"}));
    EXPECT_FALSE(classNamed(*again, Controller::ATTR_NAME_EXPAND_PRIORITY)) << "no transformation or battery-backed cache";
    ReadsTest::publish(*tree.controller, Controller::ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC, "768");
    const CapabilityPtr backed = capability();
    EXPECT_TRUE(classNamed(*backed, Controller::ATTR_NAME_EXPAND_PRIORITY));
}

TEST_F(ControllerParametersCapability, PriorityFormNestsScheduleAndDelayUnderItsChoices)
{
    ReadsTest::publish(*tree.controller, Controller::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY, Controller::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_LOW);
    ReadsTest::publish(*tree.controller, Controller::ATTR_NAME_MONDAY_SCHEDULE_START, "6");
    ReadsTest::publish(*tree.controller, Controller::ATTR_NAME_MONDAY_SCHEDULE_DURATION, "24");
    ReadsTest::publish(*tree.controller, Controller::ATTR_NAME_TUESDAY_SCHEDULE_START, "255");
    const CapabilityPtr root = capability();
    EXPECT_FALSE(classNamed(*root, Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY));
    const CapabilityPtr priority = classNamed(*root, Controller::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY);
    ASSERT_TRUE(priority);
    EXPECT_EQ(instancesOf(*priority),
              (Strings{"ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_HIGH", "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_MEDIUM",
                       "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_LOW current", "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE default",
                       "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_DISABLED"}));
    const std::vector<CapabilityPtr> choices = childrenOf(*priority);
    for (std::size_t n = 0; n < 3; ++n) {
        const Strings nested = classNames(*choices[n]);
        ASSERT_EQ(nested.size(), 15u);
        EXPECT_EQ(nested[0], Controller::ATTR_NAME_MONDAY_SCHEDULE_START);
        EXPECT_EQ(nested[13], Controller::ATTR_NAME_SUNDAY_SCHEDULE_DURATION);
        EXPECT_EQ(nested[14], Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY);
    }
    EXPECT_EQ(classNames(*choices[3]), Strings{Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY});
    EXPECT_TRUE(classNames(*choices[4]).empty());
    Core::Capability& high = *choices[0];
    EXPECT_EQ(instancesOf(*classNamed(high, Controller::ATTR_NAME_MONDAY_SCHEDULE_START)), Strings{"6 current"});
    EXPECT_EQ(instancesOf(*classNamed(high, Controller::ATTR_NAME_MONDAY_SCHEDULE_DURATION)), Strings{"24 default current"});
    EXPECT_EQ(instancesOf(*classNamed(high, Controller::ATTR_NAME_TUESDAY_SCHEDULE_START)), Strings{"0 default current"});
    EXPECT_EQ(instancesOf(*classNamed(high, Controller::ATTR_NAME_TUESDAY_SCHEDULE_DURATION)), Strings{"0 current"});
    EXPECT_EQ(instancesOf(*classNamed(high, Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY)), Strings{"3 default"});
}

TEST_F(ControllerParametersCapability, DelayFormOffersBothDelaysAtTheRoot)
{
    ReadsTest::publish(*tree.controller, Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "3");
    CapabilityPtr root = capability();
    Strings names = classNames(*root);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ((Strings{names.end() - 2, names.end()}),
              (Strings{Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY, Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED}));
    EXPECT_EQ(instancesOf(*classNamed(*root, Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY)), Strings{"3 default current"});
    EXPECT_EQ(instancesOf(*classNamed(*root, Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED)), (Strings{" current", "30 default"}));
    EXPECT_EQ(text(*classNamed(*root, Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED), Cap::ATTR_NAME_MAXIMUM_VALUE), "300");

    setPrivate(*tree.controller, Controller::ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE,
               Controller::ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE);
    ReadsTest::publish(*tree.controller, Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "150");
    root = capability();
    EXPECT_EQ(instancesOf(*classNamed(*root, Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY)), (Strings{"3 current", "15 default"}));
    EXPECT_EQ(instancesOf(*classNamed(*root, Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED)), Strings{"150 default current"});
}

// A storage system whose controller is not found below it is offered only the settings that
// need no controller.
TEST(ControllerParametersWithoutController, OnlyTheSettingsOfTheDeviceItselfAreOffered)
{
    const auto system = SchemaTest::Make<SchemaTest::Plain>("storage system");
    ReadsTest::publish(*system, Controller::ATTR_NAME_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_25_75");
    ReadsTest::publish(*system, Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "3");
    const CapabilityPtr root = Operation().GetCapability(system);
    EXPECT_EQ(classNames(*root), (Strings{Controller::ATTR_NAME_REBUILD_PRIORITY, Controller::ATTR_NAME_POST_PROMPT_TIMEOUT,
                                          Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY,
                                          Controller::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED}));
    EXPECT_EQ(instancesOf(*classNamed(*root, Controller::ATTR_NAME_POST_PROMPT_TIMEOUT)), (Strings{" current", "15 default"}));
}

TEST(ControllerParametersHelpers, CacheRatioTextsAndBackedShare)
{
    struct Case {
        const char* text;
        bool parsed;
        double read;
        double write;
    };
    const Case cases[] = {{"ATTR_VALUE_CACHE_RATIO_25_75", true, 25, 75}, {"ATTR_VALUE_CACHE_RATIO_100_0", true, 100, 0},
                          {"", false, 0, 0},  {"ATTR_VALUE_CACHE_RATIO_", false, 0, 0},
                          {"ATTR_VALUE_CACHE_RATIO_25", false, 0, 0}, {"ATTR_VALUE_CACHE_RATIO_x_y", false, 0, 0},
                          {"ATTR_VALUE_CACHE_RATIO_60_60", false, 0, 0}};
    for (const Case& item : cases) {
        const std::optional<Operations::CacheSplit> split = Operation::parseCacheRatio(item.text);
        ASSERT_EQ(split.has_value(), item.parsed) << item.text;
        if (split) {
            EXPECT_EQ(split->read, item.read);
            EXPECT_EQ(split->write, item.write);
        }
    }
    ReadsTest::ControllerTree tree;
    EXPECT_FALSE(Operation::getBackedCachePercent(*tree.controller)) << "no total is no share, and no division";
    ReadsTest::publish(*tree.controller, Controller::ATTR_NAME_CACHE_SIZE_TOTAL, "1000");
    ReadsTest::publish(*tree.controller, Controller::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, "250");
    EXPECT_EQ(Operation::getBackedCachePercent(*tree.controller), 75.0);
}

TEST(ControllerParametersFilter, RemoteControllerIsRefusedBeforeTheSharedFilters)
{
    namespace Reason = Interface::MAVEMod::UnavailableOperationReason;
    ReadsTest::ControllerTree remote(Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN, Controller::ATTR_VALUE_LOCATION_REMOTE);
    const Core::FilterReturn refused = Operation().GetFilter()->Apply(remote.controller);
    EXPECT_FALSE(refused.m_available);
    EXPECT_EQ(std::string(refused.GetValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON).c_str()), Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);

    ReadsTest::ControllerTree local;
    const Core::FilterReturn shared = Operation().GetFilter()->Apply(local.controller);
    EXPECT_FALSE(shared.m_available) << "a controller that is not OK";
    EXPECT_NE(std::string(shared.GetValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON).c_str()), Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
}

}  // namespace
