/*
 * Exercises the shared pointer that counts its references and the mutex that guards such shared
 * state. Pointees raise an outside counter from their destructor, so a test can tell whether an
 * object was deleted, how often, and at which release. Copies, assignments and releases are tried
 * on one thread, from inside a destructor, and on eight threads at once. The mutex test shows that
 * its owner may take it repeatedly and must release it as often.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "libtrsimgr/DATA/ReveVadMutex.h"
#include "libtrsimgr/DATA/ReveVadThreadSafeSharedPtr.h"

namespace {

struct Counted {
    explicit Counted(std::atomic<int>& deleted) : deleted(deleted) {}
    ~Counted() { ++deleted; }
    // A reference to a counter outside the object, so the count can still be read after the
    // deletion.
    std::atomic<int>& deleted;
};

using Ptr = ReveVadThreadSafeSharedPtr<Counted>;

// Holds a reference to another object and releases it from its destructor, as chain nodes
// and devices do while the lock of their own kind is held.
struct Holder {
    ~Holder() { inner.release(); }
    ReveVadThreadSafeSharedPtr<Holder> inner;
};

} // namespace

TEST(ReveVadThreadSafeSharedPtr, TheLastReferenceDeletesThePointeeOnce)
{
    std::atomic<int> deleted{0};
    {
        Ptr first(new Counted(deleted));
        Ptr second(first);
        Ptr third;
        third = second;
        EXPECT_EQ(first.useCount(), 3u);
        first.release();
        EXPECT_EQ(first.get(), nullptr);
        // A released pointer is null but reports 1, not 0, so useCount() cannot be used to test
        // for an empty one.
        EXPECT_EQ(first.useCount(), 1u);
        second.release();
        EXPECT_EQ(deleted, 0);
        third.release();
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(third.useCount(), 1u);
    }
    EXPECT_EQ(deleted, 1);
}

TEST(ReveVadThreadSafeSharedPtr, AssigningAnotherPointeeDropsTheOldOne)
{
    std::atomic<int> deleted{0};
    Ptr kept(new Counted(deleted));
    Ptr other(new Counted(deleted));
    kept = other;
    EXPECT_EQ(deleted, 1);
    // Self-assignment must neither drop the pointee nor count it twice: kept and other still make
    // 2.
    kept = kept;
    EXPECT_EQ(kept.useCount(), 2u);
}

TEST(ReveVadThreadSafeSharedPtr, APointeeMayReleaseReferencesOfItsKindWhileItIsDeleted)
{
    ReveVadThreadSafeSharedPtr<Holder> outer(new Holder);
    outer->inner = ReveVadThreadSafeSharedPtr<Holder>(new Holder);
    // Deleting the outer Holder releases inner in the middle of this release. A lock that its
    // owner cannot take again would deadlock here.
    outer.release();
    EXPECT_EQ(outer.get(), nullptr);
}

TEST(ReveVadThreadSafeSharedPtr, ThreadsCopyingAndReleasingOneReferenceDeleteItOnce)
{
    std::atomic<int> deleted{0};
    Ptr shared(new Counted(deleted));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&shared] {
            for (int i = 0; i < 500; ++i) {
                // Both references of a round end with it, so after 8 times 500 rounds the original
                // one is left alone.
                Ptr copy(shared);
                Ptr another;
                another = copy;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(shared.useCount(), 1u);
    shared.release();
    EXPECT_EQ(deleted, 1);
}

TEST(ReveVadMutex, TheHolderMayTakeItAgainAndFreesItWithItsLastRelease)
{
    ReveVadMutex mutex;
    EXPECT_EQ(mutex.marker(), ReveVadMutex::aliveMarker);
    mutex.Take();
    mutex.Take();
    // One of two takes is given back, so the mutex is still held and the other thread has to wait
    // for the second release.
    mutex.Release();
    std::atomic<bool> taken{false};
    std::thread other([&] {
        ReveVadLock lock(mutex);
        taken = true;
    });
    EXPECT_FALSE(taken);
    mutex.Release();
    other.join();
    EXPECT_TRUE(taken);
}
