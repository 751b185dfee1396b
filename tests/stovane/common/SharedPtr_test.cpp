/*
 * Checks the counting and the ownership of the shared pointer. Probe objects add to a counter
 * owned by the fixture when they are destroyed, so a test sees both a missing and a double
 * destruction. The tests copy, assign, reset and convert pointers on one thread, then copy them on
 * several at once.
 */
#include "common/SharedPtr.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Counts its destructions in a counter the test owns.
class Probe {
public:
    explicit Probe(int& destroyed) : destroyed_(destroyed) {}
    virtual ~Probe() { ++destroyed_; }

private:
    int& destroyed_;
};

class DerivedProbe : public Probe {
public:
    using Probe::Probe;
};

class SharedPtrTest : public ::testing::Test {
protected:
    int destroyed_ = 0;
};

TEST_F(SharedPtrTest, LastOfThreeCopiesDestroysOnce)
{
    // The pointers themselves are on the heap so that the test can end them in an order of its
    // choosing: first, third, then second.
    auto* first = new Common::shared_ptr<Probe>(new Probe(destroyed_));
    auto* second = new Common::shared_ptr<Probe>(*first);
    auto* third = new Common::shared_ptr<Probe>(*second);
    EXPECT_EQ(first->use_count(), 3u);
    delete first;
    delete third;
    EXPECT_EQ(destroyed_, 0);
    EXPECT_EQ(second->use_count(), 1u);
    delete second;
    EXPECT_EQ(destroyed_, 1);
}

TEST_F(SharedPtrTest, AssigningACopyOfItselfKeepsTheCount)
{
    Common::shared_ptr<Probe> owner(new Probe(destroyed_));
    Common::shared_ptr<Probe> copy(owner);
    owner = copy;
    const Common::shared_ptr<Probe>& self = owner;
    // The reference hides a true self-assignment. Releasing the old object before taking the new
    // one would be dangerous if this were the last pointer; the count must stay at 2.
    owner = self;
    EXPECT_EQ(owner.use_count(), 2u);
    EXPECT_EQ(destroyed_, 0);
}

TEST_F(SharedPtrTest, AssignmentReleasesThePreviousObject)
{
    Common::shared_ptr<Probe> target(new Probe(destroyed_));
    Common::shared_ptr<Probe> source(new Probe(destroyed_));
    // The target was the only owner of its first object, so that one goes at once, and the count
    // of the source's object rises to 2.
    target = source;
    EXPECT_EQ(destroyed_, 1);
    EXPECT_EQ(target.get(), source.get());
    EXPECT_EQ(source.use_count(), 2u);
}

TEST_F(SharedPtrTest, EmptyPointerHasACountOfItsOwn)
{
    Common::shared_ptr<Probe> empty;
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_FALSE(empty);
    // An empty pointer counts itself, so the count is 1 and not 0, and a copy of it shares that
    // count.
    EXPECT_EQ(empty.use_count(), 1u);
    Common::shared_ptr<Probe> other;
    other = empty;
    EXPECT_EQ(empty.use_count(), 2u);
    EXPECT_TRUE(other == empty);
}

TEST_F(SharedPtrTest, BasePointerDestroysTheDerivedObject)
{
    Common::shared_ptr<DerivedProbe> derived(new DerivedProbe(destroyed_));
    {
        Common::shared_ptr<Probe> base(derived);
        EXPECT_EQ(derived.use_count(), 2u);
        EXPECT_TRUE(base == derived);
        // Leaves base as the last owner, so the object is later destroyed through a Probe pointer.
        derived.reset();
    }
    EXPECT_EQ(destroyed_, 1);
    // After reset, derived is an empty pointer with a new count of its own.
    EXPECT_EQ(derived.use_count(), 1u);
}

TEST_F(SharedPtrTest, CopiesAcrossThreadsKeepTheCountExact)
{
    Common::shared_ptr<Probe> owner(new Probe(destroyed_));
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        // Captured by value, so each thread works from its own copy and raises the shared count by
        // one while it runs.
        workers.emplace_back([owner] {
            for (int i = 0; i < 10000; ++i) {
                Common::shared_ptr<Probe> copy(owner);
                Common::shared_ptr<Probe> other;
                // Drops the count that other had as an empty pointer and joins that of copy, so
                // each round exercises both release and acquire.
                other = copy;
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(owner.use_count(), 1u);
    EXPECT_EQ(destroyed_, 0);
    owner.reset();
    EXPECT_EQ(destroyed_, 1);
}

}  // namespace
