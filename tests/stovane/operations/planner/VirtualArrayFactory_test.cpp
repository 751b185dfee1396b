#include <gtest/gtest.h>

#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"
#include "operations/planner/VirtualArrayFactory.h"
#include "tests/stovane/operations/DriveTree.h"

// The plans held between a get and a release.
namespace {

using Operations::VirtualArray;
using Operations::VirtualArrayFactory;

namespace ArrayNames = Interface::StorageMod::Array;
using ReadsTest::publish;

class PlanCache : public ::testing::Test {
protected:
    PlanCache()
    {
        first = tree.addArray(1, {{0, 1}});
        second = tree.addArray(2, {{2, 3}});
        publish(*first, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "1000");
    }

    ReadsTest::DriveTree tree;
    Common::shared_ptr<Schema::Array> first;
    Common::shared_ptr<Schema::Array> second;
    VirtualArrayFactory factory;
};

TEST_F(PlanCache, TwoGetsWithoutAReleaseShareOnePlan)
{
    const Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(first);
    plan->m_totalBlocksPerDrive = 5;
    const Common::shared_ptr<VirtualArray> again = factory.getVirtualArray(first);
    EXPECT_EQ(plan.get(), again.get());
    EXPECT_EQ(again->m_totalBlocksPerDrive, 5U);
    factory.releaseVirtualArray(plan);
}

TEST_F(PlanCache, AGetAfterTheReleaseReadsTheTreeAfresh)
{
    const Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(first);
    factory.releaseVirtualArray(plan);
    publish(*first, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "2000");
    const Common::shared_ptr<VirtualArray> fresh = factory.getVirtualArray(first);
    EXPECT_NE(plan.get(), fresh.get());
    EXPECT_EQ(fresh->m_totalBlocksPerDrive, 2000U);
    EXPECT_EQ(plan->m_totalBlocksPerDrive, 1000U) << "the released plan lives on with its holder";
    factory.releaseVirtualArray(fresh);
}

TEST_F(PlanCache, PlansOfTwoArraysAreHeldApart)
{
    const Common::shared_ptr<VirtualArray> a = factory.getVirtualArray(first);
    const Common::shared_ptr<VirtualArray> b = factory.getVirtualArray(second);
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(VirtualArrayFactory::makeKey(*a), VirtualArrayFactory::makeKey(*b));
    factory.releaseVirtualArray(b);
    EXPECT_EQ(factory.getVirtualArray(first).get(), a.get()) << "releasing one keeps the other";
    factory.releaseVirtualArray(a);
}

TEST_F(PlanCache, ReleasingAnUnknownPlanDoesNothing)
{
    const Common::shared_ptr<VirtualArray> held = factory.getVirtualArray(first);
    const Common::shared_ptr<VirtualArray> stranger(new VirtualArray(second));
    factory.releaseVirtualArray(stranger);
    EXPECT_EQ(factory.getVirtualArray(first).get(), held.get());
    EXPECT_EQ(VirtualArrayFactory::makeKey(VirtualArray(Common::shared_ptr<Core::Device>())), "0");
    factory.releaseVirtualArray(held);
}

} // namespace
