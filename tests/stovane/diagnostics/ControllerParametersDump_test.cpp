/*
 * Checks how the controller parameters dump decodes its page, using a scripted device in place of
 * a controller. A test queues an identify reply and then a page, runs the dump, and compares the
 * text of the record that appears under the parent. The identify matters because some settings
 * change their meaning with the number of configured logical drives. Two parameterized suites
 * reuse the fixture with tables, one for members that carry a single meaning and one for bytes
 * shown bit by bit. The remaining tests cover rejected or failed commands, the hidden password and
 * repeated dumps.
 */
#include "diagnostics/ControllerParametersDump.h"

#include "DumpTreeText.h"
#include "commands/StructureDictionary.h"
#include "diagnostics/DiagnosticTypeProxies.h"
#include "diagnostics/StructurePublisher.h"
#include "interface/DiagnosticRecordNames.h"
#include "tests/stovane/commands/ScriptedDevices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
using Bytes = std::vector<std::uint8_t>;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;
using TestSupport::ScriptedReply;
using TestSupport::ScriptedTOLKDevice;

// The first two are offsets in the identify reply, while PASSWORD is an offset in the parameters
// page, where the password takes bytes 136 to 139.
constexpr std::size_t CONFIGURED_LOGICAL_DRIVES = 0;
constexpr std::size_t EXTENDED_LOGICAL_UNIT_COUNT = 154;
constexpr std::size_t PASSWORD = 136;

// Returns the child entries as text, one after another in their order. Keys on the member itself,
// such as META_VALUE, are not part of it and are read with keyOf.
std::string decorationsOf(const DumpRecord& structure, const char* member)
{
    std::string text;
    const DumpRecord entry = Diagnostics::findStructureMember(structure, member);
    for (auto child = entry->BeginAttribute(); child != entry->EndAttribute(); ++child) {
        TestSupport::appendTreeText(**child, "", text);
    }
    return text;
}

// A generic member's value text: its bytes in upper-case hexadecimal.
std::string hexText(unsigned value, int digits)
{
    // The star takes the width from digits and pads with zeros: 10 with two digits gives 0x0A. A
    // 32-bit value needs at most 11 characters with its end, so 16 are enough for the widths in
    // use.
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::string keyOf(const DumpRecord& record, const char* key)
{
    const AttributeMap map = Diagnostics::recordMap(*record);
    const auto found = map.find(Common::string(key));
    return found == map.end() ? "<none>" : TestSupport::valueText(found->second);
}

// The identify reply that tells the configured logical drives: the byte, and the word read
// when the byte is 0xFF.
Bytes identifyReply(std::uint8_t configured, std::uint16_t extended = 0)
{
    Bytes bytes(512, 0);
    bytes[CONFIGURED_LOGICAL_DRIVES] = configured;
    // Low byte first: a count of 300 is 0x012C, so byte 154 gets 0x2C and byte 155 gets 0x01.
    bytes[EXTENDED_LOGICAL_UNIT_COUNT] = static_cast<std::uint8_t>(extended);
    bytes[EXTENDED_LOGICAL_UNIT_COUNT + 1] = static_cast<std::uint8_t>(extended >> 8);
    return bytes;
}

// The script and the parent record are new for each test, so replies left over in one test cannot
// answer another.
class ControllerParameters : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The two parameterized suites inherit this function, so it runs once for each suite of
        // the file, and both calls have to bear being repeated in one process.
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
        Diagnostics::registerDiagnosticTypeProxies();
    }

    // Queues the two replies in the order in which the dump asks for them; the other way round,
    // the page would be taken for the identify. By default no logical drive is configured. A
    // second call in the same test adds a second record under the parent.
    void run(const Bytes& page, std::uint8_t configured = 0, std::uint16_t extended = 0)
    {
        device.script.add(ScriptedReply::withData(identifyReply(configured, extended)));
        device.script.add(ScriptedReply::withData(page));
        Diagnostics::dumpControllerParameters(device, parent);
    }

    // All other bytes stay zero, so what a test sees in the member comes from this one value. The
    // offset must be below 512.
    static Bytes pageWith(std::size_t offset, std::uint8_t value)
    {
        Bytes page(512, 0);
        page[offset] = value;
        return page;
    }

    DumpRecord structure() const
    {
        // Expects a single dump so far. A test that runs two has to walk the parent itself.
        EXPECT_EQ(TestSupport::childCount(parent), 1u);
        return *parent->BeginAttribute();
    }

    DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
    ScriptedTOLKDevice device;
};

// Identify first, then the parameters page; the record holds the page's members.
TEST_F(ControllerParameters, ReadsTheIdentifyThenThePage)
{
    run(Bytes(512, 0));
    // The checks below index both requests, so a wrong count ends the test here.
    ASSERT_EQ(device.sent.size(), 2u);
    EXPECT_EQ(device.sent[0].request.opcode, 0x11);
    EXPECT_EQ(device.sent[1].request.opcode, 0x64);
    EXPECT_EQ(device.sent[1].request.addressWord, 0u);
    const DumpRecord record = structure();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "CONTROLLER_PARAMETERS");
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_SIZE), "512");
    // The dump names no variation for this structure, so the key must be absent and not merely
    // empty.
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_VARIATION), "<none>");
}

// A page of zeros on a controller without logical drives: every decoration in its default.
TEST_F(ControllerParameters, AZeroPageShowsEveryDefault)
{
    // The count of zero drives is part of the expectation: with a drive configured, the same zero
    // byte makes the rebuild and expand priorities low instead of medium.
    run(Bytes(512, 0));
    const DumpRecord record = structure();
    // Bits 2 and 3 are reported in either state, so a clear bit gives a DISABLED entry and not
    // silence.
    EXPECT_EQ(decorationsOf(record, "bControllerConfigurationFlags"),
              "BIT_POSITION META_VALUE=CONTROLLER_CONFIGURATION_FLAG>"
              "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_INCONSISTENCY_REPAIR_POLICY_DISABLED VALUE=2\n"
              "BIT_POSITION META_VALUE=CONTROLLER_CONFIGURATION_FLAG>"
              "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED VALUE=3\n");
    const std::pair<const char*, const char*> metas[] = {
        {"bElevatorState", "ELEVATOR_SORT>ATTR_VALUE_ELEVATOR_SORT_ENABLED"},
        {"bForcedTransferMode", "FORCED_TRANSFER_MODE>ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION"},
        {"bForcedTransferWidth", "FORCED_TRANSFER_WIDTH>ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION"},
        {"bRebuildPriority", "REBUILD_PRIORITY>ATTR_VALUE_REBUILD_PRIORITY_MEDIUM"},
        {"bExpandPriority", "EXPAND_PRIORITY>ATTR_VALUE_EXPAND_PRIORITY_MEDIUM"},
        {"bDevicePathSelectionMethod", "DEVICE_PATH_SELECTION_METHOD>ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_AUTOMATIC"},
    };
    // The member's name is added to each failure message, since all the rows share the same three
    // checks.
    for (const auto& [member, meta] : metas) {
        const DumpRecord entry = Diagnostics::findStructureMember(record, member);
        EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_META_VALUE), meta) << member;
        EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_STATUS), "<none>") << member;
        // These members carry their meaning as a key of their own entry. Bit entries below it
        // would be wrong for them.
        EXPECT_EQ(TestSupport::childCount(entry), 0u) << member;
    }
    EXPECT_EQ(decorationsOf(record, "bAutomaticDriveSlamming"),
              "BIT_POSITION META_VALUE=AUTOMATIC_DRIVE_SLAMMING>ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_DISABLED VALUE=0\n");
    // Bits 0, 2 and 3 are listed although clear, while 1, 4 and 5 are left out until they are set.
    // For bits 2 and 3 the sense is inverted: a clear bit means that skipping is enabled.
    EXPECT_EQ(decorationsOf(record, "bDriveConfigurationFlags"),
              "BIT_POSITION META_VALUE=DRIVE_CONFIGURATION_FLAG>ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DRIVE_WRITE_CACHE_DISABLED "
              "VALUE=0\n"
              "BIT_POSITION META_VALUE=DRIVE_CONFIGURATION_FLAG>"
              "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_EXPANSION_ENABLED VALUE=2\n"
              "BIT_POSITION META_VALUE=DRIVE_CONFIGURATION_FLAG>"
              "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_REBUILD_ENABLED VALUE=3\n");
}

// One decorated member: the byte at its offset, the logical drives the identify reports, and
// the meaning and severity that result.
struct MetaCase {
    // Becomes the name of the test, so it has to be unique in its table and made of characters
    // that a test name allows.
    const char* title;
    std::size_t offset;
    std::uint8_t value;
    // The identify's count byte. With 0xFF here, extendedCount is the count; with another value
    // extendedCount plays no part.
    std::uint8_t configured;
    std::uint16_t extendedCount;
    const char* member;
    const char* meta;
    // The severity key, or NONE where the setting must carry no severity at all.
    const char* status;
};

// Lets the test framework print the title instead of the raw bytes of the structure.
void PrintTo(const MetaCase& c, std::ostream* out)
{
    *out << c.title;
}

class ParameterMeaning : public ControllerParameters, public ::testing::WithParamInterface<MetaCase> {};

TEST_P(ParameterMeaning, DecodesTheMember)
{
    const MetaCase& c = GetParam();
    // The drive count goes into the identify reply and the value into the page, the two inputs
    // from which the meaning is formed.
    run(pageWith(c.offset, c.value), c.configured, c.extendedCount);
    const DumpRecord entry = Diagnostics::findStructureMember(structure(), c.member);
    EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_META_VALUE), c.meta);
    EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_STATUS), c.status);
    // The generic keys stay beside the decoration.
    EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_OFFSET), std::to_string(c.offset));
    // The raw byte is kept even where the meaning departs from it: an elevator byte of 1 without
    // drives shows 0x01 beside ENABLED.
    EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_VALUE), hexText(c.value, 2));
}

// Must stay the same text that keyOf returns for an absent key.
constexpr const char* NONE = "<none>";
constexpr const char* INFORMATIONAL = "ATTR_VALUE_STATUS_INFORMATIONAL";

// The rows sit on the edges of the rules. An elevator byte of 1 means disabled only once a drive
// exists, and a rebuild priority turns from medium to high between 117 and 118. Transfer modes 2
// and 11 share one meaning but only 11 gets a severity. In the wide field, a count of 300 makes an
// expand byte of 0 low, and a count of 0 makes it medium.
INSTANTIATE_TEST_SUITE_P(
    Members, ParameterMeaning,
    ::testing::Values(
        MetaCase{"ElevatorOffWithoutDrivesReadsEnabled", 10, 1, 0, 0, "bElevatorState",
                 "ELEVATOR_SORT>ATTR_VALUE_ELEVATOR_SORT_ENABLED", NONE},
        MetaCase{"ElevatorOffWithADrive", 10, 1, 1, 0, "bElevatorState", "ELEVATOR_SORT>ATTR_VALUE_ELEVATOR_SORT_DISABLED",
                 NONE},
        MetaCase{"ElevatorOnWithADrive", 10, 0, 1, 0, "bElevatorState", "ELEVATOR_SORT>ATTR_VALUE_ELEVATOR_SORT_ENABLED",
                 NONE},
        MetaCase{"TransferModeTwoIsAutomatic", 12, 2, 0, 0, "bForcedTransferMode",
                 "FORCED_TRANSFER_MODE>ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION", NONE},
        MetaCase{"TransferModeElevenIsAutomaticButNoted", 12, 11, 0, 0, "bForcedTransferMode",
                 "FORCED_TRANSFER_MODE>ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION", INFORMATIONAL},
        MetaCase{"TransferModeAsynchronous", 12, 1, 0, 0, "bForcedTransferMode",
                 "FORCED_TRANSFER_MODE>ATTR_VALUE_FORCED_TRANSFER_MODE_ASYNCHRONOUS", INFORMATIONAL},
        MetaCase{"TransferModeUltra320", 12, 10, 0, 0, "bForcedTransferMode",
                 "FORCED_TRANSFER_MODE>ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_320_ENABLE", INFORMATIONAL},
        MetaCase{"TransferWidthTwoIsAutomaticButNoted", 13, 2, 0, 0, "bForcedTransferWidth",
                 "FORCED_TRANSFER_WIDTH>ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION", INFORMATIONAL},
        MetaCase{"TransferWidthNarrow", 13, 1, 0, 0, "bForcedTransferWidth",
                 "FORCED_TRANSFER_WIDTH>ATTR_VALUE_FORCED_TRANSFER_WIDTH_NARROW", INFORMATIONAL},
        MetaCase{"Rebuild117IsMedium", 14, 117, 1, 0, "bRebuildPriority", "REBUILD_PRIORITY>ATTR_VALUE_REBUILD_PRIORITY_MEDIUM",
                 NONE},
        MetaCase{"Rebuild118IsHigh", 14, 118, 1, 0, "bRebuildPriority", "REBUILD_PRIORITY>ATTR_VALUE_REBUILD_PRIORITY_HIGH",
                 NONE},
        MetaCase{"RebuildZeroWithoutDrivesIsMedium", 14, 0, 0, 0, "bRebuildPriority",
                 "REBUILD_PRIORITY>ATTR_VALUE_REBUILD_PRIORITY_MEDIUM", NONE},
        MetaCase{"RebuildZeroWithADriveIsLow", 14, 0, 1, 0, "bRebuildPriority",
                 "REBUILD_PRIORITY>ATTR_VALUE_REBUILD_PRIORITY_LOW", NONE},
        // 0xFF sends the count to the 16-bit field; 0xFE is a count itself.
        MetaCase{"ExpandCountFromTheWideField", 15, 0, 0xFF, 300, "bExpandPriority",
                 "EXPAND_PRIORITY>ATTR_VALUE_EXPAND_PRIORITY_LOW", NONE},
        MetaCase{"ExpandWideFieldOfZero", 15, 0, 0xFF, 0, "bExpandPriority",
                 "EXPAND_PRIORITY>ATTR_VALUE_EXPAND_PRIORITY_MEDIUM", NONE},
        MetaCase{"ExpandCount254", 15, 0, 0xFE, 0, "bExpandPriority", "EXPAND_PRIORITY>ATTR_VALUE_EXPAND_PRIORITY_LOW", NONE},
        MetaCase{"ExpandHigh", 15, 255, 0xFE, 0, "bExpandPriority", "EXPAND_PRIORITY>ATTR_VALUE_EXPAND_PRIORITY_HIGH", NONE},
        MetaCase{"PathSelectionActiveActive", 122, 4, 0, 0, "bDevicePathSelectionMethod",
                 "DEVICE_PATH_SELECTION_METHOD>ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_ACTIVE_LOAD_BALANCED", NONE},
        MetaCase{"PathSelectionUnknown", 122, 5, 0, 0, "bDevicePathSelectionMethod",
                 "DEVICE_PATH_SELECTION_METHOD>ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_UNKNOWN", NONE}),
    [](const auto& info) { return std::string(info.param.title); });

// One flag byte: its bit entries, set and clear.
struct BitCase {
    // Used as the test name, under the same limits as the title of a MetaCase.
    const char* title;
    std::size_t offset;
    std::uint8_t value;
    const char* member;
    // The complete expected text of the member's children, so an entry too many fails as surely as
    // a missing one.
    std::string entries;
};

void PrintTo(const BitCase& c, std::ostream* out)
{
    *out << c.title;
}

class ParameterBits : public ControllerParameters, public ::testing::WithParamInterface<BitCase> {};

TEST_P(ParameterBits, PublishesTheBitsOfTheByte)
{
    const BitCase& c = GetParam();
    // The identify reports no logical drives in any of these cases.
    run(pageWith(c.offset, c.value));
    EXPECT_EQ(decorationsOf(structure(), c.member), c.entries);
}

// The entries of bits 0 to 5 in ascending order, as the byte 0x3F gives them. Only the drive write
// cache of bit 0 carries a warning. Both the table below and the test of two dumps compare against
// this text.
const std::string ALL_DRIVE_CONFIGURATION_BITS =
    "BIT_POSITION META_VALUE=DRIVE_CONFIGURATION_FLAG>ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DRIVE_WRITE_CACHE_ENABLED "
    "STATUS=ATTR_VALUE_STATUS_WARNING VALUE=0\n"
    "BIT_POSITION META_VALUE=DRIVE_CONFIGURATION_FLAG>ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_PEMBA_POST_PROMPT_DISABLED VALUE=1\n"
    "BIT_POSITION META_VALUE=DRIVE_CONFIGURATION_FLAG>"
    "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_EXPANSION_DISABLED VALUE=2\n"
    "BIT_POSITION META_VALUE=DRIVE_CONFIGURATION_FLAG>"
    "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_REBUILD_DISABLED VALUE=3\n"
    "BIT_POSITION META_VALUE=DRIVE_CONFIGURATION_FLAG>"
    "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIPPING_READ_BUT_NEVER_WRITTEN_REGIONS VALUE=4\n"
    "BIT_POSITION META_VALUE=DRIVE_CONFIGURATION_FLAG>"
    "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DISABLE_FIRMWARE_ENABLEMENT_OF_DRIVE_WRITE_CACHE VALUE=5\n";

// The values separate the listed bits from the others. 0x0C sets just bits 2 and 3 and 0xF3 sets
// all but those, which must read like a zero byte. 0xFE likewise leaves only bit 0 clear. 0xC0
// sets bits 6 and 7, which have no entry, so the result is the one for a zero byte.
INSTANTIATE_TEST_SUITE_P(
    Flags, ParameterBits,
    ::testing::Values(
        BitCase{"ConfigurationFlagsBothSet", 5, 0x0C, "bControllerConfigurationFlags",
                "BIT_POSITION META_VALUE=CONTROLLER_CONFIGURATION_FLAG>"
                "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_INCONSISTENCY_REPAIR_POLICY_ENABLED VALUE=2\n"
                "BIT_POSITION META_VALUE=CONTROLLER_CONFIGURATION_FLAG>"
                "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED VALUE=3\n"},
        BitCase{"ConfigurationFlagsOtherBitsOnly", 5, 0xF3, "bControllerConfigurationFlags",
                "BIT_POSITION META_VALUE=CONTROLLER_CONFIGURATION_FLAG>"
                "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_INCONSISTENCY_REPAIR_POLICY_DISABLED VALUE=2\n"
                "BIT_POSITION META_VALUE=CONTROLLER_CONFIGURATION_FLAG>"
                "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED VALUE=3\n"},
        BitCase{"SlammingBitZeroClear", 121, 0xFE, "bAutomaticDriveSlamming",
                "BIT_POSITION META_VALUE=AUTOMATIC_DRIVE_SLAMMING>ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_DISABLED VALUE=0\n"},
        BitCase{"SlammingOnIsAWarning", 121, 0x01, "bAutomaticDriveSlamming",
                "BIT_POSITION META_VALUE=AUTOMATIC_DRIVE_SLAMMING>ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_ENABLED "
                "STATUS=ATTR_VALUE_STATUS_WARNING VALUE=0\n"},
        BitCase{"DriveConfigurationAllSix", 125, 0x3F, "bDriveConfigurationFlags", ALL_DRIVE_CONFIGURATION_BITS},
        BitCase{"DriveConfigurationUnlistedBitsAlone", 125, 0xC0, "bDriveConfigurationFlags",
                "BIT_POSITION META_VALUE=DRIVE_CONFIGURATION_FLAG>ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DRIVE_WRITE_CACHE_DISABLED "
                "VALUE=0\n"
                "BIT_POSITION META_VALUE=DRIVE_CONFIGURATION_FLAG>"
                "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_EXPANSION_ENABLED VALUE=2\n"
                "BIT_POSITION META_VALUE=DRIVE_CONFIGURATION_FLAG>"
                "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_REBUILD_ENABLED VALUE=3\n"}),
    [](const auto& info) { return std::string(info.param.title); });

// A rejected identify tells no drive count, whatever bytes came with the rejection: the settings
// whose meaning rests on the count are left without one, not read as if no drive were configured.
TEST_F(ControllerParameters, AFailedIdentifyGivesTheCountedSettingsNoMeaning)
{
    ScriptedReply rejected = ScriptedReply::checkCondition(0x05, 0x20);
    // The rejected reply still carries a count of 5, as a trap: a dump that used these bytes would
    // read the elevator setting as disabled.
    rejected.data = identifyReply(5);
    device.script.add(rejected);
    // An elevator byte of 1 tells the wrong paths apart: a count of 5 would make it disabled and a
    // count of 0 would make it enabled. Neither may appear.
    device.script.add(ScriptedReply::withData(pageWith(10, 1)));
    Diagnostics::dumpControllerParameters(device, parent);
    // The page itself is read successfully, so only the meaning is absent.
    for (const char* member : {"bElevatorState", "bRebuildPriority", "bExpandPriority"})
        EXPECT_EQ(keyOf(Diagnostics::findStructureMember(structure(), member), Names::ATTR_NAME_META_VALUE), "<none>")
            << member;
}

TEST_F(ControllerParameters, AFailedPageLeavesOnlyItsError)
{
    // The identify succeeds here, so the failure can come only from the page.
    device.script.add(ScriptedReply::withData(identifyReply(1)));
    ScriptedReply rejected = ScriptedReply::checkCondition(0x05, 0x24);
    // The rejected page is full of set bits, so a dump that decoded it anyway would publish
    // members beside the error.
    rejected.data = Bytes(512, 0xFF);
    device.script.add(rejected);
    Diagnostics::dumpControllerParameters(device, parent);
    const DumpRecord record = structure();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "CONTROLLER_PARAMETERS");
    // Without this check the loop below would pass on a record that holds nothing at all.
    ASSERT_GT(TestSupport::childCount(record), 0u);
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        EXPECT_EQ(std::string((*child)->first.view()), Names::ATTR_NAME_ERROR);
    }
}

TEST_F(ControllerParameters, ATransportFailureLeavesOnlyItsError)
{
    // Fails the very first command, the identify, and no other reply is queued.
    device.script.add(ScriptedReply::transportFailure(0x80000001));
    Diagnostics::dumpControllerParameters(device, parent);
    const DumpRecord record = structure();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "CONTROLLER_PARAMETERS");
    // An empty name stands for a member that was not found: the record exists but holds no decoded
    // settings.
    EXPECT_EQ(Diagnostics::findStructureMember(record, "bElevatorState")->first.view(), "");
}

// The password's member is there, empty; its characters appear nowhere in the record, while
// the text beside it is shown.
TEST_F(ControllerParameters, NeverShowsThePassword)
{
    Bytes page(512, 0);
    std::memcpy(page.data() + PASSWORD, "Qz7#", 4);
    // Placed directly after the password, at byte 140, with no zero byte between the two. A reader
    // that ran past the fourth character would join them.
    std::memcpy(page.data() + PASSWORD + 4, "ACCESS", 6);
    run(page);
    const DumpRecord record = structure();
    EXPECT_EQ(TestSupport::treeText(Diagnostics::findStructureMember(record, "sPEMBAPassword")),
              "MEMBER NAME=sPEMBAPassword OFFSET=136 SIZE=4 TYPE=char [] VALUE=\n");
    const std::string tree = TestSupport::treeText(record);
    EXPECT_EQ(tree.find("Qz7#"), std::string::npos);
    // The ASCII codes of "Qz", for the case that the bytes are shown in hexadecimal.
    EXPECT_EQ(tree.find("0x51 0x7A"), std::string::npos);
    // Shows that the neighbouring text is published, so the searches above do not pass merely
    // because this part of the page was dropped.
    EXPECT_NE(tree.find("VALUE=ACCESS"), std::string::npos);
}

// A page that fills the password with characters and no zero byte does not carry them into
// the following member either.
TEST_F(ControllerParameters, APasswordWithoutItsEndStaysHidden)
{
    Bytes page(512, 0);
    // All four bytes are in use and the bytes after them are zero.
    std::memcpy(page.data() + PASSWORD, "WXYZ", 4);
    run(page);
    const std::string tree = TestSupport::treeText(structure());
    EXPECT_EQ(tree.find("WXYZ"), std::string::npos);
    // The ASCII codes of "WX", the start of the password in hexadecimal form.
    EXPECT_EQ(tree.find("0x57 0x58"), std::string::npos);
}

TEST_F(ControllerParameters, TwoDumpsStandSideBySide)
{
    // Each run queues its own pair of replies on the same device and appends to the same parent.
    run(pageWith(125, 0x3F));
    run(pageWith(125, 0x3F));
    // Both records are dereferenced below, so a wrong count has to end the test.
    ASSERT_EQ(TestSupport::childCount(parent), 2u);
    auto first = parent->BeginAttribute();
    // Equal texts show that the second dump neither altered the first record nor carried anything
    // over from it.
    EXPECT_EQ(TestSupport::treeText(*first), TestSupport::treeText(*std::next(first)));
    // A comparison with fixed text as well, since two dumps with the same error would still equal
    // each other.
    EXPECT_EQ(decorationsOf(*first, "bDriveConfigurationFlags"), ALL_DRIVE_CONFIGURATION_BITS);
}

} // namespace
