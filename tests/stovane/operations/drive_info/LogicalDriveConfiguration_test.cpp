/*
 * Checks how a logical drive's raw configuration record turns into published attribute text. A
 * case fills in a zeroed record, ConfigurationSetup flattens it to bytes and runs the identity and
 * geometry readers on a drive in a small tree, and the test compares what the drive then holds. A
 * stubbed controller supplies the replies for the second half, where the drive's label and unique
 * identifier come from an identify command or from an inquiry to the volume itself. Replies and
 * earlier attribute values have to be in place before the decode. The alignment tests also flip a
 * static switch that all tests in the program share.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/drive_info/ReadLogicalDriveInfo.h"
#include "operations/framework/UnreadInformation.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"
#include "tests/stovane/operations/ExpectedAttributes.h"

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;
using Operations::ReadLogicalDriveInfo;
using namespace ReadsTest;

// The identifier tests expect the inquiry at this handle, while identify replies are scripted
// under CONTROLLER_HANDLE.
constexpr IMHandle VOLUME_HANDLE = 0x5001;
// Serves both as the command code under which the stub is scripted and as the key under which an
// unread identify is noted on the drive.
constexpr std::uint8_t IDENTIFY = 0x10;
// This distribution mode and the next one tell apart drives with the same fault tolerance mode:
// mode 3 is RAID 50 with this value and RAID 5 with SINGLE_GROUP.
constexpr std::uint8_t PARITY_GROUPS = 7;
constexpr std::uint8_t SINGLE_GROUP = 2;

struct ConfigurationCase {
    // Becomes the last part of the test's name, so it must be unique within its suite and made of
    // letters and digits, as googletest demands.
    const char* name;
    // Receives a record that is all zeros, so a case sets just the fields it is about and the rest
    // keep their zero meaning.
    std::function<void(LOGICAL_DRIVE_CONFIG&)> configure;
    // Holds the attributes a case cares about, not the full set the drive ends up with. An
    // attribute that must not be published has to be listed with ABSENT, or its presence goes
    // unnoticed.
    Expected expected;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failing case would be printed as a dump of bytes.
void PrintTo(const ConfigurationCase& c, std::ostream* out) { *out << c.name; }

// Kept apart from the googletest fixtures so that a test can either inherit it or build one as a
// local variable. Members are destroyed in reverse order, so the drive pointer is released first,
// then the tree, and the stub last.
struct ConfigurationSetup {
    ConfigurationSetup() { drive = tree.addLogicalDrive(1, VOLUME_HANDLE); }

    // May be called repeatedly on the same drive, and attributes survive between calls. The tests
    // on removed and kept values depend on that.
    void decode(const LOGICAL_DRIVE_CONFIG& configuration)
    {
        // The readers take a raw command buffer rather than the struct, so the record goes through
        // its byte image and the field offsets of the layout are exercised too.
        const Bytes bytes = bytesOf(configuration);
        const CommandBuffer buffer(bytes.begin(), bytes.end());
        ReadLogicalDriveInfo::readIdentity(*drive, buffer);
        ReadLogicalDriveInfo::readGeometry(*drive, buffer);
    }

    ControllerStub stub;
    DriveTree tree;
    Common::shared_ptr<Schema::LogicalDrive> drive;
};

// Two fixtures are needed because GetParam works only in a parameterized one, while the TEST_F
// cases have no parameter. Each test gets a new fixture object, and with it a fresh drive.
struct ConfigurationDecode : ::testing::TestWithParam<ConfigurationCase>, ConfigurationSetup {};
struct ConfigurationTest : ::testing::Test, ConfigurationSetup {};

TEST_P(ConfigurationDecode, PublishesIdentityAndGeometry)
{
    // The braces zero the record. This matters because cases rely on untouched fields: fault
    // tolerance mode 0 gives RAID 0, for example, and a zero backup timestamp gives no timestamp
    // attribute.
    LOGICAL_DRIVE_CONFIG configuration{};
    GetParam().configure(configuration);
    decode(configuration);
    expectAttributes(*drive, GetParam().expected);
}

// Leaves the record all zeros, for a case that is about what an untouched record publishes.
const auto ANY = [](LOGICAL_DRIVE_CONFIG&) {};

// The timestamp cases pack their value from the top down: year from bit 20, month in 4 bits from
// bit 16, day in 5 bits from bit 11, hour in 5 bits from bit 6 and minute in the low 6 bits. So
// 2012, 3, 7, 9 and 5 must read "2012-03-07   09:05", with one-digit parts padded by a zero and
// three spaces before the time.
INSTANTIATE_TEST_SUITE_P(
    LogicalDriveConfiguration, ConfigurationDecode,
    ::testing::Values(
        ConfigurationCase{"IdentityOfAPlainVolume",
                          [](LOGICAL_DRIVE_CONFIG& c) {
                              // Lies above 2147483647, so a signed conversion would print a
                              // negative number.
                              c.dwSignature = 4000000000U;
                              c.dwOtherVolumeSignature = 7;
                              c.wDistribution = 512;
                              // Zero is a real answer here: the attribute is expected as "0", not
                              // left out.
                              c.wDrivesConsumedForFaultTolerance = 0;
                              c.dwDataOffset = 2048;
                          },
                          {{Names::ATTR_NAME_SIGNATURE, "4000000000"},
                           {Names::ATTR_NAME_SIGNATURE_OTHER, "7"},
                           {Names::ATTR_NAME_IS_VOLUME_HIDDEN, Names::ATTR_VALUE_IS_VOLUME_HIDDEN_FALSE},
                           {Names::ATTR_NAME_RAID, Names::ATTR_VALUE_RAID_0},
                           {Names::ATTR_NAME_STRIPE_SIZE, "512"},
                           {Names::ATTR_NAME_DATA_OFFSET, "2048"},
                           {Names::ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE, "0"},
                           {Names::ATTR_NAME_BOOT_SUPPORT, Names::ATTR_VALUE_BOOT_SUPPORT_ENABLED},
                           {Names::ATTR_NAME_PARITY_SHIFT, ABSENT},
                           {Names::ATTR_NAME_PARITY_DISTRIBUTION, ABSENT},
                           {Names::ATTR_NAME_PARITY_GROUP_COUNT, ABSENT},
                           {Names::ATTR_NAME_BACKUP_TIMESTAMP, ABSENT},
                           {Names::ATTR_NAME_STATE, ABSENT}}},
        ConfigurationCase{"HiddenAndNotBootable", [](LOGICAL_DRIVE_CONFIG& c) { c.bBIOSDisableFlag = 0x03; },
                          {{Names::ATTR_NAME_IS_VOLUME_HIDDEN, Names::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE},
                           {Names::ATTR_NAME_BOOT_SUPPORT, Names::ATTR_VALUE_BOOT_SUPPORT_DISABLED}}},
        ConfigurationCase{"MirrorWithOneDriveIsRaid1WithoutParity",
                          [](LOGICAL_DRIVE_CONFIG& c) {
                              // Mode 2 covers both mirror levels, and the number of drives
                              // consumed decides: 1 gives RAID 1, while 3 in the next case gives
                              // RAID 10. Neither gets parity attributes.
                              c.wFaultToleranceMode = 2;
                              c.wDrivesConsumedForFaultTolerance = 1;
                          },
                          {{Names::ATTR_NAME_RAID, Names::ATTR_VALUE_RAID_1},
                           {Names::ATTR_NAME_PARITY_SHIFT, ABSENT},
                           {Names::ATTR_NAME_PARITY_DISTRIBUTION, ABSENT}}},
        ConfigurationCase{"MirrorWithMoreDrivesIsRaid10",
                          [](LOGICAL_DRIVE_CONFIG& c) {
                              c.wFaultToleranceMode = 2;
                              c.wDrivesConsumedForFaultTolerance = 3;
                          },
                          {{Names::ATTR_NAME_RAID, Names::ATTR_VALUE_RAID_10}, {Names::ATTR_NAME_PARITY_SHIFT, ABSENT}}},
        ConfigurationCase{"Raid5HasParityLayout",
                          [](LOGICAL_DRIVE_CONFIG& c) {
                              // Parity shift and distribution are expected for mode 3, for mode 6
                              // and even for the unrecognized mode 0x0109, but not for modes 0 and
                              // 2. The group count is expected with PARITY_GROUPS and must be
                              // absent here.
                              c.wFaultToleranceMode = 3;
                              c.bDataDistributionMode = SINGLE_GROUP;
                              // The expected texts fit a shift factor that is a power of two: 0x04
                              // gives 2^4 = 16 stripes, and a factor of 0 gives every stripe. 0x40
                              // stands for never, and 0x33 has no meaning and must read as
                              // unknown.
                              c.bParityShiftFactor = 0x04;
                              // Only the low two bits can account for this result: 0xFE ends in
                              // binary 10, which is 2, left symmetric. The other cases cover 0 as
                              // left asymmetric, 1 as right asymmetric and 3 as right symmetric.
                              c.bParityDistributionMode = 0xFE;
                          },
                          {{Names::ATTR_NAME_RAID, Names::ATTR_VALUE_RAID_5},
                           {Names::ATTR_NAME_PARITY_SHIFT, Names::ATTR_VALUE_PARITY_SHIFT_EVERY_16_STRIPES},
                           {Names::ATTR_NAME_PARITY_DISTRIBUTION, Names::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC},
                           {Names::ATTR_NAME_PARITY_GROUP_COUNT, ABSENT}}},
        ConfigurationCase{"Raid50CountsItsParityGroups",
                          [](LOGICAL_DRIVE_CONFIG& c) {
                              c.wFaultToleranceMode = 3;
                              c.bDataDistributionMode = PARITY_GROUPS;
                              c.bNumberOfParityGroups = 3;
                              c.bParityShiftFactor = 0x40;
                              c.bParityDistributionMode = 1;
                          },
                          {{Names::ATTR_NAME_RAID, Names::ATTR_VALUE_RAID_50},
                           {Names::ATTR_NAME_PARITY_GROUP_COUNT, "3"},
                           {Names::ATTR_NAME_PARITY_SHIFT, Names::ATTR_VALUE_PARITY_SHIFT_NEVER},
                           {Names::ATTR_NAME_PARITY_DISTRIBUTION, Names::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_ASYMMETRIC}}},
        ConfigurationCase{"AdvancedMirrorsGetParityAttributes",
                          [](LOGICAL_DRIVE_CONFIG& c) {
                              // Unlike the mirrors of mode 2, this mirror level does publish the
                              // parity attributes, whatever their fields hold.
                              c.wFaultToleranceMode = 6;
                              c.bDataDistributionMode = SINGLE_GROUP;
                              c.wDrivesConsumedForFaultTolerance = 2;
                              c.bParityShiftFactor = 0x33;
                              c.bParityDistributionMode = 3;
                          },
                          {{Names::ATTR_NAME_RAID, Names::ATTR_VALUE_RAID_1ADM},
                           {Names::ATTR_NAME_PARITY_SHIFT, Names::ATTR_VALUE_PARITY_SHIFT_UNKNOWN},
                           {Names::ATTR_NAME_PARITY_DISTRIBUTION, Names::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC}}},
        ConfigurationCase{"AnUnknownLevelPublishesNoRaidButParity",
                          [](LOGICAL_DRIVE_CONFIG& c) { c.wFaultToleranceMode = 0x0109; },
                          {{Names::ATTR_NAME_RAID, ABSENT},
                           {Names::ATTR_NAME_PARITY_SHIFT, Names::ATTR_VALUE_PARITY_SHIFT_EVERY_STRIPE},
                           {Names::ATTR_NAME_PARITY_DISTRIBUTION, Names::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_ASYMMETRIC}}},
        ConfigurationCase{"StripeSizeLockUpAddsAState", [](LOGICAL_DRIVE_CONFIG& c) { c.bConfigurationFlags = 0x01; },
                          {{Names::ATTR_NAME_STATE, Names::ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP}}},
        ConfigurationCase{"BackupTimestamp",
                          [](LOGICAL_DRIVE_CONFIG& c) { c.dwBackupTimestamp = 2012U << 20 | 3U << 16 | 7U << 11 | 9U << 6 | 5U; },
                          {{Names::ATTR_NAME_BACKUP_TIMESTAMP, "2012-03-07   09:05"}}},
        ConfigurationCase{"TwoDigitFieldsOfATimestamp",
                          [](LOGICAL_DRIVE_CONFIG& c) { c.dwBackupTimestamp = 1999U << 20 | 12U << 16 | 31U << 11 | 23U << 6 | 59U; },
                          {{Names::ATTR_NAME_BACKUP_TIMESTAMP, "1999-12-31   23:59"}}},
        ConfigurationCase{"Geometry",
                          [](LOGICAL_DRIVE_CONFIG& c) {
                              c.logicalDriveParamTable.wMaxCylinders = 1023;
                              c.logicalDriveParamTable.bMaxHeads = 255;
                              c.logicalDriveParamTable.bSectorsPerTrack = 63;
                              c.wAssignedDrives = 4;
                              // The total is 4 drives x 3000000000 blocks = 12000000000, which is
                              // more than 32 bits can hold, so the product has to be formed in 64
                              // bits.
                              c.dwBlocksPerDrive = 3000000000U;
                              c.dwBlocksOnVolume = 123456;
                              c.wBlockSize = 4096;
                          },
                          {{Names::ATTR_NAME_CYLINDERS, "1023"},
                           {Names::ATTR_NAME_HEADS, "255"},
                           {Names::ATTR_NAME_SECTORS, "63"},
                           {Names::ATTR_NAME_TOTAL_BLOCKS, "12000000000"},
                           {Names::ATTR_NAME_BLOCKS_PER_DRIVE, "3000000000"},
                           {Names::ATTR_NAME_USEABLE_BLOCKS, "123456"},
                           {Names::ATTR_NAME_BLOCK_SIZE, "4096"},
                           {Names::ATTR_NAME_IS_BIG_LOGICAL_DRIVE, ABSENT},
                           {Names::ATTR_NAME_ALIGNMENT_SIZE, ABSENT}}},
        ConfigurationCase{"BigVolumeCountsInItsLargeField",
                          [](LOGICAL_DRIVE_CONFIG& c) {
                              // A 32-bit count with all bits set means the real count is in the
                              // 64-bit field. The drive must then show 8589934592 blocks and be
                              // marked as big, although its property flag is not set. The block
                              // size field stays zero here, and 512 is expected in its place.
                              c.dwBlocksOnVolume = 0xFFFFFFFF;
                              c.qwBigBlocksInLogicalDrive = 8589934592ULL;
                          },
                          {{Names::ATTR_NAME_USEABLE_BLOCKS, "8589934592"},
                           {Names::ATTR_NAME_IS_BIG_LOGICAL_DRIVE, Names::ATTR_VALUE_IS_BIG_LOGICAL_DRIVE_TRUE},
                           {Names::ATTR_NAME_BLOCK_SIZE, "512"}}},
        ConfigurationCase{"BigDriveFlagAlone", [](LOGICAL_DRIVE_CONFIG& c) { c.bLogicalDriveProperty = 0x01; },
                          {{Names::ATTR_NAME_IS_BIG_LOGICAL_DRIVE, Names::ATTR_VALUE_IS_BIG_LOGICAL_DRIVE_TRUE},
                           {Names::ATTR_NAME_USEABLE_BLOCKS, "0"}}},
        ConfigurationCase{"NothingAboutParityWithoutTheLevel", ANY, {{Names::ATTR_NAME_PARITY_GROUP_COUNT, ABSENT}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Attributes from an earlier decode must be taken away when the new level has none, or a drive
// changed from RAID 50 to RAID 0 would still show parity details.
TEST_F(ConfigurationTest, ALaterDecodeRemovesParityAttributesOfAnEarlierLevel)
{
    LOGICAL_DRIVE_CONFIG configuration{};
    configuration.wFaultToleranceMode = 3;
    configuration.bDataDistributionMode = PARITY_GROUPS;
    configuration.bNumberOfParityGroups = 2;
    decode(configuration);
    // Proves the attribute was there to begin with. Otherwise the check for its absence below
    // would pass even if nothing had ever been published.
    ASSERT_TRUE(drive->HasAttribute(Names::ATTR_NAME_PARITY_SHIFT));
    decode(LOGICAL_DRIVE_CONFIG{});
    expectAttributes(*drive, {{Names::ATTR_NAME_PARITY_SHIFT, ABSENT},
                              {Names::ATTR_NAME_PARITY_DISTRIBUTION, ABSENT},
                              {Names::ATTR_NAME_PARITY_GROUP_COUNT, ABSENT}});
}

// The opposite of the parity attributes: a record without the flag does not clear the mark, so the
// value from the first decode remains after the second.
TEST_F(ConfigurationTest, AnEarlierBigDriveFlagStays)
{
    LOGICAL_DRIVE_CONFIG configuration{};
    configuration.bLogicalDriveProperty = 0x01;
    decode(configuration);
    decode(LOGICAL_DRIVE_CONFIG{});
    EXPECT_EQ(textOf(*drive, Names::ATTR_NAME_IS_BIG_LOGICAL_DRIVE), Names::ATTR_VALUE_IS_BIG_LOGICAL_DRIVE_TRUE);
}

// The alignment size, while the alignment switch is on.
struct AlignmentCase {
    const char* name;
    // Power of two, counted in 512-byte units: 11 means 512 x 2048 = 1048576 bytes.
    std::uint8_t exponent;
    // In blocks. It has to be a multiple of 2 to the exponent for the larger alignment to be
    // reported.
    std::uint32_t dataOffset;
    const char* alignment;
};

void PrintTo(const AlignmentCase& c, std::ostream* out) { *out << c.name; }

class AlignmentSize : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(AlignmentSize, FollowsTheExponentWhenTheDataIsAligned)
{
    ConfigurationSetup setup;
    LOGICAL_DRIVE_CONFIG configuration{};
    configuration.bLogicalDriveAlignment = GetParam().exponent;
    configuration.dwDataOffset = GetParam().dataOffset;
    // The switch is static and outlives the test, so it is turned off again right after the
    // decode. Left on, it would disturb the Geometry case, which expects no alignment attribute.
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = true;
    setup.decode(configuration);
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = false;
    EXPECT_EQ(textOf(*setup.drive, Names::ATTR_NAME_ALIGNMENT_SIZE), GetParam().alignment);
}

// Offset 2048 is a multiple of 2^11, so the full size is expected, but 63 is not and falls back to
// 512. Exponent 15 is the largest accepted, 512 x 32768 = 16777216. Exponent 16 falls back
// although 65536 is a multiple of 2^16, so it is the limit on the exponent that decides there, and
// 200 must not lead to an oversized shift.
INSTANTIATE_TEST_SUITE_P(LogicalDriveConfiguration, AlignmentSize,
                         ::testing::Values(AlignmentCase{"OneMegabyte", 11, 2048, "1048576"},
                                           AlignmentCase{"UnalignedDataIsBlockAligned", 11, 63, "512"},
                                           AlignmentCase{"ExponentZero", 0, 63, "512"},
                                           AlignmentCase{"LargestExponent", 15, 65536, "16777216"},
                                           AlignmentCase{"ExponentSixteenMeansBlockAlignment", 16, 65536, "512"},
                                           AlignmentCase{"ExponentAboveMeansBlockAlignment", 200, 0, "512"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The volume's name and unique identifier: from the controller's identify, else from the
// volume's own device-identification page.
struct IdentifierCase {
    const char* name;
    bool identifyAnswers;
    // Leading bytes of the identifier in the identify reply; the rest stay zero. An empty list
    // leaves it all zeros, which counts as no identifier. Must not be longer than the field it is
    // copied into.
    std::vector<std::uint8_t> page83;
    bool inquiryAnswers;
    std::optional<std::string> identifier;
    // How many inquiries the volume should receive. It is 0 when the controller's identifier
    // suffices, even though the volume would have answered.
    std::size_t inquiries;
};

void PrintTo(const IdentifierCase& c, std::ostream* out) { *out << c.name; }

// Builds a device-identification page of 157 bytes, the 0x9D that the inquiry asks for. The page
// length of 28 covers two descriptors: 4 + 16 bytes for the identifier, then 4 + 4 for a second
// one of another type. The reader has to pick the first and ignore the zero padding behind them.
Bytes identificationPage()
{
    Bytes page(157, 0);
    page[1] = 0x83;
    page[3] = 28;
    page[4] = 0x01;
    page[5] = 0x03;
    page[7] = 16;
    // Gives the bytes 60 01 02 up to 0F, which the tests expect as 32 uppercase hex digits.
    // Distinct values reveal a wrong offset or a swapped order.
    for (std::uint8_t i = 0; i < 16; ++i)
        page[8 + i] = static_cast<std::uint8_t>(i == 0 ? 0x60 : i);
    // Second descriptor, starting right after the first at 8 + 16 = 24. Its four data bytes stay
    // zero.
    page[24] = 0x02;
    page[27] = 4;
    return page;
}

class VolumeIdentifier : public ::testing::TestWithParam<IdentifierCase> {};

TEST_P(VolumeIdentifier, ComesFromTheControllerOrTheVolume)
{
    const IdentifierCase& c = GetParam();
    ConfigurationSetup setup;
    IDENTIFY_LOGICAL_DRIVE identify{};
    // Copies 8 characters without a terminator; the zeros already in the field end the label.
    std::memcpy(identify.sVolumeLabel, "Database", 8);
    std::copy(c.page83.begin(), c.page83.end(), identify.bPage83Identifier);
    if (c.identifyAnswers)
        setup.stub.answer(CONTROLLER_HANDLE, IDENTIFY, bytesOf(identify));
    else
        setup.stub.fail(CONTROLLER_HANDLE, IDENTIFY);
    setup.stub.scsi = [&](IMHandle handle, const Bytes& cdb) -> std::optional<ReadsTest::StubReply> {
        EXPECT_EQ(handle, VOLUME_HANDLE);
        // An inquiry for vital product data page 0x83, with the allocation length 0x009D in bytes
        // 3 and 4.
        EXPECT_EQ(cdb, (Bytes{0x12, 0x01, 0x83, 0x00, 0x9D, 0x00}));
        if (!c.inquiryAnswers)
            return ReadsTest::StubReply::checkCondition(5, 0x24);
        ReadsTest::StubReply reply;
        reply.data = identificationPage();
        return reply;
    };
    // Seeds an old identifier so that each case shows it being replaced, or removed when neither
    // source answers.
    ReadsTest::publish(*setup.drive, Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "EARLIER");
    setup.decode(LOGICAL_DRIVE_CONFIG{});
    EXPECT_EQ(textOf(*setup.drive, Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER), c.identifier);
    // Tells the two sources apart by traffic as well as by text, since asking the volume
    // needlessly would cost an extra command.
    EXPECT_EQ(setup.stub.scsiSent.size(), c.inquiries);
    EXPECT_EQ(textOf(*setup.drive, Names::ATTR_NAME_LOGICAL_DRIVE_NAME),
              c.identifyAnswers ? std::optional<std::string>("Database") : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    LogicalDriveConfiguration, VolumeIdentifier,
    ::testing::Values(IdentifierCase{"FromTheController", true, {0x60, 0x01, 0xAB}, true, "6001AB00000000000000000000000000", 0},
                      IdentifierCase{"AllZeroAsksTheVolume", true, {}, true, "600102030405060708090A0B0C0D0E0F", 1},
                      IdentifierCase{"NoIdentifyAsksTheVolume", false, {}, true, "600102030405060708090A0B0C0D0E0F", 1},
                      IdentifierCase{"NeitherAnswers", false, {}, false, std::nullopt, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// An identify that was not read whole gives neither the label nor the identifier, and no
// earlier label stands in for it: the drive notes the read, and takes its identifier from the
// volume's own page.
struct UnreadIdentifyCase {
    const char* name;
    StubReply reply;
    Operations::ReadFault fault;
};

void PrintTo(const UnreadIdentifyCase& c, std::ostream* out) { *out << c.name; }

// The two bytes above 0x7F in the label make the reply fail as a valid record, although it arrives
// complete.
IDENTIFY_LOGICAL_DRIVE identifyWithALabelOfRawBytes()
{
    IDENTIFY_LOGICAL_DRIVE identify{};
    // The literal is split because a hex escape takes in every hex digit that follows, and the
    // "ba" of "base" would become part of it. The length is 4 + 2 + 4 = 10.
    std::memcpy(identify.sVolumeLabel, "Data\x8c\x93" "base", 10);
    // Makes the identifier nonzero, so that the rejected record would visibly supply it if the
    // reader still used it. The test expects the volume's own identifier instead.
    identify.bPage83Identifier[0] = 0x60;
    return identify;
}

class UnreadIdentify : public ::testing::TestWithParam<UnreadIdentifyCase> {};

TEST_P(UnreadIdentify, LeavesTheLabelOutAndIsMarked)
{
    const UnreadIdentifyCase& c = GetParam();
    ConfigurationSetup setup;
    setup.stub.answer(CONTROLLER_HANDLE, IDENTIFY, c.reply);
    setup.stub.scsi = [](IMHandle, const Bytes&) -> std::optional<ReadsTest::StubReply> {
        return ReadsTest::StubReply::of(identificationPage());
    };
    // An old name that must disappear: a failed read removes it, whereas a valid reply with an
    // empty label, tested further down, keeps it.
    ReadsTest::publish(*setup.drive, Names::ATTR_NAME_LOGICAL_DRIVE_NAME, "EARLIER");
    setup.decode(LOGICAL_DRIVE_CONFIG{});
    EXPECT_EQ(textOf(*setup.drive, Names::ATTR_NAME_LOGICAL_DRIVE_NAME), ABSENT);
    EXPECT_EQ(textOf(*setup.drive, Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER), "600102030405060708090A0B0C0D0E0F");
    // Expects exactly one entry, the identify with its kind of fault. The inquiry that succeeded
    // must not add another.
    EXPECT_EQ(Operations::unreadInformationOf(*setup.drive), (Operations::UnreadReads{{IDENTIFY, c.fault}}));
}

INSTANTIATE_TEST_SUITE_P(LogicalDriveConfiguration, UnreadIdentify,
                         ::testing::Values(UnreadIdentifyCase{"Refused", StubReply::checkCondition(5, 0x20),
                                                              Operations::ReadFault::COMMAND_FAILED},
                                           UnreadIdentifyCase{"CutShort", StubReply::underrun(64), Operations::ReadFault::CUT_SHORT},
                                           UnreadIdentifyCase{"NotItsRecord", StubReply::of(bytesOf(identifyWithALabelOfRawBytes())),
                                                              Operations::ReadFault::NOT_VALID}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigurationTest, AnEmptyLabelKeepsTheEarlierNameAndAFullOneIsTakenWhole)
{
    IDENTIFY_LOGICAL_DRIVE identify{};
    // Fills all 64 bytes and leaves no room for a terminator, so the reader has to stop at the end
    // of the field instead of looking for a zero.
    std::memset(identify.sVolumeLabel, 'N', sizeof identify.sVolumeLabel);
    stub.answer(CONTROLLER_HANDLE, IDENTIFY, bytesOf(identify));
    decode(LOGICAL_DRIVE_CONFIG{});
    EXPECT_EQ(textOf(*drive, Names::ATTR_NAME_LOGICAL_DRIVE_NAME), std::string(64, 'N'));
    // This reply is valid but its label is empty, so the 64-character name from the first decode
    // must remain.
    stub.answer(CONTROLLER_HANDLE, IDENTIFY, bytesOf(IDENTIFY_LOGICAL_DRIVE{}));
    decode(LOGICAL_DRIVE_CONFIG{});
    EXPECT_EQ(textOf(*drive, Names::ATTR_NAME_LOGICAL_DRIVE_NAME), std::string(64, 'N'));
}

} // namespace
