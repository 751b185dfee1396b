/*
 * Runs four controller status dumps against a scripted device and checks the record tree each
 * leaves below a diagnostic-data parent. Where the reply's content matters, a test queues it
 * first, then calls the dump and reads the published structure back by member name. One
 * parameterized suite holds what the four have in common: the request sent, the record's shape and
 * the handling of a failed read. A second suite covers the two structures with a flag byte per
 * drive, whose legacy array index becomes a device number by subtracting a base that depends on
 * the owning controller.
 */
#include "diagnostics/ControllerStatusDumps.h"

#include "DumpTreeText.h"
#include "commands/StructureDictionary.h"
#include "diagnostics/DiagnosticTypeProxies.h"
#include "diagnostics/PerDriveFlags.h"
#include "diagnostics/StructurePublisher.h"
#include "interface/DiagnosticRecordNames.h"
#include "schema/ArrayController.h"
#include "tests/stovane/commands/ScriptedDevices.h"
#include "tests/stovane/schema/SchemaTestDevices.h"
#include "support/ByteFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using TestSupport::putDWord;
using TestSupport::putWord;

namespace Names = Interface::DiagnosticMod::AttributeComposite;
using Bytes = std::vector<std::uint8_t>;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;
using TestSupport::ScriptedReply;
using TestSupport::ScriptedTOLKDevice;

using Dump = void (*)(TOLKDevice&, const DumpRecord&);

std::string keyOf(const DumpRecord& record, const char* key)
{
    const AttributeMap map = Diagnostics::recordMap(*record);
    const auto found = map.find(Common::string(key));
    return found == map.end() ? "<none>" : TestSupport::valueText(found->second);
}

// Gives each test its own device and empty parent record, while the dictionary and the type
// proxies are set up once per suite, before the first dump.
class StatusDumps : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
        Diagnostics::registerDiagnosticTypeProxies();
    }

    // Hands back the record that a single dump has left below the parent. The count check does not
    // stop the test, so call this only after a dump: with no child, the iterator dereferenced next
    // would be the end one.
    DumpRecord structure() const
    {
        EXPECT_EQ(TestSupport::childCount(parent), 1u);
        return *parent->BeginAttribute();
    }

    DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
    ScriptedTOLKDevice device;
};

struct FailureCase {
    const char* structure;
    Dump dump;
    std::uint8_t opcode;
};

// GoogleTest finds this overload by its argument type and prints the structure name in failure
// output instead of the raw bytes of the case.
void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.structure;
}

class EveryStatusDump : public StatusDumps, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(EveryStatusDump, PublishesOneRecordOfMembersOnly)
{
    // No reply is scripted here, so the device's default answer must be enough for a record
    // without errors.
    const FailureCase& c = GetParam();
    c.dump(device, parent);
    ASSERT_EQ(device.sent.size(), 1u);
    EXPECT_EQ(device.sent.front().request.opcode, c.opcode);
    const DumpRecord record = structure();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), c.structure);
    EXPECT_NE(keyOf(record, Names::ATTR_NAME_SIZE), "<none>");
    // Without this check an empty record would pass, because the loop below would not run.
    ASSERT_GT(TestSupport::childCount(record), 0u);
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        const std::string kind((*child)->first.view());
        EXPECT_TRUE(kind == Names::ATTR_NAME_MEMBER || kind == Names::ATTR_NAME_MEMBER_STRUCTURE) << kind;
        // A plain member must be a leaf here: index records hang below a flag array only when one
        // of its bytes is set.
        EXPECT_EQ(TestSupport::childCount(*child) == 0 || kind == Names::ATTR_NAME_MEMBER_STRUCTURE, true);
    }
}

TEST_P(EveryStatusDump, PublishesOnlyTheErrorOfAFailedRead)
{
    const FailureCase& c = GetParam();
    ScriptedReply failure = ScriptedReply::checkCondition(0x05, 0x24);
    // The failed reply still carries 2048 bytes of 0xFF. A dump that decoded them would publish
    // members and set flags, and the loop below accepts nothing but error records.
    failure.data = Bytes(2048, 0xFF);
    device.script.add(failure);
    c.dump(device, parent);
    const DumpRecord record = structure();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), c.structure);
    ASSERT_GT(TestSupport::childCount(record), 0u);
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        EXPECT_EQ(std::string((*child)->first.view()), Names::ATTR_NAME_ERROR);
    }
}

TEST_P(EveryStatusDump, TwoDumpsStandSideBySide)
{
    const FailureCase& c = GetParam();
    // Both dumps go below the same parent, where the second must neither replace the first nor
    // merge with it. structure() cannot be used here because it expects a single child.
    c.dump(device, parent);
    c.dump(device, parent);
    ASSERT_EQ(TestSupport::childCount(parent), 2u);
    auto first = parent->BeginAttribute();
    auto second = std::next(first);
    EXPECT_EQ(TestSupport::treeText(*first), TestSupport::treeText(*second));
}

INSTANTIATE_TEST_SUITE_P(Controller, EveryStatusDump,
                         ::testing::Values(FailureCase{"MNP_STATUS", Diagnostics::dumpMNPStatus, 0x72},
                                           FailureCase{"SUBSYSTEM_PARAMETERS", Diagnostics::dumpSubsystemParameters, 0x66},
                                           FailureCase{"SENSE_MNP_VIOLATIONS", Diagnostics::dumpSenseMNPViolations, 0xA3},
                                           FailureCase{"MAINTENANCE_OPERATION", Diagnostics::dumpMaintenanceOperation, 0x17}));

// The subsystem parameters tie the two revision texts to the controller attributes.
TEST_F(StatusDumps, SubsystemParametersGiveTheRevisionsTheirMeaning)
{
    Bytes reply(1600, 0);
    // Four characters go in without a terminator; the buffer's own zero byte at 1228 ends the
    // text.
    std::memcpy(reply.data() + 1224, "1.50", 4);
    device.script.add(ScriptedReply::withData(reply));
    Diagnostics::dumpSubsystemParameters(device, parent);
    const DumpRecord firmware = Diagnostics::findStructureMember(structure(), "sHBAFirmwareRev");
    EXPECT_EQ(keyOf(firmware, Names::ATTR_NAME_META_VALUE), "QUOLVE_HBA_FIRMWARE_REV>1.50");
    // The revision gets a meaning without a status, unlike the violation bits further down, which
    // carry a warning.
    EXPECT_EQ(keyOf(firmware, Names::ATTR_NAME_STATUS), "<none>");
    EXPECT_EQ(keyOf(firmware, Names::ATTR_NAME_OFFSET), "1224");
    EXPECT_EQ(keyOf(firmware, Names::ATTR_NAME_SIZE), "16");
    EXPECT_EQ(keyOf(firmware, Names::ATTR_NAME_TYPE), "BYTE []");
    const DumpRecord rom = Diagnostics::findStructureMember(structure(), "sHBAModeOptionROMRev");
    // The second text starts at 1240, right after the 16 bytes of the first. It is all zero here,
    // so nothing follows the separator.
    EXPECT_EQ(keyOf(rom, Names::ATTR_NAME_META_VALUE), "QUOLVE_HBA_MODE_OPTION_ROM_REV>");
}

// A revision without a zero byte runs on into the next bytes, but never past the reply.
TEST_F(StatusDumps, SubsystemRevisionTextStopsAtTheReplysEnd)
{
    Bytes reply(1600, 0);
    // 1600 - 1240 = 360 letters fill the reply up to its last byte, so only the reply's length can
    // end the text.
    std::memset(reply.data() + 1240, 'A', 1600 - 1240);
    device.script.add(ScriptedReply::withData(reply));
    Diagnostics::dumpSubsystemParameters(device, parent);
    const DumpRecord rom = Diagnostics::findStructureMember(structure(), "sHBAModeOptionROMRev");
    EXPECT_EQ(keyOf(rom, Names::ATTR_NAME_META_VALUE), "QUOLVE_HBA_MODE_OPTION_ROM_REV>" + std::string(1600 - 1240, 'A'));
}

// One structure of one flag byte per drive: where the legacy array and the offset field lie.
struct FlagArrayCase {
    const char* title;
    Dump dump;
    // First byte of the legacy array. In both cases the offset field lies 256 bytes further on: 0
    // and 256, 8 and 264.
    std::size_t legacyOffset;
    // Position of the 16-bit field that tells where in the reply the extended array starts; a
    // value of 0 means there is none.
    std::size_t offsetField;
    // Position of the 32-bit field that reply() fills with the length of the whole reply.
    std::size_t sizeField;
    const char* legacyMember;
    const char* extendedMember;
    // Entries made for a byte of 0x07 at index 3 (base 128, so device number 65411).
    std::string threeBits;
};

void PrintTo(const FlagArrayCase& c, std::ostream* out)
{
    *out << c.title;
}

// 3 - 128 = -125, which wraps to 65411 in 16 bits. Bit 2 of 0x07 is set too, but it has no meaning
// among the violation flags and so leaves no record.
const std::string VIOLATIONS_OF_0x07 =
    "INDEX ASSOCIATION={DEVICE_NUMBER=65411} VALUE=3\n"
    "  BIT_POSITION META_VALUE=THRESHOLD_VIOLATION_FLAG>ATTR_VALUE_THRESHOLD_VIOLATION_FLAG_EXCEEDED_SINCE_POWER "
    "STATUS=ATTR_VALUE_STATUS_WARNING VALUE=0\n"
    "  BIT_POSITION META_VALUE=THRESHOLD_VIOLATION_FLAG>ATTR_VALUE_THRESHOLD_VIOLATION_FLAG_EXCEEDED_SINCE_FACTORY "
    "STATUS=ATTR_VALUE_STATUS_WARNING VALUE=1\n";
// Here each of the three bits has a meaning, and none of them carries a status.
const std::string MAINTENANCE_OF_0x07 =
    "INDEX ASSOCIATION={DEVICE_NUMBER=65411} VALUE=3\n"
    "  BIT_POSITION META_VALUE=MAINTENANCE_FLAGS>ATTR_VALUE_MAINTENANCE_FLAGS_BLINKING VALUE=0\n"
    "  BIT_POSITION META_VALUE=MAINTENANCE_FLAGS>ATTR_VALUE_MAINTENANCE_FLAGS_POWER_SUPPLY_LOAD_TEST_A_RUNNING VALUE=1\n"
    "  BIT_POSITION META_VALUE=MAINTENANCE_FLAGS>ATTR_VALUE_MAINTENANCE_FLAGS_POWER_SUPPLY_LOAD_TEST_B_RUNNING VALUE=2\n";

// Each test runs once per flag structure. The case supplies positions and member names, so a test
// body stays the same for either layout.
class PerDriveFlagDump : public StatusDumps, public ::testing::WithParamInterface<FlagArrayCase> {
protected:
    // A zeroed reply with only the size field filled, holding the reply's true length. The tests
    // then set just the byte or field they are about.
    Bytes reply(std::size_t size = 512) const
    {
        Bytes bytes(size, 0);
        putDWord(bytes, GetParam().sizeField, static_cast<std::uint32_t>(size));
        return bytes;
    }

    // The reply has to be queued before the dump, which sends its request during the call.
    void run(const Bytes& bytes)
    {
        device.script.add(ScriptedReply::withData(bytes));
        GetParam().dump(device, parent);
    }
};

TEST_P(PerDriveFlagDump, PublishesEachSetBitOfALegacyElement)
{
    const FlagArrayCase& c = GetParam();
    Bytes bytes = reply();
    bytes[c.legacyOffset + 3] = 0x07;
    run(bytes);
    EXPECT_EQ(TestSupport::memberChildrenText(structure(), c.legacyMember), c.threeBits);
}

// Without the SAS features or small maps, legacy element i stands for device number i - 128.
TEST_P(PerDriveFlagDump, NumbersLegacyElementsFromTheBase)
{
    const FlagArrayCase& c = GetParam();
    Bytes bytes = reply();
    // 130 - 128 = 2. Bit 7 has no meaning in either structure, yet the non-zero byte still gets
    // its index record, without bit records below it.
    bytes[c.legacyOffset + 130] = 0x80;
    run(bytes);
    EXPECT_EQ(TestSupport::memberChildrenText(structure(), c.legacyMember), "INDEX ASSOCIATION={DEVICE_NUMBER=2} VALUE=130\n");
}

TEST_P(PerDriveFlagDump, ZeroBytesPublishNothing)
{
    run(reply());
    EXPECT_EQ(TestSupport::memberChildrenText(structure(), GetParam().legacyMember), "");
    // Looking up a member that was left out gives a record that can still be dereferenced; its
    // empty name marks it as not found.
    EXPECT_EQ(Diagnostics::findStructureMember(structure(), GetParam().extendedMember)->first.view(), "");
}

// Above 128 drives the extended array follows the offset field, numbered from 0.
TEST_P(PerDriveFlagDump, PublishesTheExtendedArrayOfALargeController)
{
    const FlagArrayCase& c = GetParam();
    // The limit must exceed 128 for the extended array to be published, and it sets the number of
    // flag bytes, 512 here.
    device.physicalDriveLimit = 512;
    // 812 = 300 + 512, so the array ends exactly with the reply and none of it is cut.
    Bytes bytes = reply(812);
    putWord(bytes, c.offsetField, 300);
    bytes[300 + 400] = 0x01;
    run(bytes);
    const DumpRecord extended = Diagnostics::findStructureMember(structure(), c.extendedMember);
    EXPECT_EQ(keyOf(extended, Names::ATTR_NAME_SIZE), "512");
    EXPECT_EQ(keyOf(extended, Names::ATTR_NAME_OFFSET), "300");
    EXPECT_EQ(keyOf(extended, Names::ATTR_NAME_TYPE), "BYTE []");
    // Each byte prints as four characters, such as 0x00, with a blank between neighbours: 512 * 5
    // - 1 = 2559.
    EXPECT_EQ(keyOf(extended, Names::ATTR_NAME_VALUE).size(), 512u * 5 - 1);
    const std::string entries = TestSupport::memberChildrenText(structure(), c.extendedMember);
    // Only the index line is compared, since the text for bit 0 below it differs between the two
    // structures.
    EXPECT_EQ(entries.substr(0, entries.find('\n') + 1), "INDEX ASSOCIATION={DEVICE_NUMBER=400} VALUE=400\n");
}

// An offset field that points near or past the reply's end: the array is cut there, or left out.
TEST_P(PerDriveFlagDump, KeepsTheExtendedArrayInsideTheReply)
{
    const FlagArrayCase& c = GetParam();
    device.physicalDriveLimit = 256;
    // Of the 512 reply bytes, offset 500 leaves 12 for the array, 512 leaves none and 0xFFFF lies
    // far outside. At offset 0 all 256 bytes would fit, yet the array is left out, because a zero
    // offset stands for no array.
    for (const std::uint16_t offset : {std::uint16_t{500}, std::uint16_t{512}, std::uint16_t{0xFFFF}, std::uint16_t{0}}) {
        // Each offset needs a fresh parent, because structure() expects one child.
        parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
        Bytes bytes = reply();
        putWord(bytes, c.offsetField, offset);
        run(bytes);
        const DumpRecord extended = Diagnostics::findStructureMember(structure(), c.extendedMember);
        EXPECT_EQ(keyOf(extended, Names::ATTR_NAME_SIZE), offset == 500 ? "12" : "<none>") << offset;
    }
}

TEST_P(PerDriveFlagDump, LeavesOutTheExtendedArrayUpTo128Drives)
{
    const FlagArrayCase& c = GetParam();
    Bytes bytes = reply();
    // The offset and a set byte are both in place, so only the drive limit, left at the device's
    // default, can keep the array out.
    putWord(bytes, c.offsetField, 300);
    bytes[300] = 0x01;
    run(bytes);
    EXPECT_EQ(Diagnostics::findStructureMember(structure(), c.extendedMember)->first.view(), "");
}

// The numbers are legacy offset, offset field and size field. The titles become part of the test
// names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Structures, PerDriveFlagDump,
    ::testing::Values(FlagArrayCase{"violations", Diagnostics::dumpSenseMNPViolations, 0, 256, 260,
                                    "pbThresholdViolationFlags", "bExtendedThresholdViolationFlags",
                                    VIOLATIONS_OF_0x07},
                      FlagArrayCase{"maintenance", Diagnostics::dumpMaintenanceOperation, 8, 264, 268,
                                    "pbMaintenanceFlags", "bExtendedMaintenanceFlags", MAINTENANCE_OF_0x07}),
    [](const auto& info) { return std::string(info.param.title); });

// A drive below an array controller: the controller's kind decides the base.
class DeviceNumberBase : public ::testing::TestWithParam<std::tuple<bool, bool, std::uint16_t>> {};

TEST_P(DeviceNumberBase, FollowsTheOwningController)
{
    const auto [sas, small, base] = GetParam();
    auto root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<Schema::ArrayController> controller(new Schema::ArrayController(0x4000, 0, 32, 128, "ctrl"));
    IDENTIFY_CONTROLLER identify{};
    auto* bytes = reinterpret_cast<std::uint8_t*>(&identify);
    // Bit 7 of byte 41 works inverted. The zeroed structure already reads as a small-map
    // controller, so the bit has to be set for the other kind.
    bytes[41] = small ? 0 : 0x80;
    bytes[145] = sas ? 0x20 : 0;
    controller->setIdentifyFlags(identify);
    SchemaTest::Attach(*root, controller);
    auto drive = SchemaTest::Attach(*controller, SchemaTest::Make<SchemaTest::Controller>("drive"));
    EXPECT_EQ(Diagnostics::deviceNumberBase(controller), base);

    // The dump reaches the same controller from the drive's own command interface.
    const bool profiling = false;
    // This suite does not build on StatusDumps, so it loads the dictionary itself before dumping.
    initializeStructureDictionary(&profiling);
    Bytes reply(512, 0);
    // Element 5 gives device number 5 with base 0; with base 128 it gives 5 - 128 = -123, wrapped
    // to 65413. The size field stays zero here, and the legacy array is published all the same.
    reply[5] = 0x80;
    SchemaTest::TolkChannel(*drive).script.add(ScriptedReply::withData(reply));
    DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
    Diagnostics::dumpSenseMNPViolations(*drive, parent);
    EXPECT_EQ(TestSupport::memberChildrenText(*parent->BeginAttribute(), "pbThresholdViolationFlags"),
              "INDEX ASSOCIATION={DEVICE_NUMBER=" + std::to_string(static_cast<std::uint16_t>(5 - base)) + "} VALUE=5\n");
}

// The base is 128 only when the controller has neither property; either one alone brings it to 0.
INSTANTIATE_TEST_SUITE_P(Kinds, DeviceNumberBase,
                         ::testing::Values(std::make_tuple(true, false, std::uint16_t{0}),
                                           std::make_tuple(false, true, std::uint16_t{0}),
                                           std::make_tuple(true, true, std::uint16_t{0}),
                                           std::make_tuple(false, false, std::uint16_t{128})));

} // namespace
