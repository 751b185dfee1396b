/*
 * Runs dumpSurfaceStatus against a scripted device and checks the record tree it hangs below a
 * parent record. The fixture builds a small tree of root, array controller and channel; a test
 * adds drives and limits and builds reply bytes, then run() queues them and performs the dump.
 * structure(), member() and the helpers above them read the result back from parent and expect a
 * single structure there. Limits have to be set on the device before extendedReply() is called,
 * because the reply is sized from them.
 */
#include "diagnostics/SurfaceStatusDump.h"

#include "DumpTreeText.h"
#include "payload_layouts/ControllerLayouts.h"
#include "commands/StructureDictionary.h"
#include "diagnostics/DiagnosticTypeProxies.h"
#include "diagnostics/StructurePublisher.h"
#include "interface/ControllerReadNames.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"
#include "tests/stovane/commands/ScriptedDevices.h"
#include "tests/stovane/schema/SchemaTestDevices.h"
#include "support/ByteFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TestSupport::putDWord;
using TestSupport::putQWord;
using TestSupport::putWord;

namespace Names = Interface::DiagnosticMod::AttributeComposite;
using Bytes = std::vector<std::uint8_t>;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;
using TestSupport::ScriptedReply;

// Length of the part the reply has at every drive limit; extendedReply() places its arrays from
// this offset on.
constexpr std::size_t FIXED_SIZE = 1536;
constexpr std::size_t TOTAL_LENGTH_FIELD = 1422;
constexpr std::size_t CURRENT_VOLUME = 1390;
// Byte and bit of the raw identify reply that withExtendedDriveMaps() sets.
constexpr std::size_t EXTENDED_MAP_BYTE = 145;
constexpr std::uint8_t EXTENDED_MAP_BIT = 0x40;

std::string keyOf(const DumpRecord& record, const char* key)
{
    const AttributeMap map = Diagnostics::recordMap(*record);
    const auto found = map.find(Common::string(key));
    return found == map.end() ? "<none>" : TestSupport::valueText(found->second);
}

// Splits at whitespace, so the printed value of an array becomes one word for each element and the
// word count is the element count.
std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) {
        out.push_back(word);
    }
    return out;
}

// One extension of the reply: its offset field, element width and member.
struct ExtensionPlace {
    const char* member;
    std::size_t offsetField;
    // Bytes of one element. The tests derive the type name and the number of hex digits from it: 2
    // gives WORD [] and four digits.
    std::size_t width;
    // True where the array has an element for each logical drive, false where it has one for each
    // physical drive.
    bool logical;
};

// The row order is both the order of the arrays in the built reply and the order in which the
// tests expect the members.
constexpr ExtensionPlace EXTENSIONS[] = {
    {"wExtendedSurfaceAnalysisStatus", 1394, 2, true},
    {"dwExtendedSurfaceAnalysisPassTime", 1398, 4, true},
    {"dwExtendedSurfaceAnalysisPassCount", 1402, 4, true},
    {"wExtendedControllerResets", 1406, 2, true},
    {"dwExtendedBlocksReassigned", 1410, 4, true},
    {"qwExtendedInconsistentBlock", 1414, 8, true},
    {"qwExtendedCurrentBlock", 1418, 8, false},
};

class SurfaceStatus : public ::testing::Test {
protected:
    // GoogleTest runs this once for each suite, and the parameterized suites below inherit it, so
    // the set-up is repeated within one process when several suites run.
    static void SetUpTestSuite()
    {
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
        Diagnostics::registerDiagnosticTypeProxies();
    }

    // The member initializers have already made root and controller; the body links them, root
    // above controller above channel. The dump finds the drives through this tree.
    SurfaceStatus()
    {
        SchemaTest::Attach(*root, controller);
        channel = SchemaTest::Attach(*controller, SchemaTest::Make<SchemaTest::Controller>("channel"));
    }

    TestSupport::ScriptedTOLKDevice& device() { return SchemaTest::TolkChannel(*channel); }

    // Hands over an identify reply that is zero except for the one bit. Nothing in the fixture
    // takes the flag away again, so a test that needs both states has to run the plain one first.
    void withExtendedDriveMaps()
    {
        IDENTIFY_CONTROLLER identify{};
        reinterpret_cast<std::uint8_t*>(&identify)[EXTENDED_MAP_BYTE] = EXTENDED_MAP_BIT;
        controller->setIdentifyFlags(identify);
    }

    // Hangs a leaf below the controller that carries a type and, as decimal text, a number under
    // the attribute name that belongs to the type.
    void addDrive(const char* type, const char* numberName, unsigned number)
    {
        auto drive = SchemaTest::Attach(
            *controller, SchemaTest::Make<SchemaTest::PlainLeaf>(Common::string(std::to_string(number).c_str())));
        drive->PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, type));
        drive->PublishAttribute(Core::Attribute(numberName, std::to_string(number).c_str()));
    }
    void addLogicalDrives(std::initializer_list<unsigned> numbers)
    {
        for (const unsigned n : numbers) {
            addDrive(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                     Interface::StorageMod::LogicalDrive::ATTR_NAME_DRIVE_NUMBER, n);
        }
    }
    void addPhysicalDrives(std::initializer_list<unsigned> numbers)
    {
        for (const unsigned n : numbers) {
            addDrive(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                     Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER, n);
        }
    }

    // A zeroed reply whose length field agrees with its size. Its offset fields stay 0 and so
    // place no extension.
    static Bytes reply(std::size_t size = FIXED_SIZE)
    {
        Bytes bytes(size, 0);
        putDWord(bytes, TOTAL_LENGTH_FIELD, static_cast<std::uint32_t>(size));
        return bytes;
    }

    // A reply holding every extension of the controller's limits, one behind the other from
    // the end of the fixed part, element n of each holding n + 1.
    Bytes extendedReply()
    {
        // With 64 logical drives the arrays take 64 * (2 + 4 + 4 + 2 + 4 + 8) = 1536 bytes, with
        // 256 physical drives 256 * 8 = 2048, so the reply grows from 1536 to 5120 bytes.
        std::size_t size = FIXED_SIZE;
        for (const ExtensionPlace& place : EXTENSIONS) {
            size += place.width * limitOf(place);
        }
        Bytes bytes = reply(size);
        std::size_t at = FIXED_SIZE;
        for (const ExtensionPlace& place : EXTENSIONS) {
            // The position is stored before the elements move it on. At 64 logical drives the
            // arrays start at 1536, 1664, 1920, 2176, 2304, 2560 and 3072.
            putDWord(bytes, place.offsetField, static_cast<std::uint32_t>(at));
            for (unsigned n = 0; n < limitOf(place); ++n, at += place.width) {
                // Eight bytes are cleared whatever the element width, so in the narrower arrays
                // this runs over the elements that follow. Filling upwards keeps those intact, and
                // the last array is eight bytes wide, so its last write ends with the buffer.
                putQWord(bytes, at, 0);
                // Only the low byte is set: element 40 holds 41, or 0x29, and element 255 holds
                // 256 cut to a byte, which is 0.
                bytes[at] = static_cast<std::uint8_t>(n + 1);
            }
        }
        return bytes;
    }

    // Reads the device at the moment of the call, so changing a limit after extendedReply() leaves
    // the reply as it was built.
    unsigned limitOf(const ExtensionPlace& place)
    {
        return place.logical ? device().logicalDriveLimit : device().physicalDriveLimit;
    }

    void run(const Bytes& bytes)
    {
        device().script.add(ScriptedReply::withData(bytes));
        Diagnostics::dumpSurfaceStatus(device(), parent);
    }

    // Expects the first child of parent to be the only one, so a test that dumps again puts a new
    // parent in place before using this. The check is an EXPECT because ASSERT needs a function
    // returning void.
    DumpRecord structure() const
    {
        EXPECT_EQ(TestSupport::childCount(parent), 1u);
        return *parent->BeginAttribute();
    }

    DumpRecord member(const char* name) const { return Diagnostics::findStructureMember(structure(), name); }

    // The values of the index entries below the member, in order.
    std::string indexesOf(const char* name) const
    {
        std::string text;
        const DumpRecord entry = member(name);
        for (auto child = entry->BeginAttribute(); child != entry->EndAttribute(); ++child) {
            // Any other kind of child below the member fails the test here, so the joined text
            // stands for index entries alone.
            EXPECT_EQ(std::string((*child)->first.view()), Names::ATTR_NAME_INDEX);
            text += (text.empty() ? "" : " ") + keyOf(*child, Names::ATTR_NAME_VALUE);
        }
        return text;
    }

    // The tree text of the member's first index entry.
    std::string firstEntryOf(const char* name) const
    {
        const DumpRecord entry = member(name);
        return entry->BeginAttribute() == entry->EndAttribute() ? "" : TestSupport::treeText(*entry->BeginAttribute());
    }

    // The names of the structure's children behind its dictionary members.
    std::vector<std::string> explicitMembers() const
    {
        std::vector<std::string> names;
        const DumpRecord record = structure();
        for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
            const std::string name = keyOf(*child, Names::ATTR_NAME_NAME);
            // Names that begin with dwOffsetTo are dropped, so the offset fields of the fixed part
            // do not count as extension arrays.
            if (name.find("Extended") != std::string::npos && name.find("dwOffsetTo") != 0) {
                names.push_back(name);
            }
        }
        return names;
    }

    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    // Built for 32 logical and 128 physical drives and left so: tests of larger controllers raise
    // the limits on the channel's device instead.
    Common::shared_ptr<Schema::ArrayController> controller{new Schema::ArrayController(0x4000, 0, 32, 128, "ctrl")};
    Common::shared_ptr<SchemaTest::Controller> channel;
    DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
};

TEST_F(SurfaceStatus, AFailedReadLeavesOnlyTheErrorRecord)
{
    // The drives, the flag and the raised limit would each add something to a successful dump;
    // after the failed read none of it may appear.
    addLogicalDrives({0, 1});
    addPhysicalDrives({0});
    withExtendedDriveMaps();
    device().logicalDriveLimit = 64;
    ScriptedReply failure = ScriptedReply::checkCondition(0x05, 0x24);
    // The failing reply carries a complete surface record, so the test notices if the dump
    // publishes data that came with an error.
    failure.data = extendedReply();
    device().script.add(failure);
    Diagnostics::dumpSurfaceStatus(device(), parent);
    ASSERT_FALSE(device().sent.empty());
    EXPECT_EQ(device().sent.front().request.opcode, 0x70);
    // Even at a raised limit the first read asks for the fixed part alone.
    EXPECT_EQ(device().sent.front().request.dataLength, FIXED_SIZE);
    const DumpRecord record = structure();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "SURFACE_STATUS");
    ASSERT_GT(TestSupport::childCount(record), 0u);
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        EXPECT_EQ(std::string((*child)->first.view()), Names::ATTR_NAME_ERROR);
        EXPECT_EQ(TestSupport::childCount(*child), 0u);
    }
}

// Two dumps on one parent stand side by side, each with its own entries.
TEST_F(SurfaceStatus, TwoDumpsStandSideBySide)
{
    device().logicalDriveLimit = 64;
    addLogicalDrives({0, 33});
    addPhysicalDrives({5});
    const Bytes bytes = extendedReply();
    // The script gets this one reply for both dumps, and both are expected to give the same tree.
    device().script.add(ScriptedReply::withData(bytes));
    Diagnostics::dumpSurfaceStatus(device(), parent);
    Diagnostics::dumpSurfaceStatus(device(), parent);
    ASSERT_EQ(TestSupport::childCount(parent), 2u);
    const auto first = parent->BeginAttribute();
    const std::string text = TestSupport::treeText(*first);
    EXPECT_EQ(TestSupport::treeText(*std::next(first)), text);
    // Drive 33 is beyond the usual limit of 32, so finding its entry shows that the extended
    // arrays were read and indexed too.
    EXPECT_NE(text.find("INDEX ASSOCIATION={DRIVE_NUMBER=33 TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE} VALUE=33"),
              std::string::npos);
}

// Without drives and on a controller of the usual limits, the record holds its members alone.
TEST_F(SurfaceStatus, WithoutDrivesOnlyTheMembersArePublished)
{
    // With this flag the current volume gets an association although no drive is attached, so the
    // last check shows that it is made from the number alone.
    withExtendedDriveMaps();
    Bytes bytes = reply();
    putWord(bytes, CURRENT_VOLUME, 3);
    run(bytes);
    const DumpRecord record = structure();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "SURFACE_STATUS");
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_SIZE), "1536");
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        EXPECT_EQ(std::string((*child)->first.view()), Names::ATTR_NAME_MEMBER);
        EXPECT_EQ(TestSupport::childCount(*child), 0u) << keyOf(*child, Names::ATTR_NAME_NAME);
    }
    EXPECT_TRUE(explicitMembers().empty());
    EXPECT_EQ(keyOf(member("wCurrentVolume"), Names::ATTR_NAME_ASSOCIATION),
              "{DRIVE_NUMBER=3 TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE}");
}

// Each per-logical-drive array gets an entry for each existing drive within its length.
struct LogicalRow {
    const char* member;
    // Expected drive numbers in the form indexesOf() gives, joined by single spaces.
    const char* indexes;
};

// GoogleTest finds this through the argument's namespace and prints the member name in its
// messages; otherwise the row would appear as raw bytes.
void PrintTo(const LogicalRow& row, std::ostream* out)
{
    *out << row.member;
}

class SurfaceStatusLogicalRows : public SurfaceStatus, public ::testing::WithParamInterface<LogicalRow> {};

TEST_P(SurfaceStatusLogicalRows, IndexTheExistingLogicalDrives)
{
    // The drives go in unsorted and their entries are expected in ascending order. Physical drive
    // 1 must not show up among them.
    addLogicalDrives({40, 0, 8, 2, 7});
    addPhysicalDrives({1});
    run(reply());
    EXPECT_EQ(indexesOf(GetParam().member), GetParam().indexes);
    EXPECT_EQ(firstEntryOf(GetParam().member),
              "INDEX ASSOCIATION={DRIVE_NUMBER=0 TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE} VALUE=0\n");
}

// pdwInconsistentBlock is the shorter array: it takes 7 but not 8, while the other rows take 8 as
// well. Drive 40 is past all of them.
INSTANTIATE_TEST_SUITE_P(
    Arrays, SurfaceStatusLogicalRows,
    ::testing::Values(LogicalRow{"pdwInconsistentBlock", "0 2 7"}, LogicalRow{"pdwSurfaceAnalysisPassTime", "0 2 7 8"},
                      LogicalRow{"pdwSurfaceAnalysisPassCount", "0 2 7 8"}, LogicalRow{"pwControllerResets", "0 2 7 8"},
                      LogicalRow{"pdwBlocksReassigned", "0 2 7 8"}, LogicalRow{"pdwBigInconsistentBlock", "0 2 7 8"}));

// The 32-entry current-block array is indexed by drive index, the 128-entry one by device
// number.
struct PhysicalRowCase {
    const char* title;
    // Text of the controller's drives-per-port attribute; null leaves the attribute unpublished.
    const char* drivesPerPort;
    const char* currentBlock;
    // Text of the second entry, device 16 in both cases, which shows device number and index side
    // by side.
    const char* secondEntry;
};

void PrintTo(const PhysicalRowCase& c, std::ostream* out)
{
    *out << c.title;
}

class SurfaceStatusPhysicalRows : public SurfaceStatus, public ::testing::WithParamInterface<PhysicalRowCase> {};

TEST_P(SurfaceStatusPhysicalRows, IndexTheExistingPhysicalDrives)
{
    const PhysicalRowCase& c = GetParam();
    if (c.drivesPerPort != nullptr) {
        controller->PublishAttribute(
            Core::Attribute(Interface::StorageMod::ArrayController::ATTR_NAME_DRIVES_PER_PORT, c.drivesPerPort));
    }
    // Device 200 is past the 128-entry array and is expected in neither. Logical drive 0 would
    // show as a surplus entry if the two kinds were mixed.
    addPhysicalDrives({17, 0, 16, 200});
    addLogicalDrives({0});
    run(reply());
    EXPECT_EQ(indexesOf("pdwCurrentBlock"), c.currentBlock);
    const DumpRecord entries = member("pdwCurrentBlock");
    ASSERT_GE(TestSupport::childCount(entries), 2u);
    EXPECT_EQ(TestSupport::treeText(*std::next(entries->BeginAttribute())), c.secondEntry);
    EXPECT_EQ(indexesOf("pdwBigCurrentBlock"), "0 16 17");
    EXPECT_EQ(firstEntryOf("pdwBigCurrentBlock"), "INDEX ASSOCIATION={DEVICE_NUMBER=0} VALUE=0\n");
}

// With 16 drives per port, devices 0, 16 and 17 are expected at indexes 0, 7 and 8; without the
// attribute the index equals the device number. The 128-entry array is the same in both cases.
INSTANTIATE_TEST_SUITE_P(
    DrivesPerPort, SurfaceStatusPhysicalRows,
    ::testing::Values(PhysicalRowCase{"sixteen", "16", "0 7 8", "INDEX ASSOCIATION={DEVICE_NUMBER=16} VALUE=7\n"},
                      PhysicalRowCase{"absent", nullptr, "0 16 17", "INDEX ASSOCIATION={DEVICE_NUMBER=16} VALUE=16\n"}),
    [](const auto& info) { return std::string(info.param.title); });

// The current volume names its logical drive, existing or not, only on a controller with the
// extended drive maps; its generic keys stay.
TEST_F(SurfaceStatus, TheCurrentVolumeNamesItsLogicalDrive)
{
    // The plain state has to come first, because the flag stays on the controller once it is set.
    for (const bool extended : {false, true}) {
        // No drive is attached, so neither number belongs to an existing one. 0xFFFF has to come
        // out as DRIVE_NUMBER=65535 and not as a missing association.
        for (const std::uint16_t volume : {std::uint16_t{3}, std::uint16_t{0xFFFF}}) {
            // structure() expects a single child, so each of the four dumps gets a parent of its
            // own.
            parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
            if (extended) {
                withExtendedDriveMaps();
            }
            Bytes bytes = reply();
            putWord(bytes, CURRENT_VOLUME, volume);
            run(bytes);
            const DumpRecord entry = member("wCurrentVolume");
            const std::string expected =
                extended ? "{DRIVE_NUMBER=" + std::to_string(volume) + " TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE}"
                         : "<none>";
            EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_ASSOCIATION), expected) << volume;
            EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_OFFSET), "1390");
            EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_SIZE), "2");
            EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_TYPE), "WORD");
            EXPECT_NE(keyOf(entry, Names::ATTR_NAME_VALUE), "<none>");
            EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_META_VALUE), "<none>");
            EXPECT_EQ(TestSupport::childCount(entry), 0u);
        }
    }
}

// A controller of 64 logical drives: the six logical extensions in order behind the members,
// each of 64 elements read from the longer reply; the drives of the extensions' range are
// indexed there, the status extension excepted.
TEST_F(SurfaceStatus, PublishesTheLogicalExtensionsOfALargeController)
{
    device().logicalDriveLimit = 64;
    // Drive 64 is the first number past 64 elements and must get no entry.
    addLogicalDrives({0, 2, 40, 64});
    const Bytes bytes = extendedReply();
    run(bytes);
    ASSERT_EQ(device().sent.size(), 2u) << "the first read learns the reply's length";
    EXPECT_EQ(device().sent.back().request.dataLength, bytes.size());

    const std::vector<std::string> expected = {
        "wExtendedSurfaceAnalysisStatus", "dwExtendedSurfaceAnalysisPassTime", "dwExtendedSurfaceAnalysisPassCount",
        "wExtendedControllerResets",      "dwExtendedBlocksReassigned",        "qwExtendedInconsistentBlock"};
    EXPECT_EQ(explicitMembers(), expected);
    const DumpRecord record = structure();
    auto last = record->EndAttribute();
    // Six steps back from the end must land on the first extension, so no other child may follow
    // them.
    std::advance(last, -6);
    EXPECT_EQ(keyOf(*last, Names::ATTR_NAME_NAME), expected.front()) << "the extensions come last";

    std::size_t at = FIXED_SIZE;
    for (const ExtensionPlace& place : EXTENSIONS) {
        // The reply holds the physical extension too, but that limit was not raised, so no member
        // is expected for it.
        if (!place.logical) {
            continue;
        }
        const DumpRecord entry = member(place.member);
        EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_SIZE), "64") << place.member;
        EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_OFFSET), std::to_string(at)) << place.member;
        EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_TYPE), place.width == 2   ? "WORD []"
                                                       : place.width == 4 ? "DWORD []"
                                                                          : "QWORD []");
        const std::vector<std::string> values = words(keyOf(entry, Names::ATTR_NAME_VALUE));
        ASSERT_EQ(values.size(), 64u) << place.member;
        // Element 40 holds 41, padded to two digits for each byte: 0x0029 for a word, 0x00000029
        // for a double word.
        EXPECT_EQ(values[40], "0x" + std::string(place.width * 2 - 2, '0') + "29") << place.member;
        EXPECT_EQ(indexesOf(place.member), place.offsetField == 1394 ? "" : "0 2 40") << place.member;
        at += 64 * place.width;
    }
    EXPECT_EQ(firstEntryOf("qwExtendedInconsistentBlock"),
              "INDEX ASSOCIATION={DRIVE_NUMBER=0 TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE} VALUE=0\n");
}

// A controller of 256 physical drives: the current blocks as 64-bit numbers of every device
// number, indexed by device number.
TEST_F(SurfaceStatus, PublishesTheCurrentBlocksOfALargeController)
{
    device().physicalDriveLimit = 256;
    // This attribute shifts the indexes of the 32-entry array, but in the extension device 200
    // must keep index 200.
    controller->PublishAttribute(
        Core::Attribute(Interface::StorageMod::ArrayController::ATTR_NAME_DRIVES_PER_PORT, "16"));
    // Device 300 is past the 256 elements of the extension, and 200 is past the 128 of
    // pdwBigCurrentBlock, which therefore lists 3 alone.
    addPhysicalDrives({3, 200, 300});
    const Bytes bytes = extendedReply();
    run(bytes);
    EXPECT_EQ(explicitMembers(), std::vector<std::string>{"qwExtendedCurrentBlock"});
    const DumpRecord entry = member("qwExtendedCurrentBlock");
    EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_SIZE), "256");
    std::uint32_t offset = 0;
    // Copied out because 1418 is no multiple of four, so a direct 32-bit read there could be
    // misaligned.
    std::memcpy(&offset, bytes.data() + 1418, sizeof offset);
    EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_OFFSET), std::to_string(offset));
    EXPECT_EQ(keyOf(entry, Names::ATTR_NAME_TYPE), "QWORD []");
    const std::vector<std::string> values = words(keyOf(entry, Names::ATTR_NAME_VALUE));
    ASSERT_EQ(values.size(), 256u);
    EXPECT_EQ(values[255], "0x0000000000000000");
    EXPECT_EQ(values[200], "0x00000000000000C9");
    EXPECT_EQ(indexesOf("qwExtendedCurrentBlock"), "3 200");
    EXPECT_EQ(firstEntryOf("qwExtendedCurrentBlock"), "INDEX ASSOCIATION={DEVICE_NUMBER=3} VALUE=3\n");
    EXPECT_EQ(indexesOf("pdwBigCurrentBlock"), "3");
}

// Limits of exactly 32 and 128 (or the 0 a controller reports, which counts as those) keep the
// fixed arrays alone, whatever the offset fields hold.
TEST_F(SurfaceStatus, UsualLimitsPublishNoExtension)
{
    // The limits are high while the reply is built, which gives it valid offset fields, and are
    // lowered before the dump. The extensions can then be missing only because of the limits.
    device().logicalDriveLimit = 64;
    device().physicalDriveLimit = 256;
    const Bytes bytes = extendedReply();
    device().logicalDriveLimit = 32;
    device().physicalDriveLimit = 128;
    run(bytes);
    EXPECT_TRUE(explicitMembers().empty());
}

// Offset fields that do not place an extension within the reply: that extension is left out,
// the others stay. An offset past the whole structure makes the reply no surface record: its
// error record stands in its place.
struct HostileOffset {
    const char* title;
    // The value 1 is not written as it stands: the test turns it into the reply's size less 100,
    // which is known only once the reply is built.
    std::uint32_t offset;
    // True where an error record replaces the whole reply, false where only the one extension is
    // missing.
    bool refused;
};

void PrintTo(const HostileOffset& c, std::ostream* out)
{
    *out << c.title;
}

class SurfaceStatusHostileOffsets : public SurfaceStatus, public ::testing::WithParamInterface<HostileOffset> {};

TEST_P(SurfaceStatusHostileOffsets, LeaveOutTheExtensionTheyPointAt)
{
    device().logicalDriveLimit = 64;
    device().physicalDriveLimit = 256;
    addLogicalDrives({1});
    Bytes bytes = extendedReply();
    // The reply has 5120 bytes here, so the offset becomes 5020. That lies inside the reply, but
    // the array's 256 bytes would end at 5276.
    const std::uint32_t offset =
        GetParam().offset == 1 ? static_cast<std::uint32_t>(bytes.size() - 100) : GetParam().offset;
    putDWord(bytes, 1398, offset);
    run(bytes);
    EXPECT_EQ(keyOf(member("dwExtendedSurfaceAnalysisPassTime"), Names::ATTR_NAME_SIZE), "<none>");
    if (GetParam().refused) {
        const auto first = structure()->BeginAttribute();
        ASSERT_NE(first, structure()->EndAttribute());
        EXPECT_EQ(std::string((*first)->first.view()), Names::ATTR_NAME_ERROR);
        return;
    }
    // Seven extensions less the one with the bad offset; the array behind it still gets its entry
    // for drive 1.
    EXPECT_EQ(explicitMembers().size(), 6u);
    EXPECT_EQ(indexesOf("dwExtendedSurfaceAnalysisPassCount"), "1");
}

// 0xFFFFFFF0 plus the array's 256 bytes is 0xF0 in 32 bits, so an end computed in that width would
// seem to lie inside the reply.
INSTANTIATE_TEST_SUITE_P(Offsets, SurfaceStatusHostileOffsets,
                         ::testing::Values(HostileOffset{"zero", 0, false}, HostileOffset{"reaching_past_the_end", 1, false},
                                           HostileOffset{"past_the_end", 100000, true},
                                           HostileOffset{"wrapping_around", 0xFFFFFFF0u, true}),
                         [](const auto& info) { return std::string(info.param.title); });

// A device that claims far more drives than its reply holds: nothing is read past the reply.
TEST_F(SurfaceStatus, HugeLimitsReadNothingPastTheReply)
{
    device().logicalDriveLimit = 64;
    device().physicalDriveLimit = 256;
    const Bytes bytes = extendedReply();
    // The reply was built with 5120 bytes. At 65535 elements even the narrowest array would need
    // 131070, so no extension fits, wherever its offset points.
    device().logicalDriveLimit = 0xFFFF;
    device().physicalDriveLimit = 0xFFFF;
    addLogicalDrives({0});
    run(bytes);
    EXPECT_TRUE(explicitMembers().empty());
    EXPECT_EQ(indexesOf("pdwSurfaceAnalysisPassTime"), "0");
}

// A short reply leaves the rest of the buffer zero: the members all read, none of them stale.
TEST_F(SurfaceStatus, AShortReplyReadsAsZeros)
{
    withExtendedDriveMaps();
    Bytes full = reply();
    putWord(full, CURRENT_VOLUME, 5);
    run(full);
    parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
    // A new script replaces the old one, so the next read gets the short reply.
    device().script = TestSupport::ReplyScript();
    // One hundred bytes end long before the current volume at 1390, so a 5 there could only be
    // left over from the first dump.
    run(Bytes(100, 0));
    EXPECT_EQ(keyOf(structure(), Names::ATTR_NAME_SIZE), "1536");
    EXPECT_EQ(keyOf(member("wCurrentVolume"), Names::ATTR_NAME_VALUE), "0x0000");
    EXPECT_EQ(keyOf(member("wCurrentVolume"), Names::ATTR_NAME_ASSOCIATION),
              "{DRIVE_NUMBER=0 TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE}");
}

// A command interface that is no device of the tree has no drives to index.
TEST_F(SurfaceStatus, ADeviceOutsideTheTreeGetsMembersOnly)
{
    // Attached to nothing, so there is no controller above it from which drives or the identify
    // flag could be taken.
    TestSupport::ScriptedTOLKDevice loose;
    loose.script.add(ScriptedReply::withData(reply()));
    Diagnostics::dumpSurfaceStatus(loose, parent);
    const DumpRecord record = structure();
    EXPECT_GT(TestSupport::childCount(record), 0u);
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        EXPECT_EQ(TestSupport::childCount(*child), 0u);
    }
    EXPECT_EQ(keyOf(member("wCurrentVolume"), Names::ATTR_NAME_ASSOCIATION), "<none>");
}

} // namespace
