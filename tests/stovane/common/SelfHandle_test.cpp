/*
 * Checks a handle that an object keeps to itself and from which shared pointers to that object are
 * made. Each test creates an object that sets a flag in its destructor, takes pointers through
 * share(), and watches the count and the flag. The count starts at 0, and the object is destroyed
 * when the last pointer goes.
 */
#include "common/SharedPtr.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// An object that keeps a handle to itself and tells when it is destroyed.
class SelfOwned {
public:
    explicit SelfOwned(bool& destroyed) : self(this), m_destroyed(destroyed) {}
    virtual ~SelfOwned() { m_destroyed = true; }

    Common::self_handle<SelfOwned> self;

private:
    bool& m_destroyed;
};

class SelfHandleTest : public ::testing::Test {
protected:
    bool destroyed_ = false;
};

TEST_F(SelfHandleTest, CountStartsAtZeroAndEveryPointerHandedOutSharesIt)
{
    // No delete follows: the pointers from share() own the object from the first one on.
    auto* object = new SelfOwned(destroyed_);
    EXPECT_EQ(object->self.use_count(), 0u);

    Common::shared_ptr<SelfOwned> first = object->self.share();
    Common::shared_ptr<SelfOwned> second = object->self.share();
    Common::shared_ptr<SelfOwned> copy = first;

    EXPECT_EQ(first.get(), object);
    EXPECT_EQ(object->self.use_count(), 3u);
    EXPECT_EQ(second.use_count(), 3u);
}

TEST_F(SelfHandleTest, LastPointerDestroysTheObjectOnce)
{
    auto* object = new SelfOwned(destroyed_);
    Common::shared_ptr<SelfOwned> first = object->self.share();
    Common::shared_ptr<SelfOwned> second = object->self.share();

    first.reset();
    EXPECT_FALSE(destroyed_);
    second.reset();
    EXPECT_TRUE(destroyed_);
}

TEST_F(SelfHandleTest, PointerToABaseSharesTheSameCount)
{
    // The handle knows the object only as SelfOwned, so the virtual destructor is what lets the
    // whole Derived be destroyed.
    struct Derived : SelfOwned {
        using SelfOwned::SelfOwned;
    };
    auto* object = new Derived(destroyed_);
    Common::shared_ptr<SelfOwned> held = object->self.share();

    held.reset();

    EXPECT_TRUE(destroyed_);
}

TEST_F(SelfHandleTest, ObjectNeverHandedOutFreesItsCountWithTheHandle)
{
    // LeakSanitizer reports the count cell if the handle leaves it behind.
    {
        // share() must not be called on this object, as the last pointer would then delete
        // something that lives on the stack.
        SelfOwned onStack(destroyed_);
        EXPECT_EQ(onStack.self.use_count(), 0u);
    }
    EXPECT_TRUE(destroyed_);
}

TEST_F(SelfHandleTest, PointersTakenOnSeveralThreadsKeepAnExactCount)
{
    auto* object = new SelfOwned(destroyed_);
    // Keeps the count at 1 or more. Without it, the count could fall to 0 between two rounds and
    // the object would be deleted while other threads still use it.
    Common::shared_ptr<SelfOwned> keeper = object->self.share();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([object] {
            for (int i = 0; i < 1000; ++i) {
                Common::shared_ptr<SelfOwned> held = object->self.share();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    EXPECT_EQ(keeper.use_count(), 1u);
    EXPECT_FALSE(destroyed_);
}

}  // namespace
