#include "core/DeviceFactory.h"
#include "interface/MAVEModNames.h"
#include "schema/ModRoot.h"

#include <gtest/gtest.h>

namespace {

// One test in a process of its own: the factory's root is the first root of the process.
TEST(ModRootFactory, FactoryMakesTheFirstRootOnceAndHandsOutItsOwnCount)
{
    Core::DeviceFactory factory;
    EXPECT_FALSE(factory.GetModRoot());

    Schema::registerRootCreator();
    Common::shared_ptr<Core::Device> root = factory.GetModRoot();
    Common::shared_ptr<Core::Device> again = factory.GetModRoot();

    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetUniqueID(), "MR:0");
    EXPECT_EQ(root->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID), "MR:0");
    EXPECT_EQ(again.get(), root.get());
    // The factory's own holder, and the two here.
    EXPECT_EQ(root.use_count(), 3u);
    EXPECT_EQ(root->GetSharedPtr().use_count(), 4u);

    Schema::ModRoot next;
    EXPECT_EQ(next.GetUniqueID(), "MR:1");
    EXPECT_FALSE(next.IsSameDevice(root.get()));
}

}  // namespace
