/*
 * Checks how drive maps get their size from a controller's drive limits and how a set of drives
 * moves between a map and a configuration record. Each test sets the limits on a scripted
 * controller first and then constructs the map, because size and place are chosen from the limit
 * at construction. The record helpers build a filled record whose 16-bit field at byte 250 says
 * where the extended area starts. The writing tests take a set from a plain map through a record
 * view into the record and read it back with a second view.
 */
#include "commands/DriveMapTemplates.h"

#include "ScriptedDevices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// The tags are declared and not defined, which is enough for template arguments; different tags
// make otherwise equal maps distinct types.
struct ConfigurationTag;
struct CacheConfigTag;

// The drive-assignment map of a logical-drive configuration record, and the logical-drive map
// of the cache configuration record.
using AssignedDrives = PhysicalDriveDriveMapTemplate3<ConfigurationTag, 46u, 4u, 98u, 16u, 250u, 2u>;
using CachedLogicalDrives = LogicalDriveDriveMapTemplate2<CacheConfigTag, 0u, 4u, 9u, 2u>;

constexpr std::uint32_t RECORD_SIZE = 1024;
// The place lies clear of the fields at 46, 98 and 250 and leaves 424 bytes to the record's end,
// so the 32-byte maps used here fit.
constexpr std::uint16_t EXTENDED_AT = 600;

std::vector<std::uint8_t> recordWithExtendedAt(std::uint16_t offset, std::uint8_t fill = 0xFF)
{
    // The 0xFF fill makes a cleared field visible as zeros. The offset is then copied over bytes
    // 250 and 251 in the host's byte order.
    std::vector<std::uint8_t> record(RECORD_SIZE, fill);
    std::memcpy(record.data() + 250, &offset, sizeof offset);
    return record;
}

std::vector<std::uint8_t> bytesAt(const std::vector<std::uint8_t>& record, std::size_t offset, std::size_t count)
{
    // The caller must keep offset + count within the record, as the iterators are not checked.
    return std::vector<std::uint8_t>(record.begin() + offset, record.begin() + offset + count);
}

TEST(PlainDriveMap, IsSizedFromTheControllersLimits)
{
    struct Case {
        std::uint16_t physicalLimit;
        std::uint16_t logicalLimit;
        std::uint32_t physicalBytes;
        std::uint32_t logicalBytes;
    };
    // Bytes are the limit divided by 8 and rounded up, but at least 16 for physical and 4 for
    // logical drives: 129 gives 17, 33 gives 5. For 65535 the rounding passes 65535 on the way to
    // 8192 bytes, so it needs more than 16 bits.
    const Case cases[] = {
        {0, 0, 16, 4},     {16, 8, 16, 4},    {128, 32, 16, 4},  {129, 33, 17, 5},
        {136, 40, 17, 5},  {512, 64, 64, 8},  {1024, 1024, 128, 128}, {65535, 65535, 8192, 8192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.physicalLimit << " physical, " << c.logicalLimit << " logical");
        TestSupport::ScriptedTOLKDevice controller;
        controller.physicalDriveLimit = c.physicalLimit;
        controller.logicalDriveLimit = c.logicalLimit;
        const PhysicalDriveMap physical(controller);
        const LogicalDriveMap logical(controller);
        EXPECT_EQ(physical.getByteCount(), c.physicalBytes);
        // The capacity follows the whole bytes and not the limit itself, so a limit of 129 gives
        // room for 136 drives.
        EXPECT_EQ(physical.getMaxDrives(), c.physicalBytes * 8);
        EXPECT_EQ(physical.bytes(), std::vector<std::uint8_t>(c.physicalBytes, 0));
        EXPECT_EQ(logical.getByteCount(), c.logicalBytes);
        EXPECT_EQ(logical.getMaxDrives(), c.logicalBytes * 8);
        EXPECT_EQ(logical.count(), 0u);
    }
}

TEST(PlainDriveMap, CountsTheDrivesInsideTheMapOnly)
{
    TestSupport::ScriptedTOLKDevice controller;
    controller.physicalDriveLimit = 129;
    PhysicalDriveMap map(controller);
    // Drive 135 is above the limit of 129 but is accepted, because 17 bytes hold bits 0 to 135.
    // The first one refused is 136.
    for (std::uint32_t drive : {0u, 7u, 8u, 127u, 128u, 135u})
        EXPECT_TRUE(map.setDrive(drive)) << drive;
    EXPECT_EQ(map.count(), 6u);
    EXPECT_FALSE(map.setDrive(136));
    EXPECT_FALSE(map.setDrive(200));
    EXPECT_EQ(map.count(), 6u);
    map.clearDrive(7);
    // Drive 8 is set already; setting it again must not raise the count, so clearing drive 7 alone
    // brings it from 6 to 5.
    map.setDrive(8);
    EXPECT_EQ(map.count(), 5u);

    controller.physicalDriveLimit = 128;
    PhysicalDriveMap small(controller);
    EXPECT_FALSE(small.setDrive(200));
    EXPECT_EQ(small.count(), 0u);
    EXPECT_EQ(small.bytes(), std::vector<std::uint8_t>(16, 0));
}

TEST(LegacyLogicalDriveMap, ReadsItsFourBytesInRecordOrder)
{
    TestSupport::ScriptedTOLKDevice controller;
    std::vector<std::uint8_t> record(64, 0);
    // The lowest bit of byte 0 is drive 0, and the top bit of byte 3 is drive 3 * 8 + 7 = 31.
    // Reading the four bytes in reverse order would give drives 7 and 24.
    const std::uint8_t legacy[] = {0x01, 0x00, 0x00, 0x80};
    std::memcpy(record.data(), legacy, sizeof legacy);
    CachedLogicalDrives map(controller, record);
    EXPECT_EQ(map.getByteCount(), 4u);
    EXPECT_EQ(map.count(), 2u);
    EXPECT_TRUE(map.isDriveSet(0));
    EXPECT_TRUE(map.isDriveSet(31));
    EXPECT_FALSE(map.loadFailed());
}

// Writing a set: the record fields the chosen place supersedes are cleared and the map's
// bytes land in its place; everything else of the record stays.
TEST(DriveMapWriting, TheSetLandsInThePlaceTheControllerChooses)
{
    struct Case {
        std::uint16_t limit;
        std::vector<std::uint32_t> drives;
        std::uint32_t mapAt;
        std::uint32_t mapBytes;
        bool legacyCleared;  // the 16-byte field at 98
    };
    // At 128 drives the 16-byte field at 98 holds the set and so is not cleared. From 129 on the
    // set goes to the extended area: 17 bytes for 129 drives, with drive 128 in the lowest bit of
    // the last byte.
    const Case cases[] = {
        {128, {0, 9, 127}, 98, 16, false},
        {256, {0, 9, 127, 200, 255}, EXTENDED_AT, 32, true},
        {129, {128}, EXTENDED_AT, 17, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        TestSupport::ScriptedTOLKDevice controller;
        controller.physicalDriveLimit = c.limit;
        PhysicalDriveMap source(controller);
        for (std::uint32_t drive : c.drives)
            source.setDrive(drive);
        std::vector<std::uint8_t> record = recordWithExtendedAt(EXTENDED_AT);
        const std::vector<std::uint8_t> before = record;

        // The view takes its drives from the source map and its place from the controller; the
        // record comes in only with writeBack.
        AssignedDrives view(controller, source);
        ASSERT_TRUE(view.writeBack(record));

        EXPECT_EQ(bytesAt(record, 46, 4), std::vector<std::uint8_t>(4, 0));
        EXPECT_EQ(bytesAt(record, c.mapAt, c.mapBytes), source.bytes());
        if (c.legacyCleared) {
            EXPECT_EQ(bytesAt(record, 98, 16), std::vector<std::uint8_t>(16, 0));
        }
        // The offset field must survive the write, since a later reader finds the extended area
        // through it.
        EXPECT_EQ(bytesAt(record, 250, 2), bytesAt(before, 250, 2));
        // Nothing outside the three fields and the map changed.
        for (std::uint32_t at = 0; at < RECORD_SIZE; ++at) {
            const bool touched = (at >= 46 && at < 50) || (c.legacyCleared && at >= 98 && at < 114) ||
                                 (at >= c.mapAt && at < c.mapAt + c.mapBytes);
            if (!touched) {
                ASSERT_EQ(record[at], before[at]) << "byte " << at;
            }
        }

        // A fresh view built from the record shows that reading picks the same place as writing
        // did.
        AssignedDrives reread(controller, record);
        EXPECT_FALSE(reread.loadFailed());
        EXPECT_EQ(reread.count(), c.drives.size());
        for (std::uint32_t drive : c.drives)
            EXPECT_TRUE(reread.isDriveSet(drive)) << drive;
    }
}

// A set that cannot be written leaves the record byte for byte as it was, and one that
// cannot be read says so.
TEST(DriveMapWriting, ASetThatDoesNotFitChangesNothing)
{
    struct Case {
        const char* name;
        std::uint16_t sourceLimit;
        std::uint16_t viewLimit;
        std::uint16_t extendedAt;
        std::uint32_t recordSize;
    };
    // The first three cases fail on size: a limit of 128 gives 16 bytes, 256 gives 32 and 512
    // gives 64, and source and place must agree. The offset 1024 - 31 = 993 puts the end of 32
    // bytes at 1025, one past the record. A size of 251 cuts the offset field at 250 in half.
    const Case cases[] = {
        {"source sized for a smaller controller", 128, 256, EXTENDED_AT, RECORD_SIZE},
        {"source sized for a larger controller", 512, 256, EXTENDED_AT, RECORD_SIZE},
        {"legacy place, source of another size", 256, 128, EXTENDED_AT, RECORD_SIZE},
        {"extended offset 0", 256, 256, 0, RECORD_SIZE},
        {"extended area past the record's end", 256, 256, RECORD_SIZE - 31, RECORD_SIZE},
        {"offset field beyond the bytes received", 256, 256, EXTENDED_AT, 251},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::ScriptedTOLKDevice controller;
        controller.physicalDriveLimit = c.sourceLimit;
        PhysicalDriveMap source(controller);
        source.setDrive(3);
        // The limit changes only after the source was built, which is how source and view come to
        // have different sizes.
        controller.physicalDriveLimit = c.viewLimit;
        std::vector<std::uint8_t> record = recordWithExtendedAt(c.extendedAt, 0x5A);
        const std::vector<std::uint8_t> before = record;

        AssignedDrives view(controller, source);
        // The vector keeps its 1024 bytes even when a smaller size is passed, so comparing all of
        // it also shows writes beyond that size.
        EXPECT_FALSE(view.writeBack(record.data(), c.recordSize));
        EXPECT_EQ(record, before);
    }
}

TEST(DriveMapReading, AnExtendedSetOutsideTheRecordIsALoadFailure)
{
    struct Case {
        const char* name;
        std::uint16_t limit;
        std::uint16_t extendedAt;
        std::uint32_t recordSize;
        bool fails;
    };
    // The first case has offset 0 and still loads, because at 128 drives the offset field is not
    // used. The offset 1024 - 32 = 992 makes the 32 bytes end exactly at the record's end, which
    // is allowed.
    const Case cases[] = {
        {"legacy place", 128, 0, RECORD_SIZE, false},
        {"extended place inside", 256, EXTENDED_AT, RECORD_SIZE, false},
        {"extended area ends at the record's end", 256, RECORD_SIZE - 32, RECORD_SIZE, false},
        {"extended offset 0", 256, 0, RECORD_SIZE, true},
        {"extended area one byte too long", 256, RECORD_SIZE - 31, RECORD_SIZE, true},
        {"offset field cut off", 256, EXTENDED_AT, 251, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::ScriptedTOLKDevice controller;
        controller.physicalDriveLimit = c.limit;
        std::vector<std::uint8_t> record = recordWithExtendedAt(c.extendedAt, 0xFF);
        AssignedDrives map(controller, record.data(), c.recordSize);
        EXPECT_EQ(map.loadFailed(), c.fails);
        // The record is filled with 0xFF, so a count of 0 shows that a failed load took no bits
        // from it.
        if (c.fails) {
            EXPECT_EQ(map.count(), 0u);
        }
    }
}

}  // namespace
