#include "CreationTree.h"
#include "common/Any.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/LogicalDriveCreationNames.h"
#include "operations/creation/WriteCreateLogicalDrive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using CreationTest::CreationTree;
using CreationTest::publish;

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace CreationNames = Interface::ConfigMod::LogicalDrive;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;
using Arguments = std::map<std::string, std::string>;

struct Rules : Operations::WriteCreateLogicalDrive {
    explicit Rules(const Arguments& arguments)
    {
        for (const auto& [name, value] : arguments)
            SetArgument(Argument(ACTION_SET, Core::Attribute(Common::string(name.c_str()), Core::AttributeValue(value.c_str()))));
    }
};

// The fault-tolerance fields a RAID level writes over a record read as all 0xEE ("same" keeps
// 0xEE), on an array of the given drives.
struct FaultToleranceCase {
    const char* raid;
    std::uint32_t drives;
    const char* groups; // nullptr: not given
    std::uint16_t mode;
    std::uint8_t distribution;
    std::uint16_t consumed;
    std::uint8_t parityGroups;
};

constexpr std::uint16_t SAME16 = 0xEEEE;
constexpr std::uint8_t SAME8 = 0xEE;

const FaultToleranceCase FAULT_TOLERANCE_CASES[] = {
    {DriveNames::ATTR_VALUE_RAID_5, 4, nullptr, 3, SAME8, SAME16, SAME8},
    {DriveNames::ATTR_VALUE_RAID_50, 8, "2", 3, 7, 2, 2},
    {DriveNames::ATTR_VALUE_RAID_60, 8, "2", 5, 7, 4, 2},
    {DriveNames::ATTR_VALUE_RAID_6, 9, nullptr, 5, SAME8, 2, SAME8},
    {DriveNames::ATTR_VALUE_RAID_1ADM, 3, nullptr, 6, 2, 2, SAME8},
    {DriveNames::ATTR_VALUE_RAID_0, 2, nullptr, 0, SAME8, SAME16, SAME8},
    {DriveNames::ATTR_VALUE_RAID_1E, 4, nullptr, SAME16, SAME8, SAME16, SAME8},
};

TEST(CreationRecordRules, FaultToleranceFieldsFollowTheLevel)
{
    for (const FaultToleranceCase& c : FAULT_TOLERANCE_CASES) {
        std::vector<std::uint32_t> drives;
        for (std::uint32_t n = 0; n < c.drives; ++n)
            drives.push_back(n);
        ReadsTest::DriveTree tree(true, 32, 128, drives);
        Arguments arguments{{DriveNames::ATTR_NAME_RAID, c.raid}};
        if (c.groups != nullptr)
            arguments[DriveNames::ATTR_NAME_PARITY_GROUP_COUNT] = c.groups;
        LOGICAL_DRIVE_CONFIG record;
        std::memset(&record, 0xEE, sizeof record);
        Common::string raid;
        Rules(arguments).applyFaultTolerance(*tree.array, record, raid);
        EXPECT_EQ(raid, c.raid);
        EXPECT_EQ(record.wFaultToleranceMode, c.mode) << c.raid;
        EXPECT_EQ(record.bDataDistributionMode, c.distribution) << c.raid;
        EXPECT_EQ(record.wDrivesConsumedForFaultTolerance, c.consumed) << c.raid;
        EXPECT_EQ(record.bNumberOfParityGroups, c.parityGroups) << c.raid;
    }
}

TEST(CreationRecordRules, TheParityLayoutNeedsTheExperimentalSwitchAndAParityLevel)
{
    const Arguments arguments{{DriveNames::ATTR_NAME_PARITY_SHIFT, DriveNames::ATTR_VALUE_PARITY_SHIFT_NEVER},
                              {DriveNames::ATTR_NAME_PARITY_DISTRIBUTION, DriveNames::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC}};
    struct Case {
        bool experimental;
        const char* raid;
        std::uint8_t shift;
        std::uint8_t distribution;
    };
    for (const Case& c : {Case{false, DriveNames::ATTR_VALUE_RAID_5, 9, 9}, Case{true, DriveNames::ATTR_VALUE_RAID_10, 9, 9},
                          Case{true, DriveNames::ATTR_VALUE_RAID_5, 64, 2}}) {
        Mask::m_EnableExperimental = c.experimental;
        LOGICAL_DRIVE_CONFIG record{};
        record.bParityShiftFactor = 9;
        record.bParityDistributionMode = 9;
        Rules(arguments).applyParityLayout(record, Common::string(c.raid));
        EXPECT_EQ(record.bParityShiftFactor, c.shift);
        EXPECT_EQ(record.bParityDistributionMode, c.distribution);
    }
    Mask::m_EnableExperimental = false;
}

// The size step: a failure names its reason and leaves the geometry alone.
struct SizeCase {
    const char* name;
    Arguments arguments;
    std::uint16_t existing;
    std::uint64_t largest;
    const char* reason; // nullptr: accepted
    std::uint16_t cylinders;
    std::uint16_t os;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

const SizeCase SIZE_CASES[] = {
    {"FourVolumesWithTwoSlotsLeft",
     {{DriveNames::ATTR_NAME_USEABLE_BLOCKS, "1000000"}, {CreationNames::ATTR_NAME_VOLUMES_TO_CREATE, "4"}}, 30, 1 << 30,
     CreationNames::ATTR_VALUE_OPERATION_FAILURE_REASON_VOLUME_COUNT_TOO_BIG, 0, 0},
    {"FourVolumesShareTheTotal",
     {{DriveNames::ATTR_NAME_USEABLE_BLOCKS, "1000000"}, {CreationNames::ATTR_NAME_VOLUMES_TO_CREATE, "4"}, {DriveNames::ATTR_NAME_SECTORS, "63"}},
     28, 1 << 30, nullptr, 15, 0xFE00},
    {"PerVolumeSizesAreNotDivided",
     {{DriveNames::ATTR_NAME_USEABLE_BLOCKS, "100000"}, {CreationNames::ATTR_NAME_VOLUMES_TO_CREATE, "4"},
      {CreationNames::ATTR_NAME_USEABLE_BLOCKS_MODIFIER, CreationNames::ATTR_VALUE_USEABLE_BLOCKS_MODIFIER_PER_VOLUME}},
     0, 400000, nullptr, 12, 0xFD00},
    {"PerVolumeSizesCountEveryVolume",
     {{DriveNames::ATTR_NAME_USEABLE_BLOCKS, "100000"}, {CreationNames::ATTR_NAME_VOLUMES_TO_CREATE, "4"},
      {CreationNames::ATTR_NAME_USEABLE_BLOCKS_MODIFIER, CreationNames::ATTR_VALUE_USEABLE_BLOCKS_MODIFIER_PER_VOLUME}},
     0, 399999, CreationNames::ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_BIG, 0, 0},
    {"JustTooSmallFor32Sectors", {{DriveNames::ATTR_NAME_USEABLE_BLOCKS, "32639"}}, 0, 1 << 30,
     CreationNames::ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_SMALL, 0, 0},
    {"SmallestFor32Sectors", {{DriveNames::ATTR_NAME_USEABLE_BLOCKS, "32640"}}, 0, 1 << 30, nullptr, 4, 0xFD00},
    {"SmallestFor63Sectors", {{DriveNames::ATTR_NAME_USEABLE_BLOCKS, "32130"}, {DriveNames::ATTR_NAME_SECTORS, "63"}}, 0, 1 << 30,
     nullptr, 2, 0xFE00},
    {"NoVolumes", {{DriveNames::ATTR_NAME_USEABLE_BLOCKS, "100000"}, {CreationNames::ATTR_NAME_VOLUMES_TO_CREATE, "0"}}, 0, 1 << 30,
     CreationNames::ATTR_VALUE_OPERATION_FAILURE_REASON_VOLUME_COUNT_TOO_SMALL, 0, 0},
};

struct SizeStep : ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeStep, ChecksAndFillsTheGeometry)
{
    const SizeCase& c = GetParam();
    CreationTree tree;
    LOGICAL_DRIVE_CONFIG record{};
    std::uint16_t volumes = 1;
    Common::string reason;
    const bool accepted = Rules(c.arguments).applySizeAndGeometry(record, tree.controller, volumes, c.existing, c.largest, reason);
    EXPECT_EQ(accepted, c.reason == nullptr);
    EXPECT_EQ(reason, c.reason != nullptr ? c.reason : "");
    EXPECT_EQ(record.logicalDriveParamTable.wMaxCylinders, c.cylinders);
    EXPECT_EQ(record.wOS, c.os);
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeStep, ::testing::ValuesIn(SIZE_CASES),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(CreationRecordRules, ALargeDriveKeepsItsSizeInTheBigField)
{
    CreationTree tree;
    LOGICAL_DRIVE_CONFIG record{};
    std::uint16_t volumes = 1;
    Common::string reason;
    ASSERT_TRUE(Rules(Arguments{{DriveNames::ATTR_NAME_USEABLE_BLOCKS, "4294967296"}})
                    .applySizeAndGeometry(record, tree.controller, volumes, 0, 1ULL << 40, reason));
    EXPECT_EQ(record.bLogicalDriveProperty & 1, 1);
    EXPECT_EQ(record.qwBigBlocksInLogicalDrive, 4294967296ULL);
    EXPECT_EQ(record.logicalDriveParamTable.wMaxCylinders, 0xFFFF);
}

TEST(CreationRecordRules, TheControllersVolumeLimitCounts)
{
    CreationTree tree;
    tree.controller->PublishPrivateAttribute(
        Core::PrivateAttribute(Common::string(ControllerNames::ATTR_NAME_MAX_LOGICAL_VOLUMES), Common::Any(std::uint16_t{4})));
    LOGICAL_DRIVE_CONFIG record{};
    std::uint16_t volumes = 1;
    Common::string reason;
    EXPECT_FALSE(Rules(Arguments{{DriveNames::ATTR_NAME_USEABLE_BLOCKS, "100000"}, {CreationNames::ATTR_NAME_VOLUMES_TO_CREATE, "2"}})
                     .applySizeAndGeometry(record, tree.controller, volumes, 3, 1 << 30, reason));
    EXPECT_EQ(reason, CreationNames::ATTR_VALUE_OPERATION_FAILURE_REASON_VOLUME_COUNT_TOO_BIG);
}

// The next volume's aligned start and whether it fits (2 data drives, next offset 5000).
struct FitCase {
    std::uint32_t alignment;
    std::uint64_t offset;
    const char* freeBlocks;
    std::uint64_t alignedOffset;
    bool fits;
};

TEST(CreationRecordRules, TheNextVolumeIsAlignedAndMustFit)
{
    for (const FitCase& c : {FitCase{1048576, 5000, "202288", 6144, true}, FitCase{1048576, 5000, "202287", 6144, false},
                             FitCase{512, 5001, "1000000", 5001, true}, FitCase{256, 5001, "1000000", 5001, true},
                             FitCase{0, 5001, "1000000", 5001, true}, FitCase{512, 4000, "1000000", 4000, false}}) {
        CreationTree tree;
        publish(*tree.array, ArrayNames::ATTR_NAME_FREE_BLOCKS, c.freeBlocks);
        publish(*tree.array, ArrayNames::ATTR_NAME_NEXT_DATA_OFFSET, "5000");
        std::uint64_t offset = c.offset;
        EXPECT_EQ(Rules(Arguments{}).fitsInFreeSpace(*tree.array, offset, 100000, c.alignment), c.fits) << c.alignment << " " << c.freeBlocks;
        EXPECT_EQ(offset, c.alignedOffset);
    }
}

struct NumberCase {
    std::vector<int> existing; // -1: a drive without a number
    std::uint16_t wanted;
    std::vector<std::uint16_t> chosen;
};

TEST(CreationRecordRules, FurtherVolumesFillTheGapsFirst)
{
    const NumberCase cases[] = {{{0, 1, 3, 4}, 3, {2, 5, 6}}, {{0, 1, 2}, 2, {3, 4}}, {{}, 3, {0, 1, 2}},
                                {{1, 2}, 1, {0}},            {{0, 1}, 0, {}},       {{0, -1}, 2, {2, 3}}};
    for (const NumberCase& c : cases) {
        Operations::WriteCreateLogicalDrive::DeviceList existing;
        for (int number : c.existing) {
            const auto drive = SchemaTest::Make<SchemaTest::Plain>(Common::string("drive"));
            if (number >= 0)
                publish(*drive, DriveNames::ATTR_NAME_DRIVE_NUMBER, std::to_string(number).c_str());
            existing.push_back(drive);
        }
        Operations::WriteCreateLogicalDrive::NumberList chosen;
        Operations::WriteCreateLogicalDrive::pickLogicalDriveNumbers(existing, chosen, c.wanted);
        EXPECT_EQ(chosen, c.chosen);
    }
}

}  // namespace
