#include "FakeLibrary.h"

#include "transport/CacheStore.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace TransportTest;
using namespace CacheMod;
using FakeReveVad::Bytes;

constexpr std::uint32_t BYPASS = 1;
constexpr std::uint32_t NO_STORE = 2;
constexpr std::uint32_t UPDATE = 4;
constexpr std::uint32_t NOT_SUPPORTED = 0x80000004;

Bytes counting(std::size_t size, std::uint8_t first = 0)
{
    Bytes bytes(size);
    for (std::size_t index = 0; index < size; ++index) {
        bytes[index] = static_cast<std::uint8_t>(first + index);
    }
    return bytes;
}

// A controller with an inheriting logical drive, enumerated through the cache.
class CachedSends : public FakeLibraryTest {
protected:
    void SetUp() override
    {
        FakeLibraryTest::SetUp();
        FakeReveVad::Node& hostArray = model->addClass(2);
        controller = &model->addChild(hostArray, 0x8000);
        model->addChild(*controller, 0x8003);
        controllerHandle = enumerate(openClass(0x4002), 0x8000, 1).at(0);
        setOwn(controllerHandle);
        driveHandle = enumerate(controllerHandle, 0x8003, 1).at(0);
        controller->tolkReplies[0x12] = {0, counting(1024), 0, 0};
        model->calls.clear();
    }

    static void setOwn(IMHandle handle)
    {
        _CACHEMOD_DEVICE_SETTINGS settings;
        settings.handle = handle;
        settings.deviceCache = SettingCode::ON;
        cacheModDeviceSettings(&settings);
    }

    std::size_t sends() const { return model->count("ReveVadControlObject"); }

    static TolkSend read(std::uint8_t opcode, std::size_t size, std::uint32_t flags = 0)
    {
        TolkSend send;
        send.opcode = opcode;
        send.data = Bytes(size);
        send.flags = flags;
        return send;
    }

    FakeReveVad::Node* controller = nullptr;
    IMHandle controllerHandle = 0;
    IMHandle driveHandle = 0;
};

TEST_F(CachedSends, WithTheModuleOffEveryRequestReachesTheLibraryWithoutTheFlags)
{
    switchCacheOff();
    TolkSend first = read(0x12, 16, NO_STORE);
    EXPECT_EQ(first.send(controllerHandle), 0U);
    EXPECT_EQ(first.send(controllerHandle), 0U);
    std::array<std::uint8_t, 48> passThrough{};
    std::uint32_t size = passThrough.size();
    cacheModControlObject(controllerHandle, 0x8005, 1, BYPASS, passThrough.data(), &size, nullptr, 0);
    EXPECT_EQ(sends(), 3U);
    EXPECT_EQ(model->calls.back().code, 0x8005U);
    EXPECT_EQ(model->calls.back().direction, 1U);
}

TEST_F(CachedSends, ARepeatedReadIsAnsweredFromTheStoreWithoutALibraryCall)
{
    TolkSend send = read(0x12, 1024);
    ASSERT_EQ(send.send(controllerHandle), 0U);
    controller->tolkReplies[0x12].data = counting(1024, 9);
    TolkSend again = read(0x12, 1024);
    EXPECT_EQ(again.send(controllerHandle), 0U);
    EXPECT_EQ(sends(), 1U);
    EXPECT_EQ(again.data, counting(1024));

    TolkSend unstored = read(0x12, 1024, BYPASS | NO_STORE);
    unstored.send(controllerHandle);
    EXPECT_EQ(unstored.data, counting(1024, 9));
    TolkSend stale = read(0x12, 1024);
    stale.send(controllerHandle);
    EXPECT_EQ(stale.data, counting(1024)) << "flags 1 and 2 keep the stored reply";

    TolkSend bypass = read(0x12, 1024, BYPASS);
    bypass.send(controllerHandle);
    TolkSend fresh = read(0x12, 1024);
    fresh.send(controllerHandle);
    EXPECT_EQ(fresh.data, counting(1024, 9)) << "flag 1 alone replaces it";
    EXPECT_EQ(sends(), 3U);
}

TEST_F(CachedSends, ALongerStoredReplyAnswersAShorterReadWithDataOverrun)
{
    controller->tolkReplies[0x12].scsiStatus = 0;
    controller->tolkReplies[0x12].commandStatus = 7;
    read(0x12, 1024).send(controllerHandle);
    TolkSend shorter = read(0x12, 512);
    shorter.sense.assign(32, 0xEE);
    EXPECT_EQ(shorter.send(controllerHandle), 0U);
    EXPECT_EQ(sends(), 1U);
    EXPECT_EQ(shorter.data, counting(512));
    EXPECT_EQ(shorter.sense, Bytes(32, 0));
    EXPECT_EQ(shorter.record.commandStatus, 3);
    EXPECT_EQ(shorter.record.scsiStatus, 0);
    TolkSend exact = read(0x12, 1024);
    exact.send(controllerHandle);
    EXPECT_EQ(exact.record.commandStatus, 7);
}

TEST_F(CachedSends, AnotherTransferLengthOrASenseBufferOfAnotherSizeIsSent)
{
    read(0x12, 1024).send(controllerHandle);
    TolkSend transfer = read(0x12, 1024);
    transfer.transferLength = 2;
    transfer.send(controllerHandle);
    TolkSend sense = read(0x12, 1024);
    sense.sense = Bytes(16);
    sense.send(controllerHandle);
    EXPECT_EQ(sends(), 3U);
}

TEST_F(CachedSends, AFailedReadStoresNothing)
{
    controller->tolkReplies[0x12].result = 0x80000006;
    EXPECT_EQ(read(0x12, 16).send(controllerHandle), 0x80000006U);
    EXPECT_TRUE(findCacheState(controllerHandle)->tolkReadCache.empty());
}

struct RefreshCase {
    std::uint8_t opcode;
    std::size_t storedSize;
    std::size_t freshSize;
    std::vector<std::size_t> refreshedOffsets; // byte offsets that take the fresh value
};

void PrintTo(const RefreshCase& c, std::ostream* out) { *out << "opcode " << unsigned(c.opcode) << ", " << c.storedSize << " bytes stored, " << c.freshSize << " fresh"; }

class ReplyRefresh : public testing::TestWithParam<RefreshCase> {};

// Only fields that both replies hold are copied; nothing is touched past either end.
TEST_P(ReplyRefresh, CopiesTheProgressFieldsTheRepliesHold)
{
    const RefreshCase& c = GetParam();
    TolkCacheKey key = 0;
    makeTolkCacheKey(key, c.opcode, 0, 1);
    std::string stored(c.storedSize, '\0');
    const Bytes fresh(c.freshSize, 0xAA);
    refreshCachedTolkReply(key, stored, fresh.data(), fresh.size());
    std::string expected(c.storedSize, '\0');
    for (const std::size_t offset : c.refreshedOffsets) {
        expected[offset] = static_cast<char>(0xAA);
    }
    EXPECT_EQ(stored, expected);
}

std::vector<std::size_t> range(std::size_t first, std::size_t count)
{
    std::vector<std::size_t> offsets;
    for (std::size_t offset = first; offset < first + count; ++offset) {
        offsets.push_back(offset);
    }
    return offsets;
}

std::vector<std::size_t> join(std::vector<std::size_t> left, const std::vector<std::size_t>& right)
{
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

INSTANTIATE_TEST_SUITE_P(
    Opcodes, ReplyRefresh,
    testing::Values(RefreshCase{0x12, 1024, 1024, join(join(range(421, 4), range(988, 4)), range(992, 4))},
                    RefreshCase{0x12, 990, 1024, range(421, 4)},
                    RefreshCase{0x12, 1024, 424, {}},
                    RefreshCase{0x72, 8, 8, range(0, 4)},
                    RefreshCase{0x72, 3, 8, range(0, 2)},
                    RefreshCase{0x70, 200, 200, range(0, 200)},
                    RefreshCase{0x70, 200, 199, {}},
                    RefreshCase{0x11, 64, 64, {}}));

TEST_F(CachedSends, AnUpdateReadRefreshesTheStoredProgressAndCreatesNothing)
{
    read(0x12, 1024).send(controllerHandle);
    controller->tolkReplies[0x12].data = Bytes(1024, 0x55);
    read(0x12, 1024, BYPASS | UPDATE).send(controllerHandle);
    TolkSend stored = read(0x12, 1024);
    stored.send(controllerHandle);
    EXPECT_EQ(stored.data[421], 0x55);
    EXPECT_EQ(stored.data[420], counting(1024)[420]);
    controller->tolkReplies[0x72] = {0, Bytes(8, 1), 0, 0};
    read(0x72, 8, UPDATE).send(controllerHandle);
    EXPECT_EQ(findCacheState(controllerHandle)->tolkReadCache.size(), 1U);
}

TEST_F(CachedSends, AWriteEmptiesTheControllerAndItsInheritingDevices)
{
    read(0x12, 1024).send(controllerHandle);
    cacheStateOf(driveHandle).tolkReadCache[1];
    cacheStore().rescannedObjectTypes.insert(2);
    TolkSend write = read(0x63, 16);
    write.direction = 2;
    EXPECT_EQ(write.send(driveHandle), 0U);
    EXPECT_TRUE(findCacheState(controllerHandle)->tolkReadCache.empty());
    EXPECT_TRUE(findCacheState(driveHandle)->tolkReadCache.empty());
    EXPECT_TRUE(cacheStore().rescannedObjectTypes.empty());
    EXPECT_EQ(resolveCacheHandle(driveHandle), controllerHandle);
}

TEST_F(CachedSends, AWriteThatBypassesTheCacheIsSentAtOnceWithoutEmptyingIt)
{
    restartCache(true);
    controllerHandle = enumerate(openClass(0x4002), 0x8000, 1).at(0);
    read(0x12, 1024).send(controllerHandle);
    TolkSend write = read(0x63, 16, BYPASS);
    write.direction = 2;
    EXPECT_EQ(write.send(controllerHandle), 0U);
    EXPECT_EQ(model->count("ReveVadControlObject", 0x63), 1U);
    EXPECT_EQ(findCacheState(controllerHandle)->tolkReadCache.size(), 1U);
}

struct VirtualWriteCase {
    std::uint8_t opcode;
    bool holdFirst; // another write is held before
    std::uint32_t result;
    bool sent;
};

void PrintTo(const VirtualWriteCase& c, std::ostream* out) { *out << "opcode " << unsigned(c.opcode) << (c.holdFirst ? " behind a held write" : ""); }

class VirtualStateRouting : public CachedSends, public testing::WithParamInterface<VirtualWriteCase> {};

TEST_P(VirtualStateRouting, HoldsEmulatedWritesPassesTheListedOnesAndRefusesTheRest)
{
    const VirtualWriteCase& c = GetParam();
    restartCache(true);
    controllerHandle = enumerate(openClass(0x4002), 0x8000, 1).at(0);
    model->calls.clear();
    if (c.holdFirst) {
        TolkSend held = read(0x62, 2);
        held.direction = 2;
        ASSERT_EQ(held.send(controllerHandle), 0U);
    }
    TolkSend write = read(c.opcode, 16);
    write.direction = 3;
    EXPECT_EQ(write.send(controllerHandle), c.result);
    EXPECT_EQ(model->count("ReveVadControlObject", c.opcode), c.sent ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(Opcodes, VirtualStateRouting,
                         testing::Values(VirtualWriteCase{0x63, false, 0, false},
                                         VirtualWriteCase{0x56, false, 0, true},
                                         VirtualWriteCase{0x56, true, NOT_SUPPORTED, false},
                                         VirtualWriteCase{0x26, false, NOT_SUPPORTED, false}));

// A SCSI read on its own handle.
struct ScsiSend {
    std::vector<std::uint8_t> cdb;
    Bytes data;
    Bytes sense = Bytes(32);
    ReveVad::REVEVAD_SCSI_REQUEST record{};

    std::uint32_t send(IMHandle handle, std::uint32_t direction = 1, std::uint32_t flags = 0)
    {
        record = {};
        record.cdb = cdb.data();
        record.cdbLength = static_cast<std::uint32_t>(cdb.size());
        record.dataBuffer = data.data();
        record.dataLength = static_cast<std::uint32_t>(data.size());
        record.senseBuffer = sense.data();
        record.senseLength = static_cast<std::uint32_t>(sense.size());
        std::uint32_t size = sizeof(record);
        return cacheModControlObject(handle, 0x8002, direction, flags, &record, &size, nullptr, 0);
    }
};

ScsiSend inquiry(std::uint8_t length)
{
    return {{0x12, 0, 0, 0, length, 0}, Bytes(length)};
}

TEST_F(CachedSends, ScsiReadsOfDifferentLengthsShareOneKey)
{
    controller->scsiReplies[0x12] = {0, counting(96), 0, 0};
    inquiry(36).send(controllerHandle);
    inquiry(96).send(controllerHandle);
    EXPECT_EQ(sends(), 2U) << "36 stored bytes are too few for 96";
    ScsiSend shorter = inquiry(36);
    EXPECT_EQ(shorter.send(controllerHandle), 0U);
    EXPECT_EQ(sends(), 2U);
    EXPECT_EQ(shorter.data, counting(36));
    EXPECT_EQ(shorter.record.commandStatus, 3);
}

TEST_F(CachedSends, AScsiCommandBlockOver16BytesIsNeverCached)
{
    ScsiSend longBlock{std::vector<std::uint8_t>(32, 0x7F), Bytes(8)};
    longBlock.send(controllerHandle);
    longBlock.send(controllerHandle);
    EXPECT_EQ(sends(), 2U);
    EXPECT_TRUE(findCacheState(controllerHandle)->scsiReadCache.empty());
}

TEST_F(CachedSends, ScsiMessagesKeepTheStoreAndScsiWritesEmptyIt)
{
    inquiry(36).send(controllerHandle);
    inquiry(36).send(controllerHandle, 0x52);
    EXPECT_EQ(findCacheState(controllerHandle)->scsiReadCache.size(), 1U);
    inquiry(36).send(controllerHandle, 2);
    EXPECT_TRUE(findCacheState(controllerHandle)->scsiReadCache.empty());
    EXPECT_EQ(sends(), 3U);
}

TEST_F(CachedSends, AHandleNoEnumerationReturnedIsSentAndNothingStored)
{
    FakeReveVad::Node& stray = model->addChild(*controller, 0x8007);
    stray.tolkReplies[0x12] = {0, counting(16), 0, 0};
    const IMHandle unlisted = handleOf(stray);
    read(0x12, 16).send(unlisted);
    read(0x12, 16).send(unlisted);
    EXPECT_EQ(sends(), 2U);
    EXPECT_EQ(findCacheState(unlisted), nullptr);
}

TEST_F(CachedSends, TheOwnerIsTheFirstAncestorThatKeepsItsOwnSetting)
{
    FakeReveVad::Node& drive = *controller->children[0x8003][0].first;
    model->addChild(drive, 0x8005);
    const IMHandle grandchild = enumerate(driveHandle, 0x8005, 1).at(0);
    EXPECT_TRUE(findCacheState(grandchild)->inheritsParent);
    EXPECT_EQ(resolveCacheHandle(grandchild), controllerHandle);
    EXPECT_EQ(resolveCacheHandle(controllerHandle), controllerHandle);
}

} // namespace
