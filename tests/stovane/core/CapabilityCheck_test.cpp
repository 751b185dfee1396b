#include <gtest/gtest.h>

#include <vector>

#include "TestDevices.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "interface/MAVEModNames.h"

namespace {

using namespace CoreTest;
using Core::Attribute;
using Core::AttributeValue;
using Core::DeviceOperation;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

namespace Names = Interface::MAVEMod::Capability;

struct Given {
    DeviceOperation::EnAction action;
    Common::string name;
    Common::string value;
    bool operator==(const Given&) const = default;
};

// An operation whose capability tree the test builds class by class.
class CapabilityCheckTest : public ::testing::Test {
protected:
    CapabilityPtr AddClass(const char* name, const char* action, std::vector<std::pair<const char*, bool>> instances)
    {
        CapabilityPtr capabilityClass(new CapabilityClass(name, Names::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                                          Names::ATTR_VALUE_CARDINALITY_SINGLE, action,
                                                          Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
        for (const auto& [value, isDefault] : instances) {
            capabilityClass->PublishCapability(CapabilityPtr(new CapabilityInstance(value, isDefault, false)));
        }
        root->PublishCapability(capabilityClass);
        return capabilityClass;
    }

    CapabilityPtr InstanceOf(const CapabilityPtr& capabilityClass, const char* name, const char* value)
    {
        for (auto child = capabilityClass->BeginCapability(); child != capabilityClass->EndCapability(); ++child) {
            if ((*child)->GetValueFor(name) == value) {
                return *child;
            }
        }
        return CapabilityPtr();
    }

    void Set(const char* name, const char* value)
    {
        operation->SetArgument(DeviceOperation::Argument(DeviceOperation::ACTION_SET, Attribute(name, AttributeValue(value))));
    }

    int Check()
    {
        operation->capability = root;
        return operation->CheckCapability(Make<TestLeaf>("D"));
    }

    std::vector<Given> Arguments()
    {
        std::vector<Given> given;
        for (auto position = operation->BeginArgument(); position != operation->EndArgument(); ++position) {
            given.push_back({position->first, position->second.first, position->second.second.toString()});
        }
        return given;
    }

    CapabilityPtr root = CapabilityPtr(new Core::Capability);
    Common::shared_ptr<ScriptedOperation> operation = Common::shared_ptr<ScriptedOperation>(new ScriptedOperation("OPERATION_X"));
};

TEST_F(CapabilityCheckTest, EmptyTreeIsSatisfied)
{
    EXPECT_EQ(Check(), DeviceOperation::CAPABILITY_OK);
    EXPECT_TRUE(Arguments().empty());
}

TEST_F(CapabilityCheckTest, AbsoluteClassGetsEveryDefaultInOrder)
{
    AddClass("N", Names::ATTR_VALUE_ACTION_ABSOLUTE, {{"x", false}, {"d1", true}, {"d2", true}});
    EXPECT_EQ(Check(), DeviceOperation::CAPABILITY_OK);
    EXPECT_EQ(Arguments(), (std::vector<Given>{{DeviceOperation::ACTION_SET, "N", "d1"},
                                               {DeviceOperation::ACTION_SET, "N", "d2"}}));
}

TEST_F(CapabilityCheckTest, InvalidArgumentOutranksMissingDefaultInEitherOrder)
{
    struct Case {
        bool missingFirst;
    };
    for (Case c : {Case{true}, Case{false}}) {
        root = CapabilityPtr(new Core::Capability);
        operation->ClearArguments();
        if (c.missingFirst) {
            AddClass("M", Names::ATTR_VALUE_ACTION_BOTH, {{"x", false}});
        }
        AddClass("W", Names::ATTR_VALUE_ACTION_ABSOLUTE, {{"ok", true}});
        if (!c.missingFirst) {
            AddClass("M", Names::ATTR_VALUE_ACTION_BOTH, {{"x", false}});
        }
        Set("W", "wrong");
        EXPECT_EQ(Check(), DeviceOperation::CAPABILITY_ARGUMENT_INVALID);
    }
}

TEST_F(CapabilityCheckTest, MissingDefaultGivesMissing)
{
    AddClass("M", Names::ATTR_VALUE_ACTION_BOTH, {{"x", false}});
    EXPECT_EQ(Check(), DeviceOperation::CAPABILITY_ARGUMENT_MISSING);
}

TEST_F(CapabilityCheckTest, RelativeClassAddsDefaultsAndRemovesTheRest)
{
    AddClass("R", Names::ATTR_VALUE_ACTION_RELATIVE, {{"a", false}, {"b", true}, {"c", false}});
    AddClass("M", Names::ATTR_VALUE_ACTION_BOTH, {});
    EXPECT_EQ(Check(), DeviceOperation::CAPABILITY_ARGUMENT_MISSING);
    EXPECT_EQ(Arguments(), (std::vector<Given>{{DeviceOperation::ACTION_REMOVE, "R", "a"},
                                               {DeviceOperation::ACTION_ADD, "R", "b"},
                                               {DeviceOperation::ACTION_REMOVE, "R", "c"}}));
}

TEST_F(CapabilityCheckTest, OnlyTheMatchedInstanceIsDescendedInto)
{
    CapabilityPtr outer = AddClass("O", Names::ATTR_VALUE_ACTION_ABSOLUTE, {{"chosen", false}, {"other", true}});
    CapabilityPtr nested(new CapabilityClass("I", Names::ATTR_VALUE_INSTANCE_TYPE_STRING, Names::ATTR_VALUE_CARDINALITY_SINGLE,
                                             Names::ATTR_VALUE_ACTION_ABSOLUTE, Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    nested->PublishCapability(CapabilityPtr(new CapabilityInstance("inner", true, false)));
    InstanceOf(outer, "O", "chosen")->PublishCapability(nested);
    CapabilityPtr unreached(new CapabilityClass("U", "", "", Names::ATTR_VALUE_ACTION_BOTH, ""));
    InstanceOf(outer, "O", "other")->PublishCapability(unreached);

    Set("O", "chosen");
    EXPECT_EQ(Check(), DeviceOperation::CAPABILITY_OK);
    EXPECT_EQ(Arguments(), (std::vector<Given>{{DeviceOperation::ACTION_SET, "O", "chosen"},
                                               {DeviceOperation::ACTION_SET, "I", "inner"}}));
}

TEST_F(CapabilityCheckTest, WrongArgumentSkipsNestedClasses)
{
    CapabilityPtr outer = AddClass("O", Names::ATTR_VALUE_ACTION_ABSOLUTE, {{"chosen", false}});
    CapabilityPtr nested(new CapabilityClass("I", "", "", Names::ATTR_VALUE_ACTION_ABSOLUTE, ""));
    nested->PublishCapability(CapabilityPtr(new CapabilityInstance("inner", true, false)));
    InstanceOf(outer, "O", "chosen")->PublishCapability(nested);
    Set("O", "nope");
    EXPECT_EQ(Check(), DeviceOperation::CAPABILITY_ARGUMENT_INVALID);
    EXPECT_FALSE(operation->HasArgument("I"));
}

}  // namespace
