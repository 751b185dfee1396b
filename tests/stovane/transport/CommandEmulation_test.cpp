#include "FakeLibrary.h"

#include "transport/CacheStore.h"
#include "transport/CommandEmulation.h"
#include "transport/VirtualState.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace TransportTest;
using namespace CacheMod;
using FakeReveVad::Bytes;

// The fields of a logical-drive configuration, little-endian at their offsets.
struct Configuration {
    std::uint16_t cylinders = 0;
    std::uint8_t heads = 0;
    std::uint8_t sectors = 0;
    std::uint64_t bigBlocks = 0;
    std::uint16_t drives = 0;
    std::uint16_t mode = 0;
    std::uint8_t groups = 0;
    std::uint8_t distribution = 0;
    std::uint16_t stripe = 0;
};

template <class Value>
void put(Bytes& bytes, std::size_t offset, Value value)
{
    std::memcpy(&bytes[offset], &value, sizeof value);
}

template <class Value>
Value get(const Bytes& bytes, std::size_t offset)
{
    Value value{};
    std::memcpy(&value, &bytes[offset], sizeof value);
    return value;
}

Bytes configurationBytes(const Configuration& c, std::size_t size = 512)
{
    Bytes bytes(size);
    put(bytes, 6, c.distribution);
    put(bytes, 10, c.drives);
    put(bytes, 12, c.mode);
    put(bytes, 16, c.bigBlocks);
    put(bytes, 29, c.groups);
    put(bytes, 30, c.cylinders);
    put(bytes, 32, c.heads);
    put(bytes, 44, c.sectors);
    put(bytes, 50, c.stripe);
    return bytes;
}

struct BlockCase {
    const char* name;
    Configuration configuration;
    std::uint32_t blocksOnVolume;
    std::uint64_t bigBlocks;
    std::uint32_t blocksPerDrive;
};

void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.name; }

class LogicalDriveBlocks : public testing::TestWithParam<BlockCase> {};

TEST_P(LogicalDriveBlocks, AreCompletedFromGeometryLevelAndStripe)
{
    const BlockCase& c = GetParam();
    Bytes bytes = configurationBytes(c.configuration);
    ASSERT_TRUE(computeLogicalDriveBlocks(bytes.data(), bytes.size()));
    EXPECT_EQ(get<std::uint32_t>(bytes, 74), c.blocksOnVolume);
    EXPECT_EQ(get<std::uint64_t>(bytes, 16), c.bigBlocks);
    EXPECT_EQ(get<std::uint32_t>(bytes, 78), c.blocksPerDrive);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LogicalDriveBlocks,
    testing::Values(
        BlockCase{"Raid5SingleGroupRoundsUp", {25, 15, 8, 0, 4, 3, 1, 2, 16}, 3000, 0, 1008},
        BlockCase{"Raid5SingleGroupEven", {24, 16, 8, 0, 4, 3, 1, 2, 16}, 3072, 0, 1024},
        BlockCase{"BigBlocksWithoutGeometry", {0xFFFF, 0, 0, 1000000, 2, 0, 0, 0, 16}, 0xFFFFFFFF, 1000000, 500000},
        BlockCase{"MirrorHalvesTheDrives", {24, 16, 8, 0, 4, 2, 0, 0, 16}, 3072, 0, 1536},
        BlockCase{"Raid60OfTwoGroupsOfFour", {24, 16, 8, 0, 8, 5, 4, 0, 16}, 3072, 0, 768},
        BlockCase{"Raid50OfTwoGroupsOfThree", {24, 16, 8, 0, 6, 3, 3, 0, 16}, 3072, 0, 768},
        BlockCase{"NoStripeGivesNothing", {24, 16, 8, 0, 4, 3, 1, 2, 0}, 3072, 0, 0},
        BlockCase{"NoParityGroupsDoNotFault", {24, 16, 8, 0, 4, 3, 0, 0, 16}, 3072, 0, 768},
        BlockCase{"NoDataDrivesGiveNothing", {24, 16, 8, 0, 2, 4, 0, 0, 16}, 3072, 0, 0}),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST(LogicalDriveBlocks, AConfigurationTooShortForTheFieldsIsLeftAsItIs)
{
    Bytes bytes(81, 0x11);
    EXPECT_FALSE(computeLogicalDriveBlocks(bytes.data(), bytes.size()));
    EXPECT_EQ(bytes, Bytes(81, 0x11));
    EXPECT_FALSE(computeLogicalDriveBlocks(nullptr, 512));
}

struct PercentageCase {
    std::uint32_t part;
    std::uint32_t total;
    std::uint8_t percent;
};

void PrintTo(const PercentageCase& c, std::ostream* out) { *out << c.part << " of " << c.total; }

class CachePercentage : public testing::TestWithParam<PercentageCase> {};

TEST_P(CachePercentage, TruncatesThenRoundsToAMultipleOfFive)
{
    EXPECT_EQ(cachePercentage(GetParam().part, GetParam().total), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(Parts, CachePercentage,
                         testing::Values(PercentageCase{512, 1024, 50}, PercentageCase{260, 1024, 25},
                                         PercentageCase{764, 1024, 75}, PercentageCase{1024, 1024, 100},
                                         PercentageCase{10, 0, 0}, PercentageCase{0xFFFFFFFF, 0xFFFFFFFF, 100}));

// A controller in the virtual state with a logical drive, both enumerated through the cache.
class Emulation : public FakeLibraryTest {
protected:
    void SetUp() override
    {
        FakeLibraryTest::SetUp();
        restartCache(true);
        FakeReveVad::Node& hostArray = model->addClass(2);
        controller = &model->addChild(hostArray, 0x8000);
        controllerHandle = enumerate(openClass(0x4002), 0x8000, 1).at(0);
        model->calls.clear();
    }

    // Stores a reply as a read of the controller would.
    void storeReply(std::uint8_t opcode, std::uint32_t address, std::uint16_t driveField, const Bytes& data)
    {
        TolkCacheKey key = 0;
        makeTolkCacheKey(key, opcode, address, driveField);
        cacheStateOf(controllerHandle).tolkReadCache[key].data.assign(data.begin(), data.end());
    }

    Bytes storedReply(std::uint8_t opcode, std::uint32_t address = 0, std::uint16_t driveField = 0)
    {
        TolkCacheKey key = 0;
        makeTolkCacheKey(key, opcode, address, driveField);
        const std::string& data = cacheStateOf(controllerHandle).tolkReadCache[key].data;
        return Bytes(data.begin(), data.end());
    }

    const _TOLK_WRITE_CACHE* heldWrite(std::uint8_t opcode, std::uint32_t address = 0, std::uint16_t driveField = 0)
    {
        TolkCacheKey key = 0;
        makeTolkCacheKey(key, opcode, address, driveField);
        const TolkWriteCache& writes = cacheStateOf(controllerHandle).tolkWriteCache;
        const auto found = writes.find(key);
        return found != writes.end() ? &found->second : nullptr;
    }

    std::uint32_t write(std::uint8_t opcode, const Bytes& payload, std::uint16_t driveField = 0,
                        std::uint32_t address = 0, std::uint32_t transferLength = 0)
    {
        TolkSend send;
        send.opcode = opcode;
        send.direction = 2;
        send.data = payload;
        send.driveField = driveField;
        send.address = address;
        send.transferLength = transferLength;
        const std::uint32_t result = send.send(controllerHandle);
        sentPayload = send.data;
        return result;
    }

    FakeReveVad::Node* controller = nullptr;
    IMHandle controllerHandle = 0;
    Bytes sentPayload;
};

struct HeldCase {
    std::uint8_t opcode;
    bool addressed;
};

void PrintTo(const HeldCase& c, std::ostream* out) { *out << "opcode " << unsigned(c.opcode) << (c.addressed ? ", addressed" : ""); }

class HeldWrites : public Emulation, public testing::WithParamInterface<HeldCase> {};

TEST_P(HeldWrites, AreKeptWithTheirPayloadAndTransferSizeAndNeverSent)
{
    const HeldCase& c = GetParam();
    const Bytes payload(300, 0x5A);
    EXPECT_EQ(write(c.opcode, payload, 2, 0x01000000, 7), 0U);
    EXPECT_EQ(model->count("ReveVadControlObject"), 0U);
    const _TOLK_WRITE_CACHE* held =
        c.addressed ? heldWrite(c.opcode, 0x01000000, 2) : heldWrite(c.opcode);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->data, std::string(payload.begin(), payload.end()));
    EXPECT_EQ(held->transferSize, 7U);
    std::uint16_t indicator = 0;
    EXPECT_EQ(cacheModGetUnsavedCommandCount(controllerHandle, &indicator), 0U);
    EXPECT_EQ(indicator, 1);
}

// 0x51 and 0x5E are held too, so that saving sends them instead of losing them.
INSTANTIATE_TEST_SUITE_P(Opcodes, HeldWrites,
                         testing::Values(HeldCase{0x30, true}, HeldCase{0x51, true}, HeldCase{0x52, true},
                                         HeldCase{0x54, true}, HeldCase{0x57, true}, HeldCase{0x5E, true},
                                         HeldCase{0x60, false}, HeldCase{0x62, false}, HeldCase{0x63, false},
                                         HeldCase{0x81, false}, HeldCase{0xC0, false}, HeldCase{0xD6, false},
                                         HeldCase{0xE0, true}));

TEST_F(Emulation, LabelsChangeTheIdentifyReplyOfTheirOwnLogicalDrive)
{
    for (std::uint16_t drive = 1; drive <= 3; ++drive) {
        storeReply(0x10, 0, drive, Bytes(128));
    }
    for (std::uint16_t drive = 1; drive <= 2; ++drive) {
        Bytes label(68);
        put<std::uint32_t>(label, 0, 0x1000 + drive);
        std::memset(&label[4], 'A' + drive, 64);
        ASSERT_EQ(write(0x57, label, drive), 0U);
    }
    for (std::uint16_t drive = 1; drive <= 2; ++drive) {
        const Bytes identify = storedReply(0x10, 0, drive);
        EXPECT_EQ(get<std::uint32_t>(identify, 26), 0x1000U + drive);
        EXPECT_EQ(identify[30], 'A' + drive);
        EXPECT_EQ(identify[93], 'A' + drive);
        EXPECT_EQ(identify[94], 0);
    }
    EXPECT_EQ(storedReply(0x10, 0, 3), Bytes(128));
}

TEST_F(Emulation, BypassVolumeStateAndMediaExchangeClearTheUnitStatusOfTheirDrive)
{
    for (const std::uint8_t opcode : {0x52, 0xE0}) {
        storeReply(0x12, 0, 2, Bytes(1024, 3));
        storeReply(0x12, 0, 1, Bytes(1024, 3));
        ASSERT_EQ(write(opcode, {}, 2), 0U);
        Bytes expected(1024, 3);
        expected[0] = 0;
        EXPECT_EQ(storedReply(0x12, 0, 2), expected);
        EXPECT_EQ(storedReply(0x12, 0, 1), Bytes(1024, 3));
    }
}

TEST_F(Emulation, DelaysArePatchedIntoTheirStatusReplies)
{
    storeReply(0x70, 0, 0, Bytes(200, 0xEE));
    storeReply(0x72, 0, 0, Bytes(8, 0xEE));
    ASSERT_EQ(write(0x60, {0x30, 0x00}), 0U);
    ASSERT_EQ(write(0x62, {0x34, 0x12}), 0U);
    Bytes surface(200, 0xEE);
    surface[100] = 0x30;
    surface[101] = 0x00;
    EXPECT_EQ(storedReply(0x70), surface);
    EXPECT_EQ(get<std::uint16_t>(storedReply(0x72), 4), 0x1234);
}

TEST_F(Emulation, ReplacedRepliesTakeTheWholePayload)
{
    for (const auto& [writeOpcode, readOpcode] : {std::pair{0x63, 0x64}, {0x81, 0x82}, {0xD6, 0xD7}}) {
        storeReply(static_cast<std::uint8_t>(readOpcode), 0, 0, Bytes(512));
        ASSERT_EQ(write(static_cast<std::uint8_t>(writeOpcode), Bytes(40, 0x42)), 0U);
        EXPECT_EQ(storedReply(static_cast<std::uint8_t>(readOpcode)), Bytes(40, 0x42));
    }
    storeReply(0x20, 0, 1, Bytes(512));
    write(0x30, Bytes(512, 9), 1);
    EXPECT_EQ(storedReply(0x20, 0, 1), Bytes(512, 9));
}

TEST_F(Emulation, TheCacheConfigurationReplyGetsComputedPercentagesAndTheHeldWriteKeepsThePayload)
{
    storeReply(0xC1, 0, 0, Bytes(256));
    Bytes payload(256);
    put<std::uint16_t>(payload, 4, 260);
    put<std::uint16_t>(payload, 6, 764);
    put<std::uint16_t>(payload, 38, 1024);
    ASSERT_EQ(write(0xC0, payload), 0U);
    const Bytes reply = storedReply(0xC1);
    EXPECT_EQ(reply[224], 25);
    EXPECT_EQ(reply[225], 75);
    EXPECT_EQ(heldWrite(0xC0)->data, std::string(payload.begin(), payload.end()));
    EXPECT_EQ(sentPayload[225], 75) << "the percentages go into the caller's payload";
}

TEST_F(Emulation, ShortPayloadsChangeNothingTheyCannotHold)
{
    storeReply(0x70, 0, 0, Bytes(200, 0xEE));
    storeReply(0xC1, 0, 0, Bytes(256, 0xEE));
    storeReply(0x10, 0, 1, Bytes(128, 0xEE));
    storeReply(0x50, 0, 1, Bytes(512, 0xEE));
    storeReply(0x72, 0, 0, Bytes(3, 0xEE));
    EXPECT_EQ(write(0x60, {0x30}), 0U);
    EXPECT_EQ(write(0xC0, Bytes(40)), 0U);
    EXPECT_EQ(write(0x57, Bytes(20), 1), 0U);
    EXPECT_EQ(write(0x54, Bytes(100), 1), 0U);
    EXPECT_EQ(write(0x62, {1, 2}), 0U);
    EXPECT_EQ(storedReply(0x70), Bytes(200, 0xEE));
    EXPECT_EQ(storedReply(0xC1), Bytes(256, 0xEE));
    EXPECT_EQ(storedReply(0x10, 0, 1), Bytes(128, 0xEE));
    EXPECT_EQ(storedReply(0x50, 0, 1), Bytes(512, 0xEE));
    EXPECT_EQ(storedReply(0x72), Bytes(3, 0xEE));
}

class ConfigurationChange : public Emulation {
protected:
    void SetUp() override
    {
        Emulation::SetUp();
        Bytes identifyController(256);
        identifyController[145] = 0x20;
        storeReply(0x11, 0, 0, identifyController);
        for (const std::uint32_t drive : {2u, 3u}) {
            Bytes status(256);
            status[104] = 0x81;
            storeReply(0x15, drive << 24, 0, status);
        }
        oldConfiguration = configurationBytes({}, 512);
        oldConfiguration[98] = 0x04; // drive 2 holds data
        storeReply(0x50, 0, 1, oldConfiguration);
        storeReply(0x10, 0, 1, Bytes(128));
    }

    Bytes newConfiguration() const
    {
        Bytes bytes = configurationBytes({24, 16, 8, 0, 4, 3, 1, 2, 16}, 512);
        bytes[98] = 0x0C; // drives 2 and 3 hold data
        return bytes;
    }

    Bytes oldConfiguration;
};

TEST_F(ConfigurationChange, CompletesTheStoredConfigurationIdentifyAndDriveFlags)
{
    ASSERT_EQ(write(0x54, newConfiguration(), 1), 0U);
    const Bytes stored = storedReply(0x50, 0, 1);
    EXPECT_EQ(get<std::uint32_t>(stored, 74), 3072U);
    EXPECT_EQ(get<std::uint32_t>(stored, 78), 1024U);
    const Bytes identify = storedReply(0x10, 0, 1);
    EXPECT_EQ(get<std::uint32_t>(identify, 2), 3072U);
    EXPECT_EQ(identify[22], 3);
    EXPECT_EQ(get<std::uint16_t>(identify, 6), 24);
    EXPECT_EQ(storedReply(0x15, 3u << 24)[104], 0xA1) << "drive 3 becomes a data drive";
    EXPECT_EQ(storedReply(0x15, 2u << 24)[104], 0x81) << "drive 2 did not change";
    EXPECT_EQ(heldWrite(0x54, 0, 1)->data.size(), 512U);
}

TEST_F(ConfigurationChange, WithoutTheStoredConfigurationNothingElseChanges)
{
    cacheStateOf(controllerHandle).tolkReadCache.erase(cacheStateOf(controllerHandle).tolkReadCache.find([] {
        TolkCacheKey key = 0;
        makeTolkCacheKey(key, 0x50, 0, 1);
        return key;
    }()));
    ASSERT_EQ(write(0x54, newConfiguration(), 1), 0U);
    EXPECT_EQ(storedReply(0x10, 0, 1), Bytes(128));
    EXPECT_EQ(storedReply(0x15, 3u << 24)[104], 0x81);
}

TEST_F(ConfigurationChange, OnAControllerWithoutSasDrivesAreNumberedFrom128)
{
    Bytes identifyController(256);
    storeReply(0x11, 0, 0, identifyController);
    Bytes status(256);
    status[104] = 0x81;
    storeReply(0x15, 131u << 24, 0, status);
    ASSERT_EQ(write(0x54, newConfiguration(), 1), 0U);
    EXPECT_EQ(storedReply(0x15, 131u << 24)[104], 0xA1);
    EXPECT_EQ(storedReply(0x15, 3u << 24)[104], 0x81);
}

} // namespace
