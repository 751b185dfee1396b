#include "transport/CommandProfiling.h"
#include "transport/ConcreteC5PassThroughDevice.h"
#include "transport/ConcreteIMDevice.h"
#include "transport/ConcretePassThruDevice.h"
#include "transport/ConcreteSCSIDevice.h"
#include "transport/ConcreteTOLKDevice.h"

#include "stovane/common/FakeSynchronizationClock.h"
#include "stovane/transport/RecordingRouter.h"
#include "support/RecordingOutputStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using TestSupport::RecordingRouter;
using TestSupport::RoutedCall;

namespace {

constexpr IMHandle HANDLE = 0x40;

// The cache bytes every request type carries.
struct CacheBytes {
    bool noCacheStore;
    bool bypassCacheLookup;
    bool cacheFlag4;
};

template <class Request>
Request withCacheBytes(const CacheBytes& bytes)
{
    Request request;
    request.noCacheStore = bytes.noCacheStore;
    request.bypassCacheLookup = bytes.bypassCacheLookup;
    request.cacheFlag4 = bytes.cacheFlag4;
    return request;
}

// One kind of sending device: sends a request with the given cache bytes and answers the
// send result and the request's low-level status.
struct Sender {
    const char* name;
    std::function<bool(const CacheBytes&, std::uint32_t& lowLevelStatus)> send;
    // The debug-log line of a send with profiling on; empty: none.
    std::string profilingLine;
};

const std::vector<Sender>& senders()
{
    static const std::vector<Sender> all{
        {"controller",
         [](const CacheBytes& bytes, std::uint32_t& lowLevel) {
             ConcreteTOLKDevice device(HANDLE, 0, 32, 128);
             auto request = withCacheBytes<TolkRequest>(bytes);
             request.opcode = 0x64;
             const bool result = device.sendRequest(request);
             lowLevel = request.lowLevelStatus;
             return result;
         },
         "Opcode 100 took 1.500000 seconds"},
        {"SCSI",
         [](const CacheBytes& bytes, std::uint32_t& lowLevel) {
             ConcreteSCSIDevice device(HANDLE);
             auto request = withCacheBytes<ScsiRequest>(bytes);
             const bool result = device.sendRequest(request);
             lowLevel = request.lowLevelStatus;
             return result;
         },
         "SCSI Command took 1.500000 seconds"},
        {"ATA",
         [](const CacheBytes& bytes, std::uint32_t& lowLevel) {
             ConcreteIMDevice device(HANDLE);
             auto request = withCacheBytes<IMRequest>(bytes);
             const bool result = device.sendRequest(request);
             lowLevel = request.lowLevelStatus;
             return result;
         },
         "SCSI Command took 1.500000 seconds"},
        {"pass-through",
         [](const CacheBytes& bytes, std::uint32_t& lowLevel) {
             ConcretePassThruDevice device({HANDLE, 1, 2});
             auto request = withCacheBytes<ScsiRequest>(bytes);
             const bool result = device.sendRequest(request);
             lowLevel = request.lowLevelStatus;
             return result;
         },
         "SCSI Command took 1.500000 seconds"},
        {"0xC5 pass-through",
         [](const CacheBytes& bytes, std::uint32_t& lowLevel) {
             ConcreteC5PassThroughDevice device(HANDLE, 3);
             auto request = withCacheBytes<ScsiRequest>(bytes);
             const bool result = device.sendRequest(request);
             lowLevel = request.lowLevelStatus;
             return result;
         },
         ""},
    };
    return all;
}

class DeviceSendsTest : public ::testing::Test {
protected:
    void TearDown() override { Interface::CommandMod::m_enableProfiling = false; }

    // Each send takes 1.5 processor seconds.
    void takeTimeInEverySend()
    {
        router.controlReply = [this](void*) { clock.processor += 1500000; };
    }

    RecordingRouter router;
    FakeSynchronizationClock clock;
};

TEST_F(DeviceSendsTest, CacheBytesBecomeTheRouterFlags)
{
    const struct {
        CacheBytes bytes;
        std::uint32_t flags;
    } cases[] = {
        {{false, false, false}, 0}, {{true, false, false}, 2}, {{false, true, false}, 1},
        {{false, false, true}, 4},  {{true, true, false}, 3},  {{true, false, true}, 6},
        {{false, true, true}, 5},   {{true, true, true}, 7},
    };
    for (const Sender& sender : senders()) {
        for (const auto& c : cases) {
            router.calls.clear();
            std::uint32_t lowLevel = 0;
            sender.send(c.bytes, lowLevel);
            EXPECT_EQ(router.control().flags, c.flags) << sender.name;
        }
    }
}

TEST_F(DeviceSendsTest, WithProfilingOnEachSendLogsItsProcessorTime)
{
    Interface::CommandMod::m_enableProfiling = true;
    takeTimeInEverySend();
    for (const Sender& sender : senders()) {
        TestSupport::RecordedDebugLog log;
        std::uint32_t lowLevel = 0;
        sender.send({}, lowLevel);
        const auto expected = sender.profilingLine.empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{sender.profilingLine};
        EXPECT_EQ(log.sink().logMessages(), expected) << sender.name;
    }
}

TEST_F(DeviceSendsTest, FailedSendsAreLoggedToo)
{
    Interface::CommandMod::m_enableProfiling = true;
    takeTimeInEverySend();
    router.controlResult = 0x80000006;
    for (const Sender& sender : senders()) {
        TestSupport::RecordedDebugLog log;
        std::uint32_t lowLevel = 0;
        EXPECT_FALSE(sender.send({}, lowLevel)) << sender.name;
        EXPECT_EQ(lowLevel, 0x80000006U) << sender.name;
        EXPECT_EQ(log.sink().logMessages().size(), sender.profilingLine.empty() ? 0U : 1U) << sender.name;
    }
}

TEST_F(DeviceSendsTest, ASendThatTookNoMeasurableTimeLogsZero)
{
    Interface::CommandMod::m_enableProfiling = true;
    TestSupport::RecordedDebugLog log;
    std::uint32_t lowLevel = 0;
    senders().front().send({}, lowLevel);
    EXPECT_EQ(log.sink().logMessages(), std::vector<std::string>{"Opcode 100 took 0.000000 seconds"});
}

TEST_F(DeviceSendsTest, WithProfilingOffNothingIsLogged)
{
    takeTimeInEverySend();
    TestSupport::RecordedDebugLog log;
    for (const Sender& sender : senders()) {
        std::uint32_t lowLevel = 0;
        sender.send({}, lowLevel);
    }
    EXPECT_TRUE(log.sink().logMessages().empty());
}

TEST_F(DeviceSendsTest, PassThruWithoutControllerStillLogs)
{
    Interface::CommandMod::m_enableProfiling = true;
    TestSupport::RecordedDebugLog log;
    ConcretePassThruDevice device;
    ScsiRequest request;
    EXPECT_FALSE(device.sendRequest(request));
    EXPECT_EQ(log.sink().logMessages(), std::vector<std::string>{"SCSI Command took 0.000000 seconds"});
}

TEST(CommandRouter, UntilARouterIsInstalledEveryCallAnswersNotInitialised)
{
    CommandRouter& router = commandRouter();
    std::uint32_t size = 12;
    std::uint8_t buffer[12] = {};
    EXPECT_EQ(router.cacheModControlObject(HANDLE, 0x8001, 1, 0, buffer, &size, nullptr, 0), 0x80000003U);
    EXPECT_EQ(router.cacheModGetObjectInfo(HANDLE, 8, 0, buffer, &size), 0x80000003U);
    EXPECT_EQ(router.cacheModSetObjectInfo(HANDLE, 0x6001, 0, buffer, &size), 0x80000003U);

    for (const Sender& sender : senders()) {
        std::uint32_t lowLevel = 0;
        EXPECT_FALSE(sender.send({}, lowLevel)) << sender.name;
        EXPECT_EQ(lowLevel, 0x80000003U) << sender.name;
    }
}

TEST(CommandRouter, RemovingTheInstalledRouterRestoresTheDefault)
{
    {
        RecordingRouter router;
        EXPECT_EQ(&commandRouter(), &router);
    }
    std::uint32_t size = 0;
    EXPECT_EQ(commandRouter().cacheModGetObjectInfo(HANDLE, 8, 0, nullptr, &size), 0x80000003U);
}

} // namespace
