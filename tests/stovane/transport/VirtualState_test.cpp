/*
 * Exercises held writes and restore points through the CacheMod calls, checking both the cache
 * maps and what reached the fake library. The fixture builds a controller, logical drive and
 * physical drive, then clears the call record. From there hold() puts a write into the
 * controller's cache, storeRead() plants a cached reply without any request, and sentWrites()
 * shows what went out. Saves and rollbacks act on the controller, and several tests check their
 * effect on the devices below it.
 */
#include "FakeLibrary.h"

#include "support/RecordingOutputStream.h"
#include "transport/CacheStore.h"
#include "transport/VirtualState.h"

#include <gtest/gtest.h>

namespace {

using namespace TransportTest;
using namespace CacheMod;
using FakeReveVad::Bytes;

// Expected from a rollback with no restore point left, and from a begin on a device whose own
// cache is off.
constexpr std::uint32_t NOTHING_TO_ACT_ON = 0x8000000E;

// A controller in the virtual state with a logical drive below it whose cache is its own
// and a physical drive below that drive.
class VirtualState : public FakeLibraryTest {
protected:
    // The order matters: the tree must exist before it is enumerated, and each enumeration needs
    // the handle found by the one before it.
    void SetUp() override
    {
        FakeLibraryTest::SetUp();
        restartCache(true);
        FakeReveVad::Node& hostArray = model->addClass(2);
        controller = &model->addChild(hostArray, 0x8000);
        FakeReveVad::Node& drive = model->addChild(*controller, 0x8003);
        model->addChild(drive, 0x8005);
        controllerHandle = enumerate(openClass(0x4002), 0x8000, 1).at(0);
        driveHandle = enumerate(controllerHandle, 0x8003, 1).at(0);
        physicalHandle = enumerate(driveHandle, 0x8005, 1).at(0);
        // Drops the calls made while enumerating, so a test sees just the calls it causes itself.
        model->calls.clear();
    }

    // Sends an eight-byte write to the controller. Direction 2 is what sentWrites() filters on,
    // and opcode and driveField tell held writes apart; fill marks which write a stored payload
    // came from.
    std::uint32_t hold(std::uint8_t opcode, std::uint16_t driveField = 0, std::uint8_t fill = 0)
    {
        TolkSend send;
        send.opcode = opcode;
        send.direction = 2;
        send.driveField = driveField;
        send.data = Bytes(8, fill);
        return send.send(controllerHandle);
    }

    // Lists the writes in the order the library received them. A write that is still held has made
    // no library call and so is absent.
    std::vector<std::pair<std::uint8_t, Bytes>> sentWrites() const
    {
        std::vector<std::pair<std::uint8_t, Bytes>> writes;
        for (const FakeReveVad::Call& call : model->calls) {
            if (call.function == "ReveVadControlObject" && call.direction == 2)
                writes.emplace_back(call.opcode, call.data);
        }
        return writes;
    }

    static std::uint32_t depth(IMHandle handle)
    {
        // Starts at 99 so that a call which succeeds without storing a count cannot pass for depth
        // 0 or 1.
        std::uint32_t count = 99;
        EXPECT_EQ(cacheModGetTransactionCount(handle, &count), 0U);
        return count;
    }

    static void storeRead(IMHandle handle, TolkCacheKey key, const std::string& data)
    {
        cacheStateOf(handle).tolkReadCache[key].data = data;
    }

    FakeReveVad::Node* controller = nullptr;
    IMHandle controllerHandle = 0;
    IMHandle driveHandle = 0;
    IMHandle physicalHandle = 0;
};

TEST_F(VirtualState, TheIndicatorTellsWhetherAWriteIsHeld)
{
    // 7 is neither of the two answers, 0 and 1, so it shows whether a call wrote the indicator.
    std::uint16_t indicator = 7;
    EXPECT_EQ(cacheModGetUnsavedCommandCount(controllerHandle, nullptr), 0x80000005U);
    EXPECT_EQ(cacheModGetUnsavedCommandCount(0xDEAD, &indicator), 0x80000008U);
    // A cached read is not a held write, so the indicator must still come out as 0.
    storeRead(controllerHandle, 1, "read");
    EXPECT_EQ(cacheModGetUnsavedCommandCount(controllerHandle, &indicator), 0U);
    EXPECT_EQ(indicator, 0);
    hold(0x63);
    EXPECT_EQ(cacheModGetUnsavedCommandCount(controllerHandle, &indicator), 0U);
    EXPECT_EQ(indicator, 1);
    _CACHEMOD_SETTINGS off{SettingCode::ASK, SettingCode::OFF, SettingCode::ASK, SettingCode::ASK};
    cacheModModuleSettings(&off);
    // Set back to 7 because the failing query must leave the caller's value alone, even though a
    // write was held just before.
    indicator = 7;
    EXPECT_EQ(cacheModGetUnsavedCommandCount(controllerHandle, &indicator), 0x80000004U);
    EXPECT_EQ(indicator, 7);
}

// Four holds become three sends: the second 0x63 replaces the first, so fill 2 goes out and fill 1
// never does. Drive field 0 sorts ahead of drive field 1, which puts 0x60 and 0x63 before 0x57
// although 0x57 is the smallest opcode.
TEST_F(VirtualState, SavingSendsEachKeyOnceInKeyOrderThenEmptiesTheCaches)
{
    hold(0x63, 0, 1);
    hold(0x63, 0, 2);
    hold(0x57, 1, 3);
    hold(0x60, 0, 4);
    storeRead(controllerHandle, 5, "read");
    storeRead(driveHandle, 5, "inherits");
    EXPECT_EQ(cacheModSaveVirtualState(controllerHandle), 0U);
    const auto writes = sentWrites();
    ASSERT_EQ(writes.size(), 3U);
    EXPECT_EQ(writes[0], (std::pair<std::uint8_t, Bytes>{0x60, Bytes(8, 4)}));
    EXPECT_EQ(writes[1], (std::pair<std::uint8_t, Bytes>{0x63, Bytes(8, 2)}));
    EXPECT_EQ(writes[2], (std::pair<std::uint8_t, Bytes>{0x57, Bytes(8, 3)}));
    EXPECT_EQ(findCacheState(controllerHandle)->entryCount(), 0U);
    EXPECT_EQ(findCacheState(driveHandle)->entryCount(), 0U);
}

TEST_F(VirtualState, ASaveThatFailsPartWayNamesTheDroppedWritesAndKeepsNoneHeld)
{
    TestSupport::RecordedDebugLog log;
    hold(0x60);
    hold(0x62);
    hold(0x63);
    // 0x60 takes the 0 and 0x62 takes the error, so 0x63 is never sent. The log then has three
    // lines: the failure code, then one for each dropped write, 0x62 and 0x63.
    controller->writeResults = {0, 0x80000006};
    EXPECT_EQ(cacheModSaveVirtualState(controllerHandle), 0x80000006U);
    const auto writes = sentWrites();
    ASSERT_EQ(writes.size(), 2U);
    EXPECT_EQ(writes[1].first, 0x62);
    EXPECT_TRUE(findCacheState(controllerHandle)->tolkWriteCache.empty());
    const std::vector<std::string> lines = log.sink().logMessages();
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_NE(lines[0].find("0x80000006"), std::string::npos);
    EXPECT_NE(lines[1].find("opcode 0x62"), std::string::npos);
    EXPECT_NE(lines[2].find("opcode 0x63"), std::string::npos);
}

TEST_F(VirtualState, SavingWithNothingHeldSendsNothingAndStillEmptiesTheCaches)
{
    storeRead(controllerHandle, 5, "read");
    EXPECT_EQ(cacheModSaveVirtualState(controllerHandle), 0U);
    EXPECT_TRUE(sentWrites().empty());
    EXPECT_EQ(findCacheState(controllerHandle)->entryCount(), 0U);
}

TEST_F(VirtualState, ARollbackReturnsHeldWritesAndPatchedRepliesToTheRestorePoint)
{
    TolkCacheKey surfaceStatus = 0;
    makeTolkCacheKey(surfaceStatus, 0x70, 0, 0);
    storeRead(controllerHandle, surfaceStatus, std::string(200, 'x'));
    EXPECT_EQ(cacheModBeginTransaction(controllerHandle), 0U);
    EXPECT_EQ(depth(controllerHandle), 1U);
    // Holding 0x60 also patches the cached 0x70 reply: byte 100 turns from 'x' into the fill value
    // 0x30. The rollback therefore has to restore the read cache as well as remove the held write.
    hold(0x60, 0, 0x30);
    EXPECT_EQ(cacheStateOf(controllerHandle).tolkReadCache[surfaceStatus].data[100], 0x30);
    EXPECT_EQ(cacheModRollbackTransaction(controllerHandle), 0U);
    EXPECT_EQ(depth(controllerHandle), 0U);
    EXPECT_TRUE(findCacheState(controllerHandle)->tolkWriteCache.empty());
    EXPECT_EQ(cacheStateOf(controllerHandle).tolkReadCache[surfaceStatus].data, std::string(200, 'x'));
    EXPECT_EQ(cacheModRollbackTransaction(controllerHandle), NOTHING_TO_ACT_ON);
}

// The inner rollback undoes just what followed the second begin: 0x62 goes, while 0x60 and the
// outer restore point stay, leaving depth 1 and one held write.
TEST_F(VirtualState, TransactionsNest)
{
    cacheModBeginTransaction(controllerHandle);
    hold(0x60);
    cacheModBeginTransaction(controllerHandle);
    hold(0x62);
    cacheModRollbackTransaction(controllerHandle);
    EXPECT_EQ(depth(controllerHandle), 1U);
    EXPECT_EQ(findCacheState(controllerHandle)->tolkWriteCache.size(), 1U);
}

TEST_F(VirtualState, ADeviceWhoseCacheIsOffGetsNoRestorePointButItsChildrenDo)
{
    _CACHEMOD_DEVICE_SETTINGS off;
    off.handle = driveHandle;
    off.deviceCache = SettingCode::OFF;
    cacheModDeviceSettings(&off);
    // The physical drive is switched on in its own right, so it reaches depth 1 while its parent,
    // switched off, stays at 0.
    _CACHEMOD_DEVICE_SETTINGS on;
    on.handle = physicalHandle;
    on.deviceCache = SettingCode::ON;
    cacheModDeviceSettings(&on);
    storeRead(physicalHandle, 9, "before");
    storeRead(driveHandle, 9, "kept");
    EXPECT_EQ(cacheModBeginTransaction(controllerHandle), 0U);
    EXPECT_EQ(depth(driveHandle), 0U);
    EXPECT_EQ(depth(physicalHandle), 1U);
    storeRead(physicalHandle, 9, "after");
    // With no restore point on the logical drive, this value survives the rollback, whereas the
    // physical drive returns to "before".
    storeRead(driveHandle, 9, "changed");
    EXPECT_EQ(cacheModRollbackTransaction(controllerHandle), 0U);
    EXPECT_EQ(cacheStateOf(physicalHandle).tolkReadCache[9].data, "before");
    EXPECT_EQ(cacheStateOf(driveHandle).tolkReadCache[9].data, "changed");
    EXPECT_EQ(cacheModBeginTransaction(driveHandle), NOTHING_TO_ACT_ON);
}

TEST_F(VirtualState, ADeviceEnumeratedAfterTheBeginKeepsItsCachesOnRollback)
{
    cacheModBeginTransaction(controllerHandle);
    model->addChild(*controller, 0x8003);
    // The new drive is the second child, hence index 1 of two. It had no handle when the
    // transaction began, so there is no earlier state to put back and its "late" entry must
    // remain.
    const IMHandle late = enumerate(controllerHandle, 0x8003, 2).at(1);
    _CACHEMOD_DEVICE_SETTINGS off;
    off.handle = controllerHandle;
    off.deviceCache = SettingCode::OFF;
    cacheModDeviceSettings(&off);
    storeRead(late, 3, "late");
    EXPECT_EQ(cacheModRollbackTransaction(controllerHandle), 0U) << "a controller switched off still rolls back";
    EXPECT_EQ(cacheStateOf(late).tolkReadCache[3].data, "late");
    std::uint32_t count = 5;
    EXPECT_EQ(cacheModGetTransactionCount(0xDEAD, &count), 0x80000008U);
    EXPECT_EQ(count, 5U);
}

} // namespace
