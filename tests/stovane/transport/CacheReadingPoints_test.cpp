#include "FakeLibrary.h"

#include "interface/CacheModNames.h"
#include "schema/ArrayController.h"
#include "schema/ModRoot.h"
#include "transport/CacheReadingPoints.h"
#include "transport/CacheStore.h"
#include "transport/CachedObjectAccess.h"
#include "operations/cache/OnBeforeReenumerateHandler.h"
#include "operations/cache/WriteCacheSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

using namespace TransportTest;
using namespace CacheMod;
namespace Names = Interface::CacheMod::ArrayController;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr std::uint8_t STATUS = 0x12;
constexpr std::uint32_t BYPASS = 1;

// A controller with an inheriting logical drive, enumerated through the cache while a
// reading point is in force, as a command of the shell finds them.
class CacheReadingPoints : public FakeLibraryTest {
protected:
    void SetUp() override
    {
        cacheModStartReadingPoint();
        FakeLibraryTest::SetUp();
        FakeReveVad::Node& hostArray = model->addClass(2);
        FakeReveVad::Node& node = model->addChild(hostArray, 0x8000);
        FakeReveVad::Node& drive = model->addChild(node, 0x8003);
        node.tolkReplies[STATUS] = {0, FakeReveVad::Bytes(64, 7), 0, 0};
        drive.tolkReplies[STATUS] = node.tolkReplies[STATUS];
        controllerHandle = enumerate(openClass(0x4002), 0x8000, 1).at(0);
        _CACHEMOD_DEVICE_SETTINGS own;
        own.handle = controllerHandle;
        own.deviceCache = SettingCode::ON;
        cacheModDeviceSettings(&own);
        driveHandle = enumerate(controllerHandle, 0x8003, 1).at(0);
        root = (new Schema::ModRoot)->GetSharedPtr();
        controller = DevicePtr(new Schema::ArrayController(controllerHandle, 0, 32, 128, "A"));
        root->PublishDevice(controller);
        model->calls.clear();
    }

    // The controller reads its status through the handle; the sends it took.
    std::size_t readStatus(IMHandle handle)
    {
        const std::size_t before = sends();
        TolkSend send;
        send.opcode = STATUS;
        send.data = FakeReveVad::Bytes(64);
        EXPECT_EQ(send.send(handle), 0U);
        return sends() - before;
    }

    void reenumerate() { OnBeforeReenumerateHandler().OnDeviceEvent(controller); }

    std::size_t sends() const { return model->count("ReveVadControlObject"); }

    IMHandle controllerHandle = 0;
    IMHandle driveHandle = 0;
    DevicePtr root;
    DevicePtr controller;
};

struct Between {
    const char* name;
    std::function<void(IMHandle controller, IMHandle drive)> action;
    // The sends of the same read after the re-enumeration.
    std::size_t sendsAfter;
};

void writeTo(IMHandle handle, std::uint32_t flags)
{
    TolkSend write;
    write.opcode = 0x26;
    write.direction = 2;
    write.flags = flags;
    write.send(handle);
}

TEST_F(CacheReadingPoints, AReenumerationReadsAgainOnlyWhatMayHaveChangedSinceTheReadsOfThePoint)
{
    const Between cases[] = {
        {"nothing between: the reply of this point stays", [](IMHandle, IMHandle) {}, 0},
        {"a new command", [](IMHandle, IMHandle) { cacheModStartReadingPoint(); }, 1},
        {"a write to the controller", [](IMHandle controller, IMHandle) { writeTo(controller, 0); }, 1},
        {"a write that bypasses the cache", [](IMHandle controller, IMHandle) { writeTo(controller, BYPASS); }, 1},
        {"a write to another device", [](IMHandle, IMHandle drive) { writeTo(drive, BYPASS); }, 1},
        {"an information write",
         [](IMHandle controller, IMHandle) {
             std::array<std::uint8_t, 8> record{};
             std::uint32_t size = record.size();
             cacheModSetObjectInfo(controller, 0x6001, 0, record.data(), &size);
         },
         1},
    };
    for (const Between& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_EQ(readStatus(controllerHandle), 1U);
        c.action(controllerHandle, driveHandle);
        reenumerate();
        EXPECT_EQ(readStatus(controllerHandle), c.sendsAfter);
    }
}

TEST_F(CacheReadingPoints, AnInheritorsReplyOfAnEarlierPointEmptiesTheControllerToo)
{
    ASSERT_EQ(readStatus(driveHandle), 1U);
    cacheModStartReadingPoint();
    cacheStateOf(controllerHandle).clearCaches();
    ASSERT_EQ(readStatus(controllerHandle), 1U);
    reenumerate();
    EXPECT_EQ(findCacheState(controllerHandle)->entryCount(), 0U);
    EXPECT_EQ(findCacheState(driveHandle)->entryCount(), 0U);
}

TEST_F(CacheReadingPoints, AStoredScsiReplyIsReadAgainWithTheRest)
{
    ASSERT_EQ(readStatus(controllerHandle), 1U);
    cacheStateOf(controllerHandle).scsiReadCache[_SCSI_KEY{}];
    reenumerate();
    EXPECT_EQ(findCacheState(controllerHandle)->entryCount(), 0U);
}

TEST_F(CacheReadingPoints, TheClearOfTheSettingsOperationKeepsTheRepliesOfThePoint)
{
    ASSERT_EQ(readStatus(controllerHandle), 1U);
    const auto clear = [&] {
        Operations::WriteCacheSettings settings;
        settings.SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::Attribute(Names::ATTR_NAME_DEVICE_CACHE, Core::AttributeValue(Names::ATTR_VALUE_DEVICE_CACHE_ENABLED))));
        settings.SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET, Core::Attribute(Names::ATTR_NAME_CLEAR_DEVICE_CACHE,
                                                               Core::AttributeValue(Names::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE))));
        EXPECT_TRUE(settings.Visit(controller.get()).IsSuccess());
    };
    clear();
    EXPECT_EQ(readStatus(controllerHandle), 0U);
    cacheModStartReadingPoint();
    clear();
    EXPECT_EQ(readStatus(controllerHandle), 1U);
}

} // namespace
