/*
 * Feeds hand-built replies to dumpCacheConfigStatus and checks the record it adds below `parent`.
 * A test starts from a zeroed reply, sets fields at their byte offsets, queues it with run(), and
 * reads the outcome through structure(), metaOf(), statusOf() and decorationsOf(). The fixture's
 * tree is shared input: the drives attached to the controller decide which drive entries appear,
 * and the channel's logicalDriveLimit decides whether the extended map is looked for. structure()
 * expects exactly one record, so a test that runs several replies has to replace `parent` before
 * each run.
 */
#include "diagnostics/CacheConfigStatusDump.h"

#include "DumpTreeText.h"
#include "commands/StructureDictionary.h"
#include "diagnostics/DiagnosticTypeProxies.h"
#include "diagnostics/StructurePublisher.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"
#include "tests/stovane/commands/ScriptedDevices.h"
#include "tests/stovane/schema/SchemaTestDevices.h"
#include "support/ByteFields.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace {

using TestSupport::putDWord;
using TestSupport::putWord;

namespace Names = Interface::DiagnosticMod::AttributeComposite;
namespace Drives = Interface::StorageMod::LogicalDrive;
using Bytes = std::vector<std::uint8_t>;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;
using TestSupport::ScriptedReply;

// Byte offsets into the reply. They are also the numbers the dump shows as a member's OFFSET, so
// the size tests use them both to write a field and to check it.
constexpr std::size_t CACHE_DISABLED_MAP = 0;
constexpr std::size_t READ_CACHE_SIZE = 4;
constexpr std::size_t WRITE_CACHE_SIZE = 6;
constexpr std::size_t DISABLE_FLAG = 8;
// A two-byte field at an odd offset: it fills bytes 9 and 10, directly behind the one-byte disable
// flag at 8.
constexpr std::size_t EXTENDED_MAP_OFFSET = 9;
constexpr std::size_t TOTAL_LENGTH = 16;
constexpr std::size_t FIXED_LENGTH = 24;
// The offsets of the extended disabled, failure, read-disabled and write-disabled maps.
constexpr std::size_t EXTENDED_MAP_OFFSETS[] = {EXTENDED_MAP_OFFSET, 11, 13, 22};
constexpr std::size_t CACHE_FLAGS = 32;
constexpr std::size_t DISABLE_CODE = 36;
constexpr std::size_t TOTAL_MEMORY = 38;
constexpr std::size_t NVRAM_LOAD_STATUS = 216;
// One byte that applies to all the memory sizes, although it lies far behind most of them. A reply
// that ends before it gives a factor of 0.
constexpr std::size_t SHIFT_FACTOR = 217;
constexpr std::size_t NON_BATTERY_BACKED_MEMORY = 218;
constexpr std::size_t TOTAL_AVAILABLE_MEMORY = 222;

// Joins the text of the entries below a member, one line per entry, in their order. A member
// without entries gives an empty string, which the tests use to say that nothing was decorated.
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
    // The width comes from the argument, so 256 with 4 digits gives 0x0100. The buffer has room
    // for the prefix and the eight digits of a 32-bit value.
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

// The record holds the status of a failed read in place of the structure's members.
bool isErrorRecord(const DumpRecord& record)
{
    // Looks at the first child only, and a record without children counts as no error record. The
    // end check has to come first, since the iterator is dereferenced after it.
    const auto first = record->BeginAttribute();
    return first != record->EndAttribute() && std::string((*first)->first.view()) == Names::ATTR_NAME_ERROR;
}

// One entry of a drive map: logical drive n and whether its cache is disabled.
std::string acceleratorEntry(unsigned drive, bool disabled)
{
    // Must match the tree text character for character, including the final newline, because the
    // tests concatenate several of these and compare the whole string.
    const std::string number = std::to_string(drive);
    return "BIT_POSITION ASSOCIATION={DRIVE_NUMBER=" + number + " TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE} "
           "META_VALUE=ARRAY_ACCELERATOR>ATTR_VALUE_ARRAY_ACCELERATOR_" + (disabled ? "DISABLED" : "ENABLED") +
           " VALUE=" + number + "\n";
}

// An array controller whose command channel is a scripted controller below it, with the
// logical drives the test adds beside the channel.
class CacheConfigStatus : public ::testing::Test {
protected:
    // Fills the structure dictionary and registers the type proxies before the first test of a
    // suite. The classes derived from this fixture inherit it, so it runs again for each of their
    // suites in the same process.
    static void SetUpTestSuite()
    {
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
        Diagnostics::registerDiagnosticTypeProxies();
    }

    // Builds root -> controller -> channel. The members below are already constructed when this
    // body runs, and each parent is attached before the child below it.
    CacheConfigStatus()
    {
        SchemaTest::Attach(*root, controller);
        SchemaTest::Attach(*controller, channel);
    }

    // Hangs drives beside the channel, under the same controller. Type and drive number are
    // published as text attributes, and the number alone ties a drive to its bit in a map: drive 5
    // belongs to bit 5.
    void addLogicalDrives(std::initializer_list<unsigned> numbers)
    {
        for (const unsigned number : numbers) {
            auto drive = SchemaTest::Make<SchemaTest::PlainLeaf>(("ld" + std::to_string(number)).c_str());
            drive->PublishAttribute(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                                    Core::AttributeValue(Drives::ATTR_VALUE_TYPE_LOGICAL_DRIVE)));
            drive->PublishAttribute(Core::Attribute(Common::string(Drives::ATTR_NAME_DRIVE_NUMBER),
                                                    Core::AttributeValue(std::to_string(number).c_str())));
            SchemaTest::Attach(*controller, drive);
        }
    }

    TestSupport::ScriptedTOLKDevice& device() { return SchemaTest::TolkChannel(*channel); }

    // A zeroed reply whose total length field agrees with its real size. Tests that want a reply
    // refused or cut short have to overwrite that field themselves.
    static Bytes reply(std::size_t size = 512)
    {
        Bytes bytes(size, 0);
        putDWord(bytes, TOTAL_LENGTH, static_cast<std::uint32_t>(size));
        return bytes;
    }

    // Queues the reply first, because the dump reads it from the device's script while it runs.
    // Each call adds another record to the current `parent`.
    void run(const Bytes& bytes)
    {
        device().script.add(ScriptedReply::withData(bytes));
        Diagnostics::dumpCacheConfigStatus(*channel, parent);
    }

    // The count check does not stop the test; it reports a second record, as left by two runs
    // under one parent, and the first one is still returned.
    DumpRecord structure() const
    {
        EXPECT_EQ(TestSupport::childCount(parent), 1u);
        return *parent->BeginAttribute();
    }

    std::string metaOf(const char* member) const
    {
        return keyOf(Diagnostics::findStructureMember(structure(), member), Names::ATTR_NAME_META_VALUE);
    }

    std::string statusOf(const char* member) const
    {
        return keyOf(Diagnostics::findStructureMember(structure(), member), Names::ATTR_NAME_STATUS);
    }

    // The shared pointers keep the tree alive for the whole test. The dump is called on `channel`,
    // while the drives it reports are children of `controller`.
    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<Schema::ArrayController> controller{new Schema::ArrayController(0x4000, 0, 32, 128, "ctrl")};
    Common::shared_ptr<SchemaTest::Controller> channel = SchemaTest::Make<SchemaTest::Controller>("channel");
    // The empty record that receives the dump. Tests that loop over several replies assign a new
    // one here.
    DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
};

TEST_F(CacheConfigStatus, PublishesTheRecordOfTheController)
{
    run(reply());
    // A fatal check, because the next lines read the first request and there has to be one.
    ASSERT_EQ(device().sent.size(), 1u);
    EXPECT_EQ(device().sent.front().request.opcode, 0xC1);
    EXPECT_EQ(device().sent.front().request.addressWord, 0u);
    const DumpRecord record = structure();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "CACHE_CONFIG_STATUS");
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_SIZE), "512");
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_VARIATION), "<none>");
}

// Only existing logical drives get an entry, in drive order, set bits or clear.
TEST_F(CacheConfigStatus, TellsEachExistingDrivesAccelerator)
{
    // Added out of order, so the expected 0, 1, 5 shows that entries follow the drive number and
    // not the order of the children.
    addLogicalDrives({5, 0, 1});
    Bytes bytes = reply();
    // 258 is 256 + 2, so bits 8 and 1 are set. Drive 1 reads as disabled, drives 0 and 5 as
    // enabled, and bit 8 yields nothing because no drive 8 exists.
    putDWord(bytes, CACHE_DISABLED_MAP, 258);
    run(bytes);
    EXPECT_EQ(decorationsOf(structure(), "dwCacheDisabledMap"),
              acceleratorEntry(0, false) + acceleratorEntry(1, true) + acceleratorEntry(5, false));
}

TEST_F(CacheConfigStatus, AControllerWithoutDrivesShowsOnlyTheMap)
{
    Bytes bytes = reply();
    // Every bit is set, so an entry made from bits alone, without a matching drive, would show up
    // here.
    putDWord(bytes, CACHE_DISABLED_MAP, 0xFFFFFFFF);
    run(bytes);
    EXPECT_EQ(decorationsOf(structure(), "dwCacheDisabledMap"), "");
    EXPECT_EQ(keyOf(Diagnostics::findStructureMember(structure(), "dwCacheDisabledMap"), Names::ATTR_NAME_VALUE),
              "0xFFFFFFFF");
}

TEST_F(CacheConfigStatus, ADriveBeyondTheMapHasNoEntryInIt)
{
    // The two sides of the border: the 32-bit map ends at bit 31, so drive 32 has no bit in it.
    addLogicalDrives({31, 32});
    Bytes bytes = reply();
    putDWord(bytes, CACHE_DISABLED_MAP, 0x80000000);
    run(bytes);
    EXPECT_EQ(decorationsOf(structure(), "dwCacheDisabledMap"), acceleratorEntry(31, true));
    // A member that is not in the structure comes back as an entry with an empty name, which is
    // how these tests recognise absence.
    EXPECT_EQ(Diagnostics::findStructureMember(structure(), "bExtendedCacheDisabledMap")->first.view(), "");
}

// A command interface that is no device of the tree: no logical drive is known, and the rest
// of the record is whole.
TEST_F(CacheConfigStatus, ADeviceOutsideTheTreeKnowsNoLogicalDrives)
{
    // Not attached to any controller, so there is no tree to look for drives in. The flags set
    // below still have to be decoded.
    TestSupport::ScriptedTOLKDevice loose;
    Bytes bytes = reply();
    putDWord(bytes, CACHE_DISABLED_MAP, 1);
    putDWord(bytes, CACHE_FLAGS, 1);
    loose.script.add(ScriptedReply::withData(bytes));
    Diagnostics::dumpCacheConfigStatus(loose, parent);
    EXPECT_EQ(decorationsOf(structure(), "dwCacheDisabledMap"), "");
    // Only flag bit 0 is set, hence one entry; it shows that decoding goes on after the drive map
    // stayed without entries.
    EXPECT_EQ(TestSupport::childCount(Diagnostics::findStructureMember(structure(), "dwCacheFlags")), 1u);
}

// A reply shorter than the structure, whose lengths and offsets hold together: what came is
// decoded, the rest reads as zeros.
TEST_F(CacheConfigStatus, AShortReplyIsDecodedAsFarAsItCame)
{
    addLogicalDrives({0});
    // Forty bytes reach exactly through wTotalMemorySize, which fills bytes 38 and 39. Everything
    // behind it, such as the shift factor at 217, reads as zero.
    Bytes bytes(40, 0xFF);
    putDWord(bytes, TOTAL_LENGTH, 40);
    putDWord(bytes, FIXED_LENGTH, 40);
    // Left at 0xFFFF, these offsets would point outside the reply, and such a reply is refused as
    // a whole. Zero means that there is no map.
    for (const std::size_t offset : EXTENDED_MAP_OFFSETS)
        putWord(bytes, offset, 0);
    // Bit 1 marks the cache as disabled; without it the disable code would not be decorated.
    putDWord(bytes, CACHE_FLAGS, 1U << 1);
    run(bytes);
    EXPECT_EQ(decorationsOf(structure(), "dwCacheDisabledMap"), acceleratorEntry(0, true));
    // Code 0xFFFF: the unknown reason.
    EXPECT_EQ(statusOf("wCacheDisableCode"), "ATTR_VALUE_STATUS_WARNING");
    // 0xFFFF is 65535, and 65535 * 2 = 131070. The missing shift factor counts as 0, so there is
    // no further scaling.
    EXPECT_EQ(metaOf("wTotalMemorySize"), "CACHE_SIZE_TOTAL>131070");
    EXPECT_EQ(metaOf("wNonBatteryBackedMemorySize"), "CACHE_SIZE_TOTAL_NON_BBBWC>0");
    EXPECT_EQ(metaOf("bNVRAMLoadStatus"), "<none>");
}

// A memory size: its member, the value there, the shift factor, and the byte count shown.
struct SizeCase {
    const char* title;
    std::size_t offset;
    std::uint16_t value;
    // The cases try 0, 4, 9, 10 and 11; only 10 changes the result.
    std::uint8_t shiftFactor;
    const char* member;
    // The kind of size and the byte count joined by ">", as in CACHE_SIZE_READ>524288.
    const char* meta;
};

void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << c.title;
}

// Inherits the fixture, so each parameter gets its own tree, device script and parent record.
class CacheSize : public CacheConfigStatus, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(CacheSize, ShowsTheSizeInBytes)
{
    const SizeCase& c = GetParam();
    Bytes bytes = reply();
    putWord(bytes, c.offset, c.value);
    // Set in every case, also when it is 0, so that the scaling depends on the case and not on a
    // default.
    bytes[SHIFT_FACTOR] = c.shiftFactor;
    run(bytes);
    EXPECT_EQ(metaOf(c.member), c.meta);
    EXPECT_EQ(statusOf(c.member), "<none>");
    const DumpRecord entry = Diagnostics::findStructureMember(structure(), c.member);
    // VALUE keeps the raw word: 256 stays 0x0100 whatever the shift factor, and only the meta
    // value is scaled.
    EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_VALUE), hexText(c.value, 4));
    EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_OFFSET), std::to_string(c.offset));
    EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_SIZE), "2");
    EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_TYPE), "WORD");
    EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_NAME), c.member);
}

// Worked through: 256 * 2 = 512 plain, and 512 * 1024 = 524288 with factor 10. The largest word
// gives 65535 * 2 * 1024 = 134215680, which still fits in 32 bits. The available memory carries
// the same CACHE_SIZE_TOTAL label as the total, so the two are told apart by their member.
INSTANTIATE_TEST_SUITE_P(
    Members, CacheSize,
    ::testing::Values(
        SizeCase{"ReadInKilobyteUnits", READ_CACHE_SIZE, 256, 10, "wReadCacheSize", "CACHE_SIZE_READ>524288"},
        SizeCase{"ReadInPlainUnits", READ_CACHE_SIZE, 256, 0, "wReadCacheSize", "CACHE_SIZE_READ>512"},
        SizeCase{"ShiftFactorFourIsPlain", READ_CACHE_SIZE, 256, 4, "wReadCacheSize", "CACHE_SIZE_READ>512"},
        SizeCase{"ShiftFactorElevenIsPlain", READ_CACHE_SIZE, 256, 11, "wReadCacheSize", "CACHE_SIZE_READ>512"},
        SizeCase{"NoWriteCache", WRITE_CACHE_SIZE, 0, 10, "wWriteCacheSize", "CACHE_SIZE_WRITE>0"},
        SizeCase{"LargestWriteCache", WRITE_CACHE_SIZE, 65535, 10, "wWriteCacheSize", "CACHE_SIZE_WRITE>134215680"},
        SizeCase{"TotalPlain", TOTAL_MEMORY, 512, 0, "wTotalMemorySize", "CACHE_SIZE_TOTAL>1024"},
        SizeCase{"TotalInKilobyteUnits", TOTAL_MEMORY, 512, 10, "wTotalMemorySize", "CACHE_SIZE_TOTAL>1048576"},
        SizeCase{"TotalShiftFactorNine", TOTAL_MEMORY, 512, 9, "wTotalMemorySize", "CACHE_SIZE_TOTAL>1024"},
        SizeCase{"NoNonBatteryBackedMemory", NON_BATTERY_BACKED_MEMORY, 0, 0, "wNonBatteryBackedMemorySize",
                 "CACHE_SIZE_TOTAL_NON_BBBWC>0"},
        SizeCase{"AvailableIsATotal", TOTAL_AVAILABLE_MEMORY, 200, 0, "wTotalAvailableMemorySize", "CACHE_SIZE_TOTAL>400"}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(CacheConfigStatus, TellsTheCacheBoardsState)
{
    // Zero against nonzero is what matters: 1 and 255 both have to read as disabled, so a test for
    // the value 1 alone would fail here.
    for (const std::uint8_t flag : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{255}}) {
        parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
        Bytes bytes = reply();
        bytes[DISABLE_FLAG] = flag;
        run(bytes);
        EXPECT_EQ(metaOf("bDisableFlag"), flag == 0 ? "CACHE_BOARD>ATTR_VALUE_CACHE_BOARD_ENABLED"
                                                    : "CACHE_BOARD>ATTR_VALUE_CACHE_BOARD_DISABLED")
            << int(flag);
        EXPECT_EQ(statusOf("bDisableFlag"), flag == 0 ? "<none>" : "ATTR_VALUE_STATUS_INFORMATIONAL") << int(flag);
    }
}

// The cache flags: one entry per set bit that has a meaning, in bit order.
struct FlagsCase {
    const char* title;
    std::uint32_t flags;
    // The bits and severities of the entries, "bit:SEVERITY" (none: "-") in order.
    std::vector<std::string> entries;
    // Whether the flags also cause the disable code to be decorated, which needs bit 1 or bit 2.
    bool disableCodeShown;
};

void PrintTo(const FlagsCase& c, std::ostream* out)
{
    *out << c.title;
}

class CacheFlags : public CacheConfigStatus, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(CacheFlags, PublishesTheMeaningfulSetBits)
{
    const FlagsCase& c = GetParam();
    Bytes bytes = reply();
    putDWord(bytes, CACHE_FLAGS, c.flags);
    run(bytes);
    // The reply leaves the disable code at 0, and code 0 has a meaning of its own, so whether it
    // is shown depends on the flags alone.
    const DumpRecord member = Diagnostics::findStructureMember(structure(), "dwCacheFlags");
    std::vector<std::string> entries;
    for (auto child = member->BeginAttribute(); child != member->EndAttribute(); ++child) {
        EXPECT_EQ(std::string((*child)->first.view()), Names::ATTR_NAME_BIT_POSITION);
        const std::string status = keyOf(*child, Names::ATTR_NAME_STATUS);
        // Cuts the common status prefix, so bit 1 with ATTR_VALUE_STATUS_WARNING becomes
        // "1:WARNING". An entry without a status becomes "0:-".
        entries.push_back(keyOf(*child, Names::ATTR_NAME_VALUE) + ":" +
                          (status == "<none>" ? "-" : status.substr(std::string("ATTR_VALUE_STATUS_").size())));
        // rfind with position 0 can match at the very start only, so this is a prefix test.
        EXPECT_EQ(keyOf(*child, Names::ATTR_NAME_META_VALUE).rfind("CACHE_FLAG>ATTR_VALUE_CACHE_FLAG_", 0), 0u);
    }
    EXPECT_EQ(entries, c.entries);
    EXPECT_EQ(metaOf("wCacheDisableCode") != "<none>", c.disableCodeShown);
}

// With all 32 bits set, entries are expected for bits 0 to 17, 19 and 30, twenty in all. Bits 18
// and 31 are also tried alone, to show that they add no entry and do not bring out the disable
// code.
INSTANTIATE_TEST_SUITE_P(
    Bits, CacheFlags,
    ::testing::Values(
        FlagsCase{"None", 0, {}, false},
        FlagsCase{"Running", 1U << 0, {"0:-"}, false},
        FlagsCase{"DisabledAndBadModule", 1U << 1 | 1U << 2 | 1U << 19 | 1U << 30,
                  {"1:WARNING", "2:WARNING", "19:CRITICAL", "30:CRITICAL"}, true},
        FlagsCase{"Every",
                  0xFFFFFFFF,
                  {"0:-", "1:WARNING", "2:WARNING", "3:INFORMATIONAL", "4:WARNING", "5:WARNING", "6:WARNING",
                   "7:INFORMATIONAL", "8:WARNING", "9:WARNING", "10:WARNING", "11:WARNING", "12:INFORMATIONAL",
                   "13:INFORMATIONAL", "14:WARNING", "15:WARNING", "16:INFORMATIONAL", "17:INFORMATIONAL", "19:CRITICAL",
                   "30:CRITICAL"},
                  true},
        FlagsCase{"OnlyBit18", 1U << 18, {}, false},
        FlagsCase{"OnlyBit31", 1U << 31, {}, false}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(CacheConfigStatus, TheRunningFlagReadsConfiguredAndEnabled)
{
    Bytes bytes = reply();
    putDWord(bytes, CACHE_FLAGS, 1);
    run(bytes);
    EXPECT_EQ(decorationsOf(structure(), "dwCacheFlags"),
              "BIT_POSITION META_VALUE=CACHE_FLAG>ATTR_VALUE_CACHE_FLAG_CONFIGURED_AND_ENABLED_FOR_AT_LEAST_ONE_LOGICAL_DRIVE "
              "VALUE=0\n");
}

// Why the cache is disabled, shown while the flags say it is.
struct DisableCodeCase {
    // Bits 1 and 2 each suffice to show the code. With bit 0 alone, or no bit, even a code such as
    // 17 stays undecorated.
    std::uint32_t flags;
    std::uint16_t code;
    const char* meaning; // null: not decorated
    const char* severity;
};

void PrintTo(const DisableCodeCase& c, std::ostream* out)
{
    *out << "flags " << c.flags << " code " << c.code;
}

class DisableCode : public CacheConfigStatus, public ::testing::WithParamInterface<DisableCodeCase> {};

TEST_P(DisableCode, TellsTheReasonAndItsSeverity)
{
    const DisableCodeCase& c = GetParam();
    Bytes bytes = reply();
    putDWord(bytes, CACHE_FLAGS, c.flags);
    putWord(bytes, DISABLE_CODE, c.code);
    run(bytes);
    // When the code is not shown, both the meaning and the severity have to be absent; a status
    // left without its meaning would fail.
    if (c.meaning == nullptr) {
        EXPECT_EQ(metaOf("wCacheDisableCode"), "<none>");
        EXPECT_EQ(statusOf("wCacheDisableCode"), "<none>");
        return;
    }
    EXPECT_EQ(metaOf("wCacheDisableCode"), std::string("CACHE_DISABLE_CODE>") + c.meaning);
    EXPECT_EQ(statusOf("wCacheDisableCode"), c.severity);
}

// Shared by the cases below and by the later severity and NVRAM tests, so they have to be declared
// ahead of all of them.
constexpr const char* CRITICAL = "ATTR_VALUE_STATUS_CRITICAL";
constexpr const char* WARNING = "ATTR_VALUE_STATUS_WARNING";
constexpr const char* UNKNOWN_CODE = "ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN";

// Code 0 is a real reason with critical severity, not a sign that no code was given. Codes 14 and
// 40 have no reason of their own and fall back to the unknown one with a warning.
INSTANTIATE_TEST_SUITE_P(
    Codes, DisableCode,
    ::testing::Values(
        DisableCodeCase{1U << 1, 0, "ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_CONFIG_SIGNATURE_MISMATCH", CRITICAL},
        DisableCodeCase{1U << 1, 1, "ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_BATTERY_LOW_VOLTAGE", WARNING},
        DisableCodeCase{1U << 1, 19, "ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_DISABLED_UNTIL_NEXT_SET_CONFIG",
                        WARNING},
        DisableCodeCase{1U << 1, 14, UNKNOWN_CODE, WARNING}, DisableCodeCase{1U << 1, 40, UNKNOWN_CODE, WARNING},
        DisableCodeCase{1U << 2, 0, "ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_CONFIG_SIGNATURE_MISMATCH", CRITICAL},
        DisableCodeCase{1U << 0, 17, nullptr, nullptr}, DisableCodeCase{0, 17, nullptr, nullptr}));

// The severity alone for the codes whose meaning other tables hold.
TEST_F(CacheConfigStatus, DisableCodeSeverityFollowsTheCode)
{
    const std::pair<std::uint16_t, const char*> codes[] = {{8, CRITICAL},  {9, CRITICAL},  {10, WARNING}, {16, CRITICAL},
                                                           {18, CRITICAL}, {20, CRITICAL}, {22, WARNING}, {26, WARNING},
                                                           {29, CRITICAL}, {30, CRITICAL}, {31, WARNING}, {65535, WARNING}};
    for (const auto& [code, severity] : codes) {
        // A new parent for each code; otherwise the second run would add a second record and
        // structure() would go on returning the first.
        parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
        Bytes bytes = reply();
        // Without the disabled bit no severity would be published for any of these codes.
        putDWord(bytes, CACHE_FLAGS, 1U << 1);
        putWord(bytes, DISABLE_CODE, code);
        run(bytes);
        EXPECT_EQ(statusOf("wCacheDisableCode"), severity) << code;
    }
}

TEST_F(CacheConfigStatus, TellsTheNvramLoadStatus)
{
    // In these cases bit 0x40 decides: 0x40 and 0xC1 contain it and read as a checksum error,
    // while 0x01, 0x80 and 0x3F do not and read as a failure. Zero publishes nothing.
    const std::pair<std::uint8_t, const char*> statuses[] = {
        {0x00, nullptr}, {0x40, "CHECKSUM_ERROR"}, {0xC1, "CHECKSUM_ERROR"},
        {0x01, "NVRAM_FAILURE"}, {0x80, "NVRAM_FAILURE"}, {0x3F, "NVRAM_FAILURE"}};
    for (const auto& [status, meaning] : statuses) {
        parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
        Bytes bytes = reply();
        bytes[NVRAM_LOAD_STATUS] = status;
        run(bytes);
        if (meaning == nullptr) {
            EXPECT_EQ(metaOf("bNVRAMLoadStatus"), "<none>");
            EXPECT_EQ(statusOf("bNVRAMLoadStatus"), "<none>");
            continue;
        }
        const bool checksum = std::string(meaning) == "CHECKSUM_ERROR";
        EXPECT_EQ(metaOf("bNVRAMLoadStatus"), std::string("NVRAM_LOAD_STATUS>ATTR_VALUE_NVRAM_LOAD_STATUS_") + meaning)
            << int(status);
        // The checksum error is the milder of the two: it is a warning, while a failure is
        // critical.
        EXPECT_EQ(statusOf("bNVRAMLoadStatus"), checksum ? WARNING : CRITICAL) << int(status);
    }
}

TEST_F(CacheConfigStatus, AFailedReadLeavesOnlyItsError)
{
    addLogicalDrives({0});
    ScriptedReply rejected = ScriptedReply::checkCondition(0x05, 0x24);
    // The failed reply still carries 512 bytes of 0xFF, and drive 0 exists. If the data were
    // decoded despite the status, members would appear beside the error.
    rejected.data = Bytes(512, 0xFF);
    device().script.add(rejected);
    Diagnostics::dumpCacheConfigStatus(*channel, parent);
    const DumpRecord record = structure();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "CACHE_CONFIG_STATUS");
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_VARIATION), "<none>");
    // Guards the loop below, which would pass without checking anything if the record had no
    // children.
    ASSERT_GT(TestSupport::childCount(record), 0u);
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        EXPECT_EQ(std::string((*child)->first.view()), Names::ATTR_NAME_ERROR);
    }
}

// Above 32 logical drives the extended map follows the offset field, from drive 0 on.
class ExtendedCacheMap : public CacheConfigStatus {
protected:
    // A reply with the map's bytes at the offset, grown to hold them.
    static Bytes replyWithMap(std::uint16_t offset, const Bytes& map)
    {
        // The reply ends exactly where the map ends, and its total length field includes the map:
        // offset 512 with five bytes gives 517.
        Bytes bytes = reply(offset + map.size());
        putWord(bytes, EXTENDED_MAP_OFFSET, offset);
        std::copy(map.begin(), map.end(), bytes.begin() + offset);
        return bytes;
    }

    DumpRecord extendedMember() const
    {
        // Gives an entry with an empty name when the map was left out, so presence can be tested
        // without a separate lookup.
        return Diagnostics::findStructureMember(structure(), "bExtendedCacheDisabledMap");
    }
};

TEST_F(ExtendedCacheMap, IsAbsentUpTo32Drives)
{
    addLogicalDrives({0});
    // Offset and bytes describe a usable map. It has to stay out because the device's drive limit
    // was not raised, not because the reply lacks it.
    run(replyWithMap(512, {0x01, 0, 0, 0, 0x80}));
    EXPECT_EQ(extendedMember()->first.view(), "");
}

TEST_F(ExtendedCacheMap, Publishes33DrivesInFiveBytes)
{
    // 33 drives need 33 bits, rounded up to five whole bytes or 40 bits. Drive 39 lies above the
    // limit but within those bytes and is shown; drive 40 is the first one beyond them.
    device().logicalDriveLimit = 33;
    addLogicalDrives({0, 3, 39, 40});
    // The last byte is byte 4 with bit 7 set, which is drive 4 * 8 + 7 = 39. The first byte marks
    // drive 0.
    Bytes bytes = replyWithMap(512, {0x01, 0, 0, 0, 0x80});
    // Marks drive 0 in the fixed map too. Each map is decoded from its own bytes, so both have to
    // be set to agree.
    putDWord(bytes, CACHE_DISABLED_MAP, 1);
    run(bytes);
    const DumpRecord member = extendedMember();
    // Compares the first line only, the member itself; the drive entries follow in the lines below
    // it. SIZE is 40 here because this member counts bits, while the word members count bytes.
    EXPECT_EQ(TestSupport::treeText(member).substr(0, TestSupport::treeText(member).find('\n')),
              "MEMBER NAME=bExtendedCacheDisabledMap OFFSET=512 SIZE=40 TYPE=BYTE [] VALUE=0x01 0x00 0x00 0x00 0x80");
    EXPECT_EQ(decorationsOf(structure(), "bExtendedCacheDisabledMap"),
              acceleratorEntry(0, true) + acceleratorEntry(3, false) + acceleratorEntry(39, true));
    // Drive 0 is told in both maps.
    EXPECT_EQ(decorationsOf(structure(), "dwCacheDisabledMap"), acceleratorEntry(0, true) + acceleratorEntry(3, false));
    // The explicit member follows the generic ones.
    auto last = structure()->BeginAttribute();
    // Walks to the end and keeps the last position reached, since the child list is read with
    // forward steps only.
    for (auto child = structure()->BeginAttribute(); child != structure()->EndAttribute(); ++child) {
        last = child;
    }
    EXPECT_EQ(keyOf(*last, Names::ATTR_NAME_NAME), "bExtendedCacheDisabledMap");
}

TEST_F(ExtendedCacheMap, Publishes64DrivesInEightBytes)
{
    device().logicalDriveLimit = 64;
    // No drives are attached, so the member shows its eight raw bytes and its size of 64 bits but
    // has no entries, even with all bits set.
    run(replyWithMap(600, Bytes(8, 0xFF)));
    EXPECT_EQ(keyOf(extendedMember(), Names::ATTR_NAME_SIZE), "64");
    EXPECT_EQ(keyOf(extendedMember(), Names::ATTR_NAME_OFFSET), "600");
    EXPECT_EQ(keyOf(extendedMember(), Names::ATTR_NAME_VALUE), "0xFF 0xFF 0xFF 0xFF 0xFF 0xFF 0xFF 0xFF");
    EXPECT_EQ(decorationsOf(structure(), "bExtendedCacheDisabledMap"), "");
}

// An offset of 0, or a map that would run past the reply's end: no map. An offset past the
// whole structure makes the reply no cache record: its error record stands in its place.
TEST_F(ExtendedCacheMap, LeavesOutAMapOutsideTheReply)
{
    addLogicalDrives({1});
    struct Hostile {
        std::uint16_t limit;
        std::uint16_t offset;
        bool refused;
    };
    // In order: offset 0 means no map; 0xFFFF lies outside the structure and refuses the reply;
    // 516 + 8 = 524 runs past the 520 bytes; a limit of 65535 needs 8192 bytes, far more than
    // follow offset 512.
    for (const Hostile& hostile : {Hostile{64, 0, false}, Hostile{64, 0xFFFF, true}, Hostile{64, 516, false},
                                   Hostile{65535, 512, false}}) {
        parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
        device().logicalDriveLimit = hostile.limit;
        device().transferSizes.clear();
        Bytes bytes = reply(520);
        putWord(bytes, EXTENDED_MAP_OFFSET, hostile.offset);
        run(bytes);
        EXPECT_EQ(extendedMember()->first.view(), "") << hostile.limit << " " << hostile.offset;
        EXPECT_EQ(isErrorRecord(structure()), hostile.refused) << hostile.limit << " " << hostile.offset;
        // Where only the map is left out, the other members still have to be decoded. The zeroed
        // field then reads as a size of 0 and not as missing.
        if (!hostile.refused) {
            EXPECT_EQ(metaOf("wReadCacheSize"), "CACHE_SIZE_READ>0");
        }
    }
}

// A total length past any reply is not believed: the buffer keeps its 512 bytes, and the reply
// is no cache record, so nothing of it is decoded.
TEST_F(ExtendedCacheMap, AHugeTotalLengthLeavesTheMapOut)
{
    device().logicalDriveLimit = 64;
    addLogicalDrives({0});
    Bytes bytes = reply();
    // Claims far more than the 512 bytes that came. The map offset set next lies beyond them too,
    // so believing the length would mean reading past the buffer.
    putDWord(bytes, TOTAL_LENGTH, 0xFFFFFFFF);
    putWord(bytes, EXTENDED_MAP_OFFSET, 600);
    run(bytes);
    // The last request sent still asks for 512 bytes, which shows that the claimed length did not
    // enlarge the transfer.
    EXPECT_EQ(device().sent.back().request.dataLength, 512u);
    EXPECT_EQ(extendedMember()->first.view(), "");
    EXPECT_TRUE(isErrorRecord(structure()));
}

// The largest controller: 8192 bytes for drive numbers up to 65535, the last one included.
TEST_F(ExtendedCacheMap, CoversTheLastDriveNumber)
{
    device().logicalDriveLimit = 65535;
    addLogicalDrives({65535});
    // 65535 bits round up to 8192 bytes, or 65536 bits, which is the size expected below. Bit 7 of
    // the last byte is drive 8191 * 8 + 7 = 65535.
    Bytes map(8192, 0);
    map.back() = 0x80;
    run(replyWithMap(512, map));
    EXPECT_EQ(keyOf(extendedMember(), Names::ATTR_NAME_SIZE), "65536");
    EXPECT_EQ(decorationsOf(structure(), "bExtendedCacheDisabledMap"), acceleratorEntry(65535, true));
}

} // namespace
