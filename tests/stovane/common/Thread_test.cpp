#include "common/Thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <list>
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

// Longest a test waits for another thread; past it the wait counts as a hang.
constexpr std::chrono::seconds HANG_BOUND{20};

// Runs until released, or until the bound passes; tells when it has ended and whether it
// was released.
class GatedBody : public Sync::Threadable {
public:
    void operator()() override { m_released = release.get_future().wait_for(HANG_BOUND) == std::future_status::ready; }
    void afterRun() override { ended.set_value(m_released); }

    std::promise<void> release;
    std::promise<bool> ended;

private:
    bool m_released = false;
};

// A body for a thread that is never joined: it lives to the end of the process, so that the
// thread may touch it for as long as it runs.
GatedBody& bodyOutlivingItsThread()
{
    static auto* const bodies = new std::list<GatedBody>;
    return bodies->emplace_back();
}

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
    GatedBody& body = bodyOutlivingItsThread();
    std::future<bool> ended = body.ended.get_future();
    {
        const Sync::Thread thread(body);
    }
    EXPECT_EQ(ended.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
        << "destroying the handle waited for the thread";
    body.release.set_value();
    ASSERT_EQ(ended.wait_for(HANG_BOUND), std::future_status::ready) << "the detached thread never ended";
    EXPECT_TRUE(ended.get()) << "the thread ended before it was released";
}

} // namespace
