#include "common/GlobalLock.h"

#include "SemaphoreTestName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using Common::Synchronization::GlobalLock;

namespace {

constexpr int FREE = 1;
constexpr int TAKEN = 0;

class GlobalLockTest : public ::testing::Test {
protected:
    SemaphoreTestName m_semaphore;
    GlobalLock m_lock{m_semaphore.name()};
};

TEST_F(GlobalLockTest, CreateMakesAFreeOrHeldLock)
{
    for (const bool initiallyHeld : {false, true}) {
        SCOPED_TRACE(initiallyHeld);
        ASSERT_TRUE(m_lock.create(initiallyHeld));
        EXPECT_EQ(m_semaphore.value(), initiallyHeld ? TAKEN : FREE);
        EXPECT_EQ(m_lock.isLocked(), initiallyHeld);
        m_lock.remove(false);
        EXPECT_FALSE(m_semaphore.exists());
    }
}

TEST_F(GlobalLockTest, CreateFailsWhenTheNameExistsAndLeavesTheLockClosed)
{
    m_semaphore.makeExisting(TAKEN);
    EXPECT_FALSE(m_lock.create(false));
    EXPECT_FALSE(m_lock.tryLock(false));
    EXPECT_FALSE(m_lock.isLocked());
    EXPECT_EQ(m_semaphore.value(), TAKEN);
}

TEST_F(GlobalLockTest, CreateOnAnOpenLockChangesNothing)
{
    ASSERT_TRUE(m_lock.create(true));
    EXPECT_TRUE(m_lock.create(false));
    EXPECT_EQ(m_semaphore.value(), TAKEN);
    EXPECT_TRUE(m_lock.isLocked());
}

TEST_F(GlobalLockTest, OpenNeedsAnExistingSemaphore)
{
    EXPECT_FALSE(m_lock.open());
    EXPECT_FALSE(m_semaphore.exists());
    m_semaphore.makeExisting(FREE);
    EXPECT_TRUE(m_lock.open());
    EXPECT_FALSE(m_lock.isLocked());
}

TEST_F(GlobalLockTest, TryLockTwiceTakesTheLockOnce)
{
    ASSERT_TRUE(m_lock.create(false));
    EXPECT_TRUE(m_lock.tryLock(false));
    EXPECT_TRUE(m_lock.tryLock(false));
    EXPECT_EQ(m_semaphore.value(), TAKEN);
    m_lock.unlock(false);
    EXPECT_EQ(m_semaphore.value(), FREE);
    m_lock.unlock(false);
    EXPECT_EQ(m_semaphore.value(), FREE);
}

TEST_F(GlobalLockTest, SeesAnotherHolder)
{
    ASSERT_TRUE(m_lock.create(true));
    GlobalLock other(m_semaphore.name());
    ASSERT_TRUE(other.open());
    EXPECT_FALSE(other.tryLock(false));
    EXPECT_TRUE(other.isLocked());
    m_lock.unlock(false);
    EXPECT_TRUE(other.tryLock(false));
    EXPECT_TRUE(m_lock.isLocked());
}

TEST_F(GlobalLockTest, IsLockedOnAFreeLockLeavesItFree)
{
    ASSERT_TRUE(m_lock.create(false));
    EXPECT_FALSE(m_lock.isLocked());
    EXPECT_EQ(m_semaphore.value(), FREE);
    EXPECT_TRUE(m_lock.tryLock(false));
}

TEST_F(GlobalLockTest, CloseGivesBackAHeldLock)
{
    ASSERT_TRUE(m_lock.create(true));
    m_lock.close();
    EXPECT_EQ(m_semaphore.value(), FREE);
    EXPECT_FALSE(m_lock.isLocked());
}

TEST_F(GlobalLockTest, RemoveWithForceUnlinksAnyName)
{
    m_lock.remove(true);
    m_semaphore.makeExisting(FREE);
    m_lock.remove(true);
    EXPECT_FALSE(m_semaphore.exists());
}

TEST_F(GlobalLockTest, RemoveWithoutForceLeavesAnotherProgramsSemaphore)
{
    m_semaphore.makeExisting(FREE);
    ASSERT_TRUE(m_lock.open());
    m_lock.remove(false);
    EXPECT_TRUE(m_semaphore.exists());
}

struct DestructionCase {
    const char* description;
    bool existsBefore;
    std::function<void(GlobalLock&)> use;
    bool existsAfter;
};

void PrintTo(const DestructionCase& c, std::ostream* out) { *out << c.description; }

class GlobalLockDestructionTest : public ::testing::TestWithParam<DestructionCase> {};

TEST_P(GlobalLockDestructionTest, UnlinksOnlyWhatItCreatedOrClaimed)
{
    const DestructionCase& test = GetParam();
    SemaphoreTestName semaphore;
    if (test.existsBefore) {
        semaphore.makeExisting(FREE);
    }
    {
        GlobalLock lock(semaphore.name());
        test.use(lock);
    }
    EXPECT_EQ(semaphore.exists(), test.existsAfter);
    if (test.existsAfter) {
        EXPECT_EQ(semaphore.value(), FREE);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlobalLockDestructionTest,
    ::testing::Values(
        DestructionCase{"created", false, [](GlobalLock& lock) { lock.create(false); }, false},
        DestructionCase{"created and held", false, [](GlobalLock& lock) { lock.create(true); },
                        false},
        DestructionCase{"created then disowned", false,
                        [](GlobalLock& lock) {
                            lock.create(true);
                            lock.unlock(true);
                        },
                        true},
        DestructionCase{"opened", true, [](GlobalLock& lock) { lock.open(); }, true},
        DestructionCase{"opened and held", true,
                        [](GlobalLock& lock) {
                            lock.open();
                            lock.tryLock(false);
                        },
                        true},
        DestructionCase{"opened and claimed", true,
                        [](GlobalLock& lock) {
                            lock.open();
                            lock.tryLock(true);
                        },
                        false},
        DestructionCase{"never opened", true, [](GlobalLock&) {}, true},
        DestructionCase{"created then closed", false,
                        [](GlobalLock& lock) {
                            lock.create(false);
                            lock.close();
                        },
                        true}),
    [](const ::testing::TestParamInfo<DestructionCase>& info) {
        std::string name = info.param.description;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace
