/*
 * Runs the whole logical drive read against a stubbed controller and checks which commands go out,
 * in what order, and what the drive carries afterwards. One setup object ties together the stub, a
 * small drive tree and a logical drive. A test sets replies or failures by opcode, performs the
 * read, then looks at the commands sent, the attributes published and the notes of unread
 * information. Replies must be in place before the read they serve, and attributes published
 * beforehand play the part of an earlier read. The parameterized suites build replies by writing
 * words and bytes at computed offsets.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <ostream>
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
namespace Physical = Interface::StorageMod::PhysicalDrive;
using Operations::ReadLogicalDriveInfo;
using namespace ReadsTest;

constexpr IMHandle VOLUME_HANDLE = 0x5003;
// Serves both as the unit expected in the commands sent and as the index into per-drive tables:
// with two-byte erase words, drive 3 has its word 6 bytes into the array.
constexpr std::uint16_t DRIVE_NUMBER = 3;
constexpr std::uint8_t CONFIGURATION = 0x50;
constexpr std::uint8_t IDENTIFY = 0x10;
constexpr std::uint8_t STATUS = 0x12;
constexpr std::uint8_t CACHE = 0xC1;
constexpr std::uint8_t ERASE = 0xE5;
constexpr std::uint8_t SURFACE = 0x70;
// Set in bUnitFlags of an otherwise zero status reply, this bit is enough to make the read send
// ERASE.
constexpr std::uint8_t ERASE_IN_PROGRESS_FLAG = 0x80;

// Copies the value in the byte order of the machine running the test and grows the buffer with
// zeros when the value would end past it. A case that wants a field outside the reply must
// therefore not write it: two bytes at 517 would stretch a 512-byte reply to 519.
template <class Record>
void put(Bytes& bytes, std::size_t offset, Record value)
{
    if (bytes.size() < offset + sizeof value)
        bytes.resize(offset + sizeof value, 0);
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// One logical drive below the array of a controller, and the controller that answers for it.
struct LogicalDriveSetup {
    // The defaults describe a controller small enough for the fixed tables of the replies; suites
    // about the tables found through offsets pass 64 logical or 256 physical drives instead.
    explicit LogicalDriveSetup(bool sas = true, std::uint16_t maxLogicalDrives = 32, std::uint16_t maxPhysicalDrives = 128)
        : tree(sas, maxLogicalDrives, maxPhysicalDrives)
    {
        drive = tree.addLogicalDrive(DRIVE_NUMBER, VOLUME_HANDLE);
    }

    void answer(std::uint8_t opcode, const Bytes& reply) { stub.answer(CONTROLLER_HANDLE, opcode, reply); }
    void answerStatus(const LOGICAL_DRIVE_STATUS& status) { answer(STATUS, bytesOf(status)); }

    // Performs a new operation on each call, so what one read passes to the next is what the drive
    // and the stub hold. The result covers the read as a whole; a part that failed without failing
    // the read shows up in the drive's unread notes.
    Core::OperationReturn read(bool reenumeration = false)
    {
        return ReadsTest::perform(*drive, new ReadLogicalDriveInfo, reenumeration);
    }

    // Copies the private list into a plain map from spare index to replaced drive, so that it can
    // be compared by content. A missing list and an empty one both come back as an empty map; a
    // test that must tell them apart has to ask for the attribute itself.
    std::map<unsigned, unsigned> activeSpares() const
    {
        std::map<unsigned, unsigned> spares;
        if (!drive->HasPrivateAttribute(Names::ATTR_NAME_ACTIVE_SPARE_FOR_LIST))
            return spares;
        // The value stays in a named local while the pointer obtained from it is in use.
        const Common::Any held = drive->GetPrivateValue(Names::ATTR_NAME_ACTIVE_SPARE_FOR_LIST);
        const auto* list = held.get<ReadLogicalDriveInfo::ActiveSpareList>();
        for (const auto& entry : *list)
            spares[entry.first] = entry.second;
        return spares;
    }

    // Members are built in this order and destroyed in reverse, so the stub is there before the
    // tree and outlives both the tree and the drive.
    ControllerStub stub;
    DriveTree tree;
    Common::shared_ptr<Schema::LogicalDrive> drive;
};

struct LogicalDriveReadTest : ::testing::Test, LogicalDriveSetup {};

// No reply is set here, so the stub's own defaults carry the read through. ERASE is missing from
// the sequence because the default status does not report an erase in progress.
TEST_F(LogicalDriveReadTest, ReadsConfigurationThenStatusThenSurface)
{
    EXPECT_TRUE(read().IsSuccess());
    EXPECT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{CONFIGURATION, IDENTIFY, CACHE, STATUS, SURFACE}));
    EXPECT_EQ(stub.sentWith(CONFIGURATION)[0].unit, DRIVE_NUMBER);
    EXPECT_EQ(stub.sentWith(STATUS)[0].unit, DRIVE_NUMBER);
    EXPECT_EQ(stub.sentWith(STATUS)[0].length, 1536U);
    EXPECT_EQ(textOf(*drive, Names::ATTR_NAME_STATUS), Names::ATTR_VALUE_STATUS_OK);
}

// The two attributes stand for an earlier read. They must be gone although the first command
// failed, so old values are dropped even when there is nothing to replace them with.
TEST_F(LogicalDriveReadTest, AFailedConfigurationReadFailsTheReadAndSendsNothingMore)
{
    ReadsTest::publish(*drive, Names::ATTR_NAME_BACKUP_TIMESTAMP, "2012-03-07   09:05");
    drive->addState(Names::ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP);
    stub.fail(CONTROLLER_HANDLE, CONFIGURATION);
    EXPECT_FALSE(read().IsSuccess());
    EXPECT_EQ(stub.opcodes(), std::vector<std::uint8_t>{CONFIGURATION});
    EXPECT_FALSE(drive->HasAttribute(Names::ATTR_NAME_BACKUP_TIMESTAMP));
    EXPECT_FALSE(drive->HasAttribute(Names::ATTR_NAME_STATE));
}

// Unlike a surface failure, a status failure fails the read. The commands before it have already
// gone out, which is why IDENTIFY and CACHE are still in the list.
TEST_F(LogicalDriveReadTest, AFailedStatusReadSkipsEraseAndSurface)
{
    stub.fail(CONTROLLER_HANDLE, STATUS);
    EXPECT_FALSE(read().IsSuccess());
    EXPECT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{CONFIGURATION, IDENTIFY, CACHE, STATUS}));
}

TEST_F(LogicalDriveReadTest, AFailedSurfaceReadLeavesTheResultAlone)
{
    stub.fail(CONTROLLER_HANDLE, SURFACE);
    EXPECT_TRUE(read().IsSuccess());
}

// A surface status that was not read whole leaves the result alone but says nothing of the
// drive's parity initialization: a parity drive keeps none of an earlier read's, and notes the
// read; a drive it tells nothing of (a mirror) has nothing left out.
struct UnreadSurfaceCase {
    const char* name;
    StubReply reply;
    std::uint16_t faultTolerance;
    // Empty when the failed surface read is to leave no note on the drive.
    std::optional<Operations::ReadFault> mark;
};

void PrintTo(const UnreadSurfaceCase& c, std::ostream* out) { *out << c.name; }

// Claims 70000 bytes, more than a 16-bit length can express (65535) and far more than the record
// that carries the claim. The command itself succeeds, so the fault has to be found in the
// content: NOT_VALID, not CUT_SHORT.
SURFACE_STATUS surfaceStatusLongerThanAnyTransfer()
{
    SURFACE_STATUS surface{};
    surface.dwTotalStructureLength = 70000;
    return surface;
}

constexpr std::uint16_t RAID_5 = 3;
constexpr std::uint16_t MIRRORED = 2;

class UnreadSurfaceStatus : public ::testing::TestWithParam<UnreadSurfaceCase>, public LogicalDriveSetup {};

// The configuration reply decides whether the drive has parity, and it is read before the surface
// status, so the level is known by the time the surface reply turns out unusable. The two parity
// attributes published first must disappear in every case, the mirror included.
TEST_P(UnreadSurfaceStatus, LeavesTheParityInitializationOut)
{
    const UnreadSurfaceCase& c = GetParam();
    LOGICAL_DRIVE_CONFIG configuration{};
    configuration.wFaultToleranceMode = c.faultTolerance;
    configuration.wDrivesConsumedForFaultTolerance = 1;
    answer(CONFIGURATION, bytesOf(configuration));
    stub.answer(CONTROLLER_HANDLE, SURFACE, c.reply);
    ReadsTest::publish(*drive, Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, "EARLIER");
    ReadsTest::publish(*drive, Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, "45");
    EXPECT_TRUE(read().IsSuccess());
    expectAttributes(*drive, {{Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, ABSENT},
                              {Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, ABSENT}});
    // The whole set of notes is compared, so a mark left by any other command of the read would
    // fail the test too.
    const Operations::UnreadReads expected =
        c.mark ? Operations::UnreadReads{{SURFACE, *c.mark}} : Operations::UnreadReads{};
    EXPECT_EQ(Operations::unreadInformationOf(*drive), expected);
}

INSTANTIATE_TEST_SUITE_P(
    LogicalDriveRead, UnreadSurfaceStatus,
    ::testing::Values(UnreadSurfaceCase{"RefusedForAParityDrive", StubReply::checkCondition(5, 0x20), RAID_5,
                                        Operations::ReadFault::COMMAND_FAILED},
                      UnreadSurfaceCase{"CutShortForAParityDrive", StubReply::underrun(64), RAID_5, Operations::ReadFault::CUT_SHORT},
                      UnreadSurfaceCase{"NotItsRecordForAParityDrive", StubReply::of(bytesOf(surfaceStatusLongerThanAnyTransfer())), RAID_5,
                                        Operations::ReadFault::NOT_VALID},
                      UnreadSurfaceCase{"CutShortForAMirror", StubReply::underrun(64), MIRRORED, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The first read is there for its mark and its result is not looked at. The second gets a good
// IDENTIFY reply and must end with no notes at all, which shows that marks are cleared per read
// and do not pile up.
TEST_F(LogicalDriveReadTest, ANewReadStartsWithoutTheMarksOfTheLast)
{
    stub.fail(CONTROLLER_HANDLE, IDENTIFY);
    read();
    ASSERT_TRUE(Operations::isUnread(*drive, IDENTIFY));
    stub.answer(CONTROLLER_HANDLE, IDENTIFY, bytesOf(IDENTIFY_LOGICAL_DRIVE{}));
    EXPECT_TRUE(read().IsSuccess());
    EXPECT_EQ(Operations::unreadInformationOf(*drive), Operations::UnreadReads{});
}

// The timestamp survives here, while an ordinary read removes it: the clearing of old attributes
// must not run during a reenumeration, because the commands that would publish them again are not
// sent.
TEST_F(LogicalDriveReadTest, InsideAReenumerationOnlyTheTypeIsRead)
{
    ReadsTest::publish(*drive, Names::ATTR_NAME_BACKUP_TIMESTAMP, "kept");
    EXPECT_TRUE(read(true).IsSuccess());
    EXPECT_EQ(stub.opcodes(), std::vector<std::uint8_t>{CONFIGURATION});
    EXPECT_EQ(textOf(*drive, Names::ATTR_NAME_LOGICAL_DRIVE_TYPE), Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA);
    EXPECT_EQ(textOf(*drive, Names::ATTR_NAME_BACKUP_TIMESTAMP), "kept");
    EXPECT_FALSE(drive->HasAttribute(Names::ATTR_NAME_STATUS));
}

// The erase status of the earlier read has to go even though no ERASE reply comes in to overwrite
// it.
TEST_F(LogicalDriveReadTest, AStatusOtherThanErasingSendsNoEraseRead)
{
    ReadsTest::publish(*drive, Names::ATTR_NAME_ERASE_STATUS, Names::ATTR_VALUE_ERASE_STATUS_ERASING);
    read();
    EXPECT_TRUE(stub.sentWith(ERASE).empty());
    EXPECT_FALSE(drive->HasAttribute(Names::ATTR_NAME_ERASE_STATUS));
}

// The active spares of the status reply.
struct SpareCase {
    const char* name;
    bool sas;
    std::uint16_t maxPhysicalDrives;
    // Bytes of the status reply beyond the zeros.
    std::vector<std::pair<std::size_t, std::uint16_t>> words;
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes;
    // Spare index to the index of the drive it replaces.
    std::map<unsigned, unsigned> expected;
};

void PrintTo(const SpareCase& c, std::ostream* out) { *out << c.name; }

// The first two are tables at fixed places, a bit and a byte per drive. The last two are fields
// that hold the position of the larger tables, used when the controller supports more than 128
// drives; there an entry is a two-byte word.
constexpr std::size_t SPARE_MAP = offsetof(LOGICAL_DRIVE_STATUS, pbBigActiveSpareMap);
constexpr std::size_t SPARE_ENTRIES = offsetof(LOGICAL_DRIVE_STATUS, pbBigSpareToReplaceMap);
constexpr std::size_t EXTENDED_MAP_OFFSET = offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedActiveSpareMap);
constexpr std::size_t EXTENDED_ENTRIES_OFFSET = offsetof(LOGICAL_DRIVE_STATUS, wOffsetToExtendedSpareToReplaceMap);

class ActiveSpares : public ::testing::TestWithParam<SpareCase> {};

// Starts from 1536 zero bytes, the length the status command asks for, so a case lists just what
// differs. The read's result is not checked, since the cases are about the list alone.
TEST_P(ActiveSpares, AreListedWithTheDrivesTheyReplace)
{
    const SpareCase& c = GetParam();
    LogicalDriveSetup setup(c.sas, 32, c.maxPhysicalDrives);
    Bytes status(1536, 0);
    for (const auto& [offset, value] : c.words)
        put(status, offset, value);
    // Bytes go in by plain indexing, which does not grow the reply, so their offsets must stay
    // below 1536.
    for (const auto& [offset, value] : c.bytes)
        status[offset] = value;
    setup.answer(STATUS, status);
    setup.read();
    EXPECT_EQ(setup.activeSpares(), c.expected);
}

// Bit n of the map makes drive n a spare: 0x08 in the first byte is drive 3, 0x80 in byte 15 is
// drive 127. Without SAS the entry 0x85 loses 0x80 and names drive 5. In the extended case byte
// 900 + 25, bit 0, is drive 200, whose word lies at 940 + 400. A table must fit as a whole: 256
// bits from 1530 end at 1562, and 256 words from 1400 end at 1912, both past 1536, so nothing is
// listed although drive 2's word at 1404 is within the reply.
INSTANTIATE_TEST_SUITE_P(
    LogicalDriveRead, ActiveSpares,
    ::testing::Values(
        SpareCase{"LegacyIndexesLoseTheirOffset", false, 128, {}, {{SPARE_MAP, 0x08}, {SPARE_ENTRIES + 3, 0x85}}, {{3, 5}}},
        SpareCase{"SasIndexesAreKept", true, 128, {}, {{SPARE_MAP, 0x08}, {SPARE_ENTRIES + 3, 0x85}}, {{3, 0x85}}},
        SpareCase{"SeveralSparesInAscendingOrder", true, 128, {}, {{SPARE_MAP, 0x01}, {SPARE_MAP + 15, 0x80}, {SPARE_ENTRIES, 9},
                                                                   {SPARE_ENTRIES + 127, 4}}, {{0, 9}, {127, 4}}},
        SpareCase{"NoBitNoList", true, 128, {}, {{SPARE_ENTRIES + 3, 0x85}}, {}},
        SpareCase{"ExtendedMapsAtTheirOffsets", true, 256,
                  {{EXTENDED_MAP_OFFSET, 900}, {EXTENDED_ENTRIES_OFFSET, 940}, {940 + 2 * 200, 17}},
                  {{900 + 25, 0x01}}, {{200, 17}}},
        SpareCase{"ExtendedMapOutsideTheReplyHasNoSpares", true, 256,
                  {{EXTENDED_MAP_OFFSET, 1530}, {EXTENDED_ENTRIES_OFFSET, 1140}}, {{1530, 0xFF}}, {}},
        SpareCase{"ExtendedEntriesOutsideTheReplyGiveNoSpares", true, 256,
                  {{EXTENDED_MAP_OFFSET, 900}, {EXTENDED_ENTRIES_OFFSET, 1400}, {1400 + 2 * 2, 6}}, {{900, 0x05}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// On a controller of more than 128 drives a rebuild names its drives by the per-drive
// percentages at the offset the status record gives. A record whose percentages lie past its
// own total length is not taken: no drive is shown rebuilding from the bytes beyond it.
struct RebuildPercentagesCase {
    const char* name;
    std::uint32_t totalLength;
    // Stands for both expectations: whether the read succeeds and whether the physical drive is
    // shown rebuilding.
    bool taken;
};

void PrintTo(const RebuildPercentagesCase& c, std::ostream* out) { *out << c.name; }

class RebuildPercentages : public ::testing::TestWithParam<RebuildPercentagesCase> {};

// The reply has the same size in both cases; what changes is the total length the record claims. A
// record refused for its length fails the whole read, not just the rebuild marks.
TEST_P(RebuildPercentages, MarkADriveOnlyFromInsideTheRecord)
{
    const RebuildPercentagesCase& c = GetParam();
    constexpr std::uint8_t RECOVERING = 5;
    constexpr std::uint16_t PERCENTAGES = 1200;
    LogicalDriveSetup setup(true, 32, 256);
    const auto rebuilt = setup.tree.addPhysicalDrive(1, 0x6001);
    LOGICAL_DRIVE_STATUS status{};
    status.bUnitStatus = RECOVERING;
    // Neither of these two fields names drive 1, so a rebuilding mark on it can come only from its
    // percentage byte.
    status.bBigDriveRebuilding = 0xFF;
    status.wExtendedDriveRebuilding = 0xFFFF;
    status.wOffsetToDriveRebuildPercentage = PERCENTAGES;
    status.dwFixedStructureLength = 1048;
    status.dwTotalStructureLength = c.totalLength;
    Bytes bytes = bytesOf(status);
    // One byte per drive: drive 1 has byte 1201, at 40 percent. With a total length of 1200 that
    // byte is present in the buffer but past the end of the record.
    bytes[PERCENTAGES + 1] = 40;
    setup.answer(STATUS, bytes);
    EXPECT_EQ(setup.read().IsSuccess(), c.taken);
    EXPECT_EQ(rebuilt->HasAttributeAndIs(Physical::ATTR_NAME_STATUS, Physical::ATTR_VALUE_STATUS_REBUILDING), c.taken);
}

INSTANTIATE_TEST_SUITE_P(LogicalDriveRead, RebuildPercentages,
                         ::testing::Values(RebuildPercentagesCase{"InsideTheRecord", 1536, true},
                                           RebuildPercentagesCase{"PastTheRecord", 1200, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bit 1 of the map and entry 7 give the pair 1 to 7; the second status is all zeros. The last
// check asks for the attribute itself, because activeSpares() would return an empty map for an
// empty list as well.
TEST_F(LogicalDriveReadTest, AListFromAnEarlierReadGoesWhenNoSpareIsActive)
{
    LOGICAL_DRIVE_STATUS status{};
    status.pbBigActiveSpareMap[0] = 0x02;
    status.pbBigSpareToReplaceMap[1] = 7;
    answerStatus(status);
    read();
    EXPECT_EQ(activeSpares(), (std::map<unsigned, unsigned>{{1, 7}}));
    answerStatus(LOGICAL_DRIVE_STATUS{});
    read();
    EXPECT_FALSE(drive->HasPrivateAttribute(Names::ATTR_NAME_ACTIVE_SPARE_FOR_LIST));
}

// Equality of two held lists does not follow their content, although their text is the same. Code
// that wants to know whether the spares changed has to compare the entries or the text, not the
// Any values.
TEST(ActiveSpareList, TwoSeparatelyBuiltListsNeverCompareEqual)
{
    ReadLogicalDriveInfo::ActiveSpareList list;
    list[1] = 2;
    const Common::Any one(list);
    const Common::Any other(list);
    EXPECT_FALSE(one == other);
    EXPECT_EQ(one.toString(), other.toString());
}

// The erase progress of a logical drive being erased.
struct EraseCase {
    const char* name;
    std::uint16_t maxLogicalDrives;
    std::uint32_t offset;
    // Number of drives the reply says it has words for. It limits the lookup on a controller of 32
    // logical drives; with 64 the controller's own limit is used and a count of 0 does no harm.
    std::uint16_t countInReply;
    std::uint16_t word;
    const char* status;
    const char* pattern;
    const char* percent;
};

void PrintTo(const EraseCase& c, std::ostream* out) { *out << c.name; }

class LogicalDriveErase : public ::testing::TestWithParam<EraseCase> {};

// The drive's status comes from the flag in the status reply and is the same in every case,
// whatever the erase word says. A null text in the case means that the attribute must be absent.
TEST_P(LogicalDriveErase, PublishesTheStateOfTheDrivesWord)
{
    const EraseCase& c = GetParam();
    LogicalDriveSetup setup(true, c.maxLogicalDrives);
    LOGICAL_DRIVE_STATUS status{};
    status.bUnitFlags = ERASE_IN_PROGRESS_FLAG;
    setup.answerStatus(status);
    Bytes erase(512, 0);
    put(erase, offsetof(ERASE_STATE, wOffsetToLogicalDriveEraseState), c.offset);
    put(erase, offsetof(ERASE_STATE, wMaximumLogicalDevicesSupported), c.countInReply);
    // Skips the word when it would end past the reply, since put would otherwise enlarge the reply
    // and undo the case: from offset 511, drive 3's word would end at 519 of 512.
    if (c.offset + 2 * DRIVE_NUMBER + 2 <= erase.size())
        put(erase, c.offset + 2 * DRIVE_NUMBER, c.word);
    setup.answer(ERASE, erase);
    setup.read();
    ASSERT_EQ(setup.stub.sentWith(ERASE).size(), 1U);
    EXPECT_EQ(textOf(*setup.drive, Names::ATTR_NAME_STATUS), Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS);
    expectAttributes(*setup.drive, {{Names::ATTR_NAME_ERASE_STATUS, textOrAbsent(c.status)},
                                    {Names::ATTR_NAME_ERASE_PATTERN, textOrAbsent(c.pattern)},
                                    {Names::ATTR_NAME_ERASE_PERCENT_COMPLETE, textOrAbsent(c.percent)}});
}

// The low four bits are the state, the next four the pattern, the high byte the percentage: 0x2A22
// is state 2, pattern 2, 0x2A = 42 percent. Pattern and percentage appear for states 1 and 2 only;
// the unlisted state 6 reads as erasing but has neither. With a count of 3 the words belong to
// drives 0 to 2, so drive 3 has none. An offset of 0 means no array, even though a word is then
// put at byte 6.
INSTANTIATE_TEST_SUITE_P(
    LogicalDriveRead, LogicalDriveErase,
    ::testing::Values(
        EraseCase{"ErasingWithPatternAndPercent", 32, 64, 32, 0x2A22, Names::ATTR_VALUE_ERASE_STATUS_ERASING,
                  Names::ATTR_VALUE_ERASE_PATTERN_2, "42"},
        EraseCase{"QueuedWithTheFirstPattern", 32, 64, 32, 0x0001, Names::ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE,
                  Names::ATTR_VALUE_ERASE_PATTERN_1, "0"},
        EraseCase{"AnUnlistedPatternIsTheSecond", 32, 64, 32, 0x7FE2, Names::ATTR_VALUE_ERASE_STATUS_ERASING,
                  Names::ATTR_VALUE_ERASE_PATTERN_2, "127"},
        EraseCase{"CompletedHasNoPatternOrPercent", 32, 64, 32, 0x2A23, Names::ATTR_VALUE_ERASE_STATUS_COMPLETED, nullptr, nullptr},
        EraseCase{"Failed", 32, 64, 32, 0x0004, Names::ATTR_VALUE_ERASE_STATUS_FAILED, nullptr, nullptr},
        EraseCase{"Aborted", 32, 64, 32, 0x0005, Names::ATTR_VALUE_ERASE_STATUS_ABORTED, nullptr, nullptr},
        EraseCase{"AnUnlistedStateIsErasing", 32, 64, 32, 0x0006, Names::ATTR_VALUE_ERASE_STATUS_ERASING, nullptr, nullptr},
        EraseCase{"ALargerControllerHasOneWordPerDriveOfItsLimit", 64, 64, 0, 0x0003, Names::ATTR_VALUE_ERASE_STATUS_COMPLETED,
                  nullptr, nullptr},
        EraseCase{"ADriveBeyondTheReportedCountHasNoWord", 32, 64, 3, 0x2A22, nullptr, nullptr, nullptr},
        EraseCase{"AWordOutsideTheReplyIsNotRead", 32, 511, 32, 0x2A22, nullptr, nullptr, nullptr},
        EraseCase{"NoArrayWithoutAnOffset", 32, 0, 32, 0x2A22, nullptr, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// An erase failure is noted on the drive but does not fail the read or stop it: the surface
// command still goes out last.
TEST_F(LogicalDriveReadTest, AFailedEraseReadPublishesNoEraseAttributes)
{
    LOGICAL_DRIVE_STATUS status{};
    status.bUnitFlags = ERASE_IN_PROGRESS_FLAG;
    answerStatus(status);
    stub.fail(CONTROLLER_HANDLE, ERASE);
    EXPECT_TRUE(read().IsSuccess());
    EXPECT_FALSE(drive->HasAttribute(Names::ATTR_NAME_ERASE_STATUS));
    EXPECT_TRUE(Operations::isUnread(*drive, ERASE));
    EXPECT_EQ(stub.opcodes().back(), SURFACE);
}

} // namespace
