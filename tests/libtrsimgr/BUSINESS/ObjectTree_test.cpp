// The object tree over stand-in drivers: the tree walk, device classes enumerated from
// several threads, class discoverers.
#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "libtrsimgr/BUSINESS/ApiHandleTreeWalker.h"
#include "libtrsimgr/BUSINESS/ClassDiscoverer.h"
#include "libtrsimgr/BUSINESS/ReveVadRoot.h"
#include "standins/StandInMachine.h"

using namespace ReveVad;
using TrsimgrTest::standInMachine;

namespace {

class ObjectTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        TrsimgrTest::resetStandInMachine();
        standInMachine().controllers = {"A", "B", "C"};
        for (const char* name : {"A", "B", "C"})
            standInMachine().physicalDrives[name] = {"1", "2", "3", "4"};
        TrsimgrTest::installStandInDiscoverers();
        root = ReveVadRoot::instance();
        ASSERT_NE(root, nullptr);
    }

    void TearDown() override { TrsimgrTest::removeStandInDiscoverers(); }

    ReveVadAPIInterface* arrayClass()
    {
        void* deviceClass = nullptr;
        EXPECT_EQ(root->ReveVadOpenObject(ObjectType::hostArray, &deviceClass, nullptr, nullptr), Result::success);
        return ReveVadAPIInterface::fromHandle(deviceClass);
    }

    ReveVadRoot* root = nullptr;
};

// Records each visit and each end of a subtree.
class Recorder : public ApiHandlerOperation {
public:
    void operator()(ReveVadAPIInterface* node, bool matches) override
    {
        REVEVAD_OBJECT_INFO info{};
        std::uint32_t size = sizeof info;
        node->ReveVadGetObjectInfo(InfoCode::objectInfo, 0, &info, &size);
        events.push_back((matches ? "+" : "-") + std::to_string(info.objectType));
    }
    void pop() override { events.push_back("pop"); }

    std::vector<std::string> events;
};

} // namespace

TEST_F(ObjectTree, AWalkVisitsEachNodeBeforeItsChildrenAndSkipsAbsentOnes)
{
    standInMachine().controllers = {"A", "B"};
    void* found = nullptr;
    ASSERT_EQ(arrayClass()->ReveVadEnumObject(ObjectType::hostController, 0, &found, nullptr, nullptr), Result::success);
    standInMachine().controllers = {"B"};
    void* rescanned = nullptr;
    root->ReveVadOpenObject(ObjectType::hostArray | rescanFlag, &rescanned, nullptr, nullptr);
    Recorder recorder;
    ApiHandleTreeWalker()(arrayClass(), ObjectType::hostController, &recorder);
    // The class, then controller A's place (absent, skipped) and controller B.
    const std::vector<std::string> expected = {"-2", "+32768", "pop", "pop"};
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(ObjectTree, ThreadsEnumeratingAFreshTypeOfAClassListEachDeviceOnce)
{
    ReveVadAPIInterface* deviceClass = arrayClass();
    std::vector<std::set<void*>> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t) {
        threads.emplace_back([deviceClass, &seen, t] {
            for (std::int32_t index = 0;; ++index) {
                void* drive = nullptr;
                if (deviceClass->ReveVadEnumObject(ObjectType::physicalDisk, index, &drive, nullptr, nullptr)
                    != Result::success)
                    break;
                seen[t].insert(drive);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::set<void*> all;
    for (std::int32_t index = 0;; ++index) {
        void* drive = nullptr;
        if (deviceClass->ReveVadEnumObject(ObjectType::physicalDisk, index, &drive, nullptr, nullptr) != Result::success)
            break;
        EXPECT_TRUE(all.insert(drive).second);
    }
    EXPECT_EQ(all.size(), 12u);
}

TEST(ClassDiscoverer, AsksEachDriverDiscovererInTurn)
{
    struct Driver : ManageableDevice {
        explicit Driver(std::vector<int>& asked, int mark) : asked(asked), mark(mark) {}
        std::uint32_t objectType() const override { return ObjectType::none; }
        std::uint32_t classType() const override { return ObjectType::hostScsi; }
        std::string identifier() const override { return "driver"; }
        std::uint32_t funcDiscover(std::uint32_t, DeviceList&) override
        {
            asked.push_back(mark);
            return Result::commandFailed;
        }
        std::vector<int>& asked;
        int mark;
    };
    std::vector<int> asked;
    ClassDiscoverer discoverer(ObjectType::hostScsi);
    discoverer.AddDiscoverer(new Driver(asked, 1));
    discoverer.AddDiscoverer(new Driver(asked, 2));
    ManageableDevice::DeviceList found;
    EXPECT_EQ(discoverer.funcDiscover(ObjectType::hostController, found), Result::success);
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    EXPECT_EQ(discoverer.identifier(), "class 0x3");
    EXPECT_EQ(discoverer.objectType(), ObjectType::none);
    EXPECT_EQ(discoverer.classType(), ObjectType::hostScsi);
}
