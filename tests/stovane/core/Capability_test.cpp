#include "core/Capability.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/CapabilityFinder.h"
#include "interface/MAVEModNames.h"

namespace {

using Core::Attribute;
using Core::AttributeValue;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

namespace Names = Interface::MAVEMod::Capability;

constexpr const char* ARGUMENT = "ATTR_NAME_TEST_FLAG";

CapabilityPtr Class(const char* argument = ARGUMENT, const char* action = Names::ATTR_VALUE_ACTION_ABSOLUTE)
{
    return CapabilityPtr(new CapabilityClass(argument, Names::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                             Names::ATTR_VALUE_CARDINALITY_SINGLE, action,
                                             Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
}

CapabilityPtr Instance(const char* value, bool isDefault = false, bool isCurrent = false)
{
    return CapabilityPtr(new CapabilityInstance(value, isDefault, isCurrent));
}

std::vector<Core::Capability*> Children(Core::Capability& node)
{
    std::vector<Core::Capability*> children;
    for (auto child = node.BeginCapability(); child != node.EndCapability(); ++child) {
        children.push_back(child->get());
    }
    return children;
}

TEST(CapabilityTest, NodesCarryTheirTypeAndDescription)
{
    Core::Capability root;
    EXPECT_EQ(root.GetType(), "ATTR_NAME_CAPABILITY");
    CapabilityPtr capabilityClass = Class();
    EXPECT_EQ(capabilityClass->GetType(), "ATTR_NAME_CAPABILITY_CLASS");
    EXPECT_EQ(capabilityClass->GetValueFor(Names::ATTR_NAME_ATTRIBUTE_NAME), ARGUMENT);
    EXPECT_EQ(capabilityClass->GetValueFor(Names::ATTR_NAME_ACTION), "ATTR_VALUE_ACTION_ABSOLUTE");
    CapabilityPtr empty(new CapabilityClass("", "", "", "", ""));
    EXPECT_TRUE(empty->HasAttributeAndIs(Names::ATTR_NAME_INSTANCE_RANGE, ""));
}

TEST(CapabilityTest, InstanceFlags)
{
    CapabilityPtr plain = Instance("V");
    EXPECT_EQ(plain->GetType(), "ATTR_NAME_CAPABILITY_INSTANCE");
    EXPECT_EQ(plain->GetValueFor(Names::ATTR_NAME_CAPABILITY_INSTANCE), "V");
    EXPECT_FALSE(plain->HasAttribute(Names::ATTR_NAME_DEFAULT_VALUE));
    EXPECT_FALSE(plain->HasAttribute(Names::ATTR_NAME_CURRENT_VALUE));
    CapabilityPtr both = Instance("V", true, true);
    EXPECT_TRUE(both->HasAttributeAndIs(Names::ATTR_NAME_DEFAULT_VALUE, "ATTR_VALUE_DEFAULT_VALUE_TRUE"));
    EXPECT_TRUE(both->HasAttributeAndIs(Names::ATTR_NAME_CURRENT_VALUE, "ATTR_VALUE_CURRENT_VALUE_TRUE"));
}

TEST(CapabilityTest, ClassKeysInstancesAndKeepsTheNewestOfAValue)
{
    CapabilityPtr capabilityClass = Class();
    CapabilityPtr a = Instance("A");
    CapabilityPtr b = Instance("B");
    CapabilityPtr secondA = Instance("A");
    capabilityClass->PublishCapability(a);
    capabilityClass->PublishCapability(b);
    capabilityClass->PublishCapability(secondA);
    EXPECT_EQ(Children(*capabilityClass), (std::vector<Core::Capability*>{b.get(), secondA.get()}));
    EXPECT_TRUE(secondA->HasAttributeAndIs(ARGUMENT, "A"));
    EXPECT_FALSE(secondA->HasAttribute(Names::ATTR_NAME_CAPABILITY_INSTANCE));
}

TEST(CapabilityTest, PlainNodeOnlyAppends)
{
    Core::Capability root;
    CapabilityPtr instance = Instance("V");
    root.PublishCapability(instance);
    EXPECT_TRUE(instance->HasAttributeAndIs(Names::ATTR_NAME_CAPABILITY_INSTANCE, "V"));
    EXPECT_FALSE(instance->HasAttribute(ARGUMENT));

    CapabilityPtr capabilityClass = Class();
    root.PublishCapability(capabilityClass);
    root.PublishCapability(capabilityClass);
    root.UnpublishCapability(capabilityClass);
    EXPECT_EQ(Children(root), (std::vector<Core::Capability*>{instance.get(), capabilityClass.get()}));
    root.UnpublishCapability(Class());
    EXPECT_EQ(Children(root).size(), 2u);
}

TEST(CapabilityFinderTest, SearchesDirectChildrenByExactText)
{
    CapabilityPtr root(new Core::Capability);
    EXPECT_FALSE(Core::CapabilityFinder(root).Find());

    CapabilityPtr first = Class("ATTR_NAME_FIRST");
    CapabilityPtr second = Class("ATTR_NAME_SECOND");
    second->PublishCapability(Instance("V"));
    root->PublishCapability(first);
    root->PublishCapability(second);
    EXPECT_EQ(Core::CapabilityFinder(root).Find().get(), first.get());

    Core::CapabilityFinder byName(root);
    byName.AddCriterion(Attribute(Names::ATTR_NAME_ATTRIBUTE_NAME, AttributeValue("ATTR_NAME_FIRST")));
    byName.AddCriterion(Attribute(Names::ATTR_NAME_ATTRIBUTE_NAME, AttributeValue("ATTR_NAME_SECOND")));
    EXPECT_EQ(byName.Find().get(), second.get());

    Core::CapabilityFinder lowerCase(root);
    lowerCase.AddCriterion(Attribute(Names::ATTR_NAME_ATTRIBUTE_NAME, AttributeValue("attr_name_first")));
    EXPECT_FALSE(lowerCase.Find());

    Core::CapabilityFinder nested(root);
    nested.AddCriterion(Attribute("ATTR_NAME_SECOND", AttributeValue("V")));
    EXPECT_FALSE(nested.Find());

    Core::CapabilityFinder emptyText(root);
    emptyText.AddCriterion(Attribute(Names::ATTR_NAME_MINIMUM_VALUE, AttributeValue("")));
    EXPECT_FALSE(emptyText.Find());
}

}  // namespace
