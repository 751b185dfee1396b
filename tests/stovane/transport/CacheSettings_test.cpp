#include "FakeLibrary.h"

#include "transport/CacheStore.h"

#include <gtest/gtest.h>

namespace {

using namespace TransportTest;
using namespace CacheMod;

constexpr std::uint8_t ASK = SettingCode::ASK;
constexpr std::uint8_t OFF = SettingCode::OFF;
constexpr std::uint8_t ON = SettingCode::ON;

struct ModuleCase {
    bool moduleOnBefore;
    _CACHEMOD_SETTINGS request;
    _CACHEMOD_SETTINGS answer;
};

void PrintTo(const ModuleCase& c, std::ostream* out)
{
    const auto word = [](std::uint8_t code) { return code == ON ? " on" : code == OFF ? " off" : " ask"; };
    const _CACHEMOD_SETTINGS& asked = c.request;
    *out << "module " << (c.moduleOnBefore ? "on" : "off") << ", asked" << word(asked.cacheMod) << word(asked.virtualState)
         << word(asked.deviceCacheDefault) << word(asked.inheritance);
}

class ModuleSettings : public FakeLibraryTest, public testing::WithParamInterface<ModuleCase> {};

TEST_P(ModuleSettings, AnswersAndSwitchesAsAsked)
{
    const ModuleCase& c = GetParam();
    if (!c.moduleOnBefore)
        switchCacheOff();
    else
        restartCache(false, false, false);
    _CACHEMOD_SETTINGS settings = c.request;
    EXPECT_EQ(cacheModModuleSettings(&settings), 0U);
    EXPECT_EQ(settings.cacheMod, c.answer.cacheMod);
    EXPECT_EQ(settings.virtualState, c.answer.virtualState);
    EXPECT_EQ(settings.deviceCacheDefault, c.answer.deviceCacheDefault);
    EXPECT_EQ(settings.inheritance, c.answer.inheritance);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ModuleSettings,
    testing::Values(ModuleCase{false, {ASK, ASK, ASK, ASK}, {OFF, OFF, OFF, OFF}},
                    ModuleCase{false, {ON, ON, ASK, ASK}, {ON, ON, OFF, OFF}},
                    ModuleCase{false, {ASK, ON, ASK, ASK}, {OFF, ON, OFF, OFF}},
                    ModuleCase{true, {OFF, ASK, ASK, ASK}, {OFF, OFF, OFF, OFF}}));

TEST_F(ModuleSettings, ASwitchRequestedWhileTheModuleIsOffIsDropped)
{
    switchCacheOff();
    _CACHEMOD_SETTINGS request{ASK, ON, ON, ON};
    cacheModModuleSettings(&request);
    _CACHEMOD_SETTINGS asked;
    cacheModModuleSettings(&asked);
    EXPECT_EQ(asked.virtualState, OFF);
    EXPECT_EQ(asked.deviceCacheDefault, OFF);
    EXPECT_EQ(cacheModModuleSettings(nullptr), 0x80000005U);
}

TEST_F(ModuleSettings, SwitchingOffEmptiesEverythingAndTurnsTheLibrarysRescanBackOn)
{
    model->optionResult = 0;
    model->optionValue = 0;
    cacheStateOf(42).tolkReadCache[1];
    cacheStore().handleTree.addKey(42);
    _CACHEMOD_SETTINGS asOn{ON, ASK, ASK, ASK};
    cacheModModuleSettings(&asOn);
    EXPECT_NE(findCacheState(42), nullptr) << "asking for on while on loses nothing";
    switchCacheOff();
    EXPECT_TRUE(cacheStore().states.empty());
    EXPECT_FALSE(cacheStore().handleTree.isKey(42));
    EXPECT_EQ(model->optionValue, 1U);
}

class DeviceSettings : public FakeLibraryTest {
protected:
    void SetUp() override
    {
        FakeLibraryTest::SetUp();
        FakeReveVad::Node& hostArray = model->addClass(2);
        FakeReveVad::Node& controller = model->addChild(hostArray, 0x8000);
        FakeReveVad::Node& inheriting = model->addChild(controller, 0x8003);
        FakeReveVad::Node& own = model->addChild(controller, 0x8003);
        model->addChild(inheriting, 0x8005);
        model->addChild(own, 0x8005);
        classHandle = openClass(0x4002);
        controllerHandle = enumerate(classHandle, 0x8000, 1).at(0);
        const std::vector<IMHandle> drives = enumerate(controllerHandle, 0x8003, 2);
        inheritingHandle = drives.at(0);
        ownHandle = drives.at(1);
        inheritingChild = enumerate(inheritingHandle, 0x8005, 1).at(0);
        ownChild = enumerate(ownHandle, 0x8005, 1).at(0);
        // The controller takes its own setting; the second drive too.
        set(controllerHandle, ON);
        set(ownHandle, ON);
        for (const IMHandle handle : {controllerHandle, inheritingHandle, ownHandle, inheritingChild, ownChild}) {
            cacheStateOf(handle).tolkReadCache[1];
        }
    }

    static std::uint32_t set(IMHandle handle, std::uint8_t deviceCache, std::uint8_t contents = ContentsCode::ASK)
    {
        _CACHEMOD_DEVICE_SETTINGS settings;
        settings.handle = handle;
        settings.deviceCache = deviceCache;
        settings.contents = contents;
        return cacheModDeviceSettings(&settings);
    }

    static _CACHEMOD_DEVICE_SETTINGS ask(IMHandle handle)
    {
        _CACHEMOD_DEVICE_SETTINGS settings;
        settings.handle = handle;
        EXPECT_EQ(cacheModDeviceSettings(&settings), 0U);
        return settings;
    }

    IMHandle classHandle = 0;
    IMHandle controllerHandle = 0;
    IMHandle inheritingHandle = 0;
    IMHandle ownHandle = 0;
    IMHandle inheritingChild = 0;
    IMHandle ownChild = 0;
};

// A class handle comes from an open, so it is no key of the handle tree: a controller
// enumerated below it starts with the device-cache default, following no parent.
TEST_F(DeviceSettings, AControllerBelowAnOpenedClassStartsWithTheDefault)
{
    const IMHandle fresh = LibraryHandles::fromLibrary(&model->addChild(*model->classes[2], 0x8000));
    enumerate(classHandle, 0x8000, 2);
    _CACHEMOD_DEVICE_SETTINGS settings = ask(fresh);
    EXPECT_EQ(settings.deviceCache, ON);
    EXPECT_EQ(settings.inherited, OFF);

    restartCache(false, false, true);
    enumerate(classHandle, 0x8000, 2);
    settings = ask(fresh);
    EXPECT_EQ(settings.deviceCache, OFF);
    EXPECT_EQ(settings.inherited, OFF);
}

TEST_F(DeviceSettings, AHandleListedUnderTwoParentsFollowsTheLowerParent)
{
    const IMHandle low = std::min(controllerHandle, ownHandle);
    const IMHandle high = std::max(controllerHandle, ownHandle);
    set(low, OFF);
    set(high, ON);
    cacheStore().handleTree.recordChild(high, 0x8007, 0, 0xC0FFEE);
    cacheStore().handleTree.recordChild(low, 0x8007, 0, 0xC0FFEE);
    cacheModAddDeviceState(0xC0FFEE);
    const _CACHEMOD_DEVICE_SETTINGS settings = ask(0xC0FFEE);
    EXPECT_EQ(settings.deviceCache, OFF);
    EXPECT_EQ(settings.inherited, ON);
}

TEST_F(DeviceSettings, SwitchingOffReachesTheInheritingDescendantsOnly)
{
    EXPECT_EQ(ask(inheritingHandle).inherited, ON);
    EXPECT_EQ(set(controllerHandle, OFF), 0U);
    for (const IMHandle handle : {controllerHandle, inheritingHandle, inheritingChild}) {
        EXPECT_EQ(ask(handle).deviceCache, OFF);
        EXPECT_TRUE(findCacheState(handle)->tolkReadCache.empty());
    }
    for (const IMHandle handle : {ownHandle, ownChild}) {
        EXPECT_EQ(ask(handle).deviceCache, ON);
        EXPECT_EQ(findCacheState(handle)->tolkReadCache.size(), 1U);
    }
}

TEST_F(DeviceSettings, ContentsAreAskedAndClearedOnlyWhileTheCacheIsOn)
{
    EXPECT_EQ(ask(controllerHandle).contents, ContentsCode::HOLDS_ENTRIES);
    cacheStore().rescannedObjectTypes.insert(2);
    EXPECT_EQ(set(controllerHandle, ASK, ContentsCode::CLEAR), 0U);
    EXPECT_TRUE(cacheStore().rescannedObjectTypes.empty());
    EXPECT_EQ(ask(controllerHandle).contents, ContentsCode::EMPTY);
    EXPECT_EQ(findCacheState(inheritingHandle)->tolkReadCache.size(), 1U);
    EXPECT_EQ(set(controllerHandle, ASK, ContentsCode::CLEAR_WITH_INHERITORS), 0U);
    EXPECT_TRUE(findCacheState(inheritingChild)->tolkReadCache.empty());
    EXPECT_EQ(findCacheState(ownChild)->tolkReadCache.size(), 1U);

    set(ownHandle, OFF);
    cacheStateOf(ownHandle).tolkReadCache[1];
    EXPECT_EQ(set(ownHandle, ASK, ContentsCode::CLEAR_WITH_INHERITORS), 0U);
    EXPECT_EQ(findCacheState(ownHandle)->tolkReadCache.size(), 1U);
}

TEST_F(DeviceSettings, SettingADeviceMakesItsSettingItsOwnAndAnUnknownHandleIsRefused)
{
    EXPECT_EQ(set(inheritingHandle, ON), 0U);
    EXPECT_EQ(ask(inheritingHandle).inherited, OFF);
    _CACHEMOD_DEVICE_SETTINGS unknown;
    unknown.handle = 0xABCDEF;
    EXPECT_EQ(cacheModDeviceSettings(&unknown), 0x80000008U);
    EXPECT_EQ(unknown.deviceCache, ASK);
    EXPECT_EQ(cacheModDeviceSettings(nullptr), 0x80000005U);
}

TEST_F(DeviceSettings, EmptyingADeviceLeavesItsRestorePoints)
{
    cacheStateOf(controllerHandle).tolkReadSnapshots.emplace_front();
    cacheModInvalidateDevice(controllerHandle, true);
    EXPECT_EQ(findCacheState(controllerHandle)->tolkReadSnapshots.size(), 1U);
}

} // namespace
