/*
 * Feeds scripted 512-byte replies to the dump of the redundant controller parameters and checks
 * the decorations it adds to the structure's members. The fixture builds a root, a controller and
 * the logical drives a test needs; dump() queues a reply on the controller's command channel, runs
 * the dump into parent and returns the one record it added. One group of tests covers the mode,
 * status and slot flags as text, the others the maps that tell which slot owns a logical drive.
 * Since parent collects what is dumped, a test that dumps twice must replace it in between.
 */
#include "diagnostics/RedundantControllerParametersDump.h"

#include "DumpTreeText.h"
#include "commands/StructureDictionary.h"
#include "diagnostics/DiagnosticTypeProxies.h"
#include "diagnostics/StructurePublisher.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/schema/SchemaTestDevices.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
using Bytes = std::vector<std::uint8_t>;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;
using TestSupport::ScriptedReply;

// The members whose decorations are compared, in the order in which decorated() joins their text;
// the expected strings below follow the same order.
constexpr const char* DECORATED[] = {"bSupportedControllerModes", "bCurrentControllerMode", "bControllerStatus",
                                     "bRedundantFailureReason",   "bSlotControlFlags",      "wMoreSlotControlFlags"};

// Each member's line and its decorations, short names, without the generic keys.
std::string decorations(const DumpRecord& structure, const char* member)
{
    const DumpRecord entry = Diagnostics::findStructureMember(structure, member);
    AttributeMap map = Diagnostics::recordMap(*entry);
    std::string text = member;
    // The order of the two keys is fixed here, so the text does not depend on how the map sorts
    // them. A key that is absent adds nothing.
    for (const char* key : {Names::ATTR_NAME_META_VALUE, Names::ATTR_NAME_STATUS}) {
        const auto found = map.find(Common::string(key));
        if (found != map.end()) {
            text += " " + TestSupport::shortName(key) + "=" + TestSupport::valueText(found->second);
        }
    }
    text += "\n";
    // Child records follow indented below the member line. A member without decorations is thus
    // just its name, which is how the cases express that nothing was added.
    for (auto child = entry->BeginAttribute(); child != entry->EndAttribute(); ++child) {
        TestSupport::appendTreeText(**child, "  ", text);
    }
    return text;
}

// An array controller with logical drives of the given number texts; the dump is sent through
// the controller's own scripted command interface.
class RedundantParameters : public ::testing::Test {
protected:
    // Runs before the first test of each suite. RedundancyModes inherits it and is a suite of its
    // own, so both calls happen more than once in a full run.
    static void SetUpTestSuite()
    {
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
        Diagnostics::registerDiagnosticTypeProxies();
    }

    void SetUp() override
    {
        controller->PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                                     Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
        SchemaTest::Attach(*root, controller);
    }

    void addLogicalDrive(const char* number)
    {
        namespace LogicalDrive = Interface::StorageMod::LogicalDrive;
        // The number is passed as text and published unchanged, which lets a test create a drive
        // whose number has a leading zero.
        auto drive = SchemaTest::Make<SchemaTest::PlainLeaf>(number);
        drive->PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                                LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
        drive->PublishAttribute(Core::Attribute(LogicalDrive::ATTR_NAME_DRIVE_NUMBER, number));
        SchemaTest::Attach(*controller, drive);
    }

    DumpRecord dump(const Bytes& reply)
    {
        // One reply is queued for each dump, so it must be in the script before the dump is
        // started.
        SchemaTest::TolkChannel(*controller).script.add(ScriptedReply::withData(reply));
        Diagnostics::dumpRedundantControllerParameters(*controller, parent);
        // Exactly one new record is expected, which holds only if parent was empty before the
        // call.
        EXPECT_EQ(TestSupport::childCount(parent), 1u);
        return *parent->BeginAttribute();
    }

    std::string decorated(const DumpRecord& structure) const
    {
        std::string text;
        for (const char* member : DECORATED) {
            text += decorations(structure, member);
        }
        return text;
    }

    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<SchemaTest::Controller> controller = SchemaTest::Make<SchemaTest::Controller>("ctrl");
    DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
};

struct ModeCase {
    const char* title;
    std::uint8_t supported;
    std::uint8_t mode;
    std::uint8_t status;
    std::uint8_t reason;
    std::uint8_t slotControl;
    std::uint8_t moreSlotControl;
    std::string expected;
};

void PrintTo(const ModeCase& c, std::ostream* out)
{
    *out << c.title;
}

class RedundancyModes : public RedundantParameters, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RedundancyModes, DecorateTheMembersOfThePair)
{
    const ModeCase& c = GetParam();
    // The bytes not set stay zero, among them the ownership maps and the offsets of the extended
    // maps, so those play no part in these cases. Modes and status take the first four bytes, the
    // slot flags bytes 8 and 114.
    Bytes reply(512, 0);
    reply[0] = c.supported;
    reply[1] = c.mode;
    reply[2] = c.status;
    reply[3] = c.reason;
    reply[8] = c.slotControl;
    reply[114] = c.moreSlotControl;
    EXPECT_EQ(decorated(dump(reply)), c.expected);
}

// What slot flags of zero produce. Clear bits are decorated too: bit 0 names the slot and bit 1
// the preferred one, so 0 stands for slot 0 in both, and 0x03 gives the slot 1 names instead.
const std::string SLOT_0 =
    "bSlotControlFlags\n"
    "  BIT_POSITION META_VALUE=SLOT_CONTROL_FLAG>ATTR_VALUE_SLOT_CONTROL_FLAG_SLOT_0_CONTROLLER VALUE=0\n"
    "  BIT_POSITION META_VALUE=SLOT_CONTROL_FLAG>ATTR_VALUE_SLOT_CONTROL_FLAG_SLOT_0_CONTROLLER_PREFERRED_AT_POWER "
    "VALUE=1\n";

// Mode 0 hides a status of 0x0F, while 0x10, a mode without a name, still shows it. Mode 0x0B is
// bits 0, 1 and 3, each with its own record. Slot control bit 7 is decorated only if the supported
// modes contain 0x08, and the further flags only if bit 7 is set as well; there, clear bits 0 and
// 1 have meanings of their own.
INSTANTIATE_TEST_SUITE_P(
    Replies, RedundancyModes,
    ::testing::Values(
        ModeCase{"all zero", 0, 0, 0, 0, 0, 0,
                 "bSupportedControllerModes\n"
                 "bCurrentControllerMode META_VALUE=REDUNDANCY_MODE>ATTR_VALUE_REDUNDANCY_MODE_NOT_REDUNDANT\n"
                 "bControllerStatus\n"
                 "bRedundantFailureReason\n" +
                     SLOT_0 + "wMoreSlotControlFlags\n"},
        ModeCase{"not redundant hides the status", 0xE0, 0, 0x0F, 0, 0, 0,
                 "bSupportedControllerModes\n"
                 "bCurrentControllerMode META_VALUE=REDUNDANCY_MODE>ATTR_VALUE_REDUNDANCY_MODE_NOT_REDUNDANT\n"
                 "bControllerStatus\n"
                 "bRedundantFailureReason\n" +
                     SLOT_0 + "wMoreSlotControlFlags\n"},
        ModeCase{"modes and status", 0x07, 0x0B, 0x0F, 7, 0x03, 0,
                 "bSupportedControllerModes\n"
                 "  BIT_POSITION META_VALUE=REDUNDANCY_MODES_SUPPORTED>ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_ACTIVE_STANDBY VALUE=0\n"
                 "  BIT_POSITION META_VALUE=REDUNDANCY_MODES_SUPPORTED>ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_PRIMARY_SECONDARY VALUE=1\n"
                 "  BIT_POSITION META_VALUE=REDUNDANCY_MODES_SUPPORTED>ATTR_VALUE_SUPPORTS_DISABLE_OTHER_CONTROLLER_TRUE VALUE=2\n"
                 "bCurrentControllerMode\n"
                 "  BIT_POSITION META_VALUE=REDUNDANCY_MODE>ATTR_VALUE_REDUNDANCY_MODE_ACTIVE_STANDBY VALUE=0\n"
                 "  BIT_POSITION META_VALUE=REDUNDANCY_MODE>ATTR_VALUE_REDUNDANCY_MODE_PRIMARY_SECONDARY VALUE=1\n"
                 "  BIT_POSITION META_VALUE=REDUNDANCY_MODE>ATTR_VALUE_REDUNDANCY_MODE_ASYMMETRICAL_ACTIVE_ACTIVE VALUE=3\n"
                 "bControllerStatus\n"
                 "  BIT_POSITION META_VALUE=CONTROLLER_STATUS>ATTR_VALUE_CONTROLLER_STATUS_LOCATION_INTERNAL VALUE=0\n"
                 "  BIT_POSITION META_VALUE=CONTROLLER_STATUS>ATTR_VALUE_CONTROLLER_STATUS_REDUNDANT_CONTROLLER_DETECTED VALUE=1\n"
                 "  BIT_POSITION META_VALUE=CONTROLLER_STATUS>ATTR_VALUE_CONTROLLER_STATUS_PREFERRED VALUE=2\n"
                 "  BIT_POSITION META_VALUE=CONTROLLER_STATUS>ATTR_VALUE_CONTROLLER_STATUS_REALLY_ASYMMETRICAL_ACTIVE_ACTIVE VALUE=3\n"
                 "bRedundantFailureReason META_VALUE=REDUNDANCY_STATE>ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY "
                 "STATUS=ATTR_VALUE_STATUS_CRITICAL\n"
                 "bSlotControlFlags\n"
                 "  BIT_POSITION META_VALUE=SLOT_CONTROL_FLAG>ATTR_VALUE_SLOT_CONTROL_FLAG_SLOT_1_CONTROLLER VALUE=0\n"
                 "  BIT_POSITION META_VALUE=SLOT_CONTROL_FLAG>ATTR_VALUE_SLOT_CONTROL_FLAG_SLOT_1_CONTROLLER_PREFERRED_AT_POWER VALUE=1\n"
                 "wMoreSlotControlFlags\n"},
        ModeCase{"mode without a meaning still shows the status", 0, 0x10, 0, 200, 0, 0,
                 "bSupportedControllerModes\n"
                 "bCurrentControllerMode\n"
                 "bControllerStatus\n"
                 "  BIT_POSITION META_VALUE=CONTROLLER_STATUS>ATTR_VALUE_CONTROLLER_STATUS_LOCATION_EXTERNAL VALUE=0\n"
                 "bRedundantFailureReason META_VALUE=REDUNDANCY_STATE>ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON "
                 "STATUS=ATTR_VALUE_STATUS_CRITICAL\n" +
                     SLOT_0 + "wMoreSlotControlFlags\n"},
        ModeCase{"active-active flags disabled", 0x08, 0, 0, 0, 0x00, 0x03,
                 "bSupportedControllerModes\n"
                 "  BIT_POSITION META_VALUE=REDUNDANCY_MODES_SUPPORTED>ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_ASYMMETRICAL_ACTIVE_ACTIVE VALUE=3\n"
                 "bCurrentControllerMode META_VALUE=REDUNDANCY_MODE>ATTR_VALUE_REDUNDANCY_MODE_NOT_REDUNDANT\n"
                 "bControllerStatus\n"
                 "bRedundantFailureReason\n" +
                     SLOT_0 +
                     "  BIT_POSITION META_VALUE=SLOT_CONTROL_FLAG>ATTR_VALUE_SLOT_CONTROL_ACTIVE_ACTIVE_FLAGS_DISABLED VALUE=7\n"
                     "wMoreSlotControlFlags\n"},
        ModeCase{"active-active flags enabled", 0x08, 0, 0, 0, 0x80, 0x00,
                 "bSupportedControllerModes\n"
                 "  BIT_POSITION META_VALUE=REDUNDANCY_MODES_SUPPORTED>ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_ASYMMETRICAL_ACTIVE_ACTIVE VALUE=3\n"
                 "bCurrentControllerMode META_VALUE=REDUNDANCY_MODE>ATTR_VALUE_REDUNDANCY_MODE_NOT_REDUNDANT\n"
                 "bControllerStatus\n"
                 "bRedundantFailureReason\n" +
                     SLOT_0 +
                     "  BIT_POSITION META_VALUE=SLOT_CONTROL_FLAG>ATTR_VALUE_SLOT_CONTROL_ACTIVE_ACTIVE_FLAGS_ENABLED VALUE=7\n"
                     "wMoreSlotControlFlags\n"
                     "  BIT_POSITION META_VALUE=SLOT_CONTROL_FLAG>ATTR_VALUE_SLOT_CONTROL_FLAG_ASYMMETRIC_CHANGES_IMPLICIT VALUE=0\n"
                     "  BIT_POSITION META_VALUE=SLOT_CONTROL_FLAG>ATTR_VALUE_SLOT_CONTROL_FLAG_ASYMMETRIC_ACTIVE_ACTIVE_MODE_ENABLED VALUE=1\n"},
        ModeCase{"slot control bit 7 without active-active support", 0, 0, 0, 0, 0x80, 0x03,
                 "bSupportedControllerModes\n"
                 "bCurrentControllerMode META_VALUE=REDUNDANCY_MODE>ATTR_VALUE_REDUNDANCY_MODE_NOT_REDUNDANT\n"
                 "bControllerStatus\n"
                 "bRedundantFailureReason\n" +
                     SLOT_0 + "wMoreSlotControlFlags\n"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "all zero"
        // becomes all_zero. Titles that differ only in punctuation would give the same name, which
        // it rejects as a duplicate.
        std::string name;
        for (const char c : std::string(info.param.title)) {
            // The cast matters because isalnum() is undefined for negative values, which a plain
            // char may hold.
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST_F(RedundantParameters, AFailedReadLeavesOnlyItsErrorRecord)
{
    SchemaTest::TolkChannel(*controller).script.add(ScriptedReply::checkCondition(0x05, 0x20));
    Diagnostics::dumpRedundantControllerParameters(*controller, parent);
    // The record is added even though the command failed; what is below it may only be error
    // records, not members filled from a reply that never came.
    ASSERT_EQ(TestSupport::childCount(parent), 1u);
    const DumpRecord record = *parent->BeginAttribute();
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        EXPECT_EQ(std::string((*child)->first.view()), Names::ATTR_NAME_ERROR);
    }
}

// In these maps the bit position is the drive number, so the number appears both in the
// association and as the value. The slot text is the value of the drive's bit: "1" if set, "0" if
// clear.
std::string ownershipLine(unsigned number, const char* slot)
{
    return "BIT_POSITION ASSOCIATION={DRIVE_NUMBER=" + std::to_string(number) +
           " TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE} META_VALUE=IO_SLOT>" + slot + " VALUE=" + std::to_string(number) + "\n";
}

Bytes activeActive(std::uint32_t current, std::uint32_t preferred)
{
    Bytes reply(512, 0);
    // Only with this mode bit does the dump decorate the ownership maps.
    reply[1] = 0x08;
    for (unsigned index = 0; index < 4; ++index) {
        // Both maps are 32 bits wide and stored low byte first, the current one at 124 and the
        // preferred one at 128. The current map 1 << 5 thus sets byte 124 to 0x20.
        reply[124 + index] = static_cast<std::uint8_t>(current >> (8 * index));
        reply[128 + index] = static_cast<std::uint8_t>(preferred >> (8 * index));
    }
    return reply;
}

TEST_F(RedundantParameters, OwnershipNamesTheSlotOfEachExistingLogicalDrive)
{
    addLogicalDrive("0");
    addLogicalDrive("1");
    addLogicalDrive("07");
    // 0x82 sets bits 1 and 7. Drive 1 is therefore in slot 1 and drive 0 in slot 0, while bit 7
    // gets no line: the only candidate calls itself "07", which does not match the number 7.
    const DumpRecord structure = dump(activeActive(0x82, 0x01));
    EXPECT_EQ(TestSupport::memberChildrenText(structure, "dwCurrentLunOwnership"), ownershipLine(0, "0") + ownershipLine(1, "1"));
    // The preferred map has only bit 0 set, so the slots are the other way round. This shows that
    // each member is decorated from its own map.
    EXPECT_EQ(TestSupport::memberChildrenText(structure, "dwPreferedLunOwnership"), ownershipLine(0, "1") + ownershipLine(1, "0"));
    // An empty name is how a member that is not there appears; the offsets in this reply are zero,
    // so no extended map is published.
    EXPECT_EQ(Diagnostics::findStructureMember(structure, "bExtendedCurrentLunOwnership")->first.view(), "");
}

TEST_F(RedundantParameters, OwnershipOnlyInTheAsymmetricActiveActiveMode)
{
    addLogicalDrive("0");
    for (const std::uint8_t mode : {std::uint8_t{0x01}, std::uint8_t{0x02}, std::uint8_t{0x0B}}) {
        // A fresh parent for each round, because dump() expects to find exactly one record in it.
        parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
        Bytes reply = activeActive(1, 1);
        reply[1] = mode;
        const DumpRecord structure = dump(reply);
        // 0x0B contains bit 3 next to others and still gives the lines, so the bit is tested and
        // not the whole value. The plus sign makes the mode print as a number instead of a
        // character.
        EXPECT_EQ(TestSupport::memberChildrenText(structure, "dwCurrentLunOwnership"), mode == 0x0B ? ownershipLine(0, "1") : "") << +mode;
    }
}

TEST_F(RedundantParameters, ExtendedOwnershipMapsOfALargeController)
{
    addLogicalDrive("5");
    addLogicalDrive("40");
    // 64 drives need maps of 8 bytes. The limit must be set before the dump, which takes the size
    // of the maps from it.
    SchemaTest::TolkChannel(*controller).logicalDriveLimit = 64;
    Bytes reply = activeActive(1u << 5, 0);
    // Bytes 136 and 138 hold the low halves of the offsets of the current and the preferred
    // extended map.
    reply[136] = 200;
    reply[138] = 210;
    // Bit 0 of map byte 5 is drive 5 * 8 + 0 = 40. In the preferred map 0x20 in byte 0 is drive 5.
    reply[200 + 5] = 0x01;
    reply[210] = 0x20;
    const DumpRecord structure = dump(reply);
    // Drive 40 has no line here, since a 32-bit map ends at drive 31.
    EXPECT_EQ(TestSupport::memberChildrenText(structure, "dwCurrentLunOwnership"), ownershipLine(5, "1"));
    const DumpRecord current = Diagnostics::findStructureMember(structure, "bExtendedCurrentLunOwnership");
    const AttributeMap map = Diagnostics::recordMap(*current);
    EXPECT_EQ(map.find(Common::string(Names::ATTR_NAME_OFFSET))->second.toString(), "200");
    // The size is given in bits, 64, whereas the value lists the eight bytes.
    EXPECT_EQ(map.find(Common::string(Names::ATTR_NAME_SIZE))->second.toString(), "64");
    EXPECT_EQ(map.find(Common::string(Names::ATTR_NAME_VALUE))->second.toString(),
              "0x00 0x00 0x00 0x00 0x00 0x01 0x00 0x00");
    // The two current maps disagree about drive 5 on purpose: the 32-bit one puts it in slot 1,
    // the extended one in slot 0. Each member has to show its own map.
    EXPECT_EQ(TestSupport::memberChildrenText(structure, "bExtendedCurrentLunOwnership"), ownershipLine(5, "0") + ownershipLine(40, "1"));
    EXPECT_EQ(TestSupport::memberChildrenText(structure, "bExtendedPreferedLunOwnership"), ownershipLine(5, "1") + ownershipLine(40, "0"));
}

// 33 logical drives give maps of 5 bytes, 40 bits; a map reaching past the reply, or at
// offset 0, is left out.
TEST_F(RedundantParameters, ExtendedMapsStayInsideTheReply)
{
    SchemaTest::TolkChannel(*controller).logicalDriveLimit = 33;
    Bytes reply = activeActive(0, 0);
    // The offset is stored low byte first, so 0xFC and 0x01 make 0x01FC.
    reply[136] = 0xFC; // 508 + 5 bytes runs past 512
    reply[137] = 0x01;
    reply[138] = 0xF0; // 496
    reply[139] = 0x01;
    const DumpRecord structure = dump(reply);
    EXPECT_EQ(Diagnostics::findStructureMember(structure, "bExtendedCurrentLunOwnership")->first.view(), "");
    const AttributeMap preferred =
        Diagnostics::recordMap(*Diagnostics::findStructureMember(structure, "bExtendedPreferedLunOwnership"));
    // At 496 the five bytes end at 501, inside the reply, so this map is published although its
    // neighbour was left out. Each map is checked on its own.
    EXPECT_EQ(preferred.find(Common::string(Names::ATTR_NAME_SIZE))->second.toString(), "40");
    // The second dump leaves both offsets at 0 and needs an empty parent again.
    parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
    const DumpRecord absent = dump(activeActive(0, 0));
    EXPECT_EQ(Diagnostics::findStructureMember(absent, "bExtendedPreferedLunOwnership")->first.view(), "");
}

} // namespace
