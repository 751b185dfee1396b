#include "FakeLibrary.h"

#include "common/SystemEVLibrary.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "transport/CommandRouter.h"
#include "transport/LibraryLocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using namespace TransportTest;

constexpr std::uint32_t NOT_INITIALISED = 0x80000003;
constexpr std::uint32_t NOT_SUPPORTED = 0x80000004;

// Each scenario binds a library once, so each runs in a process of its own.
void inFreshProcess(const std::function<void()>& scenario)
{
    EXPECT_EXIT(
        {
            scenario();
            std::exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(LibraryLocation, TheLibraryIsLookedForByAbsolutePathBesideTheProgramNeverByBareName)
{
    inFreshProcess([] {
        FakeProgramHost host(COMPLETE);
        const std::vector<std::string> paths = LibraryLocation::candidatePaths();
        ASSERT_EQ(paths.size(), 2U);
        EXPECT_EQ(paths[0], variantRoot(COMPLETE) + "/libtrsimgr/libtrsimgr.so");
        EXPECT_EQ(paths[1], variantRoot(COMPLETE) + "/lib/libtrsimgr.so");
        callReveVadInitStatus();
        ASSERT_FALSE(host.opened.empty());
        for (const std::string& opened : host.opened) {
            EXPECT_TRUE(std::filesystem::path(opened).is_absolute()) << opened;
        }
    });
}

TEST(InformationManagerBinding, WithoutTheLibraryNothingIsBoundAndDiscoveryFindsNothing)
{
    inFreshProcess([] {
        FakeProgramHost host(NO_LIBRARY);
        EXPECT_EQ(callReveVadInitStatus(), NOT_INITIALISED);
        EXPECT_EQ(callReveVadInitStatus(), NOT_INITIALISED);
        EXPECT_EQ(callReveVadControlObject(0, 0x8003, 1, nullptr, nullptr, nullptr, 0), NOT_SUPPORTED);
        char version[16] = {};
        EXPECT_FALSE(callReveVadGetVersion(version, sizeof version));
        EXPECT_EQ(Common::systemEVLibrary(), nullptr);
    });
}

TEST(InformationManagerBinding, AWrapperCalledBeforeTheStatusCallLoadsNothing)
{
    inFreshProcess([] {
        FakeProgramHost host(COMPLETE);
        IMHandle opened = 0;
        EXPECT_EQ(callReveVadOpenObject(0, 2, &opened, nullptr, nullptr), NOT_SUPPORTED);
        EXPECT_EQ(callReveVadSupportsEVs(), NOT_SUPPORTED);
        EXPECT_TRUE(host.opened.empty());
        EXPECT_EQ(loadedModel(COMPLETE), nullptr);
    });
}

TEST(InformationManagerBinding, ACompleteLibraryAnswersThroughEveryWrapperWithItsOwnObjects)
{
    inFreshProcess([] {
        FakeProgramHost host(COMPLETE);
        ASSERT_EQ(callReveVadInitStatus(), 0U);
        FakeReveVad::Model* model = loadedModel(COMPLETE);
        ASSERT_NE(model, nullptr);
        FakeReveVad::Node& hostArray = model->addClass(2);
        FakeReveVad::Node& controller = model->addChild(hostArray, 0x8000);

        IMHandle classHandle = 0;
        EXPECT_EQ(callReveVadOpenObject(0, 0x4002, &classHandle, nullptr, nullptr), 0U);
        EXPECT_EQ(model->calls.back().code, 0x4002U);
        IMHandle child = 0;
        EXPECT_EQ(callReveVadEnumObject(classHandle, 0x8000, 0, &child, nullptr, nullptr), 0U);
        EXPECT_NE(child, 0U);
        EXPECT_EQ(child, handleOf(controller));
        EXPECT_EQ(model->calls.back().handle, static_cast<void*>(&hostArray));
        EXPECT_EQ(callReveVadEnumObject(classHandle, 0x8000, 1, &child, nullptr, nullptr), 3U);
        EXPECT_EQ(callReveVadCloseObject(classHandle), 0U);
        EXPECT_EQ(callReveVadLockObject(child, nullptr, nullptr), NOT_SUPPORTED);
        EXPECT_EQ(model->calls.back().function, "ReveVadLockObject");
        EXPECT_EQ(callReveVadSupportsEVs(), 0U);

        char version[16] = {};
        EXPECT_TRUE(callReveVadGetVersion(version, sizeof version));
        EXPECT_STREQ(version, "9.40-12");
        char shortBuffer[6] = {};
        EXPECT_FALSE(callReveVadGetVersion(shortBuffer, sizeof shortBuffer));
    });
}

TEST(InformationManagerBinding, AHandleTheLibraryNeverGaveOutIsRefusedWithoutACall)
{
    inFreshProcess([] {
        FakeProgramHost host(COMPLETE);
        ASSERT_EQ(callReveVadInitStatus(), 0U);
        FakeReveVad::Model* model = loadedModel(COMPLETE);
        model->calls.clear();
        std::uint32_t size = 12;
        EXPECT_EQ(callReveVadGetObjectInfo(777, 8, 0, nullptr, &size), 0x80000008U);
        EXPECT_EQ(callReveVadCloseObject(777), 0x80000008U);
        EXPECT_TRUE(model->calls.empty());
    });
}

TEST(InformationManagerBinding, ACompleteBindingServesTheEnvironmentVariablesAndTheCommandRouter)
{
    inFreshProcess([] {
        FakeProgramHost host(COMPLETE);
        std::uint32_t size = 0;
        EXPECT_EQ(commandRouter().cacheModGetObjectInfo(1, 8, 0, nullptr, &size), NOT_INITIALISED);
        ASSERT_EQ(callReveVadInitStatus(), 0U);
        Common::SystemEVLibrary* library = Common::systemEVLibrary();
        ASSERT_NE(library, nullptr);
        FakeReveVad::Model* model = loadedModel(COMPLETE);
        ReveVad::REVEVAD_SYSTEM_EV_REQUEST request{"TQHORD", nullptr, 0};
        std::uint32_t requestSize = sizeof request;
        EXPECT_EQ(library->callReveVadControlObject(nullptr, 0x8003, 1, &request, &requestSize, nullptr, 0), 0U);
        EXPECT_EQ(model->calls.back().code, 0x8003U);
        EXPECT_EQ(library->callReveVadSupportsEVs(), 0U);
        // The router now is the command cache, which passes an unknown handle's read on.
        EXPECT_EQ(commandRouter().cacheModGetObjectInfo(777, 8, 0, nullptr, &size), 0x80000008U);
    });
}

TEST(InformationManagerBinding, AMissingRequiredEntryStopsTheLookupAndEveryStatusCallTriesAgain)
{
    inFreshProcess([] {
        FakeProgramHost host(WITHOUT_LOCK);
        EXPECT_EQ(callReveVadInitStatus(), 0U);
        FakeReveVad::Model* model = loadedModel(WITHOUT_LOCK);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(callReveVadLockObject(0, nullptr, nullptr), NOT_SUPPORTED);
        EXPECT_EQ(callReveVadUnlockObject(0, nullptr, nullptr), NOT_SUPPORTED);
        std::uint32_t value = 1;
        EXPECT_EQ(callReveVadOption(1, &value, 0), NOT_SUPPORTED);
        EXPECT_EQ(callReveVadSupportsEVs(), NOT_SUPPORTED);
        char version[16] = {};
        EXPECT_FALSE(callReveVadGetVersion(version, sizeof version));
        EXPECT_TRUE(model->calls.size() == 1 && model->calls[0].function == "ReveVadInitStatus");
        EXPECT_EQ(Common::systemEVLibrary(), nullptr);

        const std::size_t opens = host.opened.size();
        EXPECT_EQ(callReveVadInitStatus(), 0U);
        EXPECT_GT(host.opened.size(), opens);
    });
}

TEST(InformationManagerBinding, AMissingOptionalEntryLeavesOnlyItsWrapperUnbound)
{
    inFreshProcess([] {
        FakeProgramHost host(WITHOUT_EVS);
        EXPECT_EQ(callReveVadInitStatus(), 0U);
        EXPECT_EQ(callReveVadSupportsEVs(), NOT_SUPPORTED);
        char version[16] = {};
        EXPECT_TRUE(callReveVadGetVersion(version, sizeof version));
        EXPECT_EQ(callReveVadLockObject(0, nullptr, nullptr), NOT_SUPPORTED);
        EXPECT_EQ(loadedModel(WITHOUT_EVS)->calls.back().function, "ReveVadLockObject");
        const std::size_t opens = host.opened.size();
        callReveVadInitStatus();
        EXPECT_EQ(host.opened.size(), opens);
    });
}

TEST(InformationManagerBinding, TheCacheFileEntriesWriteNothingAndFail)
{
    const std::string file = testing::TempDir() + "cache-file";
    EXPECT_EQ(cacheModSerializeAll(file.c_str()), 0x80000000U);
    EXPECT_EQ(cacheModSerializeDevice(1, file.c_str()), 0x80000000U);
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
