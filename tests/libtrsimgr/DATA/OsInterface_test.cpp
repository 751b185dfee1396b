// The choice of the operating-system node; it is made once per process, so each case runs
// in a child process of its own.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "libtrsimgr/DATA/OsInterface.h"
#include "standins/ChildProcess.h"

using OperatingSystem::OsInterface;

namespace {

std::atomic<int> choices{0};
std::atomic<bool> refuse{false};

// An operating-system node that offers nothing; only its identity matters here.
class BareOs : public OsInterface {
public:
    boost::shared_ptr<OperatingSystem::Mutex> createMutex() const override { return {}; }
    ReveVadThreadSafeSharedPtr<OperatingSystem::AsynExecutor> createAsynExecutor() const override { return {}; }
    ReveVadThreadSafeSharedPtr<OperatingSystem::TimeService> createTimeService() const override { return {}; }
};

// A slow chooser, so that first callers arrive while it runs.
OsInterface* slowChoice()
{
    ++choices;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (refuse)
        return nullptr;
    static BareOs* const os = new BareOs;
    return os;
}

} // namespace

TEST(OsInterfaceChoice, RunsOnceWhenTwoThreadsMakeTheFirstCall)
{
    EXPECT_EQ(TrsimgrTest::runInChild([] {
                  OsInterface::setSource(&slowChoice);
                  OsInterface* seen[2] = {};
                  std::thread first([&] { seen[0] = OsInterface::instance(); });
                  std::thread second([&] { seen[1] = OsInterface::instance(); });
                  first.join();
                  second.join();
                  EXPECT_NE(seen[0], nullptr);
                  EXPECT_EQ(seen[0], seen[1]);
                  EXPECT_EQ(OsInterface::instance(), seen[0]);
                  EXPECT_EQ(choices, 1);
              }),
              0);
}

TEST(OsInterfaceChoice, AFailedChoiceIsAnsweredToItsWaitersAndTriedAgainLater)
{
    EXPECT_EQ(TrsimgrTest::runInChild([] {
                  refuse = true;
                  OsInterface::setSource(&slowChoice);
                  static BareOs marker;
                  OsInterface* seen[2] = {&marker, &marker};
                  std::thread first([&] { seen[0] = OsInterface::instance(); });
                  std::thread second([&] { seen[1] = OsInterface::instance(); });
                  first.join();
                  second.join();
                  EXPECT_EQ(seen[0], nullptr);
                  EXPECT_EQ(seen[1], nullptr);
                  EXPECT_LE(choices, 2);
                  const int before = choices;
                  refuse = false;
                  EXPECT_NE(OsInterface::instance(), nullptr);
                  EXPECT_EQ(choices, before + 1);
              }),
              0);
}

TEST(OsInterfaceChoice, WithoutAChooserThereIsNoNode)
{
    EXPECT_EQ(TrsimgrTest::runInChild([] { EXPECT_EQ(OsInterface::instance(), nullptr); }), 0);
}
