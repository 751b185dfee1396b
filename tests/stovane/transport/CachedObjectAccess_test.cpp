#include "FakeLibrary.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "transport/CacheStore.h"

#include <gtest/gtest.h>

namespace {

using namespace TransportTest;
using namespace CacheMod;

class CachedObjectAccess : public FakeLibraryTest {
protected:
    void SetUp() override
    {
        FakeLibraryTest::SetUp();
        hostArray = &model->addClass(2);
        model->addClass(3);
        controller = &model->addChild(*hostArray, 0x8000);
        drive = &model->addChild(*controller, 0x8005);
        other = &model->addChild(*controller, 0x8005);
        ReveVad::REVEVAD_OBJECT_INFO info{0x8000, 2, 7};
        model->setInfo(*controller, 8, info);
    }

    std::vector<std::uint32_t> openedTypes() const
    {
        std::vector<std::uint32_t> types;
        for (const FakeReveVad::Call& call : model->calls) {
            if (call.function == "ReveVadOpenObject")
                types.push_back(call.code);
        }
        return types;
    }

    std::uint32_t readObjectInfo(IMHandle handle, std::uint32_t size = 12)
    {
        ReveVad::REVEVAD_OBJECT_INFO info{};
        return cacheModGetObjectInfo(handle, 8, 0, &info, &size);
    }

    FakeReveVad::Node* hostArray = nullptr;
    FakeReveVad::Node* controller = nullptr;
    FakeReveVad::Node* drive = nullptr;
    FakeReveVad::Node* other = nullptr;
};

TEST_F(CachedObjectAccess, AClassRescanReachesTheLibraryOncePerTypeUntilTheTypesAreForgotten)
{
    openClass(0x4002);
    openClass(0x4002);
    openClass(0x4003);
    IMHandle opened = 0;
    cacheModOpenObject(handleOf(*controller), 0x4002, &opened, nullptr, nullptr);
    EXPECT_EQ(openedTypes(), (std::vector<std::uint32_t>{0x4002, 2, 0x4003, 0x4002}));
    cacheModInvalidateDevice(handleOf(*controller), false);
    openClass(0x4002);
    EXPECT_EQ(openedTypes().back(), 0x4002U);
}

TEST_F(CachedObjectAccess, AFailedRescanStillCountsAndCollectsNoFirstDiscoveryHandle)
{
    openClass(0x4001);
    EXPECT_EQ(cacheStore().rescannedObjectTypes.count(1), 1U);
    EXPECT_TRUE(cacheStore().firstDiscoveryHandles.empty());
}

TEST_F(CachedObjectAccess, TheFirstSuccessfulEnumerationBelowTheHostArrayClassEndsTheFirstDiscovery)
{
    model->optionResult = 0;
    const IMHandle classHandle = openClass(0x4002);
    IMHandle child = 0;
    cacheModEnumObject(classHandle, 0x8000, 5, &child, nullptr, nullptr);
    EXPECT_FALSE(cacheStore().firstDiscoveryHasRun) << "an index past the end does not count";
    cacheModEnumObject(classHandle, 0x8000, 0, &child, nullptr, nullptr);
    EXPECT_TRUE(cacheStore().firstDiscoveryHasRun);
    EXPECT_EQ(model->optionValue, 0U);
}

TEST_F(CachedObjectAccess, EnumerationsBuildTheHandleTreeAndGiveNewHandlesAState)
{
    const IMHandle classHandle = openClass(0x4002);
    const IMHandle controllerHandle = enumerate(classHandle, 0x8000, 1).at(0);
    EXPECT_FALSE(cacheStore().handleTree.isKey(classHandle));
    EXPECT_TRUE(cacheStore().handleTree.isKey(controllerHandle));
    EXPECT_NE(findCacheState(controllerHandle), nullptr);
    enumerate(controllerHandle, 0x8005, 2);
    enumerate(controllerHandle, 0x8005, 1);
    const auto* lists = cacheStore().handleTree.childrenOf(controllerHandle);
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(lists->at(0x8005), (std::vector<IMHandle>{handleOf(*drive)}));
    IMHandle child = 0;
    cacheModEnumObject(controllerHandle, 0x8005, 1, &child, nullptr, nullptr);
    cacheModEnumObject(controllerHandle, 0x8005, 1, &child, nullptr, nullptr);
    EXPECT_EQ(lists->at(0x8005), (std::vector<IMHandle>{handleOf(*drive), handleOf(*other), handleOf(*other)}));
}

TEST_F(CachedObjectAccess, AFailedIndexZeroLeavesTheOldList)
{
    const IMHandle controllerHandle = enumerate(openClass(0x4002), 0x8000, 1).at(0);
    enumerate(controllerHandle, 0x8005, 2);
    controller->children[0x8005][0].second = 0x80000007;
    enumerate(controllerHandle, 0x8005, 2);
    EXPECT_EQ(cacheStore().handleTree.childrenOf(controllerHandle)->at(0x8005).size(), 3U);
}

TEST_F(CachedObjectAccess, ARepeatedInformationReadOfTheSameSizeIsAnsweredWithoutALibraryCall)
{
    const IMHandle controllerHandle = enumerate(openClass(0x4002), 0x8000, 1).at(0);
    model->calls.clear();
    EXPECT_EQ(readObjectInfo(controllerHandle), 0U);
    EXPECT_EQ(readObjectInfo(controllerHandle), 0U);
    EXPECT_EQ(model->count("ReveVadGetObjectInfo"), 1U);
    EXPECT_EQ(readObjectInfo(controllerHandle, 16), 0U);
    EXPECT_EQ(model->count("ReveVadGetObjectInfo"), 2U) << "another size asks the library";
}

TEST_F(CachedObjectAccess, AFailedReadLeavesTheStoredRecordWhichStillAnswers)
{
    const IMHandle controllerHandle = enumerate(openClass(0x4002), 0x8000, 1).at(0);
    EXPECT_EQ(readObjectInfo(controllerHandle), 0U);
    EXPECT_EQ(readObjectInfo(controllerHandle, 16), 0U);
    controller->info[8].first = 0x80000009;
    EXPECT_EQ(readObjectInfo(controllerHandle, 24), 0x80000009U);
    model->calls.clear();
    EXPECT_EQ(readObjectInfo(controllerHandle, 12), 0U);
    EXPECT_TRUE(model->calls.empty());
}

TEST_F(CachedObjectAccess, AHandleNoEnumerationReturnedAlwaysAsksTheLibrary)
{
    const IMHandle unlisted = handleOf(*controller);
    readObjectInfo(unlisted);
    readObjectInfo(unlisted);
    EXPECT_EQ(model->count("ReveVadGetObjectInfo"), 2U);
    EXPECT_EQ(findCacheState(unlisted), nullptr);
}

TEST_F(CachedObjectAccess, WithTheCacheOffEveryCallPassesStraightOnAndNothingIsRecorded)
{
    switchCacheOff();
    model->calls.clear();
    const IMHandle classHandle = openClass(0x4002);
    openClass(0x4002);
    const IMHandle controllerHandle = enumerate(classHandle, 0x8000, 1).at(0);
    readObjectInfo(controllerHandle);
    readObjectInfo(controllerHandle);
    EXPECT_EQ(openedTypes(), (std::vector<std::uint32_t>{0x4002, 0x4002}));
    EXPECT_EQ(model->count("ReveVadGetObjectInfo"), 2U);
    EXPECT_TRUE(cacheStore().states.empty());
    EXPECT_FALSE(cacheStore().handleTree.isKey(controllerHandle));
}

TEST_F(CachedObjectAccess, AnInformationWriteChangesNoStoredRecord)
{
    const IMHandle controllerHandle = enumerate(openClass(0x4002), 0x8000, 1).at(0);
    readObjectInfo(controllerHandle);
    std::uint8_t record[10] = {};
    std::uint32_t size = sizeof record;
    EXPECT_EQ(cacheModSetObjectInfo(controllerHandle, 0x6001, 0, record, &size), 0U);
    model->calls.clear();
    readObjectInfo(controllerHandle);
    EXPECT_TRUE(model->calls.empty());
}

} // namespace
