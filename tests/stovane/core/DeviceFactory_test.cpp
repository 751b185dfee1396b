#include "core/DeviceFactory.h"

#include <gtest/gtest.h>

#include "ScriptedRootTree.h"

namespace {

using namespace CoreTest;

// The root the factory answers to a request made during the first refresh.
Common::shared_ptr<Core::Device> seenDuringRefresh;

// A scripted root whose refresh asks the factory for the root again.
Common::shared_ptr<Core::Device> CreateAskingRoot()
{
    Common::shared_ptr<Core::Device> root = CreateScriptedRoot();
    TheScriptedRoot().refresh = [](ScriptedRoot&) { seenDuringRefresh = Core::DeviceFactory().GetModRoot(); };
    return root;
}

class DeviceFactoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        withoutCreator = Core::DeviceFactory().GetModRoot();
        Core::DeviceFactory::SetRootCreator(CreateAskingRoot);
        first = Core::DeviceFactory().GetModRoot();
        refreshesAfterFirst = TheScriptedRoot().refreshes;
    }
    static void TearDownTestSuite()
    {
        first.reset();
        seenDuringRefresh.reset();
    }

    static Common::shared_ptr<Core::Device> withoutCreator;
    static Common::shared_ptr<Core::Device> first;
    static int refreshesAfterFirst;
};

Common::shared_ptr<Core::Device> DeviceFactoryTest::withoutCreator;
Common::shared_ptr<Core::Device> DeviceFactoryTest::first;
int DeviceFactoryTest::refreshesAfterFirst = 0;

TEST_F(DeviceFactoryTest, WithoutARegisteredCreatorThereIsNoRoot)
{
    EXPECT_FALSE(withoutCreator);
}

TEST_F(DeviceFactoryTest, TheFirstRequestCreatesAndRefreshesTheRoot)
{
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), CreatedRoot().get());
    EXPECT_EQ(refreshesAfterFirst, 1);
    EXPECT_EQ(seenDuringRefresh.get(), first.get()) << "a request during the refresh answers the same root";
}

TEST_F(DeviceFactoryTest, LaterRequestsAnswerTheSameRootWithoutRefreshing)
{
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Core::DeviceFactory().GetModRoot().get(), first.get());
    }
    EXPECT_EQ(TheScriptedRoot().refreshes, 1);
}

}  // namespace
