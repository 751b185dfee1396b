#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "schema/LogicalDriveGeometry.h"
#include "tests/stovane/schema/LogicalDriveTestTree.h"

namespace {

using Schema::LogicalDriveGeometry;
using namespace LogicalDriveTest;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace ControllerNames = Interface::StorageMod::ArrayController;

TEST(UseableBlocks, FollowStripsRoundingLimitsAndCacheCap)
{
    struct Case {
        bool noLimits;
        bool bootMode;
        bool cacheCap;
        std::uint64_t total;
        std::uint8_t sectors;
        std::uint16_t strip;
        std::uint16_t drives;
        std::uint16_t dataDrives;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {true, true, false, 1000000, 63, 128, 4, 3, 738990},
        // Above 2^32 - 1: limited exactly, or left as it is without limits.
        {false, true, false, 40000000000ULL, 63, 128, 4, 3, 4294967295ULL},
        {true, true, false, 40000000000ULL, 63, 128, 4, 3, 30000000000ULL},
        // At the 32-sector boundary no rounding; just below it, rounding.
        {true, true, false, 534765600, 32, 1, 1, 1, 534765600},
        {true, true, false, 534765599, 32, 1, 1, 1, 534765599 - 534765599 % 8160},
        // The cache cap holds with or without limits.
        {true, true, true, 40000000000ULL, 63, 128, 4, 3, 2147483648ULL},
        {false, true, true, 40000000000ULL, 63, 128, 4, 3, 2147483648ULL},
        // Outside boot-boundary mode the geometry caps the size.
        {false, false, false, 2000000000, 32, 1, 1, 1, 534765600},
        // No drives or no strip size plan nothing instead of dividing by zero.
        {true, true, false, 1000, 63, 128, 0, 0, 0},
        {true, true, false, 1000, 63, 0, 4, 3, 0},
    };
    for (const Case& c : cases) {
        std::uint64_t useable = 1;
        LogicalDriveGeometry::calculateUseableBlocks(c.noLimits, c.bootMode, c.cacheCap, c.total, c.sectors, c.strip,
                                                     c.drives, c.dataDrives, useable, false);
        EXPECT_EQ(useable, c.expected) << c.total << " " << int{c.sectors};
    }
}

TEST(DriveParameterTable, IsFilledAndSumsToZero)
{
    DRIVE_PARAM_TABLE table{};
    table.bTranslationSignature = 0xA0;
    table.bPhysSectorsPerTrack = 0x11;
    table.bMaxECCBurst = 0x22;
    table.wMaxPhysicalCylinders = 0x3344;
    table.bMaxPhysicalHeads = 0x55;
    LogicalDriveGeometry::fillDriveParameterTable(table, 255, 63, 65535);
    EXPECT_EQ(table.bDriveControl, 8);
    EXPECT_EQ(table.wPreCompCylinder, 0xFFFF);
    EXPECT_EQ(table.wLandingZone, 65535);
    EXPECT_EQ(table.bTranslationSignature, 0xA0);
    EXPECT_EQ(table.wMaxPhysicalCylinders, 0x3344);
    std::uint8_t bytes[16];
    std::memcpy(bytes, &table, sizeof bytes);
    EXPECT_EQ(static_cast<std::uint8_t>(std::accumulate(bytes, bytes + 16, 0)), 0);
    LogicalDriveGeometry::fillDriveParameterTable(table, 8, 32, 100);
    EXPECT_EQ(table.bDriveControl, 0);
}

TEST(DataDriveCount, FollowsTheLevelRules)
{
    struct Case {
        const char* level;
        std::uint16_t drives;
        std::uint8_t groups;
        bool suits;
        std::uint16_t dataDrives;
    };
    constexpr std::uint16_t UNCHANGED = 999;
    const Case cases[] = {
        {DriveNames::ATTR_VALUE_RAID_50, 9, 3, true, 6},
        {DriveNames::ATTR_VALUE_RAID_50, 9, 2, false, UNCHANGED},
        {DriveNames::ATTR_VALUE_RAID_60, 8, 2, true, 4},
        {DriveNames::ATTR_VALUE_RAID_1, 4, 0, false, 2},
        {DriveNames::ATTR_VALUE_RAID_10, 4, 0, true, 2},
        {DriveNames::ATTR_VALUE_RAID_5, 2, 0, false, 1},
        {DriveNames::ATTR_VALUE_RAID_6, 4, 0, true, 2},
        {DriveNames::ATTR_VALUE_RAID_10ADM, 6, 0, true, 2},
        {DriveNames::ATTR_VALUE_RAID_51, 6, 0, true, 2},
        {DriveNames::ATTR_VALUE_RAID_61, 8, 0, true, 2},
        {DriveNames::ATTR_VALUE_RAID_1E, 4, 0, false, UNCHANGED},
        {"", 4, 0, false, UNCHANGED},
    };
    for (const Case& c : cases) {
        std::uint16_t dataDrives = UNCHANGED;
        EXPECT_EQ(LogicalDriveGeometry::calculateDataDriveCount(c.level, c.drives, c.groups, dataDrives), c.suits)
            << c.level;
        EXPECT_EQ(dataDrives, c.dataDrives) << c.level;
    }
}

// A RAID 5 record over the given data drives with a 63-sector geometry of the given size.
LOGICAL_DRIVE_CONFIG raid5Record(std::uint8_t drives, std::uint16_t cylinders)
{
    LOGICAL_DRIVE_CONFIG record{};
    record.wFaultToleranceMode = 3;
    record.bDataDistributionMode = 2;
    record.wDistribution = 128;
    record.logicalDriveParamTable.bMaxHeads = 255;
    record.logicalDriveParamTable.bSectorsPerTrack = 63;
    record.logicalDriveParamTable.wMaxCylinders = cylinders;
    for (std::uint8_t drive = 0; drive < drives; ++drive)
        record.pbBigDriveAssignmentMap[drive / 8] |= static_cast<std::uint8_t>(1u << (drive % 8));
    return record;
}

TEST(ConfigModVersion, FollowsTheFirstRuleThatHolds)
{
    BlockStoreChannel controller;
    struct Case {
        const char* name;
        void (*change)(LOGICAL_DRIVE_CONFIG&);
        std::uint8_t expected;
    };
    const Case cases[] = {
        {"plain, one spare", [](LOGICAL_DRIVE_CONFIG& r) { r.pbBigSpareAssignmentMap[0] = 1; }, 4},
        {"two spares", [](LOGICAL_DRIVE_CONFIG& r) { r.pbBigSpareAssignmentMap[0] = 3; }, 7},
        {"big blocks, 63 sectors", [](LOGICAL_DRIVE_CONFIG& r) { r.qwBigBlocksInLogicalDrive = 5000; }, 5},
        {"big blocks, 32 sectors at the cylinder limit",
         [](LOGICAL_DRIVE_CONFIG& r) {
             r.qwBigBlocksInLogicalDrive = 5000;
             r.logicalDriveParamTable.bSectorsPerTrack = 32;
             r.logicalDriveParamTable.wMaxCylinders = 0xFFFF;
         },
         8},
        {"beyond 2^32 blocks",
         [](LOGICAL_DRIVE_CONFIG& r) {
             r.qwBigBlocksInLogicalDrive = 0x100000000ULL;
             r.logicalDriveParamTable.wMaxCylinders = 0xFFFF;
         },
         9},
        {"extended offset", [](LOGICAL_DRIVE_CONFIG& r) { r.qwExtendedOffsetToData = 0x100000000ULL; }, 10},
        {"fast parity", [](LOGICAL_DRIVE_CONFIG& r) { r.bFastParityInitialization = 1; }, 11},
        {"more unit flag 0", [](LOGICAL_DRIVE_CONFIG& r) { r.bMoreUnitFlags = 1; }, 13},
        {"more unit flag 3", [](LOGICAL_DRIVE_CONFIG& r) { r.bMoreUnitFlags = 8; }, 14},
    };
    for (const Case& c : cases) {
        LOGICAL_DRIVE_CONFIG record = raid5Record(3, 100);
        c.change(record);
        LogicalDriveGeometry::setConfigModVersion(controller, record, false);
        EXPECT_EQ(record.bConfigModMajorVer, c.expected) << c.name;
        EXPECT_EQ(record.bGUIOptions, 8) << c.name;
    }
}

TEST(ExtendedAddressing, IsNeededWhenBlocksPerDriveLeaveThirtyTwoBits)
{
    BlockStoreChannel controller;
    LOGICAL_DRIVE_CONFIG small = raid5Record(3, 100);
    EXPECT_FALSE(LogicalDriveGeometry::requiresExtendedAddressing(controller, small));
    LOGICAL_DRIVE_CONFIG huge = raid5Record(3, 0xFFFF);
    huge.qwBigBlocksInLogicalDrive = 0x300000000ULL;
    EXPECT_TRUE(LogicalDriveGeometry::requiresExtendedAddressing(controller, huge));
}

// RAID 5 of three drives: two data drives, strips of 128 blocks.
TEST(ExtendedAddressing, TheBoundaryIsThirtyTwoBitsOfBlocksPerDriveOrOfTheOffset)
{
    struct Case {
        std::uint64_t bigBlocks;
        std::uint64_t extendedOffset;
        bool extended;
    };
    const Case cases[] = {
        {256ULL * 33554431 + 127, 0, false}, // 2^32 - 1 blocks per drive
        {256ULL * 33554432, 0, true},        // 2^32
        {1000, 0xFFFFFFFFULL, false},
        {1000, 0x100000000ULL, true},
    };
    BlockStoreChannel controller;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bigBlocks);
        LOGICAL_DRIVE_CONFIG record = raid5Record(3, 0xFFFF);
        record.qwBigBlocksInLogicalDrive = c.bigBlocks;
        record.qwExtendedOffsetToData = c.extendedOffset;
        EXPECT_EQ(LogicalDriveGeometry::requiresExtendedAddressing(controller, record), c.extended);
    }
}

TEST(ExtendedAddressing, ARecordWithoutStripOrDataDrivesDividesByNothing)
{
    BlockStoreChannel controller;
    LOGICAL_DRIVE_CONFIG noStrip = raid5Record(3, 0xFFFF);
    noStrip.wDistribution = 0;
    noStrip.qwBigBlocksInLogicalDrive = 0x300000000ULL;
    EXPECT_FALSE(LogicalDriveGeometry::requiresExtendedAddressing(controller, noStrip));
    LOGICAL_DRIVE_CONFIG unknownLevel = raid5Record(3, 0xFFFF);
    unknownLevel.wFaultToleranceMode = 9;
    unknownLevel.qwBigBlocksInLogicalDrive = 0x300000000ULL;
    EXPECT_FALSE(LogicalDriveGeometry::requiresExtendedAddressing(controller, unknownLevel));
}

TEST(ExtendedAddressing, ABigControllerCountsTheExtendedBitmap)
{
    BlockStoreChannel controller;
    controller.physicalDriveLimit = 256;
    LOGICAL_DRIVE_CONFIG record = raid5Record(0, 0xFFFF);
    record.qwBigBlocksInLogicalDrive = 0x300000000ULL;
    record.wOffsetToExtendedDriveAssignmentMap = 300;
    auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
    bytes[300] = 0x07;  // three data drives in the extended bitmap, none in the 16-byte one
    EXPECT_TRUE(LogicalDriveGeometry::requiresExtendedAddressing(controller, record));
}

class DataOffsetTest : public ::testing::Test {
protected:
    DataOffsetTest()
    {
        array = tree.addArray("A1");
        drive = tree.addDrive(*array, 0);
    }

    void giveExtendedFields()
    {
        publishPrivate(*tree.controller, ControllerNames::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED,
                       ControllerNames::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE);
    }

    Tree tree;
    Common::shared_ptr<Node> array;
    Common::shared_ptr<Node> drive;
};

TEST_F(DataOffsetTest, ExtendedFieldsAreReadOnlyWhereTheControllerHasThem)
{
    LOGICAL_DRIVE_CONFIG record{};
    record.dwDataOffset = 0xFFFFFFFF;
    record.dwBlocksPerDrive = 0xFFFFFFFF;
    record.qwExtendedOffsetToData = 0x123456789ULL;
    record.qwExtendedBlocksPerDrive = 0x987654321ULL;
    std::uint64_t offset = 0;
    std::uint64_t perDrive = 0;
    LogicalDriveGeometry::getDataOffsetAndBlocksPerDrive(*drive, record, offset, perDrive);
    EXPECT_EQ(offset, 0xFFFFFFFFu);
    EXPECT_EQ(perDrive, 0xFFFFFFFFu);
    giveExtendedFields();
    LogicalDriveGeometry::getDataOffsetAndBlocksPerDrive(*array, record, offset, perDrive);
    EXPECT_EQ(offset, 0x123456789ULL);
    EXPECT_EQ(perDrive, 0x987654321ULL);
}

TEST_F(DataOffsetTest, SetDataOffsetStoresWhatFitsAndRefusesTheRest)
{
    struct Case {
        bool extended;
        std::uint64_t offset;
        bool stored;
        std::uint32_t dataOffset;
        std::uint64_t extendedOffset;
    };
    const Case cases[] = {
        {false, 1000, true, 1000, 7},
        {false, 0xFFFFFFFF, true, 0xFFFFFFFF, 7},
        {false, 0x100000000ULL, false, 5, 7},
        {true, 1000, true, 1000, 7},
        {true, 0x100000000ULL, true, 0xFFFFFFFF, 0x100000000ULL},
    };
    for (const Case& c : cases) {
        if (c.extended)
            giveExtendedFields();
        LOGICAL_DRIVE_CONFIG record{};
        record.dwDataOffset = 5;
        record.qwExtendedOffsetToData = 7;
        EXPECT_EQ(LogicalDriveGeometry::setDataOffset(*drive, record, c.offset), c.stored) << c.offset;
        EXPECT_EQ(record.dwDataOffset, c.dataOffset) << c.offset;
        EXPECT_EQ(record.qwExtendedOffsetToData, c.extendedOffset) << c.offset;
    }
}

TEST_F(DataOffsetTest, MaximumStripeSizeComesFromTheControllerOrItsFamily)
{
    struct Case {
        std::uint16_t raid45;
        std::uint16_t raid6;
        const char* name;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {256, 512, "", 512},
        {1024, 0, "", 1024},
        {0, 0, ControllerNames::ATTR_VALUE_CONTROLLER_NAME_SOVRIN, 64},
        {0, 0, ControllerNames::ATTR_VALUE_CONTROLLER_NAME_PRAXT, 512},
    };
    for (const Case& c : cases) {
        CommandBuffer identify(512, 0);
        std::memcpy(identify.data() + 230, &c.raid45, 2);
        std::memcpy(identify.data() + 232, &c.raid6, 2);
        tree.channel().identify = identify;
        publish(*tree.controller, ControllerNames::ATTR_NAME_CONTROLLER_NAME, c.name);
        EXPECT_EQ(LogicalDriveGeometry::getMaximumStripeSize(drive, 64), c.expected) << c.name;
    }
}

TEST_F(DataOffsetTest, AFailedIdentifyFallsBackToTheFamilyRule)
{
    tree.channel().failing.insert({IDENTIFY_CONTROLLER_OPCODE, 0});
    tree.channel().identify = CommandBuffer(512, 0xFF);
    EXPECT_EQ(LogicalDriveGeometry::getMaximumStripeSize(drive, 64), 512);
}

}  // namespace
