#include "common/Thread.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace Sync = Common::Synchronization;

namespace {

// Records what ran and on which thread.
class RecordingBody : public Sync::Threadable {
public:
    void operator()() override { record("body"); }
    void afterRun() override { record("afterRun"); }

    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

private:
    void record(const char* event)
    {
        events.emplace_back(event);
        threads.push_back(std::this_thread::get_id());
    }
};

// Runs until released; tells when it has ended.
class GatedBody : public Sync::Threadable {
public:
    void operator()() override { release.get_future().wait(); }
    void afterRun() override { ended.set_value(); }

    std::promise<void> release;
    std::promise<void> ended;
};

// Uses the default afterRun.
class CountingBody : public Sync::Threadable {
public:
    void operator()() override { ++runs; }

    int runs = 0;
};

TEST(Thread, RunsTheBodyThenAfterRunOnItsOwnThread)
{
    RecordingBody body;
    Sync::Thread thread(body);
    thread.join();
    EXPECT_EQ(body.events, (std::vector<std::string>{"body", "afterRun"}));
    ASSERT_EQ(body.threads.size(), 2u);
    EXPECT_EQ(body.threads[0], body.threads[1]);
    EXPECT_NE(body.threads[0], std::this_thread::get_id());
}

TEST(Thread, SecondJoinReturnsAtOnce)
{
    CountingBody body;
    Sync::Thread thread(body);
    thread.join();
    thread.join();
    EXPECT_EQ(body.runs, 1);
}

TEST(Thread, HandlesAreEqualOnlyWhileAttachedToTheSameThread)
{
    CountingBody first;
    CountingBody second;
    Sync::Thread one(first);
    Sync::Thread two(second);
    EXPECT_TRUE(one == one);
    EXPECT_FALSE(one == two);
    one.join();
    EXPECT_FALSE(one == one);
    EXPECT_FALSE(one == two);
    EXPECT_FALSE(two == one);
    EXPECT_TRUE(two == two);
    two.join();
}

TEST(Thread, DestroyingAnUnjoinedHandleLeavesTheThreadRunning)
{
    // The body outlives the detached thread.
    static GatedBody body;
    std::future<void> ended = body.ended.get_future();
    {
        const Sync::Thread thread(body);
    }
    body.release.set_value();
    ended.wait();
    SUCCEED();
}

} // namespace
