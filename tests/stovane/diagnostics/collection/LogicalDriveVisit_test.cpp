/*
 * Runs the visit of one logical drive against a stub controller and checks which commands go out,
 * in which order the records come back and what is left after a failure. The fixture's tree
 * supplies the controller's features and the RAID level, and attributes published on it afterwards
 * can switch the optional reads on. Identify, configuration and status come first, the optional
 * records follow, and the two inquiry pages close the list. A read that fails leaves a name with
 * an exclamation mark in childNames, while the visit itself still succeeds. The last tests look
 * inside two of the records, the volume profile and the identify data.
 */
#include "LogicalDriveFixture.h"

#include "interface/ControllerReadNames.h"
#include "interface/StorageModNames.h"

#include <optional>

// The logical-drive visit: its commands, the order of its records, the conditions of the
// mirror-pair and volume-profile reads, the boot-support flag and what a failure leaves.
namespace {

using namespace CollectionTest;
using TestSupport::keyOf;
using TestSupport::memberChildrenText;
namespace Volume = Interface::StorageMod::LogicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

TEST_F(LogicalDriveTest, EveryCommandIsAddressedToTheLogicalDrive)
{
    makeTree(128);
    // The model name switches on the volume profile and the RAID level below it the mirror pairs,
    // so this visit sends both optional commands. Both must be published before visit() runs.
    ReadsTest::publish(*tree->controller, Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_SOVRIN);
    ReadsTest::publish(*drive, Volume::ATTR_NAME_RAID, Volume::ATTR_VALUE_RAID_1);
    const DumpRecord record = visit();
    EXPECT_EQ(childNames(record), "IDENTIFY_LOGICAL_DRIVE\nLOGICAL_DRIVE_CONFIG\nLOGICAL_DRIVE_STATUS\n"
                                  "MIRROR_DRIVE_PAIR_INFO\nVOLUME_PROFILE_DATA_TOTAL\nVPD_PAGE_80\nVPD_PAGE_83\n");
    // The list is compared whole, so an extra, repeated or reordered controller command fails
    // here. The inquiry pages are not in it: they go out as SCSI commands and are checked below.
    EXPECT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{IDENTIFY_OPCODE, CONFIGURATION_OPCODE, STATUS_OPCODE,
                                                         MIRROR_PAIRS_OPCODE, VOLUME_PROFILE_OPCODE}));
    // The low 16 bits of the unit hold the drive number; the mask leaves the higher bits out of
    // the comparison.
    for (const ReadsTest::TolkSent& sent : stub.tolk) {
        EXPECT_EQ(sent.unit & 0xFFFF, DRIVE_NUMBER);
    }
    // The inquiry pages go to the logical drive's own handle.
    ASSERT_EQ(stub.scsiSent.size(), 2u);
    EXPECT_EQ(stub.scsiSent[0].handle, DRIVE_HANDLE);
    EXPECT_EQ(keyOf(childNamed(record, "VOLUME_PROFILE_DATA_TOTAL"), Records::ATTR_NAME_SIZE), "24368");
}

TEST_F(LogicalDriveTest, ADriveWhoseEveryCommandFailsStillGetsItsRecordsInOrder)
{
    makeTree(128);
    // The tree is left at its defaults, under which neither optional read is made, so the expected
    // names hold no record for them, not even a failed one.
    for (const std::uint8_t opcode : {IDENTIFY_OPCODE, CONFIGURATION_OPCODE, STATUS_OPCODE}) {
        stub.fail(CONTROLLER_HANDLE, opcode);
    }
    // Answers each SCSI command, whatever its handle, with a check condition, so both pages fail
    // as well.
    stub.scsi = [](IMHandle, const Bytes&) { return std::optional<StubReply>(StubReply::checkCondition(5, 0x24)); };
    const Core::OperationReturn result = read.visit(*drive);
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(childNames(recordOf(result)),
              "IDENTIFY_LOGICAL_DRIVE!\nLOGICAL_DRIVE_CONFIG!\nLOGICAL_DRIVE_STATUS!\nVPD_PAGE_80!\nVPD_PAGE_83!\n");
}

// A transport failure (no SCSI status at all) is an error record too, and the next command
// is still sent.
TEST_F(LogicalDriveTest, AFailedIdentifyIsFollowedByTheConfiguration)
{
    makeTree(128);
    stub.answer(CONTROLLER_HANDLE, IDENTIFY_OPCODE, StubReply::transportFailure(0x80000005));
    const DumpRecord record = visit();
    EXPECT_EQ(childNames(record), "IDENTIFY_LOGICAL_DRIVE!\nLOGICAL_DRIVE_CONFIG\nLOGICAL_DRIVE_STATUS\nVPD_PAGE_80\nVPD_PAGE_83\n");
    EXPECT_EQ(TestSupport::treeText(childNamed(record, "IDENTIFY_LOGICAL_DRIVE")),
              "STRUCTURE NAME=IDENTIFY_LOGICAL_DRIVE\n  ERROR NAME=i32LowLevelStatus TYPE=INT32 VALUE=0x80000005\n");
}

// A logical drive that hangs below no controller reaches none: its controller commands fail
// without a send, and it still gets every record it can.
TEST_F(LogicalDriveTest, ALogicalDriveBelowNoControllerStillGetsItsRecords)
{
    // The drive is never attached to the tree, so there is no controller above it to find. It
    // still has a handle of its own, which is enough for the two inquiry pages.
    const Common::shared_ptr<Schema::LogicalDrive> alone(
        new Schema::LogicalDrive(DRIVE_NUMBER, "0", "0", "0", "0", DRIVE_HANDLE, false, ""));
    const Core::OperationReturn result = read.visit(*alone);
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(childNames(recordOf(result)),
              "IDENTIFY_LOGICAL_DRIVE!\nLOGICAL_DRIVE_CONFIG!\nLOGICAL_DRIVE_STATUS!\nVPD_PAGE_80\nVPD_PAGE_83\n");
    // The failures must come from the lookup and not from a refused command, so nothing may have
    // reached the stub.
    EXPECT_TRUE(stub.tolk.empty());
}

// One row: the controller's feature byte, the level of the drive (null for none) and whether the
// read is expected.
struct MirrorCase {
    const char* name;
    std::uint8_t features;
    const char* raid;
    bool sent;
};

void PrintTo(const MirrorCase& c, std::ostream* out) { *out << c.name; }

class MirrorPairCondition : public LogicalDriveTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(MirrorPairCondition, TheMirrorPairsAreReadForTheirLevelsOnAControllerThatKeepsThem)
{
    makeTree(128, GetParam().features, GetParam().raid);
    const DumpRecord record = visit();
    EXPECT_EQ(stub.sentWith(MIRROR_PAIRS_OPCODE).size(), GetParam().sent ? 1u : 0u);
    // Where no command is due there must be no record either, not even an error one; the lookup
    // then gives an empty name.
    EXPECT_EQ(childNamed(record, "MIRROR_DRIVE_PAIR_INFO")->first.view(),
              GetParam().sent ? Records::ATTR_NAME_STRUCTURE : "");
}

// RAID 50 and 60 are read along with the mirrored levels, while plain 5, 6 and 0 are not. The last
// row has a level that qualifies but a feature byte other than MIRROR_PAIR_INFO, so both
// conditions have to hold.
INSTANTIATE_TEST_SUITE_P(
    Levels, MirrorPairCondition,
    ::testing::Values(MirrorCase{"Raid1", MIRROR_PAIR_INFO, Volume::ATTR_VALUE_RAID_1, true},
                      MirrorCase{"Raid10", MIRROR_PAIR_INFO, Volume::ATTR_VALUE_RAID_10, true},
                      MirrorCase{"Raid1Adm", MIRROR_PAIR_INFO, Volume::ATTR_VALUE_RAID_1ADM, true},
                      MirrorCase{"Raid10Adm", MIRROR_PAIR_INFO, Volume::ATTR_VALUE_RAID_10ADM, true},
                      MirrorCase{"Raid50", MIRROR_PAIR_INFO, Volume::ATTR_VALUE_RAID_50, true},
                      MirrorCase{"Raid60", MIRROR_PAIR_INFO, Volume::ATTR_VALUE_RAID_60, true},
                      MirrorCase{"Raid5", MIRROR_PAIR_INFO, Volume::ATTR_VALUE_RAID_5, false},
                      MirrorCase{"Raid6", MIRROR_PAIR_INFO, Volume::ATTR_VALUE_RAID_6, false},
                      MirrorCase{"Raid0", MIRROR_PAIR_INFO, Volume::ATTR_VALUE_RAID_0, false},
                      MirrorCase{"NoLevel", MIRROR_PAIR_INFO, nullptr, false},
                      MirrorCase{"ControllerWithoutMirrorPairs", SAS_FEATURES, Volume::ATTR_VALUE_RAID_1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogicalDriveTest, AFailedMirrorPairReadLeavesItsErrorRecord)
{
    makeTree(128, MIRROR_PAIR_INFO, Volume::ATTR_VALUE_RAID_50);
    // RAID 50 qualifies, so the command is sent and refused. Its error record has to stand where
    // the good one would, between the status and the pages.
    stub.fail(CONTROLLER_HANDLE, MIRROR_PAIRS_OPCODE);
    EXPECT_EQ(childNames(visit()), "IDENTIFY_LOGICAL_DRIVE\nLOGICAL_DRIVE_CONFIG\nLOGICAL_DRIVE_STATUS\n"
                                   "MIRROR_DRIVE_PAIR_INFO!\nVPD_PAGE_80\nVPD_PAGE_83\n");
}

struct ProfileCase {
    const char* name;
    const char* model;
    bool sent;
};

void PrintTo(const ProfileCase& c, std::ostream* out) { *out << c.name; }

class VolumeProfileCondition : public LogicalDriveTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(VolumeProfileCondition, TheProfileIsReadOnlyUnderTheModelsThatKeepOne)
{
    makeTree(128, SAS_FEATURES);
    if (GetParam().model != nullptr) {
        ReadsTest::publish(*tree->controller, Controller::ATTR_NAME_CONTROLLER_NAME, GetParam().model);
    }
    // The read is made to fail in every row. Where it is sent this leaves a marked record; where
    // it is not, no trace of the failure may appear.
    stub.fail(CONTROLLER_HANDLE, VOLUME_PROFILE_OPCODE);
    const std::string names = childNames(visit());
    EXPECT_EQ(stub.sentWith(VOLUME_PROFILE_OPCODE).size(), GetParam().sent ? 1u : 0u);
    // One search covers the name, the failure mark and the position directly before the first
    // page.
    EXPECT_EQ(names.find("VOLUME_PROFILE_DATA_TOTAL!\nVPD_PAGE_80") != std::string::npos, GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Models, VolumeProfileCondition,
    ::testing::Values(ProfileCase{"Sovrin", Controller::ATTR_VALUE_CONTROLLER_NAME_SOVRIN, true},
                      ProfileCase{"TrivaneCl", Controller::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_CL, true},
                      ProfileCase{"Beltorn", Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN, false},
                      ProfileCase{"NoName", nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The profile is published as it came: 14 records of eight members each, then the start date
// and time; record 13's last counter array starts at byte 22620 + 1156.
TEST_F(LogicalDriveTest, TheVolumeProfileIsPublishedWholeWithRelativeOffsets)
{
    makeTree(128, SAS_FEATURES);
    ReadsTest::publish(*tree->controller, Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_SOVRIN);
    // The 14 records take 24360 bytes at 1740 each (record 13 starts at 13 x 1740 = 22620); the 8
    // bytes left hold the start date and time.
    Bytes profile(24368, 0);
    putDWord(profile, 22620 + 1156, 0x11223344);
    answer(VOLUME_PROFILE_OPCODE, profile);
    const DumpRecord record = structure("VOLUME_PROFILE_DATA_TOTAL");
    ASSERT_EQ(TestSupport::childCount(record), 3u);
    const DumpRecord profiles = *record->BeginAttribute();
    EXPECT_EQ(keyOf(profiles, Records::ATTR_NAME_TYPE), "VOLUME_PROFILE_DATA []");
    ASSERT_EQ(TestSupport::childCount(profiles), 14u);
    DumpRecord last;
    // Besides checking each record, the loop leaves the final one in last, which is record 13
    // counted from zero.
    for (auto instance = profiles->BeginAttribute(); instance != profiles->EndAttribute(); ++instance) {
        EXPECT_EQ(TestSupport::childCount(*instance), 8u);
        last = *instance;
    }
    EXPECT_EQ(keyOf(last, Records::ATTR_NAME_OFFSET), "22620");
    const DumpRecord bypass = Diagnostics::findStructureMember(last, "qwPostedWriteByPass");
    // Offsets count from the enclosing structure: the counter is at byte 22620 + 1156 = 23776 of
    // the reply but shows 1156 here.
    EXPECT_EQ(keyOf(bypass, Records::ATTR_NAME_OFFSET), "1156");
    // The first 18 characters are 0x and the 16 digits of the first 64-bit counter. The test wrote
    // only its low 32 bits, so the upper eight digits are zero.
    EXPECT_EQ(keyOf(bypass, Records::ATTR_NAME_VALUE).substr(0, 18), "0x0000000011223344");
    const std::string text = TestSupport::treeText(record);
    for (const char* decoration : {"BIT_POSITION", "INDEX", "META_VALUE", "STATUS=", "ASSOCIATION"}) {
        EXPECT_EQ(text.find(decoration), std::string::npos) << decoration;
    }
}

struct BootCase {
    std::uint8_t flag;
    std::string entry;
};

// The cast matters: a std::uint8_t sent to a stream prints as a character, not as a number.
void PrintTo(const BootCase& c, std::ostream* out) { *out << "flag byte " << unsigned(c.flag); }

class IdentifyBootSupport : public LogicalDriveTest, public ::testing::WithParamInterface<BootCase> {};

TEST_P(IdentifyBootSupport, BitZeroOfTheBiosDisableFlagDecidesTheBootSupport)
{
    makeTree(128);
    Bytes identify(512, 0);
    identify[24] = GetParam().flag;
    answer(IDENTIFY_OPCODE, identify);
    const DumpRecord record = structure("IDENTIFY_LOGICAL_DRIVE");
    EXPECT_EQ(memberChildrenText(record, "bBIOSDisableFlag"), GetParam().entry);
    // No other member is decorated.
    EXPECT_EQ(occurrences(TestSupport::treeText(record), "BIT_POSITION"), 1u);
    EXPECT_EQ(occurrences(TestSupport::treeText(record), "META_VALUE"), 1u);
}

// 0xFE has every bit but bit 0 set and must still read as enabled, which shows that the other bits
// are ignored. A clear bit also gets its entry, only without a status.
INSTANTIATE_TEST_SUITE_P(
    Flags, IdentifyBootSupport,
    ::testing::Values(
        BootCase{0x00, "BIT_POSITION META_VALUE=BOOT_SUPPORT>ATTR_VALUE_BOOT_SUPPORT_ENABLED VALUE=0\n"},
        BootCase{0x01, "BIT_POSITION META_VALUE=BOOT_SUPPORT>ATTR_VALUE_BOOT_SUPPORT_DISABLED "
                       "STATUS=ATTR_VALUE_STATUS_INFORMATIONAL VALUE=0\n"},
        BootCase{0xFE, "BIT_POSITION META_VALUE=BOOT_SUPPORT>ATTR_VALUE_BOOT_SUPPORT_ENABLED VALUE=0\n"}));

} // namespace
