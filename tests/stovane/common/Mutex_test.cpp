#include "common/Mutex.h"

#include "SemaphoreTestName.h"

#include <gtest/gtest.h>

using Common::Synchronization::Mutex;

namespace {

class MutexTest : public ::testing::Test {
protected:
    SemaphoreTestName m_semaphore;
    Common::string m_name{m_semaphore.c_str()};
};

TEST_F(MutexTest, CreatorUnlinksTheNameOnClose)
{
    Mutex mutex(m_name);
    EXPECT_TRUE(mutex.open());
    EXPECT_EQ(m_semaphore.value(), 0);
    EXPECT_TRUE(mutex.open());
    EXPECT_TRUE(mutex.close());
    EXPECT_FALSE(m_semaphore.exists());
    EXPECT_TRUE(mutex.close());
}

TEST_F(MutexTest, OpenerLeavesAnExistingSemaphoreAlone)
{
    m_semaphore.makeExisting(1);
    {
        Mutex mutex(m_name);
        EXPECT_FALSE(mutex.open());
        EXPECT_FALSE(mutex.open());
        EXPECT_FALSE(mutex.close());
        EXPECT_TRUE(m_semaphore.exists());
    }
    EXPECT_EQ(m_semaphore.value(), 1);
}

TEST_F(MutexTest, DestroyingTheCreatorUnlinksTheName)
{
    {
        Mutex mutex(m_name);
        ASSERT_TRUE(mutex.open());
    }
    EXPECT_FALSE(m_semaphore.exists());
}

TEST_F(MutexTest, NeverOpenedTouchesNothing)
{
    m_semaphore.makeExisting(1);
    {
        Mutex mutex(m_name);
        EXPECT_TRUE(mutex.close());
    }
    EXPECT_TRUE(m_semaphore.exists());
}

} // namespace
