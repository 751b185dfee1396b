#include "common/NamedSemaphore.h"

#include "SemaphoreTestName.h"

#include <gtest/gtest.h>

#include <thread>

namespace NamedSemaphore = Common::Synchronization::NamedSemaphore;

namespace {

// A name the system refuses (a slash inside).
constexpr const char UNUSABLE_NAME[] = "stovane-test/unusable";

class NamedSemaphoreTest : public ::testing::Test {
protected:
    SemaphoreTestName m_semaphore;
};

TEST_F(NamedSemaphoreTest, CreateIfAbsentCreatesOnceWithValueZero)
{
    EXPECT_FALSE(NamedSemaphore::createIfAbsent(m_semaphore.c_str()));
    EXPECT_EQ(m_semaphore.value(), 0);
    EXPECT_TRUE(NamedSemaphore::createIfAbsent(m_semaphore.c_str()));
}

TEST_F(NamedSemaphoreTest, NameWithOrWithoutLeadingSlashIsTheSameSemaphore)
{
    const std::string slashed = "/" + m_semaphore.name();
    EXPECT_FALSE(NamedSemaphore::createIfAbsent(slashed.c_str()));
    EXPECT_TRUE(NamedSemaphore::createIfAbsent(m_semaphore.c_str()));
    NamedSemaphore::post(m_semaphore.c_str());
    EXPECT_EQ(m_semaphore.value(), 1);
    NamedSemaphore::remove(slashed.c_str());
    EXPECT_FALSE(m_semaphore.exists());
}

TEST_F(NamedSemaphoreTest, OpenOrCreateTellsWhetherItExisted)
{
    for (const bool expectExisted : {false, true}) {
        bool existed = !expectExisted;
        const NamedSemaphore::Handle handle =
            NamedSemaphore::openOrCreate(m_semaphore.c_str(), existed);
        ASSERT_NE(handle, SEM_FAILED);
        EXPECT_EQ(existed, expectExisted);
        sem_close(handle);
    }
}

TEST_F(NamedSemaphoreTest, PostAndWaitCountTheValue)
{
    NamedSemaphore::post(m_semaphore.c_str());
    NamedSemaphore::post(m_semaphore.c_str());
    EXPECT_EQ(m_semaphore.value(), 2);
    NamedSemaphore::wait(m_semaphore.c_str());
    EXPECT_EQ(m_semaphore.value(), 1);
}

TEST_F(NamedSemaphoreTest, RemoveUnlinksAndAlwaysSucceeds)
{
    NamedSemaphore::post(m_semaphore.c_str());
    EXPECT_TRUE(NamedSemaphore::remove(m_semaphore.c_str()));
    EXPECT_FALSE(m_semaphore.exists());
    EXPECT_TRUE(NamedSemaphore::remove(m_semaphore.c_str()));
    EXPECT_FALSE(m_semaphore.exists());
}

TEST_F(NamedSemaphoreTest, DrainAndWaitReturnsOnlyAfterALaterPost)
{
    // The test's own handle is opened before the waiter starts and closed after it ended:
    // the C library's table of open semaphores is not visible to the thread sanitizer.
    bool existed = true;
    const NamedSemaphore::Handle handle =
        NamedSemaphore::openOrCreate(m_semaphore.c_str(), existed);
    ASSERT_NE(handle, SEM_FAILED);
    for (int i = 0; i < 3; ++i) {
        sem_post(handle);
    }
    std::thread waiter([this] { NamedSemaphore::drainAndWait(m_semaphore.c_str()); });
    // The earlier posts are drained before the waiter waits for a new one.
    int value = -1;
    while (sem_getvalue(handle, &value) == 0 && value != 0) {
        std::this_thread::yield();
    }
    sem_post(handle);
    waiter.join();
    sem_getvalue(handle, &value);
    sem_close(handle);
    EXPECT_EQ(value, 0);
}

TEST(NamedSemaphore, UnusableNameDoesNothing)
{
    EXPECT_EQ(NamedSemaphore::open(UNUSABLE_NAME), SEM_FAILED);
    EXPECT_TRUE(NamedSemaphore::createIfAbsent(UNUSABLE_NAME));
    NamedSemaphore::post(UNUSABLE_NAME);
    NamedSemaphore::wait(UNUSABLE_NAME);
    NamedSemaphore::drainAndWait(UNUSABLE_NAME);
    EXPECT_TRUE(NamedSemaphore::remove(UNUSABLE_NAME));
}

} // namespace
