#include "LogicalDriveFixture.h"

#include "diagnostics/DumpDecorations.h"
#include "diagnostics/records/DeviceAssociations.h"

// The extended drive maps of the configuration, status and mirror-pair records of a controller
// of more than 128 drives, and the mirror-pair and parity-group entries of pwPairedDrive.
namespace {

using namespace CollectionTest;
using TestSupport::keyOf;
using TestSupport::memberChildrenText;
namespace Volume = Interface::StorageMod::LogicalDrive;

constexpr std::size_t STATUS_SIZE_FIELD = 1020;
constexpr std::size_t MIRROR_SIZE_FIELD = 516;

// An extended member as NAME OFFSET SIZE TYPE, "<none>" each when it is not there.
std::string header(const DumpRecord& structure, const char* member)
{
    const DumpRecord entry = Diagnostics::findStructureMember(structure, member);
    return keyOf(entry, Records::ATTR_NAME_OFFSET) + " " + keyOf(entry, Records::ATTR_NAME_SIZE) + " " +
           keyOf(entry, Records::ATTR_NAME_TYPE);
}

std::size_t valueCount(const DumpRecord& structure, const char* member)
{
    const std::string value = keyOf(Diagnostics::findStructureMember(structure, member), Records::ATTR_NAME_VALUE);
    return value.empty() || value == "<none>" ? 0 : occurrences(value, "0x");
}

class ExtendedMaps : public LogicalDriveTest {
protected:
    Bytes config = Bytes(512, 0);
    Bytes status = Bytes(1536, 0);

    void answerBoth()
    {
        answer(CONFIGURATION_OPCODE, config);
        answer(STATUS_OPCODE, status);
    }
};

TEST_F(ExtendedMaps, AControllerOf128DrivesHasNone)
{
    makeTree(128);
    putWord(config, 250, 300);
    putWord(status, 1004, 1100);
    answerBoth();
    const DumpRecord record = visit();
    EXPECT_EQ(header(childNamed(record, "LOGICAL_DRIVE_CONFIG"), "bExtendedDriveAssignmentMap"), "<none> <none> <none>");
    EXPECT_EQ(header(childNamed(record, "LOGICAL_DRIVE_STATUS"), "bExtendedDriveFailureMap"), "<none> <none> <none>");
}

TEST_F(ExtendedMaps, AssignmentMapsShowTheirBitsAndAssociateDeviceNumbers)
{
    makeTree(200);
    putWord(config, 250, 300);
    config[300 + 150 / 8] = 1U << (150 % 8);
    config[324] = 0x01;
    config[325] = 0xCD; // past the map
    answerBoth();
    const DumpRecord record = structure("LOGICAL_DRIVE_CONFIG");
    EXPECT_EQ(header(record, "bExtendedDriveAssignmentMap"), "300 200 BYTE []");
    const std::string value = keyOf(Diagnostics::findStructureMember(record, "bExtendedDriveAssignmentMap"), Records::ATTR_NAME_VALUE);
    EXPECT_EQ(occurrences(value, "0x"), 25u);
    EXPECT_EQ(value.substr(value.size() - 4), "0x01");
    EXPECT_EQ(memberChildrenText(record, "bExtendedDriveAssignmentMap"),
              "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=150} VALUE=150\n"
              "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=192} VALUE=192\n");
    // The spare map's offset word is 0: it is read from the start of the reply.
    EXPECT_EQ(header(record, "bExtendedSpareAssignmentMap"), "0 200 BYTE []");
    // The extended members follow the dictionary's, in table order.
    std::vector<std::string> names;
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        names.push_back(keyOf(*child, Records::ATTR_NAME_NAME));
    }
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], "bExtendedDriveAssignmentMap");
    EXPECT_EQ(names.back(), "bExtendedSpareAssignmentMap");
}

TEST_F(ExtendedMaps, BitMapSizesCountBitsForAssignmentsAndBytesForStatus)
{
    makeTree(129);
    answerBoth();
    const DumpRecord record = visit();
    EXPECT_EQ(header(childNamed(record, "LOGICAL_DRIVE_CONFIG"), "bExtendedSpareAssignmentMap"), "0 136 BYTE []");
    const DumpRecord statusRecord = childNamed(record, "LOGICAL_DRIVE_STATUS");
    for (const char* member : {"bExtendedDriveFailureMap", "bExtendedReplacementDriveMap", "bExtendedActiveSpareMap",
                               "bExtendedReplacedMarkedOKMap", "bExtendedRedundantPathFailureMap"}) {
        EXPECT_EQ(header(statusRecord, member), "0 17 BYTE []") << member;
        EXPECT_EQ(valueCount(statusRecord, member), 17u) << member;
    }
    EXPECT_EQ(header(statusRecord, "wExtendedRemapCount"), "0 129 WORD []");
    EXPECT_EQ(valueCount(statusRecord, "wExtendedRemapCount"), 129u);
}

TEST_F(ExtendedMaps, SparesAndRemapCountsAreDecoratedByTheirOwnRules)
{
    makeTree(200);
    config[98] = 0x08; // device 3 belongs to the logical drive
    putWord(status, 1008, 1100);
    status[1100 + 140 / 8] = 1U << (140 % 8);
    putWord(status, 1012, 1130);
    putWord(status, 1130 + 2 * 140, 7);
    putWord(status, 1014, 0);
    putWord(status, 2 * 3, 2);
    putWord(status, 2 * 150, 9);
    answerBoth();
    const DumpRecord record = structure("LOGICAL_DRIVE_STATUS");
    EXPECT_EQ(memberChildrenText(record, "bExtendedActiveSpareMap"), "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=140} VALUE=140\n");
    EXPECT_EQ(header(record, "wExtendedSpareToReplaceMap"), "1130 200 WORD []");
    EXPECT_EQ(memberChildrenText(record, "wExtendedSpareToReplaceMap"), "INDEX ASSOCIATION={DEVICE_NUMBER=7} VALUE=140\n");
    EXPECT_EQ(memberChildrenText(record, "wExtendedRemapCount"),
              "INDEX ASSOCIATION={DEVICE_NUMBER=3} STATUS=ATTR_VALUE_STATUS_WARNING VALUE=3\n");
}

// Whatever the offsets and the drive count say, nothing is read past the bytes delivered: a
// map that would reach past them is left out, with its entries, and the visit goes on.
TEST_F(ExtendedMaps, AMapReachingPastTheReplyIsLeftOut)
{
    makeTree(200);
    putWord(config, 250, 500); // 25 bytes from 500 reach past 512
    putWord(config, 252, 487); // ends exactly at 512
    putWord(status, 1004, 0xFFF0);
    putWord(status, 1014, 1200); // 400 bytes from 1200 reach past 1536
    answerBoth();
    const DumpRecord record = visit();
    const DumpRecord configRecord = childNamed(record, "LOGICAL_DRIVE_CONFIG");
    EXPECT_EQ(header(configRecord, "bExtendedDriveAssignmentMap"), "<none> <none> <none>");
    EXPECT_EQ(header(configRecord, "bExtendedSpareAssignmentMap"), "487 200 BYTE []");
    const DumpRecord statusRecord = childNamed(record, "LOGICAL_DRIVE_STATUS");
    EXPECT_EQ(header(statusRecord, "bExtendedDriveFailureMap"), "<none> <none> <none>");
    EXPECT_EQ(header(statusRecord, "wExtendedRemapCount"), "<none> <none> <none>");
    EXPECT_EQ(header(statusRecord, "bExtendedReplacementDriveMap"), "0 25 BYTE []");
    EXPECT_EQ(childNames(record), "IDENTIFY_LOGICAL_DRIVE\nLOGICAL_DRIVE_CONFIG\nLOGICAL_DRIVE_STATUS\nVPD_PAGE_80\nVPD_PAGE_83\n");
}

TEST_F(ExtendedMaps, AControllerReportingTheLargestDriveCountGetsNoExtendedMapAtAll)
{
    makeTree(0xFFFF);
    answerBoth();
    const DumpRecord record = visit();
    EXPECT_EQ(header(childNamed(record, "LOGICAL_DRIVE_CONFIG"), "bExtendedSpareAssignmentMap"), "<none> <none> <none>");
    EXPECT_EQ(header(childNamed(record, "LOGICAL_DRIVE_STATUS"), "bExtendedActiveSpareMap"), "<none> <none> <none>");
}

// A reply longer than its fixed part (its total length says so) is read whole, past the
// default transfer, the added bytes cleared: the map behind the fixed part is inside it.
TEST_F(ExtendedMaps, AMapBehindTheFixedPartOfALongerReplyIsRead)
{
    makeTree(200);
    status.resize(2048, 0);
    putDWord(status, STATUS_SIZE_FIELD, 2048);
    putWord(status, 1004, 1800);
    status[1800 + 24] = 0x80;
    answerBoth();
    const DumpRecord record = structure("LOGICAL_DRIVE_STATUS");
    EXPECT_EQ(header(record, "bExtendedDriveFailureMap"), "1800 25 BYTE []");
    EXPECT_EQ(memberChildrenText(record, "bExtendedDriveFailureMap"), "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=199} VALUE=199\n");
    // A total length beyond what a transfer may carry is not believed.
    makeTree(200);
    Bytes huge(1536, 0);
    putDWord(huge, STATUS_SIZE_FIELD, 0xFFFFFFF0);
    putWord(huge, 1004, 1800);
    answer(STATUS_OPCODE, huge);
    EXPECT_EQ(header(structure("LOGICAL_DRIVE_STATUS"), "bExtendedDriveFailureMap"), "<none> <none> <none>");
}

class MirrorPairs : public LogicalDriveTest {
protected:
    Bytes config = Bytes(512, 0);
    Bytes pairs = Bytes(1024, 0);

    DumpRecord pairRecord(std::uint16_t maxPhysical, const char* raid)
    {
        makeTree(maxPhysical, SAS_FEATURES | MIRROR_PAIR_INFO, raid);
        answer(CONFIGURATION_OPCODE, config);
        answer(MIRROR_PAIRS_OPCODE, pairs);
        return structure("MIRROR_DRIVE_PAIR_INFO");
    }
};

// The partner's association, read from the meta value of a partner entry; its text otherwise.
std::string partnerOf(const DumpRecord& entry)
{
    const Diagnostics::AttributeMap map = Diagnostics::recordMap(*entry);
    const auto found = map.find(Common::string(Records::ATTR_NAME_META_VALUE));
    const auto* meta = found == map.end() ? nullptr : found->second.GetAs<Diagnostics::MetaValue>();
    if (meta == nullptr) {
        return "?";
    }
    return TestSupport::shortName(meta->first.view()) + ">" + TestSupport::valueText(meta->second);
}

std::string entries(const DumpRecord& structure, const char* member)
{
    std::string text;
    const DumpRecord entry = Diagnostics::findStructureMember(structure, member);
    for (auto child = entry->BeginAttribute(); child != entry->EndAttribute(); ++child) {
        text += keyOf(*child, Records::ATTR_NAME_VALUE) + " " + keyOf(*child, Records::ATTR_NAME_ASSOCIATION) + " " +
                partnerOf(*child) + " " + keyOf(*child, Records::ATTR_NAME_STATUS) + "\n";
    }
    return text;
}

TEST_F(MirrorPairs, ARaid1DriveNamesEachDrivesPartner)
{
    config[98] = 0x03;
    putWord(pairs, 0, 1);
    putWord(pairs, 2, 0);
    for (const char* raid : {Volume::ATTR_VALUE_RAID_1, Volume::ATTR_VALUE_RAID_10}) {
        EXPECT_EQ(entries(pairRecord(128, raid), "pwPairedDrive"),
                  "0 {DEVICE_NUMBER=0} ASSOCIATION>{DEVICE_NUMBER=1} <none>\n"
                  "1 {DEVICE_NUMBER=1} ASSOCIATION>{DEVICE_NUMBER=0} <none>\n")
            << raid;
    }
}

TEST_F(MirrorPairs, OtherLevelsNameEachDrivesParityGroup)
{
    config[98] = 0xF0; // devices 4 to 7
    config[114 + 1] = 0x03; // spares 8 and 9
    for (std::size_t device = 7; device <= 9; ++device) {
        putWord(pairs, 2 * device, 1);
    }
    const std::string groups = "4 {DEVICE_NUMBER=4} PARITY_GROUP>0 <none>\n5 {DEVICE_NUMBER=5} PARITY_GROUP>0 <none>\n"
                               "6 {DEVICE_NUMBER=6} PARITY_GROUP>0 <none>\n7 {DEVICE_NUMBER=7} PARITY_GROUP>1 <none>\n"
                               "8 {DEVICE_NUMBER=8} PARITY_GROUP>1 <none>\n9 {DEVICE_NUMBER=9} PARITY_GROUP>1 <none>\n";
    for (const char* raid : {Volume::ATTR_VALUE_RAID_50, Volume::ATTR_VALUE_RAID_60, Volume::ATTR_VALUE_RAID_1ADM,
                             Volume::ATTR_VALUE_RAID_10ADM}) {
        EXPECT_EQ(entries(pairRecord(128, raid), "pwPairedDrive"), groups) << raid;
    }
}

TEST_F(MirrorPairs, AWholeWordIsTakenAsItIs)
{
    config[98] = 0x01;
    putWord(pairs, 0, 65535);
    EXPECT_EQ(entries(pairRecord(128, Volume::ATTR_VALUE_RAID_60), "pwPairedDrive"),
              "0 {DEVICE_NUMBER=0} PARITY_GROUP>65535 <none>\n");
    EXPECT_EQ(entries(pairRecord(128, Volume::ATTR_VALUE_RAID_1), "pwPairedDrive"),
              "0 {DEVICE_NUMBER=0} ASSOCIATION>{DEVICE_NUMBER=65535} <none>\n");
}

TEST_F(MirrorPairs, WithoutTheConfigurationNoDriveGetsAnEntry)
{
    putWord(pairs, 0, 1);
    makeTree(128, SAS_FEATURES | MIRROR_PAIR_INFO, Volume::ATTR_VALUE_RAID_1);
    stub.fail(CONTROLLER_HANDLE, CONFIGURATION_OPCODE);
    answer(MIRROR_PAIRS_OPCODE, pairs);
    EXPECT_EQ(entries(structure("MIRROR_DRIVE_PAIR_INFO"), "pwPairedDrive"), "");
    // Drives named only in the classic maps are not in the big drive set either.
    putDWord(config, 46, 0x3);
    EXPECT_EQ(entries(pairRecord(128, Volume::ATTR_VALUE_RAID_1), "pwPairedDrive"), "");
}

TEST_F(MirrorPairs, TheExtendedTableNeedsMoreThan512DrivesPerLogicalDrive)
{
    config[98] = 0x10; // device 4
    putWord(pairs, 514, 512);
    EXPECT_EQ(header(pairRecord(128, Volume::ATTR_VALUE_RAID_50), "wExtendedPairedDrive"), "<none> <none> <none>");

    // 128 drives: the fixed table, shown at the offset word's value.
    putWord(pairs, 514, 513);
    putWord(pairs, 512, 600);
    putWord(pairs, 2 * 4, 9);
    DumpRecord record = pairRecord(128, Volume::ATTR_VALUE_RAID_50);
    EXPECT_EQ(header(record, "wExtendedPairedDrive"), "600 256 WORD []");
    EXPECT_EQ(valueCount(record, "wExtendedPairedDrive"), 256u);
    // The extended table always names partners, whatever the level.
    EXPECT_EQ(entries(record, "wExtendedPairedDrive"), "4 {DEVICE_NUMBER=4} ASSOCIATION>{DEVICE_NUMBER=9} <none>\n");
    EXPECT_EQ(entries(record, "pwPairedDrive"), "4 {DEVICE_NUMBER=4} PARITY_GROUP>9 <none>\n");

    // 256 drives: the extended table behind the fixed part of a longer reply.
    pairs.resize(1536, 0);
    putDWord(pairs, MIRROR_SIZE_FIELD, 1536);
    putWord(pairs, 512, 1024);
    putWord(pairs, 1024 + 2 * 4, 11);
    record = pairRecord(256, Volume::ATTR_VALUE_RAID_50);
    EXPECT_EQ(header(record, "wExtendedPairedDrive"), "1024 256 WORD []");
    EXPECT_EQ(entries(record, "wExtendedPairedDrive"), "4 {DEVICE_NUMBER=4} ASSOCIATION>{DEVICE_NUMBER=11} <none>\n");

    // The same table at an offset that the reply does not reach is left out.
    putWord(pairs, 512, 1400);
    EXPECT_EQ(header(pairRecord(256, Volume::ATTR_VALUE_RAID_50), "wExtendedPairedDrive"), "<none> <none> <none>");
}

} // namespace
