/*
 * Exercises drive maps that live inside a controller payload: one bit per drive, or an array with
 * an entry of 1, 2, 4 or 8 bytes per drive. A map picks its place from the controller's drive
 * limit when it is constructed, either a direct area or one reached through a location field, and
 * loads its bytes from there. Changes stay in the map's own bytes until writeBack or store puts
 * them into a payload. The tests follow that path, with the limits of drives, fields and payload
 * as the main edge cases, and end with merging one map into another.
 */
#include "commands/DriveMapTemplates.h"

#include "ScriptedDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Tags without a definition: they serve as template arguments and keep maps of different payloads
// apart as types.
struct IdentifyControllerTag;
struct LogicalDriveStatusTag;
struct MaintenanceTag;
struct ReorderTag;
struct EraseStateTag;

// The drive-present map of the identify-controller reply.
using DrivePresentMap = PhysicalDriveDriveMapTemplate3<IdentifyControllerTag, 18, 4, 54, 16, 162, 2>;
using ZonedInMap = PhysicalDriveDriveMapTemplate1<IdentifyControllerTag, 238, 2>;
using MaintenanceFlags = PhysicalDriveByteArrayTemplate2<MaintenanceTag, 8, 256, 264, 2>;
using UnitNumbers = LogicalDriveByteWordArrayTemplate2<ReorderTag, 0, 32, 32, 2>;
using EraseState = PhysicalDriveWordArrayTemplate1<EraseStateTag, 0, 4>;
using ByteFlags = PhysicalDriveByteArrayTemplate1<EraseStateTag, 0, 4>;
using DWordCounters = LogicalDriveDWordArrayTemplate2<LogicalDriveStatusTag, 0, 128, 128, 4>;
using QWordCounters = LogicalDriveDWordQWordArrayTemplate2<LogicalDriveStatusTag, 0, 128, 128, 4>;

constexpr std::uint32_t PAYLOAD_SIZE = 1024;
constexpr std::uint16_t EXTENDED_AT = 600;

class DriveMapTest : public ::testing::Test {
protected:
    // Members are initialized before the constructor body runs, so the payload already has its
    // size here. Bytes 162 and 163 are the location field of DrivePresentMap and lead to byte 600.
    DriveMapTest() { std::memcpy(payload.data() + 162, &EXTENDED_AT, sizeof EXTENDED_AT); }

    TestSupport::ScriptedTOLKDevice controller;
    // The parentheses matter: in braces the two numbers would be taken as the elements of the
    // vector.
    std::vector<std::uint8_t> payload = std::vector<std::uint8_t>(PAYLOAD_SIZE, 0);
};

TEST_F(DriveMapTest, ControllerLimitChoosesThePlace)
{
    controller.physicalDriveLimit = 128;
    DrivePresentMap direct(controller, payload);
    EXPECT_EQ(direct.getLocation(), 54u);
    EXPECT_EQ(direct.getByteCount(), 16u);
    EXPECT_EQ(direct.getMaxDrives(), 128u);

    controller.physicalDriveLimit = 129;
    DrivePresentMap extended(controller, payload);
    // For an extended map getLocation gives the position of the location field, 162, and not the
    // 600 stored in it. A field width other than 0 tells the two kinds apart, and the tests below
    // rely on that.
    EXPECT_EQ(extended.getLocation(), 162u);
    EXPECT_EQ(extended.getLocationFieldWidth(), 2);
    EXPECT_EQ(extended.getByteCount(), 17u);
}

// Above the threshold (128 physical, 32 logical drives) the extended area is used.
TEST_F(DriveMapTest, ThresholdsChooseThePlace)
{
    struct Case {
        std::uint16_t physicalLimit;
        std::uint16_t logicalLimit;
        bool physicalExtended;
        bool logicalExtended;
    };
    const Case cases[] = {{128, 32, false, false}, {129, 33, true, true}};
    std::vector<std::uint8_t> bytes = payload;
    const std::uint16_t unitsAt = 100;
    // Bytes 32 and 33 are the location field of UnitNumbers, directly behind its 32 direct bytes.
    // It is filled so that the logical map finds a place in the extended case.
    std::memcpy(bytes.data() + 32, &unitsAt, sizeof unitsAt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.physicalLimit);
        controller.physicalDriveLimit = c.physicalLimit;
        controller.logicalDriveLimit = c.logicalLimit;
        EXPECT_EQ(DrivePresentMap(controller, bytes).getLocationFieldWidth() != 0, c.physicalExtended);
        EXPECT_EQ(UnitNumbers(controller, bytes).getLocationFieldWidth() != 0, c.logicalExtended);
    }
}

// The last drive of a map is read and written in the map's last bytes; the next one is
// refused.
TEST_F(DriveMapTest, TheLastDriveOfEveryKindOfMapIsTheLastOneAccepted)
{
    // ByteFlags and EraseState both find their area through the 4-byte field at 0, QWordCounters
    // through the one at 128. The areas may overlap in the payload, since each map changes only
    // its own copy of the bytes.
    const std::uint32_t byteFlagsAt = 16;
    const std::uint32_t qwordsAt = 256;
    std::memcpy(payload.data(), &byteFlagsAt, sizeof byteFlagsAt);
    std::memcpy(payload.data() + 128, &qwordsAt, sizeof qwordsAt);
    struct Case {
        const char* kind;
        std::uint16_t physicalLimit;
        std::uint16_t logicalLimit;
        // Lambdas without captures convert to this plain function pointer. They return the base
        // type by value, so the checks below run on what the DriveMap part alone carries.
        DriveMap (*make)(TOLKDevice&, const std::vector<std::uint8_t>&);
        std::uint32_t maxDrives;
        std::uint8_t entrySize;
    };
    // An entry size of 0 stands for bits. The limit of 200 gives 25 bytes and so exactly 200
    // drives; the quad words need a logical limit above 32, as the direct area holds double words.
    const Case cases[] = {
        {"bits, direct", 128, 32, [](TOLKDevice& c, const std::vector<std::uint8_t>& p) -> DriveMap { return DrivePresentMap(c, p); }, 128, 0},
        {"bits, extended", 200, 32, [](TOLKDevice& c, const std::vector<std::uint8_t>& p) -> DriveMap { return DrivePresentMap(c, p); }, 200, 0},
        {"bytes", 256, 32, [](TOLKDevice& c, const std::vector<std::uint8_t>& p) -> DriveMap { return ByteFlags(c, p); }, 256, 1},
        {"words", 256, 32, [](TOLKDevice& c, const std::vector<std::uint8_t>& p) -> DriveMap { return EraseState(c, p); }, 256, 2},
        {"double words", 128, 32, [](TOLKDevice& c, const std::vector<std::uint8_t>& p) -> DriveMap { return DWordCounters(c, p); }, 32, 4},
        {"quad words", 128, 64, [](TOLKDevice& c, const std::vector<std::uint8_t>& p) -> DriveMap { return QWordCounters(c, p); }, 64, 8},
    };
    // Each byte of the pattern is different, so both a wrong byte order and a wrong width show up
    // in the result.
    const std::uint64_t pattern = 0x8877665544332211ull;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        controller.physicalDriveLimit = c.physicalLimit;
        controller.logicalDriveLimit = c.logicalLimit;
        DriveMap map = c.make(controller, payload);
        ASSERT_EQ(map.getMaxDrives(), c.maxDrives);
        ASSERT_EQ(map.getEntrySize(), c.entrySize);
        const std::uint32_t last = c.maxDrives - 1;
        std::uint64_t value = 0;
        if (c.entrySize == 0) {
            EXPECT_TRUE(map.setDrive(last));
            EXPECT_TRUE(map.isDriveSet(last));
            // The last drive is the top bit of the last byte: drive 127 is bit 7 of byte 15, drive
            // 199 bit 7 of byte 24.
            EXPECT_EQ(map.bytes().back(), 0x80);
            EXPECT_FALSE(map.setDrive(last + 1));
            EXPECT_FALSE(map.isDriveSet(last + 1));
            EXPECT_FALSE(map.clearDrive(last + 1));
        } else {
            // Eight bytes are handled apart because shifting a 64-bit value by 64 is undefined.
            // For words the mask is 0xFFFF and the expected value 0x2211.
            const std::uint64_t expected = c.entrySize == 8 ? pattern : pattern & ((1ull << (8 * c.entrySize)) - 1);
            EXPECT_TRUE(map.setEntry(last, pattern));
            EXPECT_TRUE(map.getEntry(last, value));
            EXPECT_EQ(value, expected);
            const std::vector<std::uint8_t>& bytes = map.bytes();
            ASSERT_EQ(bytes.size(), c.maxDrives * c.entrySize);
            // Entries lie with their low byte first, so the map ends with the value's highest
            // byte, 0x22 for words, and the last entry begins with 0x11.
            EXPECT_EQ(bytes.back(), static_cast<std::uint8_t>(expected >> (8 * (c.entrySize - 1))));
            EXPECT_EQ(bytes[bytes.size() - c.entrySize], 0x11);
            EXPECT_FALSE(map.setEntry(last + 1, 1));
            EXPECT_FALSE(map.getEntry(last + 1, value));
        }
    }
}

// A location field lies whole inside the payload (1, 2 or 4 bytes; width 8 reads 4), and so
// does the map it points to. The bytes past the payload's size hold a usable field too, so
// only the bounds tell.
TEST(DriveMapPlaceTest, FieldAndMapMustLieWholeInsideThePayload)
{
    struct Case {
        std::uint32_t location;
        std::uint8_t width;
        std::uint32_t byteCount;
        std::uint32_t payloadSize;
        bool resolved;
    };
    // Each pair stands on both sides of one limit: a 2-byte field at 64 needs 66 bytes and fails
    // with 65. A map at byte 8 may take 58 of 66 bytes, and 59 would end at 67. In the direct case
    // 48 + 16 = 64 fits and 49 + 16 does not.
    const Case cases[] = {
        {64, 1, 16, 65, true}, {64, 1, 16, 64, false},
        {64, 2, 16, 66, true}, {64, 2, 16, 65, false},
        {64, 4, 16, 68, true}, {64, 4, 16, 67, false},
        {64, 8, 16, 68, true}, {64, 8, 16, 67, false},
        // The field points to byte 8: the map ends at byte 8 + byteCount.
        {64, 2, 58, 66, true}, {64, 2, 59, 66, false},
        // Without a location field the place is the map.
        {48, 0, 16, 64, true}, {49, 0, 16, 64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << int{c.width} << ", " << c.byteCount << " bytes in "
                                        << c.payloadSize);
        std::vector<std::uint8_t> bytes(128, 0);
        // Only the lowest byte is set and those after it are zero, so each field width reads the
        // same value, 8, with the low byte first.
        bytes[c.location] = 8;
        std::uint32_t offset = 0;
        EXPECT_EQ(DriveMap::resolvePlace(bytes.data(), c.payloadSize, c.location, c.width, c.byteCount, offset),
                  c.resolved);
        // The offset is looked at only after success; the test asks nothing of it when the place
        // is refused.
        if (c.resolved) {
            EXPECT_EQ(offset, c.width == 0 ? c.location : 8u);
        }
    }
}

TEST_F(DriveMapTest, LoadsFromTheResolvedPosition)
{
    controller.physicalDriveLimit = 200;
    // Byte 16 of the map begins with drive 16 * 8 = 128. A map loaded from the direct place at 54
    // would not see it.
    payload[EXTENDED_AT + 16] = 0x01; // drive 128
    DrivePresentMap map(controller, payload);
    EXPECT_TRUE(map.isDriveSet(128));
    EXPECT_FALSE(map.isDriveSet(0));
}

TEST_F(DriveMapTest, WriteBackWithTheDirectPlaceClearsTheLegacyPlace)
{
    controller.physicalDriveLimit = 128;
    // The old 4-byte field is filled so that clearing it shows. With the set stored in the 16
    // bytes at 54, bits left here would contradict it.
    std::memset(payload.data() + 18, 0xFF, 4);
    DrivePresentMap map(controller, payload);
    map.setDrive(9);
    EXPECT_TRUE(map.writeBack(payload));
    EXPECT_EQ(std::vector<std::uint8_t>(payload.begin() + 18, payload.begin() + 22), std::vector<std::uint8_t>(4, 0));
    EXPECT_EQ(payload[54], 0);
    // Drive 9 is bit 1 of byte 1, hence 0x02 there and 0 in byte 0.
    EXPECT_EQ(payload[54 + 1], 0x02);
}

TEST_F(DriveMapTest, WriteBackWithTheExtendedAreaClearsBothShortPlaces)
{
    controller.physicalDriveLimit = 200;
    // Both short places hold set bits, but at 200 drives the map loads from the extended area, so
    // these bits do not enter it and are cleared on writing.
    std::memset(payload.data() + 18, 0xFF, 4);
    std::memset(payload.data() + 54, 0xFF, 16);
    DrivePresentMap map(controller, payload);
    EXPECT_EQ(map.getByteCount(), 25u);
    map.setDrive(199);
    EXPECT_TRUE(map.writeBack(payload));
    EXPECT_EQ(payload[18], 0);
    EXPECT_EQ(payload[54 + 15], 0);
    // Drive 199 is bit 7 of byte 24, the last of the 25 bytes that 200 drives need.
    EXPECT_EQ(payload[EXTENDED_AT + 24], 0x80);
}

TEST_F(DriveMapTest, OnePairMapIsEmptyOnSmallControllers)
{
    // ZonedInMap has an extended place and no direct one, so on a controller with the default
    // limit it is bound nowhere. It takes no drives, and writeBack reports success and leaves the
    // payload alone: having nothing to write is not a failure.
    ZonedInMap map(controller, payload);
    EXPECT_TRUE(map.isUnbound());
    EXPECT_EQ(map.getMaxDrives(), 0u);
    EXPECT_FALSE(map.setDrive(0));
    const std::vector<std::uint8_t> before = payload;
    EXPECT_TRUE(map.writeBack(payload));
    EXPECT_EQ(payload, before);
}

TEST_F(DriveMapTest, BitsOutsideTheMapAreRefused)
{
    DrivePresentMap map(controller, payload);
    EXPECT_TRUE(map.setDrive(0));
    EXPECT_EQ(map.bytes()[0], 0x01);
    EXPECT_TRUE(map.setDrive(9));
    EXPECT_EQ(map.bytes()[1], 0x02);
    EXPECT_FALSE(map.setDrive(128));
    EXPECT_FALSE(map.isDriveSet(128));
    EXPECT_FALSE(map.clearDrive(5000));
    std::uint64_t value;
    // A bit map has no entries, so getEntry refuses even drive 0, which is set. The value is left
    // unread for that reason.
    EXPECT_FALSE(map.getEntry(0, value));
}

TEST_F(DriveMapTest, ArrayEntriesFollowThePlaceSize)
{
    controller.logicalDriveLimit = 32;
    UnitNumbers direct(controller, payload);
    EXPECT_EQ(direct.getMaxDrives(), 32u);
    // Direct entries are one byte wide: 0x1FF is accepted and cut to 0xFF, so a true result does
    // not mean the whole value was kept.
    EXPECT_TRUE(direct.setEntry(31, 0x1FF));
    std::uint64_t value;
    EXPECT_TRUE(direct.getEntry(31, value));
    EXPECT_EQ(value, 0xFFu);
    EXPECT_FALSE(direct.setEntry(32, 1));

    std::vector<std::uint8_t> big(PAYLOAD_SIZE, 0);
    const std::uint16_t at = 100;
    std::memcpy(big.data() + 32, &at, sizeof at);
    // Above 32 logical drives the entries become words, and 64 of them take 128 bytes. Entry 63
    // then starts at 100 + 126, low byte first.
    controller.logicalDriveLimit = 64;
    UnitNumbers extended(controller, big);
    EXPECT_EQ(extended.getByteCount(), 128u);
    EXPECT_EQ(extended.getMaxDrives(), 64u);
    EXPECT_TRUE(extended.setEntry(63, 0x1234));
    EXPECT_TRUE(extended.writeBack(big));
    EXPECT_EQ(big[100 + 126], 0x34);
    EXPECT_EQ(big[100 + 127], 0x12);
}

TEST_F(DriveMapTest, AnExtendedPlaceOutsideThePayloadIsNeitherReadNorWritten)
{
    struct Case {
        const char* name;
        std::uint16_t location;
    };
    // Offset 0 counts as no place at all. At 1020 the area starts inside the payload, but its 25
    // bytes would end at 1045, past the 1024.
    for (const Case& c : {Case{"zero", 0}, Case{"past the end", 1020}, Case{"far beyond", 0xFFFF}}) {
        std::vector<std::uint8_t> bytes(PAYLOAD_SIZE, 0x77);
        std::memcpy(bytes.data() + 162, &c.location, sizeof c.location);
        controller.physicalDriveLimit = 200;
        DrivePresentMap map(controller, bytes);
        // The fill 0x77 has its lowest bit set, so drive 0 would read as set if any of these bytes
        // had been loaded.
        EXPECT_FALSE(map.isDriveSet(0)) << c.name;
        map.setDrive(0);
        EXPECT_FALSE(map.store(bytes.data(), PAYLOAD_SIZE)) << c.name;
        // Byte 0 is where a location of 0 would have put the map, and storing it there would have
        // left 0x01.
        EXPECT_EQ(bytes[0], 0x77) << c.name;
    }
}

TEST_F(DriveMapTest, LocationFieldsBeyondTheEndOfAShortPayloadAreRefused)
{
    // The payload ends at 100, before the location field at 162. It would have room for the direct
    // area at 54, but the map must not fall back to that.
    std::vector<std::uint8_t> shortPayload(100, 0);
    controller.physicalDriveLimit = 200;
    DrivePresentMap map(controller, shortPayload);
    EXPECT_FALSE(map.writeBack(shortPayload));
    EXPECT_EQ(shortPayload, std::vector<std::uint8_t>(100, 0));
}

TEST_F(DriveMapTest, ByteArrayTemplate2ClearsTheExtendedAreaWhenWritingDirect)
{
    // The direct array takes bytes 8 to 263 and the location field follows at 264. The old
    // extended copy at 700 to 955 is filled so that clearing it shows at both ends.
    const std::uint16_t extendedAt = 700;
    std::memcpy(payload.data() + 264, &extendedAt, sizeof extendedAt);
    std::memset(payload.data() + extendedAt, 0xEE, 256);
    MaintenanceFlags map(controller, payload);
    EXPECT_TRUE(map.setEntry(3, 1));
    EXPECT_TRUE(map.writeBack(payload));
    EXPECT_EQ(payload[8 + 3], 1);
    EXPECT_EQ(payload[extendedAt], 0);
    EXPECT_EQ(payload[extendedAt + 255], 0);
}

TEST_F(DriveMapTest, ExtendedOnlyArraysBindOnBigControllers)
{
    std::vector<std::uint8_t> erase(PAYLOAD_SIZE, 0);
    const std::uint32_t at = 16;
    std::memcpy(erase.data(), &at, sizeof at);
    // Entry 130 is a word at 16 + 2 * 130 = 276; its low byte comes first, so this byte alone
    // makes the value 0x42.
    erase[16 + 2 * 130] = 0x42;
    controller.physicalDriveLimit = 256;
    EraseState map(controller, erase);
    std::uint64_t value;
    EXPECT_TRUE(map.getEntry(130, value));
    EXPECT_EQ(value, 0x42u);
    EXPECT_EQ(map.getMaxDrives(), 256u);
}

TEST_F(DriveMapTest, CopiesAreIndependent)
{
    DrivePresentMap map(controller, payload);
    map.setDrive(3);
    // The copy goes into the base type and still has its own bytes as well as the place and size
    // of the original, so clearing drive 3 in one does not reach the other.
    PhysicalDriveMap copy(map);
    map.clearDrive(3);
    EXPECT_TRUE(copy.isDriveSet(3));
    EXPECT_EQ(copy.getLocation(), map.getLocation());
    EXPECT_EQ(copy.getByteCount(), map.getByteCount());
}

} // namespace

namespace {

// A map bound nowhere: `bytes` bytes of bits, or of entries of `entrySize` bytes.
class LooseMap : public DriveMap {
public:
    LooseMap(std::uint32_t bytes, std::uint8_t entrySize = 0)
    {
        // The order matters: allocate is given no size, so the byte count and entry size must be
        // bound before it.
        bind(0, bytes, 0, entrySize);
        allocate();
    }
};

// What adding the drives means, one drive at a time.
void addOneByOne(DriveMap& target, const DriveMap& source)
{
    // Stops at the smaller of the two capacities, because drives beyond it cannot be read from the
    // source or cannot be set in the target.
    for (std::uint32_t drive = 0; drive < std::min(target.getMaxDrives(), source.getMaxDrives()); ++drive) {
        if (source.isDriveSet(drive))
            target.setDrive(drive);
    }
}

}  // namespace

TEST(DriveMapAddTest, AddingTheDrivesOfAnotherMapSetsWhatSettingEachWould)
{
    struct Case {
        std::uint32_t targetBytes;
        std::uint8_t targetEntry;
        std::uint32_t sourceBytes;
        std::uint8_t sourceEntry;
    };
    // The cases cover equal sizes, a target shorter or longer than the source, an array of bytes
    // on either side, and a target with no bytes. A source of 3 bytes holds 24 drives, so setting
    // drive 31 in it has no effect.
    const Case cases[] = {{4, 0, 4, 0}, {2, 0, 4, 0}, {4, 0, 2, 0}, {32, 0, 3, 0}, {4, 1, 4, 0}, {4, 0, 4, 1}, {0, 0, 4, 0}};
    for (const Case& c : cases) {
        LooseMap source(c.sourceBytes, c.sourceEntry);
        for (std::uint32_t drive : {0u, 7u, 9u, 15u, 16u, 23u, 31u})
            source.setDrive(drive);
        LooseMap target(c.targetBytes, c.targetEntry);
        // Drive 1 is not in the source, so it shows that adding keeps what the target had. The
        // expected map is copied after this, which gives both ways of adding the same start.
        target.setDrive(1);
        LooseMap expected = target;
        addOneByOne(expected, source);
        target.addDrivesOf(source);
        EXPECT_EQ(target.bytes(), expected.bytes()) << c.targetBytes << " bytes from " << c.sourceBytes;
    }
}
