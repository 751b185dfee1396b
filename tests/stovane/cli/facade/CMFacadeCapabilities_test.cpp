/*
 * Checks how CMFacade answers questions about capability trees: which choice a typed value
 * selects, whether an operation offers a value or a device, and whether a parity initialization
 * method fits the RAID level given with it. Small helpers build the trees by hand, so the input of
 * a lookup stands next to its expected answer. A range has no node for each value, so an accepted
 * value yields the range's first child; a list yields the matching child itself. The tests compare
 * pointers where it matters which node came back.
 */
#include "cli/facade/CMFacade.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/stovane/cli/TargetTestTree.h"

namespace {

using namespace TargetTest;
namespace Capability = Interface::MAVEMod::Capability;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

// With blocks of 512 bytes, 1024 * 1024 * 1024 / 512 = 2097152. One megabyte, the unit in which
// the tests give sizes, is therefore 2048 blocks.
constexpr std::uint64_t BLOCKS_PER_GIGABYTE = 2097152;

// Makes a capability with these attributes and no children. Nesting is left to withChildren, so a
// whole tree can be written as one expression.
CapabilityPtr node(Attributes attributes)
{
    CapabilityPtr made(new Core::Capability());
    for (const auto& [name, value] : attributes) {
        made->PublishAttribute(Core::Attribute(name, Core::AttributeValue(value.c_str())));
    }
    return made;
}

// Publishes the children in the order given, which counts because lookups are expected to return
// the first match. The result is the parent passed in, not a copy.
CapabilityPtr withChildren(const CapabilityPtr& parent, std::initializer_list<CapabilityPtr> children)
{
    for (const CapabilityPtr& child : children) {
        parent->PublishCapability(child);
    }
    return parent;
}

// The bounds are in blocks although the answers are typed in megabytes. The single child is the
// node an accepted size must return; its own attribute matches none of the answers.
CapabilityPtr sizeRange(std::uint64_t minimumBlocks, std::uint64_t maximumBlocks)
{
    return withChildren(node({{Capability::ATTR_NAME_INSTANCE_RANGE, Capability::ATTR_VALUE_INSTANCE_RANGE_OPEN},
                              {Capability::ATTR_NAME_ATTRIBUTE_NAME, StorageMod::LogicalDrive::ATTR_NAME_USEABLE_BLOCKS},
                              {Capability::ATTR_NAME_MINIMUM_VALUE, std::to_string(minimumBlocks)},
                              {Capability::ATTR_NAME_MAXIMUM_VALUE, std::to_string(maximumBlocks)}}),
                        {node({{"choice", "size"}})});
}

// A null increment leaves the attribute out, giving a range without a step for the read
// percentage.
CapabilityPtr cacheRatio(const char* increment)
{
    CapabilityPtr range = node({{Capability::ATTR_NAME_INSTANCE_RANGE, Capability::ATTR_VALUE_INSTANCE_RANGE_OPEN},
                                {Capability::ATTR_NAME_ATTRIBUTE_NAME, Controller::ATTR_NAME_CACHE_RATIO_READ_PERCENT}});
    if (increment != nullptr) {
        range->PublishAttribute(Core::Attribute(Controller::ATTR_NAME_CACHE_RATIO_INCREMENT, Core::AttributeValue(increment)));
    }
    return withChildren(range, {node({{"choice", "ratio"}})});
}

struct Answer {
    const char* value;
    bool accepted;
};

class CMFacadeCapabilitiesTest : public TreeFixture {
protected:
    // Checks both whether a value is accepted and, if so, that the node returned is the range's
    // first child itself.
    void expectAnswers(const CapabilityPtr& range, std::initializer_list<Answer> answers)
    {
        for (const Answer& answer : answers) {
            // The option name has no effect on an open range: the range says by its own attribute
            // what it measures, and values are accepted under this name too.
            const CapabilityPtr choice = facade.getOptionValue(range, "ignored", answer.value);
            EXPECT_EQ(static_cast<bool>(choice), answer.accepted) << answer.value;
            if (choice) {
                EXPECT_EQ(choice.get(), (*range->BeginCapability()).get()) << answer.value;
            }
        }
    }

    const CMFacade facade;
};

TEST_F(CMFacadeCapabilitiesTest, SizesWithinTheRange)
{
    // The range runs from 1 GB to 100 GB. 1024 MB * 2048 = 2097152 blocks is exactly the minimum
    // and 102400 MB exactly the maximum, so both bounds belong to the range; 102401 is one
    // megabyte too many and 512 is half the minimum.
    const CapabilityPtr range = sizeRange(BLOCKS_PER_GIGABYTE, 100 * BLOCKS_PER_GIGABYTE);
    expectAnswers(range, {{"1024", true},
                          {"102400", true},
                          {"102401", false},
                          {"512", false},
                          {"maxmbr", false},
                          {"default", true},
                          {"max", true},
                          {"min", true},
                          {"current", false},
                          {"abc", false}});
    // This range reaches 3 * 1024 * 2097152 = 6442450944 blocks, past the 4294967296 blocks an MBR
    // partition table can address, and maxmbr turns from refused to accepted.
    expectAnswers(sizeRange(BLOCKS_PER_GIGABYTE, 3 * 1024 * BLOCKS_PER_GIGABYTE), {{"maxmbr", true}});
}

TEST_F(CMFacadeCapabilitiesTest, CacheRatios)
{
    // The two shares must add up to 100, so 30/60 with its 90 is refused. 12.5/87.5 does add up
    // but is not in whole numbers, and -5/105 adds up with a share below zero. A single number is
    // taken as well, and min is refused here although a size range accepts it.
    expectAnswers(cacheRatio("5"), {{"25/75", true},
                                    {"0/100", true},
                                    {"100/0", true},
                                    {"50", true},
                                    {"30/60", false},
                                    {"12.5/87.5", false},
                                    {"-5/105", false},
                                    {"default", true},
                                    {"max", true},
                                    {"min", false}});
    // Without an increment 12/88 passes, though 12 is no multiple of 5; the sum is still checked,
    // and 12/80 makes only 92.
    expectAnswers(cacheRatio(nullptr), {{"12/88", true}, {"12/80", false}});
}

TEST_F(CMFacadeCapabilitiesTest, ListedChoices)
{
    namespace Drive = StorageMod::LogicalDrive;
    const CapabilityPtr first = node({{Drive::ATTR_NAME_RAID, Drive::ATTR_VALUE_RAID_5}});
    const CapabilityPtr marked = node({{Drive::ATTR_NAME_RAID, Drive::ATTR_VALUE_RAID_1},
                                       {Capability::ATTR_NAME_DEFAULT_VALUE, Capability::ATTR_VALUE_DEFAULT_VALUE_TRUE},
                                       {Capability::ATTR_NAME_CURRENT_VALUE, Capability::ATTR_VALUE_CURRENT_VALUE_TRUE}});
    // Repeats the RAID level of the first node and the default mark of the second, so the lookups
    // below show that the earlier node wins in both respects.
    const CapabilityPtr twin = node({{Drive::ATTR_NAME_RAID, Drive::ATTR_VALUE_RAID_5},
                                     {Capability::ATTR_NAME_DEFAULT_VALUE, Capability::ATTR_VALUE_DEFAULT_VALUE_TRUE}});
    const CapabilityPtr list = withChildren(node({{Capability::ATTR_NAME_ATTRIBUTE_NAME, Drive::ATTR_NAME_RAID}}),
                                            {first, marked, twin});
    // Only the pointer can tell the first node from its twin, since both carry the same RAID
    // level.
    EXPECT_EQ(facade.getOptionValue(list, Drive::ATTR_NAME_RAID, Drive::ATTR_VALUE_RAID_5).get(), first.get());
    EXPECT_EQ(facade.getOptionValue(list, Drive::ATTR_NAME_RAID, "default").get(), marked.get());
    EXPECT_EQ(facade.getOptionValue(list, Drive::ATTR_NAME_RAID, "current").get(), marked.get());
    EXPECT_FALSE(facade.getOptionValue(list, Drive::ATTR_NAME_RAID, Drive::ATTR_VALUE_RAID_6));
    // A null list gives a null answer for a named keyword too.
    EXPECT_FALSE(facade.getOptionValue(CapabilityPtr(), Drive::ATTR_NAME_RAID, "default"));
}

// An operation offers a value when the argument's node lists it, and a device when a node
// three levels below its first choice names it.
TEST_F(CMFacadeCapabilitiesTest, WhatAnOperationOffers)
{
    namespace Drive = StorageMod::LogicalDrive;
    const DevicePtr device = addLocalController(root, "c1", "1", "P1");
    // The plain pointer is kept because capability belongs to TestAction and is replaced halfway
    // through the test; the shared pointer on the next line owns the object.
    auto* offering = new TestAction("OPERATION_WRITE_OFFER", {});
    Common::shared_ptr<Core::DeviceOperation> operation(offering);
    // The first child describes another argument, so the search has to pass over it to reach the
    // node for the RAID level.
    offering->capability = withChildren(
        node({}), {node({{Capability::ATTR_NAME_ATTRIBUTE_NAME, "ATTR_NAME_OTHER"}}),
                   withChildren(node({{Capability::ATTR_NAME_ATTRIBUTE_NAME, Drive::ATTR_NAME_RAID}}),
                                {node({{Drive::ATTR_NAME_RAID, Drive::ATTR_VALUE_RAID_0}}),
                                 node({{Drive::ATTR_NAME_RAID, Drive::ATTR_VALUE_RAID_5}})})});
    EXPECT_TRUE(facade.findCapability(device, operation, Drive::ATTR_NAME_RAID, Drive::ATTR_VALUE_RAID_5));
    EXPECT_FALSE(facade.findCapability(device, operation, Drive::ATTR_NAME_RAID, Drive::ATTR_VALUE_RAID_6));
    // No node describes the stripe size, so nothing is offered for it, whatever the value.
    EXPECT_FALSE(facade.findCapability(device, operation, Drive::ATTR_NAME_STRIPE_SIZE, "128"));

    const char* uniqueId = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
    // Below the first choice there are two branches. "shallow" lies two levels under that choice,
    // "deep" and "second" three, so only the latter two are found; "second" also shows that the
    // search goes beyond the first branch.
    offering->capability = withChildren(
        node({}),
        {withChildren(node({}), {withChildren(node({}), {withChildren(node({{uniqueId, "shallow"}}),
                                                                      {node({{uniqueId, "deep"}})})}),
                                 withChildren(node({}), {withChildren(node({}), {node({{uniqueId, "second"}})})})})});
    EXPECT_TRUE(facade.findCapabilityByUniqueId(device, operation, "deep"));
    EXPECT_TRUE(facade.findCapabilityByUniqueId(device, operation, "second"));
    EXPECT_FALSE(facade.findCapabilityByUniqueId(device, operation, "shallow"));
    // A null operation offers nothing.
    EXPECT_FALSE(facade.findCapabilityByUniqueId(device, Common::shared_ptr<Core::DeviceOperation>(), "deep"));
}

TEST_F(CMFacadeCapabilitiesTest, RapidParityInitialisationNeedsAParityLevel)
{
    namespace Drive = StorageMod::LogicalDrive;
    const char* rapid = Drive::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID;
    EXPECT_TRUE(facade.isParityInitializationMethodValid(rapid, {{Drive::ATTR_NAME_RAID, Drive::ATTR_VALUE_RAID_5}}));
    // The RAID level may stand anywhere in the list, here behind the stripe size.
    EXPECT_TRUE(facade.isParityInitializationMethodValid(
        rapid, {{Drive::ATTR_NAME_STRIPE_SIZE, "64"}, {Drive::ATTR_NAME_RAID, Drive::ATTR_VALUE_RAID_60}}));
    EXPECT_FALSE(facade.isParityInitializationMethodValid(rapid, {{Drive::ATTR_NAME_RAID, Drive::ATTR_VALUE_RAID_1}}));
    // Without a RAID level the rapid method is refused, just as with RAID 1.
    EXPECT_FALSE(facade.isParityInitializationMethodValid(rapid, {}));
    // The default method makes no demand on the level, so RAID 1 is accepted.
    EXPECT_TRUE(facade.isParityInitializationMethodValid(Drive::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_DEFAULT,
                                                         {{Drive::ATTR_NAME_RAID, Drive::ATTR_VALUE_RAID_1}}));
}

} // namespace
