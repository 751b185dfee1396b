/*
 * Tests how the cache settings, status and spare status of a logical drive become published
 * attributes. A test builds a small device tree, prepares stub replies or a raw record, calls one
 * of the static readers of ReadLogicalDriveInfo and compares the attributes left on the drive. The
 * configuration and status records are handed in as buffers, while the cache reader also sends its
 * own commands, which the stub answers and records. Several tests publish a value beforehand, to
 * tell an attribute that was withdrawn from one that was never touched. Controller features are
 * switched on by flags before the reader runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/drive_info/ReadLogicalDriveInfo.h"
#include "operations/framework/UnreadInformation.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"
#include "tests/stovane/operations/ExpectedAttributes.h"

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Physical = Interface::StorageMod::PhysicalDrive;
using Operations::ReadLogicalDriveInfo;
using namespace ReadsTest;

// One command code serves two records, told apart by the address: 0 asks for the cache status,
// while STATISTICS combined with the logical drive number asks for the caching statistics. For
// drive 2 that address is 0x10002.
constexpr std::uint8_t CACHE = 0xC1;
constexpr std::uint32_t STATISTICS = 1U << 16;

CommandBuffer bufferOf(const Bytes& bytes)
{
    return CommandBuffer(bytes.begin(), bytes.end());
}

// Takes a fixed-layout record by way of its bytes. For an argument that is already Bytes the plain
// overload above wins over this template, which is also why the inner call does not recurse.
template <class Record>
CommandBuffer bufferOf(const Record& record)
{
    return bufferOf(bytesOf(record));
}

// The common starting point: one controller with one logical drive, by default number 2 on a SAS
// controller with room for 32 logical and 128 physical drives. The two limits matter, since the
// readers choose between small and extended maps by them. Members are built in the order declared,
// so the stub exists before the tree and outlives it.
struct DriveSetup {
    explicit DriveSetup(std::uint16_t number = 2, std::uint16_t maxLogicalDrives = 32, bool sas = true,
                        std::uint16_t maxPhysicalDrives = 128)
        : tree(sas, maxLogicalDrives, maxPhysicalDrives)
    {
        drive = tree.addLogicalDrive(number, 0x5000 + number);
    }

    // Must be called before readCacheSettings, which leaves the caching attributes alone while the
    // controller lacks this flag.
    void supportSolidStateCaching()
    {
        Operations::Publish::privateFlag(*tree.controller, Controller::FLAG_SSD_CACHING_SUPPORTED, true);
    }

    ControllerStub stub;
    DriveTree tree;
    Common::shared_ptr<Schema::LogicalDrive> drive;
};

// The controller cache of a logical drive.
struct AcceleratorCase {
    const char* name;
    std::uint16_t maxLogicalDrives;
    std::uint16_t number;
    bool answers;
    // Offset and value pairs written over an otherwise zero reply, so a case names only the bytes
    // that matter to it.
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes;
    const char* accelerator;
    const char* logicalDriveAccelerator;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages,
// instead of a dump of the bytes of the structure.
void PrintTo(const AcceleratorCase& c, std::ostream* out) { *out << c.name; }

class ArrayAccelerator : public ::testing::TestWithParam<AcceleratorCase> {};

// The configuration is all zeros and solid-state caching is not switched on, so the accelerator
// values rest on the cache status reply alone and no caching association may appear.
TEST_P(ArrayAccelerator, FollowsTheDisabledMapAndFlag)
{
    const AcceleratorCase& c = GetParam();
    DriveSetup setup(c.number, c.maxLogicalDrives);
    Bytes status(512, 0);
    for (const auto& [offset, value] : c.bytes)
        status[offset] = value;
    if (c.answers)
        setup.stub.answer(CONTROLLER_HANDLE, CACHE, status, ControllerStub::ANY, 0);
    else
        setup.stub.fail(CONTROLLER_HANDLE, CACHE);
    ReadLogicalDriveInfo::readCacheSettings(*setup.drive, bufferOf(LOGICAL_DRIVE_CONFIG{}));
    expectAttributes(*setup.drive, {{Names::ATTR_NAME_ARRAY_ACCELERATOR, c.accelerator},
                                    {Names::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, c.logicalDriveAccelerator},
                                    {Names::ATTR_NAME_CACHING_ASSOCIATION, ABSENT}});
}

// Taken from the structure itself, so the cases keep pointing at the right bytes if the layout is
// changed.
constexpr std::size_t DISABLE_FLAG = offsetof(CACHE_CONFIG_STATUS, bDisableFlag);
constexpr std::size_t EXTENDED_MAP = offsetof(CACHE_CONFIG_STATUS, wOffsetToExtendedCacheDisabledMap);
const char* const ENABLED = Names::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED;
const char* const DISABLED = Names::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED;
const char* const CONTROLLER_CACHE = Names::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE;
const char* const ALL_DISABLED = Names::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_ALL_DISABLED;

// A set bit means disabled. Drive 2 is bit 2 of byte 0, so 0x04 turns it off, while 0x0B sets bits
// 0, 1 and 3 and leaves it on. With 64 logical drives the map starts at the stored offset instead:
// drive 40 is byte 40 / 8 = 5, bit 0, hence 100 + 5 = 105 with value 0x01. In the last case the
// low and high bytes give offset 0x01FF = 511, and 511 + 5 = 516 lies beyond the 512-byte reply,
// so the bit at 105 must not be found.
INSTANTIATE_TEST_SUITE_P(
    LogicalDriveCache, ArrayAccelerator,
    ::testing::Values(AcceleratorCase{"OnWithoutItsBit", 32, 2, true, {{0, 0x0B}}, ENABLED, CONTROLLER_CACHE},
                      AcceleratorCase{"OffByItsBit", 32, 2, true, {{0, 0x04}}, DISABLED, ALL_DISABLED},
                      AcceleratorCase{"OffForAllByTheFlag", 32, 2, true, {{DISABLE_FLAG, 1}}, DISABLED, ALL_DISABLED},
                      AcceleratorCase{"ExtendedMapOfALargerController", 64, 40, true, {{EXTENDED_MAP, 100}, {105, 0x01}}, DISABLED,
                                      ALL_DISABLED},
                      AcceleratorCase{"TheFixedMapIsNotReadOnALargerController", 64, 2, true, {{EXTENDED_MAP, 100}, {0, 0x04}},
                                      ENABLED, CONTROLLER_CACHE},
                      AcceleratorCase{"AnExtendedMapOutsideTheReplyDisablesNothing", 64, 40, true,
                                      {{EXTENDED_MAP, 0xFF}, {EXTENDED_MAP + 1, 0x01}, {105, 0x01}}, ENABLED, CONTROLLER_CACHE}),
    [](const auto& info) { return std::string(info.param.name); });

// A cache status that was not read whole says nothing of the accelerator: neither the drive's
// caching nor the accelerator that serves it is published, not even as off, and the drive notes
// the read that gave nothing. A drive that solid-state drives cache is known to be so from its
// own configuration.
struct UnreadCacheCase {
    const char* name;
    StubReply reply;
    Operations::ReadFault fault;
    std::uint8_t cacheBits;
    // ABSENT when nothing may be published; a value only where the configuration by itself settles
    // which accelerator serves the drive.
    std::optional<std::string> logicalDriveAccelerator;
};

void PrintTo(const UnreadCacheCase& c, std::ostream* out) { *out << c.name; }

class UnreadCacheStatus : public ::testing::TestWithParam<UnreadCacheCase> {};

// A reply of full length whose content cannot be right: a share of 200 percent. It gets past the
// checks on command failure and length, and so reaches the one that reports NOT_VALID.
CACHE_CONFIG_STATUS cacheStatusWithARatioAboveTheWhole()
{
    CACHE_CONFIG_STATUS status{};
    status.bPercentReadCache = 200;
    return status;
}

TEST_P(UnreadCacheStatus, LeavesTheAcceleratorUnknownAndIsMarked)
{
    const UnreadCacheCase& c = GetParam();
    DriveSetup setup;
    setup.supportSolidStateCaching();
    // Values from an earlier read. They have to be withdrawn when the new read fails, because a
    // reader that merely skipped publishing would leave them standing as if they were current.
    Operations::Publish::flag(*setup.drive, Names::FLAG_ARRAY_ACCELERATOR, true);
    ReadsTest::publish(*setup.drive, Names::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, CONTROLLER_CACHE);
    setup.stub.answer(CONTROLLER_HANDLE, CACHE, c.reply, ControllerStub::ANY, 0);
    LOGICAL_DRIVE_CONFIG configuration{};
    configuration.bLUCacheBits = c.cacheBits;
    ReadLogicalDriveInfo::readCacheSettings(*setup.drive, bufferOf(configuration));
    expectAttributes(*setup.drive, {{Names::ATTR_NAME_ARRAY_ACCELERATOR, ABSENT},
                                    {Names::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, c.logicalDriveAccelerator}});
    // The mark is kept under the command code together with the kind of fault, so a refused
    // command, a short reply and an implausible record can be told apart later.
    EXPECT_TRUE(Operations::isUnread(*setup.drive, CACHE));
    EXPECT_EQ(Operations::unreadInformationOf(*setup.drive).front(), (Operations::UnreadRead{CACHE, c.fault}));
}

// The first three cases differ only in how the read fails. The last repeats the short reply with
// cache bits 0x02 in the configuration: the accelerator is then still published as the solid-state
// cache, although the controller cache status is marked unread.
INSTANTIATE_TEST_SUITE_P(
    LogicalDriveCache, UnreadCacheStatus,
    ::testing::Values(UnreadCacheCase{"Refused", StubReply::checkCondition(5, 0x20), Operations::ReadFault::COMMAND_FAILED, 0, ABSENT},
                      UnreadCacheCase{"CutShort", StubReply::underrun(8), Operations::ReadFault::CUT_SHORT, 0, ABSENT},
                      UnreadCacheCase{"NotItsRecord", StubReply::of(bytesOf(cacheStatusWithARatioAboveTheWhole())), Operations::ReadFault::NOT_VALID, 0, ABSENT},
                      UnreadCacheCase{"OfADriveThatSolidStateDrivesCache", StubReply::underrun(8), Operations::ReadFault::CUT_SHORT,
                                      0x02, Names::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE}),
    [](const auto& info) { return std::string(info.param.name); });

// Solid-state caching of a logical drive on a controller that supports it.
struct CachingCase {
    const char* name;
    std::uint8_t bits;
    // The number of the other logical drive of the pair. Whether it is published as the primary or
    // as the cache drive depends on the bits.
    std::uint16_t other;
    std::uint8_t cacheState;
    bool statisticsAnswer;
    Expected expected;
    // How many statistics reads the drive may cause: none when its cache bits are zero, otherwise
    // one, even if that read fails.
    std::size_t statisticsReads;
};

void PrintTo(const CachingCase& c, std::ostream* out) { *out << c.name; }

class SolidStateCaching : public ::testing::TestWithParam<CachingCase> {};

// Feeds the same algorithm, write policy and line size to the cases and varies the pair bits, the
// other number and the state, so a difference in outcome comes from those. The statistics answer
// is tied to the address of drive 2, so a request for another drive's statistics would not get it.
TEST_P(SolidStateCaching, PublishesThePairAndItsState)
{
    const CachingCase& c = GetParam();
    DriveSetup setup;
    setup.supportSolidStateCaching();
    LU_CACHE_STATS statistics{};
    statistics.bCacheState = c.cacheState;
    if (c.statisticsAnswer)
        setup.stub.answer(CONTROLLER_HANDLE, CACHE, bytesOf(statistics), ControllerStub::ANY, STATISTICS | 2);
    else
        setup.stub.fail(CONTROLLER_HANDLE, CACHE, 1);
    LOGICAL_DRIVE_CONFIG configuration{};
    configuration.bLUCacheBits = c.bits;
    configuration.wLUCacheOtherUnitNumber = c.other;
    configuration.bLUCacheCachingAlgorithm = 3;
    configuration.bLUCacheWritePolicy = 9;
    configuration.dwCacheLineSizeBlocks = 128;
    // Lets three outcomes be told apart: a new state replaces this text, a failed statistics read
    // removes it, and a drive without caching leaves it as it is.
    ReadsTest::publish(*setup.drive, Names::ATTR_NAME_LU_CACHE_STATE, "EARLIER");
    ReadLogicalDriveInfo::readCacheSettings(*setup.drive, bufferOf(configuration));
    expectAttributes(*setup.drive, c.expected);
    const auto reads = setup.stub.sentWith(CACHE);
    // Filters by address, because the cache status is read with the same command code and must not
    // be counted here.
    EXPECT_EQ(std::count_if(reads.begin(), reads.end(), [](const ReadsTest::TolkSent& s) { return s.address == (STATISTICS | 2); }),
              static_cast<long>(c.statisticsReads));
}

// With bit 0x02 the drive itself, number 2, is the primary and the other number, 7, is the cache
// drive. Algorithm 3 has a name of its own, while write policy 9 is not a known value and comes
// out as unknown instead of being dropped.
const Expected PRIMARY_EXPECTED{{Names::ATTR_NAME_CACHING_ASSOCIATION, Names::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN},
                                {Names::ATTR_NAME_PRIMARY_LUN, "2"},
                                {Names::ATTR_NAME_CACHE_LUN, "7"},
                                {Names::ATTR_NAME_CACHE_ALGORITHM, Names::ATTR_VALUE_CACHE_ALGORITHM_REGIONAL},
                                {Names::ATTR_NAME_CACHE_WRITE_POLICY, Names::ATTR_VALUE_CACHE_WRITE_POLICY_UNKNOWN},
                                {Names::ATTR_NAME_CACHE_LINE_SIZE, "128"},
                                {Names::ATTR_NAME_LU_CACHE_STATE, Names::ATTR_VALUE_LU_CACHE_STATE_GOOD},
                                {Names::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, Names::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE}};

// With bit 0x01 the roles swap: the other number, 9, becomes the primary and drive 2 the cache.
// Bits 0x04 name neither role, so there is no association, yet being nonzero they still cause the
// state to be read. The state must match one known value exactly: 0x01 is good, but 0x03, which
// contains that bit, is unknown.
INSTANTIATE_TEST_SUITE_P(
    LogicalDriveCache, SolidStateCaching,
    ::testing::Values(
        CachingCase{"PrimaryLogicalDrive", 0x02, 7, 0x01, true, PRIMARY_EXPECTED, 1},
        CachingCase{"CacheLogicalDrive", 0x01, 9, 0x20, true,
                    {{Names::ATTR_NAME_CACHING_ASSOCIATION, Names::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN},
                     {Names::ATTR_NAME_PRIMARY_LUN, "9"},
                     {Names::ATTR_NAME_CACHE_LUN, "2"},
                     {Names::ATTR_NAME_CACHE_ALGORITHM, Names::ATTR_VALUE_CACHE_ALGORITHM_REGIONAL},
                     {Names::ATTR_NAME_LU_CACHE_STATE, Names::ATTR_VALUE_LU_CACHE_STATE_FLUSHING},
                     {Names::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, Names::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE}},
                    1},
        CachingCase{"NotCached", 0x00, 7, 0x01, true,
                    {{Names::ATTR_NAME_CACHING_ASSOCIATION, Names::ATTR_VALUE_CACHING_ASSOCIATION_NONE},
                     {Names::ATTR_NAME_PRIMARY_LUN, ABSENT},
                     {Names::ATTR_NAME_CACHE_ALGORITHM, ABSENT},
                     {Names::ATTR_NAME_LU_CACHE_STATE, "EARLIER"}},
                    0},
        CachingCase{"NeitherPairBit", 0x04, 7, 0x40, true,
                    {{Names::ATTR_NAME_CACHING_ASSOCIATION, ABSENT},
                     {Names::ATTR_NAME_CACHE_LUN, ABSENT},
                     {Names::ATTR_NAME_CACHE_ALGORITHM, ABSENT},
                     {Names::ATTR_NAME_LU_CACHE_STATE, Names::ATTR_VALUE_LU_CACHE_STATE_CONFIGURING}},
                    1},
        CachingCase{"CombinedStateIsUnknown", 0x02, 7, 0x03, true,
                    {{Names::ATTR_NAME_LU_CACHE_STATE, Names::ATTR_VALUE_LU_CACHE_STATE_UNKNOWN}}, 1},
        CachingCase{"UnansweredStatisticsLeaveTheStateUnknown", 0x02, 7, 0x01, false, {{Names::ATTR_NAME_LU_CACHE_STATE, ABSENT}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The configuration carries the primary bit, but without the controller flag it has no effect: the
// old association stays, a single cache command is sent, with no statistics read after it, and the
// accelerator is the controller cache, not the solid-state one.
TEST(LogicalDriveCache, WithoutSolidStateCachingTheCachingAttributesAreNotTouched)
{
    DriveSetup setup;
    ReadsTest::publish(*setup.drive, Names::ATTR_NAME_CACHING_ASSOCIATION, "EARLIER");
    LOGICAL_DRIVE_CONFIG configuration{};
    configuration.bLUCacheBits = 0x02;
    ReadLogicalDriveInfo::readCacheSettings(*setup.drive, bufferOf(configuration));
    EXPECT_EQ(textOf(*setup.drive, Names::ATTR_NAME_CACHING_ASSOCIATION), "EARLIER");
    EXPECT_EQ(setup.stub.sentWith(CACHE).size(), 1U);
    EXPECT_EQ(textOf(*setup.drive, Names::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR), CONTROLLER_CACHE);
}

// The progress figures by status.
struct ProgressCase {
    const char* name;
    std::uint8_t status;
    std::uint32_t left;
    // The wide count wins over the 32-bit one when it is not zero.
    std::uint64_t bigLeft;
    // The two totals are given as text because the reader takes them from attributes published
    // earlier on the drive, not from the status record. They must therefore be published before
    // readStatus runs.
    const char* blocksPerDrive;
    const char* useableBlocks;
    Expected expected;
};

void PrintTo(const ProgressCase& c, std::ostream* out) { *out << c.name; }

class LogicalDriveProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(LogicalDriveProgress, FollowsTheStatus)
{
    const ProgressCase& c = GetParam();
    DriveSetup setup;
    ReadsTest::publish(*setup.drive, Names::ATTR_NAME_BLOCKS_PER_DRIVE, c.blocksPerDrive);
    ReadsTest::publish(*setup.drive, Names::ATTR_NAME_USEABLE_BLOCKS, c.useableBlocks);
    // A leftover percentage, which has to vanish unless the new status produces one.
    ReadsTest::publish(*setup.drive, Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, "EARLIER");
    LOGICAL_DRIVE_STATUS status{};
    status.bUnitStatus = c.status;
    status.dwBlocksLeftToRecover = c.left;
    status.qwBigBlocksLeftToRecover = c.bigLeft;
    // These values name no physical drive, so the progress cases do not involve drive marking.
    status.bBigDriveRebuilding = 0xFF;
    status.wExtendedDriveRebuilding = 0xFFFF;
    ReadLogicalDriveInfo::readStatus(*setup.drive, bufferOf(status));
    // Starts from the five progress attributes being absent and lets the case replace single
    // entries. A rebuilding case thus also proves that no expansion or parity figure was
    // published.
    expectAttributes(*setup.drive, overriding({{Names::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, ABSENT},
                                               {Names::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, ABSENT},
                                               {Names::ATTR_NAME_REBUILD_PERCENT_COMPLETE, ABSENT},
                                               {Names::ATTR_NAME_EXPAND_PERCENT_COMPLETE, ABSENT},
                                               {Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, ABSENT}},
                                              c.expected));
}

// Percentages are the part done. Rebuilding and parity initialization measure against the blocks
// per drive: 250 of 1000 left gives 75, and 600 of 1000 left gives 40. Expansion measures against
// the useable blocks: 500 of 2000 left gives 75. A count equal to the total gives 0, but one above
// the total, such as 3000 of 2000, gives no percentage, and neither does a total of 0, which could
// not be divided by. The blocks left are published in both situations.
INSTANTIATE_TEST_SUITE_P(
    LogicalDriveStatus, LogicalDriveProgress,
    ::testing::Values(
        ProgressCase{"Rebuilding", 5, 250, 0, "1000", "3000",
                     {{Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_RECOVERING},
                      {Names::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, "250"},
                      {Names::ATTR_NAME_REBUILD_PERCENT_COMPLETE, "75.000000"}}},
        ProgressCase{"ReadyToRebuild", 4, 1000, 0, "1000", "3000",
                     {{Names::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, "1000"}, {Names::ATTR_NAME_REBUILD_PERCENT_COMPLETE, "0.000000"}}},
        ProgressCase{"Expanding", 10, 500, 0, "1000", "2000",
                     {{Names::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, "500"}, {Names::ATTR_NAME_EXPAND_PERCENT_COMPLETE, "75.000000"}}},
        ProgressCase{"QueuedForExpansion", 12, 2000, 0, "1000", "2000",
                     {{Names::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, "2000"}, {Names::ATTR_NAME_EXPAND_PERCENT_COMPLETE, "0.000000"}}},
        ProgressCase{"RapidParityInitialization", 18, 600, 0, "1000", "3000",
                     {{Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, "40.000000"}}},
        ProgressCase{"LargeCountsInTheBigField", 5, 0xFFFFFFFF, 5000000000ULL, "10000000000", "0",
                     {{Names::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, "5000000000"}, {Names::ATTR_NAME_REBUILD_PERCENT_COMPLETE, "50.000000"}}},
        ProgressCase{"AnEmptyBigFieldKeepsTheSmallCount", 5, 0xFFFFFFFF, 0, "1000", "0",
                     {{Names::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, "4294967295"}}},
        ProgressCase{"NoPercentWithoutBlocks", 5, 10, 0, "0", "0", {{Names::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, "10"}}},
        ProgressCase{"NoPercentForMoreLeftThanThereIs", 10, 3000, 0, "1000", "2000", {{Names::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, "3000"}}},
        ProgressCase{"NoParityPercentWithoutBlocks", 18, 0, 0, "0", "0", {}},
        ProgressCase{"NothingWhileOk", 0, 250, 0, "1000", "3000", {{Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_OK}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The physical drives a rebuilding logical drive marks.
struct RebuildCase {
    const char* name;
    bool sas;
    std::uint16_t maxPhysicalDrives;
    // 0xFF here and 0xFFFF in the extended field stand for no drive, so the reader has to look at
    // the next source of information.
    std::uint8_t bigDrive;
    std::uint16_t extendedDrive;
    // Index and percentage pairs. The index is the position in a table with one byte per physical
    // drive, which starts at an offset stored in the status record.
    std::vector<std::pair<std::size_t, std::uint8_t>> percentages;
    std::vector<std::uint16_t> rebuilding;
};

void PrintTo(const RebuildCase& c, std::ostream* out) { *out << c.name; }

class RebuildingDrives : public ::testing::TestWithParam<RebuildCase> {};

// Puts physical drives 0 to 4 on the controller, reads a status of 5, which is rebuilding, and
// collects the numbers of the drives whose status became rebuilding. Comparing the whole list also
// catches a drive marked by mistake.
TEST_P(RebuildingDrives, AreMarkedOnTheController)
{
    const RebuildCase& c = GetParam();
    DriveSetup setup(2, 32, c.sas, c.maxPhysicalDrives);
    std::vector<Common::shared_ptr<Schema::PhysicalDrive>> drives;
    for (std::uint16_t number = 0; number < 5; ++number)
        drives.push_back(setup.tree.addPhysicalDrive(number, 0x6000 + number));
    LOGICAL_DRIVE_STATUS status{};
    status.bUnitStatus = 5;
    status.bBigDriveRebuilding = c.bigDrive;
    status.wExtendedDriveRebuilding = c.extendedDrive;
    // Must lie inside the status record with room for the highest index used, 4, since writing by
    // index below does not enlarge the byte vector.
    constexpr std::uint16_t PERCENTAGES = 1100;
    status.wOffsetToDriveRebuildPercentage = PERCENTAGES;
    Bytes bytes = bytesOf(status);
    for (const auto& [index, percent] : c.percentages)
        bytes[PERCENTAGES + index] = percent;
    ReadLogicalDriveInfo::readStatus(*setup.drive, bufferOf(bytes));
    std::vector<std::uint16_t> marked;
    for (const auto& drive : drives) {
        if (drive->HasAttributeAndIs(Physical::ATTR_NAME_STATUS, Physical::ATTR_VALUE_STATUS_REBUILDING))
            marked.push_back(drive->getDeviceNumber());
    }
    EXPECT_EQ(marked, c.rebuilding);
}

// On a SAS controller the stored index is the drive number itself. On the others it is higher by
// 0x80: 0x83 means drive 3 and 0x81 means drive 1. With 256 physical drives the extended field is
// used, and if that names no drive, the percentages decide: 40 and 99 mark drives 1 and 4, while 0
// and 100 mark nothing. With 128 drives the table is ignored, and index 9 matches none of the five
// drives.
INSTANTIATE_TEST_SUITE_P(LogicalDriveStatus, RebuildingDrives,
                         ::testing::Values(RebuildCase{"SasIndex", true, 128, 3, 0xFFFF, {}, {3}},
                                           RebuildCase{"LegacyIndex", false, 128, 0x83, 0xFFFF, {}, {3}},
                                           RebuildCase{"ExtendedIndex", true, 256, 0xFF, 4, {}, {4}},
                                           RebuildCase{"LegacyExtendedIndex", false, 256, 0xFF, 0x81, {}, {1}},
                                           RebuildCase{"PercentagesBetweenNoneAndAll", true, 256, 0xFF, 0xFFFF,
                                                       {{0, 0}, {1, 40}, {2, 100}, {4, 99}}, {1, 4}},
                                           RebuildCase{"NoPercentagesOnSmallControllers", true, 128, 0xFF, 0xFFFF, {{1, 40}}, {}},
                                           RebuildCase{"AnUnknownDriveMarksNothing", true, 128, 9, 0xFFFF, {}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The controller is large enough for the percentage table to be used and no single drive is named,
// so only the stored offset keeps drive 1 from being marked.
TEST(RebuildingDrives, PercentagesOutsideTheReplyMarkNothing)
{
    DriveSetup setup(2, 32, true, 256);
    auto drive = setup.tree.addPhysicalDrive(1, 0x6001);
    LOGICAL_DRIVE_STATUS status{};
    status.bUnitStatus = 5;
    status.bBigDriveRebuilding = 0xFF;
    status.wExtendedDriveRebuilding = 0xFFFF;
    status.wOffsetToDriveRebuildPercentage = 1400;
    Bytes bytes = bytesOf(status);
    // This is where drive 1 would have its entry, 1400 + 1. Were the table used in spite of its
    // offset, the 40 would mark the drive.
    bytes[1401] = 40;
    ReadLogicalDriveInfo::readStatus(*setup.drive, bufferOf(bytes));
    EXPECT_FALSE(drive->HasAttribute(Physical::ATTR_NAME_STATUS));
}

// Reads the same status twice, before and after the controller gets its two feature flags, so the
// flags alone explain the difference. The third read, of an all-zero status, shows that with the
// features on a clear field is published as off or OK and does not remove the attribute.
TEST(LogicalDriveStatus, EncryptionAndPathsOnlyWithTheControllerFeatures)
{
    DriveSetup setup;
    LOGICAL_DRIVE_STATUS status{};
    // Two bits are set, 0 and 3, and two of the four encryption attributes are expected to be
    // positive: encryption on and rekey running. The two waiting states stay false.
    status.bEncryptionFlags = 0x09;
    status.bRedundantCablingFlags = 0x02;
    ReadLogicalDriveInfo::readStatus(*setup.drive, bufferOf(status));
    EXPECT_FALSE(setup.drive->HasAttribute(Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION));
    EXPECT_FALSE(setup.drive->HasAttribute(Names::ATTR_NAME_MULTI_DOMAIN_STATUS));

    Operations::Publish::flag(*setup.tree.controller, Controller::FLAG_ENCRYPTION_ENABLED, true);
    Operations::Publish::privateFlag(*setup.tree.controller, Controller::FLAG_MULTI_PATH_SUPPORTED, true);
    ReadLogicalDriveInfo::readStatus(*setup.drive, bufferOf(status));
    expectAttributes(*setup.drive,
                     {{Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON},
                      {Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT, Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_FALSE},
                      {Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT, Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT_FALSE},
                      {Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING, Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING_TRUE},
                      {Names::ATTR_NAME_MULTI_DOMAIN_STATUS, Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE}});
    ReadLogicalDriveInfo::readStatus(*setup.drive, bufferOf(LOGICAL_DRIVE_STATUS{}));
    expectAttributes(*setup.drive, {{Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF},
                                    {Names::ATTR_NAME_MULTI_DOMAIN_STATUS, Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK}});
}

// Unlike the encryption attributes, these two have no false value: a zero field withdraws the
// attribute, as the second read shows. The expand failure field holds 2, so it is not compared
// with 1.
TEST(LogicalDriveStatus, MediaExchangeAndExpandFailureAreTrueOrAbsent)
{
    DriveSetup setup;
    LOGICAL_DRIVE_STATUS status{};
    status.bMediaExchanged = 1;
    status.bExpandFailure = 2;
    ReadLogicalDriveInfo::readStatus(*setup.drive, bufferOf(status));
    expectAttributes(*setup.drive, {{Names::ATTR_NAME_MEDIA_EXCHANGE_READY, Names::ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE},
                                    {Names::ATTR_NAME_EXPAND_FAILURE, Names::ATTR_VALUE_EXPAND_FAILURE_TRUE}});
    ReadLogicalDriveInfo::readStatus(*setup.drive, bufferOf(LOGICAL_DRIVE_STATUS{}));
    expectAttributes(*setup.drive, {{Names::ATTR_NAME_MEDIA_EXCHANGE_READY, ABSENT}, {Names::ATTR_NAME_EXPAND_FAILURE, ABSENT}});
}

// The spare attributes need both the global experimental switch and, for the predictive rebuild
// pair, a controller flag. The first read has neither and must publish nothing.
TEST(LogicalDriveSpareStatus, ExperimentalFlagsAndPredictiveRebuild)
{
    DriveSetup setup;
    LOGICAL_DRIVE_STATUS status{};
    // From bit 0 upwards 0x95 reads 1, 0, 1, 0, 1, 0, 0, 1, which is the order of the true and
    // false values expected below, from designated to predictive rebuild complete.
    status.bSpareStatus = 0x95;
    ReadLogicalDriveInfo::readSpareStatus(*setup.drive, bufferOf(status));
    EXPECT_FALSE(setup.drive->HasAttribute(Names::ATTR_NAME_VOLUME_SPARE_STATUS_DESIGNATED));
    EXPECT_FALSE(setup.drive->HasAttribute(Names::ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE));

    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental = true;
    Operations::Publish::privateFlag(*setup.tree.controller, Controller::FLAG_PREDICTIVE_SPARE_REBUILD, true);
    ReadLogicalDriveInfo::readSpareStatus(*setup.drive, bufferOf(status));
    // The switch is a static member shared by the whole test program, so it is put back right
    // after the read; left on, it would change what later tests see.
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental = false;
    expectAttributes(
        *setup.drive,
        {{Names::ATTR_NAME_VOLUME_SPARE_STATUS_DESIGNATED, Names::ATTR_VALUE_VOLUME_SPARE_STATUS_DESIGNATED_TRUE},
         {Names::ATTR_NAME_VOLUME_SPARE_STATUS_REBUILDING, Names::ATTR_VALUE_VOLUME_SPARE_STATUS_REBUILDING_FALSE},
         {Names::ATTR_NAME_VOLUME_SPARE_STATUS_SPARE_REBUILT, Names::ATTR_VALUE_VOLUME_SPARE_STATUS_SPARE_REBUILT_TRUE},
         {Names::ATTR_NAME_VOLUME_SPARE_STATUS_ONLINE_SPARE_FAILED, Names::ATTR_VALUE_VOLUME_SPARE_STATUS_ONLINE_SPARE_FAILED_FALSE},
         {Names::ATTR_NAME_VOLUME_SPARE_STATUS_ACTIVATED, Names::ATTR_VALUE_VOLUME_SPARE_STATUS_ACTIVATED_TRUE},
         {Names::ATTR_NAME_VOLUME_SPARE_STATUS_AVAILABLE_FOR_ACTIVATION,
          Names::ATTR_VALUE_VOLUME_SPARE_STATUS_AVAILABLE_FOR_ACTIVATION_FALSE},
         {Names::ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE,
          Names::ATTR_VALUE_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE_FALSE},
         {Names::ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_COMPLETE,
          Names::ATTR_VALUE_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_COMPLETE_TRUE}});
}

} // namespace
