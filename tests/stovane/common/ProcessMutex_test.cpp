/*
 * Checks two lock types and the scoped lock that wraps them, mostly by asking from a second thread
 * whether a lock is free. The typed fixture runs the scoped-lock tests on both types. The tests
 * after it use the recursive type alone and follow its hold count through nested locks, unlocks by
 * a thread that is not the holder, and unlocks of a free lock.
 */
#include "common/ProcessMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace Sync = Common::Synchronization;

namespace {

// Whether another thread could take the lock at once (it gives it back straight away).
template <typename MutexType>
bool freeForOtherThread(MutexType& mutex)
{
    bool taken = false;
    // The question needs a thread of its own, because a recursive lock would let its holder in
    // again and so look free. The same thread must also give it back, since only the holder's
    // unlock counts.
    std::thread other([&] {
        taken = mutex.tryLock();
        if (taken) {
            mutex.unlock();
        }
    });
    other.join();
    return taken;
}

template <typename MutexType>
class ScopedLockTest : public ::testing::Test {
protected:
    // Leaves the block holding the lock by an early return or at its end.
    void holdThenLeave(bool early)
    {
        const Sync::ScopedMutexLock<MutexType> hold(m_mutex);
        if (early) {
            return;
        }
        // A plain int on purpose: without the lock, increments from several threads could overlap
        // and be lost.
        ++m_counter;
    }

    MutexType m_mutex;
    int m_counter = 0;
};

using MutexTypes = ::testing::Types<Sync::ProcessMutex, Sync::RecursiveProcessMutex>;
TYPED_TEST_SUITE(ScopedLockTest, MutexTypes);

TYPED_TEST(ScopedLockTest, HoldsForTheBlockAndReleasesOnEveryPath)
{
    {
        const Sync::ScopedMutexLock<TypeParam> hold(this->m_mutex);
        EXPECT_FALSE(freeForOtherThread(this->m_mutex));
    }
    EXPECT_TRUE(freeForOtherThread(this->m_mutex));
    for (const bool early : {true, false}) {
        this->holdThenLeave(early);
        EXPECT_TRUE(freeForOtherThread(this->m_mutex)) << "early return: " << early;
    }
}

TYPED_TEST(ScopedLockTest, SerialisesThreads)
{
    constexpr int THREADS = 4;
    constexpr int ROUNDS = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([this] {
            for (int round = 0; round < ROUNDS; ++round) {
                this->holdThenLeave(false);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // 4 threads times 2000 rounds must give exactly 8000.
    EXPECT_EQ(this->m_counter, THREADS * ROUNDS);
}

TEST(RecursiveProcessMutex, IsFreeOnlyAfterAsManyUnlocksAsLocks)
{
    Sync::RecursiveProcessMutex mutex;
    for (int i = 0; i < 3; ++i) {
        mutex.lock();
    }
    mutex.unlock();
    // Three locks less two unlocks leave a count of 1, so this thread is still the holder.
    mutex.unlock();

    std::promise<void> aboutToLock;
    std::atomic<bool> acquired{false};
    bool triedWhileHeld = true;
    std::thread waiter([&] {
        triedWhileHeld = mutex.tryLock();
        // Signalled only after triedWhileHeld is written, so the main thread can read it once the
        // wait returns.
        aboutToLock.set_value();
        mutex.lock();
        acquired = true;
        mutex.unlock();
    });
    aboutToLock.get_future().wait();
    EXPECT_FALSE(triedWhileHeld);
    // Holds however the threads are scheduled, as the last unlock comes only on the next line.
    EXPECT_FALSE(acquired);
    mutex.unlock();
    waiter.join();

    EXPECT_TRUE(acquired);
    // The waiter's one unlock freed it: it held it with a count of 1.
    EXPECT_TRUE(freeForOtherThread(mutex));
}

TEST(RecursiveProcessMutex, UnlockByAnotherThreadChangesNothing)
{
    Sync::RecursiveProcessMutex mutex;
    mutex.lock();
    mutex.lock();
    std::thread([&] { mutex.unlock(); }).join();
    // Takes the count from 2 to 1. Had the other thread's unlock counted, this one would already
    // free the lock and the next check would fail.
    mutex.unlock();
    EXPECT_FALSE(freeForOtherThread(mutex));
    mutex.unlock();
    EXPECT_TRUE(freeForOtherThread(mutex));
}

TEST(RecursiveProcessMutex, UnlockOfAFreeLockLeavesItFree)
{
    Sync::RecursiveProcessMutex mutex;
    mutex.unlock();
    mutex.unlock();
    EXPECT_TRUE(freeForOtherThread(mutex));
    mutex.lock();
    EXPECT_FALSE(freeForOtherThread(mutex));
    mutex.unlock();
    EXPECT_TRUE(freeForOtherThread(mutex));
}

TEST(RecursiveProcessMutex, TryLockReentersForTheHolder)
{
    Sync::RecursiveProcessMutex mutex;
    ASSERT_TRUE(mutex.tryLock());
    ASSERT_TRUE(mutex.tryLock());
    mutex.unlock();
    EXPECT_FALSE(freeForOtherThread(mutex));
    mutex.unlock();
    EXPECT_TRUE(freeForOtherThread(mutex));
}

TEST(RecursiveProcessMutex, NestedScopedLocksOnOneThread)
{
    Sync::RecursiveProcessMutex mutex;
    {
        const Sync::ScopedMutexLock<Sync::RecursiveProcessMutex> outer(mutex);
        {
            const Sync::ScopedMutexLock<Sync::RecursiveProcessMutex> inner(mutex);
        }
        EXPECT_FALSE(freeForOtherThread(mutex));
    }
    EXPECT_TRUE(freeForOtherThread(mutex));
}

} // namespace
