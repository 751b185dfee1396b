/*
 * Calls two steps of the logical drive read directly: decoding a surface status reply, and
 * deciding a drive's type from its configuration and its split mirror partner. Both work on
 * attributes already published on the drives, so each test first publishes what the step consults
 * and then compares the attributes left behind. The surface tests hand over a reply built in
 * memory, while the type tests set configuration replies on the stub. Several tests plant an older
 * value first to show that a step also removes what no longer holds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "interface/DriveReadNames.h"
#include "operations/drive_info/ReadLogicalDriveInfo.h"
#include "operations/framework/UnreadInformation.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"
#include "tests/stovane/operations/ExpectedAttributes.h"

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;
using Operations::ReadLogicalDriveInfo;
using namespace ReadsTest;

// Does not grow the buffer: the caller must size the reply so that offset plus the size of the
// value stays within it.
template <class Value>
void put(Bytes& bytes, std::size_t offset, Value value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The starting point for the surface cases: a case states what it expects to see, and everything
// else listed here must be absent.
const Expected NO_SURFACE_ATTRIBUTES{{Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, ABSENT},
                                     {Names::ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME, ABSENT},
                                     {Names::ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT, ABSENT},
                                     {Names::ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED, ABSENT},
                                     {Names::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR, ABSENT},
                                     {Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE, ABSENT},
                                     {Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, ABSENT}};

// A RAID 5 logical drive 3 on data drives 0 and 5, 1000 blocks per drive from block 0.
struct SurfaceCase {
    const char* name;
    std::uint8_t status;
    std::uint16_t currentVolume;
    const char* raid;
    // Null leaves the drive without a status attribute, which does not stop the surface decoding.
    const char* driveStatus;
    const char* blocksPerDrive;
    Expected expected;
};

void PrintTo(const SurfaceCase& c, std::ostream* out) { *out << c.name; }

// Fills the entries of logical drive 3 and the current blocks of three physical drives. Drives 0
// and 5 hold the data and stand at 600 and 450; drive 1 is not in the array, and its block 10
// would pull the progress down to 1 percent if it were counted.
Bytes surfaceReply(std::uint8_t status, std::uint16_t currentVolume)
{
    SURFACE_STATUS surface{};
    surface.pbBigSurfaceAnalysisStatus[3] = status;
    surface.wCurrentVolume = currentVolume;
    surface.bInitializationPercentageComplete = 40;
    surface.pdwBigCurrentBlock[0] = 600;
    surface.pdwBigCurrentBlock[1] = 10;
    surface.pdwBigCurrentBlock[5] = 450;
    surface.pdwSurfaceAnalysisPassTime[3] = 3600;
    surface.pdwSurfaceAnalysisPassCount[3] = 12;
    // Above 2147483647, so the figure comes out right only if it is handled as unsigned.
    surface.pdwBlocksReassigned[3] = 4000000000U;
    return bytesOf(surface);
}

class SurfaceStatus : public ::testing::TestWithParam<SurfaceCase> {};

// The level, the status, the data offset and the blocks per drive have to be published first,
// since the decoder takes them from the drive and not from the reply.
TEST_P(SurfaceStatus, DecodesTheLogicalDrivesByte)
{
    const SurfaceCase& c = GetParam();
    ControllerStub stub;
    DriveTree tree(true, 32, 128, {0, 5});
    auto drive = tree.addLogicalDrive(3, 0x5003);
    publish(*drive, Names::ATTR_NAME_RAID, c.raid);
    if (c.driveStatus != nullptr)
        publish(*drive, Names::ATTR_NAME_STATUS, c.driveStatus);
    publish(*drive, Names::ATTR_NAME_DATA_OFFSET, "0");
    publish(*drive, Names::ATTR_NAME_BLOCKS_PER_DRIVE, c.blocksPerDrive);
    // Most cases expect no error attribute, so this older value must be removed and not just left
    // alone.
    publish(*drive, Names::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR, "EARLIER");
    const Bytes reply = surfaceReply(c.status, c.currentVolume);
    ReadLogicalDriveInfo::readSurfaceStatus(*drive, CommandBuffer(reply.begin(), reply.end()));
    expectAttributes(*drive, overriding(NO_SURFACE_ATTRIBUTES, c.expected));
}

const Expected PASS_FIGURES{{Names::ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME, "3600"},
                            {Names::ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT, "12"},
                            {Names::ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED, "4000000000"}};

// Takes its argument by value and adds the three pass figures to the copy. An entry the case
// already gives is kept, because insert does not replace existing keys.
Expected withPassFigures(Expected expected)
{
    expected.insert(PASS_FIGURES.begin(), PASS_FIGURES.end());
    return expected;
}

const char* const IN_PROGRESS = Names::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS;
const char* const COMPLETED = Names::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED;
const char* const RAID_5 = Names::ATTR_VALUE_RAID_5;

// Bit 0x02 means failed and wins in 0x87; 0x80 is pending and wins over 0x04, not started; 0x01 is
// completed; no bit is in progress. 0x10 reports an error in the previous pass, 0x20 in the
// current one, 0x30 in both. Percentages need status 0 and the drive as current volume. The
// extended one follows the data drive furthest behind: 450 of 1000 blocks is 45, while the plain
// 40 is copied from the reply. Zero blocks per drive leave no divisor, so the extended figure is
// dropped. Mirrors and failed drives get nothing, not even pass figures.
INSTANTIATE_TEST_SUITE_P(
    LogicalDriveSurface, SurfaceStatus,
    ::testing::Values(
        SurfaceCase{"InitializingTheCurrentVolume", 0x00, 3, RAID_5, nullptr, "1000",
                    withPassFigures({{Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, IN_PROGRESS},
                                     {Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE, "40"},
                                     {Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, "45.000000"}})},
        SurfaceCase{"AnotherVolumeIsBeingInitialized", 0x00, 4, RAID_5, nullptr, "1000",
                    withPassFigures({{Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, IN_PROGRESS}})},
        SurfaceCase{"PendingHasNoPercentages", 0x80, 3, RAID_5, nullptr, "1000",
                    withPassFigures({{Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, IN_PROGRESS}})},
        SurfaceCase{"PendingWithHighBit", 0x84, 3, RAID_5, nullptr, "1000",
                    withPassFigures({{Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, IN_PROGRESS}})},
        SurfaceCase{"NotStarted", 0x04, 3, RAID_5, nullptr, "1000",
                    withPassFigures({{Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, Names::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED}})},
        SurfaceCase{"CompletedBothBits", 0x05, 3, RAID_5, nullptr, "1000",
                    withPassFigures({{Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, COMPLETED}})},
        SurfaceCase{"CompletedLowBit", 0x01, 3, RAID_5, nullptr, "1000",
                    withPassFigures({{Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, COMPLETED}})},
        SurfaceCase{"FailedWinsOverAll", 0x87, 3, RAID_5, nullptr, "1000",
                    withPassFigures({{Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, Names::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_FAILED}})},
        SurfaceCase{"ErrorsInBothPasses", 0x35, 3, RAID_5, nullptr, "1000",
                    withPassFigures({{Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, COMPLETED},
                                     {Names::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR,
                                      Names::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_BOTH_PASSES}})},
        SurfaceCase{"ErrorInTheCurrentPass", 0x25, 3, RAID_5, nullptr, "1000",
                    withPassFigures({{Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, COMPLETED},
                                     {Names::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR,
                                      Names::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_CURRENT_PASS}})},
        SurfaceCase{"ErrorInThePreviousPass", 0x15, 3, RAID_5, nullptr, "1000",
                    withPassFigures({{Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, COMPLETED},
                                     {Names::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR,
                                      Names::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_PREVIOUS_PASS}})},
        SurfaceCase{"NoExtendedPercentageWithoutBlocks", 0x00, 3, RAID_5, nullptr, "0",
                    withPassFigures({{Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, IN_PROGRESS},
                                     {Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE, "40"}})},
        SurfaceCase{"MirrorsAreNotScanned", 0x30, 3, Names::ATTR_VALUE_RAID_1, nullptr, "1000", {}},
        SurfaceCase{"AdvancedMirrorsAreNotScanned", 0x30, 3, Names::ATTR_VALUE_RAID_1ADM, nullptr, "1000", {}},
        SurfaceCase{"FailedDrivesAreNotScanned", 0x30, 3, RAID_5, Names::ATTR_VALUE_STATUS_FAILED, "1000", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// With more than 32 logical drives the entries are found through offsets in the reply. The five
// tables here follow each other without overlap: 64 two-byte status words from 1536 end at 1664,
// then three tables of 64 four-byte words reach 2432, and 256 eight-byte blocks end at 4480,
// within the 4608 bytes.
TEST(LogicalDriveSurface, ALargerControllerKeepsItsEntriesAtTheirOffsets)
{
    ControllerStub stub;
    DriveTree tree(true, 64, 256, {200});
    auto drive = tree.addLogicalDrive(40, 0x5028);
    publish(*drive, Names::ATTR_NAME_RAID, RAID_5);
    publish(*drive, Names::ATTR_NAME_DATA_OFFSET, "100");
    publish(*drive, Names::ATTR_NAME_BLOCKS_PER_DRIVE, "400");
    Bytes reply(4608, 0);
    put(reply, offsetof(SURFACE_STATUS, dwOffsetToExtendedSurfaceAnalysisStatus), std::uint32_t{1536});
    put(reply, offsetof(SURFACE_STATUS, dwOffsetToExtendedSurfaceAnalysisPassTime), std::uint32_t{1664});
    put(reply, offsetof(SURFACE_STATUS, dwOffsetToExtendedSurfaceAnalysisPassCount), std::uint32_t{1920});
    put(reply, offsetof(SURFACE_STATUS, dwOffsetToExtendedBlocksReassigned), std::uint32_t{2176});
    put(reply, offsetof(SURFACE_STATUS, dwOffsetToExtendedCurrentBlock), std::uint32_t{2432});
    put(reply, offsetof(SURFACE_STATUS, wCurrentVolume), std::uint16_t{40});
    // Just the low byte of the status word counts. It is 0, in progress; if the high byte 0xFF
    // were mixed in, its bits would read as a failure.
    put(reply, 1536 + 2 * 40, std::uint16_t{0xFF00});
    put(reply, 1664 + 4 * 40, std::uint32_t{11});
    put(reply, 1920 + 4 * 40, std::uint32_t{22});
    put(reply, 2176 + 4 * 40, std::uint32_t{33});
    // Blocks are indexed by physical drive and counted from the start of the disk, so the data
    // offset comes off first: (200 - 100) / 400 is 25 percent.
    put(reply, 2432 + 8 * 200, std::uint64_t{200});
    ReadLogicalDriveInfo::readSurfaceStatus(*drive, CommandBuffer(reply.begin(), reply.end()));
    expectAttributes(*drive, {{Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, IN_PROGRESS},
                              {Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, "25.000000"},
                              {Names::ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME, "11"},
                              {Names::ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT, "22"},
                              {Names::ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED, "33"}});
}

// An entry that does not lie within the reply must be treated as missing, and the offsets left at
// zero must give nothing either.
TEST(LogicalDriveSurface, ExtendedEntriesOutsideTheReplyPublishNothing)
{
    ControllerStub stub;
    DriveTree tree(true, 64);
    auto drive = tree.addLogicalDrive(40, 0x5028);
    publish(*drive, Names::ATTR_NAME_RAID, RAID_5);
    Bytes reply(1536, 0);
    // The table starts inside the reply, but drive 40's word would be at 1500 + 80 = 1580, past
    // the 1536 bytes. Checking the table's start alone would not catch this.
    put(reply, offsetof(SURFACE_STATUS, dwOffsetToExtendedSurfaceAnalysisStatus), std::uint32_t{1500});
    // Tests the addition as well: in 32 bits, 0xFFFFFFF0 + 160 wraps round to 144, which is inside
    // the reply, so the sum has to be formed in a wider type or checked for overflow.
    put(reply, offsetof(SURFACE_STATUS, dwOffsetToExtendedSurfaceAnalysisPassTime), std::uint32_t{0xFFFFFFF0});
    ReadLogicalDriveInfo::readSurfaceStatus(*drive, CommandBuffer(reply.begin(), reply.end()));
    expectAttributes(*drive, NO_SURFACE_ATTRIBUTES);
}

// Two logical drives of one controller, in different arrays unless told otherwise.
struct TypeCase {
    const char* name;
    std::uint8_t propertyA;
    std::uint8_t propertyB;
    bool sameArray;
    const char* otherOfB;
    const char* dataOffsetOfB;
    bool hiddenA;
    bool hiddenB;
    const char* typeA;
    const char* typeB;
};

void PrintTo(const TypeCase& c, std::ostream* out) { *out << c.name; }

class LogicalDriveType : public ::testing::TestWithParam<TypeCase> {};

// Publishes what the partner comparison goes by. Stripe size, sectors and accelerator are the same
// for both drives, so a difference in layout comes from the data offset alone.
void describe(Schema::LogicalDrive& drive, const char* signature, const char* other, const char* dataOffset, bool hidden)
{
    publish(drive, Names::ATTR_NAME_SIGNATURE, signature);
    publish(drive, Names::ATTR_NAME_SIGNATURE_OTHER, other);
    publish(drive, Names::ATTR_NAME_STRIPE_SIZE, "128");
    publish(drive, Names::ATTR_NAME_SECTORS, "32");
    publish(drive, Names::ATTR_NAME_ARRAY_ACCELERATOR, Names::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED);
    publish(drive, Names::ATTR_NAME_DATA_OFFSET, dataOffset);
    publish(drive, Names::ATTR_NAME_IS_VOLUME_HIDDEN,
            hidden ? Names::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE : Names::ATTR_VALUE_IS_VOLUME_HIDDEN_FALSE);
}

// Both drives are fully described before either is classified, because the type of one depends on
// the attributes of the other: the first drive has the same values in MatchedPair and in
// DifferentLayoutsAreData, yet ends as primary in one and as data in the other.
TEST_P(LogicalDriveType, FollowsTheSplitMirrorPartner)
{
    const TypeCase& c = GetParam();
    ControllerStub stub;
    DriveTree tree;
    auto second = c.sameArray ? tree.array : tree.addArray(1, {{7}});
    auto a = tree.addLogicalDrive(0, 0x5000);
    auto b = tree.addLogicalDrive(1, 0x5001, second.get());
    describe(*a, "100", "200", "0", c.hiddenA);
    describe(*b, "200", c.otherOfB, c.dataOffsetOfB, c.hiddenB);
    LOGICAL_DRIVE_CONFIG configuration{};
    configuration.bLogicalDriveProperty = c.propertyA;
    // The last argument ties the reply to one logical drive number, so the two drives can have
    // different property bits under the same opcode.
    stub.answer(CONTROLLER_HANDLE, 0x50, bytesOf(configuration), 0);
    configuration.bLogicalDriveProperty = c.propertyB;
    stub.answer(CONTROLLER_HANDLE, 0x50, bytesOf(configuration), 1);
    ReadLogicalDriveInfo::classifyLogicalDriveType(*a);
    ReadLogicalDriveInfo::classifyLogicalDriveType(*b);
    EXPECT_EQ(textOf(*a, Names::ATTR_NAME_LOGICAL_DRIVE_TYPE), c.typeA);
    EXPECT_EQ(textOf(*b, Names::ATTR_NAME_LOGICAL_DRIVE_TYPE), c.typeB);
}

const char* const DATA = Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA;
const char* const PRIMARY = Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY;
const char* const BACKUP = Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP;
const char* const ORPHAN = Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN;

// Property bit 0x04 makes a cache drive and is decided before any pairing; 0x02 is the backup bit.
// A pair needs signatures naming each other, different arrays, the same layout, and one visible
// and one hidden half. A matched pair that is hidden on both sides gives two orphans, and one
// visible on both sides stays data. When the second drive names 300 instead, it is an orphan,
// while the first is data even with its own backup bit set. A differing data offset or a shared
// array turns both into data.
INSTANTIATE_TEST_SUITE_P(
    LogicalDriveClassification, LogicalDriveType,
    ::testing::Values(TypeCase{"MatchedPair", 0, 0x02, false, "100", "0", false, true, PRIMARY, BACKUP},
                      TypeCase{"BothVisibleStayData", 0, 0, false, "100", "0", false, false, DATA, DATA},
                      TypeCase{"BothHiddenAreOrphans", 0, 0, false, "100", "0", true, true, ORPHAN, ORPHAN},
                      TypeCase{"DifferentLayoutsAreData", 0, 0x02, false, "100", "64", false, true, DATA, DATA},
                      TypeCase{"OneArrayIsNoPair", 0, 0x02, true, "100", "0", false, true, DATA, DATA},
                      TypeCase{"ABackupWithoutItsPartnerIsAnOrphan", 0, 0x02, false, "300", "0", false, true, DATA, ORPHAN},
                      TypeCase{"TheBackupBitAloneMakesNoBackupWhenAPartnerDoesNotMatch", 0x02, 0x02, false, "300", "0", false,
                               true, DATA, ORPHAN},
                      TypeCase{"TheCacheBitWins", 0x04, 0x06, false, "100", "0", false, true, Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE,
                               Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE}),
    [](const auto& info) { return std::string(info.param.name); });

// No signature, layout or visibility has been published here, and the backup bit by itself must
// not be enough to make the drive a backup or an orphan.
TEST(LogicalDriveClassification, ADriveNeverReadIsData)
{
    ControllerStub stub;
    DriveTree tree;
    auto drive = tree.addLogicalDrive(0, 0x5000);
    LOGICAL_DRIVE_CONFIG configuration{};
    configuration.bLogicalDriveProperty = 0x02;
    stub.answer(CONTROLLER_HANDLE, 0x50, bytesOf(configuration));
    ReadLogicalDriveInfo::classifyLogicalDriveType(*drive);
    EXPECT_EQ(textOf(*drive, Names::ATTR_NAME_LOGICAL_DRIVE_TYPE), DATA);
}

// A configuration not read whole hides the cache and backup bits: the drive gets no type, not
// the data type of a record of zeros, and notes the read.
struct UnreadTypeCase {
    const char* name;
    ReadsTest::StubReply reply;
    Operations::ReadFault fault;
};

void PrintTo(const UnreadTypeCase& c, std::ostream* out) { *out << c.name; }

// A record whose type would be plain to see if it were accepted. The failing cases build on it, so
// a type appearing on the drive shows that an unusable reply was used after all.
LOGICAL_DRIVE_CONFIG cacheVolume()
{
    LOGICAL_DRIVE_CONFIG configuration{};
    configuration.bLogicalDriveProperty = 0x04;
    return configuration;
}

// A refused command that still brings data. The failure has to outweigh the content, although the
// record in the buffer looks complete and carries the cache bit.
ReadsTest::StubReply refusedWith(const Bytes& data)
{
    ReadsTest::StubReply failed = ReadsTest::StubReply::checkCondition(5, 0x20);
    failed.data = data;
    return failed;
}

// Three drives are counted as assigned while the rest of the record, its drive map included, stays
// zero. The command succeeds and the length is right, so this contradiction is the one thing that
// marks the record as not valid.
LOGICAL_DRIVE_CONFIG withMoreAssignedDrivesThanItsMap()
{
    LOGICAL_DRIVE_CONFIG configuration = cacheVolume();
    configuration.wAssignedDrives = 3;
    return configuration;
}

class UnreadType : public ::testing::TestWithParam<UnreadTypeCase> {};

// The older data type must be withdrawn and not kept as a fallback, so that a drive without a type
// can be told from one known to hold data. The comparison covers the whole set of notes: the
// configuration read must be there with its fault and nothing besides.
TEST_P(UnreadType, LeavesTheTypeOutAndIsMarked)
{
    const UnreadTypeCase& c = GetParam();
    ControllerStub stub;
    DriveTree tree;
    auto drive = tree.addLogicalDrive(0, 0x5000);
    publish(*drive, Names::ATTR_NAME_LOGICAL_DRIVE_TYPE, DATA);
    stub.answer(CONTROLLER_HANDLE, 0x50, c.reply);
    ReadLogicalDriveInfo::classifyLogicalDriveType(*drive);
    EXPECT_EQ(textOf(*drive, Names::ATTR_NAME_LOGICAL_DRIVE_TYPE), ABSENT);
    EXPECT_EQ(Operations::unreadInformationOf(*drive), (Operations::UnreadReads{{0x50, c.fault}}));
}

INSTANTIATE_TEST_SUITE_P(
    LogicalDriveClassification, UnreadType,
    ::testing::Values(UnreadTypeCase{"Refused", refusedWith(bytesOf(cacheVolume())), Operations::ReadFault::COMMAND_FAILED},
                      UnreadTypeCase{"CutShort", ReadsTest::StubReply::underrun(64), Operations::ReadFault::CUT_SHORT},
                      UnreadTypeCase{"NotItsRecord", ReadsTest::StubReply::of(bytesOf(withMoreAssignedDrivesThanItsMap())),
                                     Operations::ReadFault::NOT_VALID}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether two halves are laid out alike rests on both accelerators: one whose cache status was
// not read leaves the type of either half unknown, said as that read.
TEST(LogicalDriveClassification, APartnerWhoseAcceleratorIsUnknownLeavesTheTypeOut)
{
    ControllerStub stub;
    DriveTree tree;
    auto a = tree.addLogicalDrive(0, 0x5000);
    auto b = tree.addLogicalDrive(1, 0x5001, tree.addArray(1, {{7}}).get());
    describe(*a, "100", "200", "0", false);
    describe(*b, "200", "100", "0", true);
    // Reproduces what a cache status cut short leaves behind: no accelerator attribute, and a mark
    // under that opcode. The mark has to be set before the classification, which takes the reason
    // from it.
    b->UnpublishAttribute(Names::ATTR_NAME_ARRAY_ACCELERATOR);
    Operations::markUnread(*b, 0xC1, Operations::ReadFault::CUT_SHORT);
    ReadLogicalDriveInfo::classifyLogicalDriveType(*a);
    ReadLogicalDriveInfo::classifyLogicalDriveType(*b);
    for (const auto& half : {a, b}) {
        EXPECT_EQ(textOf(*half, Names::ATTR_NAME_LOGICAL_DRIVE_TYPE), ABSENT);
        // The first drive's own accelerator is known, yet it ends with the same mark as its
        // partner: the opcode and fault are carried over to the drive whose type they leave
        // undecided.
        EXPECT_EQ(Operations::unreadInformationOf(*half), (Operations::UnreadReads{{0xC1, Operations::ReadFault::CUT_SHORT}}));
    }
}

} // namespace
