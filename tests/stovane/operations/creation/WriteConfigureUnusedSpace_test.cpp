#include "CreationTree.h"
#include "StandInOperations.h"
#include "interface/ConfigModNames.h"
#include "interface/StorageCreationNames.h"
#include "operations/creation/CreationSupport.h"
#include "operations/creation/WriteConfigureUnusedSpace.h"

#include <gtest/gtest.h>

namespace {

using namespace CreationTest;

namespace Level = Interface::StorageMod::LogicalDrive;
namespace Cap = Interface::MAVEMod::Capability;
namespace Result = Interface::MAVEMod::OperationReturn;
using Operations::Creation::CapabilityPtr;
using Operations::Creation::instanceOf;
using Operations::Creation::textClass;

constexpr const char* CREATE = Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE;

// The creation's tree: RAID 0, 1 and 5 (the default), each with its stripe sizes, sectors and
// the largest size.
CapabilityPtr creationChoices()
{
    const CapabilityPtr root(new Core::Capability);
    const CapabilityPtr levels = textClass(Level::ATTR_NAME_RAID, Cap::ATTR_VALUE_ACTION_ABSOLUTE);
    for (const char* level : {Level::ATTR_VALUE_RAID_0, Level::ATTR_VALUE_RAID_1, Level::ATTR_VALUE_RAID_5}) {
        const CapabilityPtr instance = instanceOf(level, std::string(level) == Level::ATTR_VALUE_RAID_5);
        const CapabilityPtr stripes = textClass(Level::ATTR_NAME_STRIPE_SIZE, Cap::ATTR_VALUE_ACTION_ABSOLUTE);
        // Only the default stripe size carries sector choices, and only the default sector count
        // carries a size. The operation must follow the defaults downwards to find the largest
        // size; the branches of 128 and 32 end without one.
        const CapabilityPtr stripe = instanceOf("512", true);
        stripes->PublishCapability(instanceOf("128", false));
        stripes->PublishCapability(stripe);
        const CapabilityPtr sectorsClass = textClass(Level::ATTR_NAME_SECTORS, Cap::ATTR_VALUE_ACTION_ABSOLUTE);
        const CapabilityPtr sectors = instanceOf("63", true);
        sectorsClass->PublishCapability(instanceOf("32", false));
        sectorsClass->PublishCapability(sectors);
        const CapabilityPtr size = textClass(Level::ATTR_NAME_USEABLE_BLOCKS, Cap::ATTR_VALUE_ACTION_ABSOLUTE);
        // RAID 5 gets a different maximum from the other levels, so the recorded size shows which
        // level's branch was followed: 2000 for RAID 5, 1000 for RAID 1.
        size->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(std::string(level) == Level::ATTR_VALUE_RAID_5 ? "2000" : "1000")));
        sectors->PublishCapability(size);
        stripe->PublishCapability(sectorsClass);
        instance->PublishCapability(stripes);
        levels->PublishCapability(instance);
    }
    root->PublishCapability(levels);
    return root;
}

using OfferingController = Offering<Schema::ArrayController>;
using OfferingArray = Offering<Schema::Array>;

// A controller with one data array offering a stand-in logical-drive creation, which the
// array withdraws after the given number of creations.
struct UnusedSpaceTree {
    // The argument is the number of the creation that uses up the space: with 2, the second call
    // still succeeds but the offer is gone afterwards.
    explicit UnusedSpaceTree(std::size_t creationsUntilFull)
    {
        controller = SchemaTest::Attach(*root, Common::shared_ptr<OfferingController>(new OfferingController(ReadsTest::CONTROLLER_HANDLE, 0, 32, 128, "slot 1")));
        controller->log = &log;
        const PhysicalDriveMap drives(ReadsTest::DriveBits(16, {0, 1}));
        const PhysicalDriveMap empty(ReadsTest::DriveBits(16, {}));
        array = SchemaTest::Attach(*controller, Common::shared_ptr<OfferingArray>(new OfferingArray(
                                                    0, LogicalDriveMap(ReadsTest::DriveBits(4, {})), drives, empty, empty, empty, empty, {}, 0, false)));
        create = Common::shared_ptr<StandInOperation>(new StandInOperation(CREATE, log));
        create->capability = [](const Common::shared_ptr<Core::Device>&) { return creationChoices(); };
        // The count n starts at 1 for the first creation. The tree holds the operation in a member
        // too, so withdrawing it from inside its own answer does not destroy it while it runs.
        create->answer = [this, creationsUntilFull](std::size_t n) {
            if (n >= creationsUntilFull) {
                array->withdraw(CREATE);
            }
            return failingCreation == n ? Core::OperationReturn(Result::ATTR_VALUE_STATUS_FAILURE) : Core::OperationReturn();
        };
        array->offer(CREATE, create);
    }

    Core::OperationReturn configure(const char* raid)
    {
        const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteConfigureUnusedSpace);
        // A null level sets no argument at all, while an empty string sets one with an empty
        // value; the tests need both forms.
        if (raid != nullptr) {
            operation->SetArgument(Operations::Creation::valueArgument(Level::ATTR_NAME_RAID, raid));
        }
        return array->PerformOperation(operation);
    }

    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<OfferingController> controller;
    Common::shared_ptr<OfferingArray> array;
    Common::shared_ptr<StandInOperation> create;
    StandInLog log;
    // Counts from 1 like the creations, so 0 matches none of them and every creation succeeds.
    std::size_t failingCreation = 0;
};

// No argument, an empty one and "Any" all lead to the creation's default level, RAID 5. An offered
// level is taken as asked, with the size from its own branch.
TEST(WriteConfigureUnusedSpace, CreatesWithTheChosenLevelAndTheCreationDefaultsUntilTheSpaceIsUsed)
{
    struct Case {
        const char* name;
        const char* raid;
        std::string level;
        std::string blocks;
    };
    const Case cases[] = {
        {"no level asked", nullptr, Level::ATTR_VALUE_RAID_5, "2000"},
        {"empty level", "", Level::ATTR_VALUE_RAID_5, "2000"},
        {"any level", "Any", Level::ATTR_VALUE_RAID_5, "2000"},
        {"an offered level", Level::ATTR_VALUE_RAID_1, Level::ATTR_VALUE_RAID_1, "1000"},
    };
    for (const Case& c : cases) {
        UnusedSpaceTree tree(2);
        const Core::OperationReturn result = tree.configure(c.raid);
        EXPECT_TRUE(result.IsSuccess()) << c.name;
        // Has to stop the test on a mismatch, because the entries are indexed below.
        ASSERT_EQ(tree.log.performs.size(), 2U) << c.name;
        // Stripe size, sectors and size come from the default path of the offered tree. The array
        // accelerator does not appear in that tree, so the operation has to add it by itself.
        const ArgumentMap expected{{Level::ATTR_NAME_RAID, c.level},
                                   {Level::ATTR_NAME_STRIPE_SIZE, "512"},
                                   {Level::ATTR_NAME_SECTORS, "63"},
                                   {Level::ATTR_NAME_USEABLE_BLOCKS, c.blocks},
                                   {Level::ATTR_NAME_ARRAY_ACCELERATOR, Level::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED}};
        EXPECT_EQ(tree.log.performs[0].second, expected) << c.name;
        EXPECT_EQ(tree.log.performs[1].second, expected) << c.name;
        EXPECT_EQ(tree.log.reenumerations, 2) << c.name;
    }
}

// A level the creation does not offer is refused before anything is made, never replaced by
// the default.
TEST(WriteConfigureUnusedSpace, RefusesALevelTheCreationDoesNotOffer)
{
    // RAID 6 is a known level that the tree lacks, the second value differs from an offered one
    // only in letter case, and the third is no attribute value. Matching is therefore exact.
    for (const char* raid : {Level::ATTR_VALUE_RAID_6, "attr_value_raid_1", "RAID 5"}) {
        UnusedSpaceTree tree(2);
        const Core::OperationReturn result = tree.configure(raid);
        EXPECT_EQ(std::string(result.GetValueFor(Result::ATTR_NAME_STATUS).c_str()), Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID) << raid;
        EXPECT_EQ(std::string(result.GetValueFor(Result::ATTR_NAME_ARGUMENT_NAME).c_str()), Level::ATTR_NAME_RAID) << raid;
        EXPECT_TRUE(tree.log.performs.empty()) << raid;
    }
}

TEST(WriteConfigureUnusedSpace, StopsAtTheFirstFailureKeepingWhatWasMade)
{
    // Space for five creations rules out a normal end. The second call fails, so two are recorded,
    // but only the first is followed by a re-enumeration.
    UnusedSpaceTree failingSecond(5);
    failingSecond.failingCreation = 2;
    EXPECT_EQ(std::string(failingSecond.configure(nullptr).GetValueFor(Result::ATTR_NAME_STATUS).c_str()), Result::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(failingSecond.log.performs.size(), 2U);
    EXPECT_EQ(failingSecond.log.reenumerations, 1);

    // The creation itself succeeds here and the re-enumeration after it fails. That must end the
    // loop as well, since the offer can no longer be relied on to be current.
    UnusedSpaceTree failingReenumeration(5);
    failingReenumeration.controller->failReenumeration = true;
    const Core::OperationReturn result = failingReenumeration.configure(nullptr);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(failingReenumeration.log.performs.size(), 1U);

    // An array without the creation has no space to use. This is success with nothing done, not an
    // error.
    UnusedSpaceTree full(1);
    full.array->withdraw(CREATE);
    EXPECT_TRUE(full.configure(nullptr).IsSuccess());
    EXPECT_TRUE(full.log.performs.empty());
    EXPECT_EQ(full.log.reenumerations, 0);
}

TEST(WriteConfigureUnusedSpace, OffersTheLevelsOfTheCreation)
{
    UnusedSpaceTree tree(1);
    Operations::WriteConfigureUnusedSpace operation;
    // Only the levels are offered to the caller. Stripe sizes, sectors and sizes are left out of
    // the choices because the operation settles them from the defaults.
    EXPECT_EQ(render(operation.GetCapability(tree.array)), "ATTR_NAME_RAID{ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_1 ATTR_VALUE_RAID_5*}");
}

}  // namespace
