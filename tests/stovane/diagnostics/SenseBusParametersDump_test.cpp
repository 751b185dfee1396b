/*
 * Runs Diagnostics::dumpSenseBusParameters against devices whose replies are scripted byte by
 * byte, and checks the record tree it hangs under a parent record. Most tests build a zeroed
 * reply, poke bytes at the structure's offsets, call the fixture's dump() and compare the text of
 * one member's children. The fixture holds the parent and the device, and dump() expects the
 * parent to end up with exactly one child, so a test that dumps several times must replace the
 * parent before each run. The structure dictionary and the type proxies are set up before the
 * tests of a suite run. The last two tests use small device trees to follow the route from a drive
 * box to its controller.
 */
#include "diagnostics/SenseBusParametersDump.h"

#include "DumpMemberText.h"
#include "OpcodeScriptedDevice.h"
#include "commands/StructureDictionary.h"
#include "diagnostics/DiagnosticTypeProxies.h"
#include "diagnostics/StructurePublisher.h"
#include "interface/DiagnosticRecordNames.h"
#include "tests/stovane/schema/SchemaTestDevices.h"
#include "support/ByteFields.h"

#include <gtest/gtest.h>

#include <cstring>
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
using TestSupport::memberChildrenText;
using TestSupport::keyOf;
using TestSupport::ScriptedReply;

// These opcodes are the keys under which the tests script replies, and the means of finding a sent
// command again.
constexpr std::uint8_t IDENTIFY_CONTROLLER = 0x11;
constexpr std::uint8_t SENSE_BUS_PARAMETERS = 0x65;

// A bit entry's line: its position, meaning and severity (empty for none).
std::string flagLine(unsigned position, const std::string& value, const std::string& status = "")
{
    // flagLine(10, "PHY_ERRORS_DETECTED", "WARNING") ends in "STATUS=ATTR_VALUE_STATUS_WARNING
    // VALUE=10" and a newline. With an empty status the whole STATUS part is left out, so an entry
    // with an unexpected severity fails the comparison. The newline lets expected lists be joined
    // with +.
    return "BIT_POSITION META_VALUE=CONNECTION_FLAG>ATTR_VALUE_CONNECTION_FLAG_" + value +
           (status.empty() ? "" : " STATUS=ATTR_VALUE_STATUS_" + status) + " VALUE=" + std::to_string(position) + "\n";
}

class BusParametersDump : public ::testing::Test {
protected:
    // GoogleTest calls this once per suite, not per test. ConnectionFlags inherits it and is a
    // suite of its own, so both registrations can run twice in one process and have to bear that.
    static void SetUpTestSuite()
    {
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
        Diagnostics::registerDiagnosticTypeProxies();
    }

    // A reply of that length that says so in dwTotalStructureLength.
    static Bytes reply(std::size_t size = 1024)
    {
        // Zeros everywhere else mean that counts, flags and block offsets start out as none, so a
        // test sets just the fields it is about.
        Bytes bytes(size, 0);
        putDWord(bytes, 412, static_cast<std::uint32_t>(size));
        return bytes;
    }

    void controllerIsSas(bool sas)
    {
        // Bit 0x20 of byte 145 in the identify reply is what marks the controller as SAS. It
        // matters for the high byte of wConnectionFlags, whose bits are decoded differently for
        // the two kinds.
        Bytes identify(512, 0);
        identify[145] = sas ? 0x20 : 0;
        device.replies[IDENTIFY_CONTROLLER] = ScriptedReply::withData(identify);
    }

    // Scripts the bus reply, runs the dump and returns the record it added. It replaces any
    // earlier reply for that opcode, so a test of a failing read has to call
    // dumpSenseBusParameters itself. Set the identify reply and the drive limit before calling
    // this.
    DumpRecord dump(const Bytes& bytes, std::uint8_t box = 0, std::uint8_t bus = 0)
    {
        device.replies[SENSE_BUS_PARAMETERS] = ScriptedReply::withData(bytes);
        Diagnostics::dumpSenseBusParameters(device, parent, box, bus);
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_EQ(TestSupport::childCount(parent), 1u);
        return *parent->BeginAttribute();
    }

    // GoogleTest builds a new fixture object for each test, so the parent starts empty and the
    // device starts with no scripted replies from other tests.
    DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
    TestSupport::OpcodeScriptedDevice device;
};

// The identify command goes first, to the controller; the bus command to box x 256 + bus.
TEST_F(BusParametersDump, AddressesTheBoxAfterAskingTheController)
{
    // Box 2 and bus 1 give 2 x 256 + 1 = 513. Two different non-zero values show up a swap of the
    // arguments, which would give 258.
    dump(reply(), 2, 1);
    // Fatal, because front() on an empty list is undefined. Only the first command and the number
    // of bus commands are fixed; other commands may be sent besides.
    ASSERT_GE(device.sent.size(), 2u);
    EXPECT_EQ(device.sent.front().request.opcode, IDENTIFY_CONTROLLER);
    EXPECT_EQ(device.sent.front().request.addressWord, 0u);
    const auto bus = device.sentWith(SENSE_BUS_PARAMETERS);
    ASSERT_EQ(bus.size(), 1u);
    EXPECT_EQ(bus.front()->request.addressWord, 513u);
    EXPECT_EQ(bus.front()->request.indexByte, 0);
}

TEST_F(BusParametersDump, ARejectedReadLeavesOnlyItsError)
{
    // The identify command succeeds here, so the error must come from the bus command alone.
    controllerIsSas(true);
    device.replies[SENSE_BUS_PARAMETERS] = ScriptedReply::checkCondition(0x05, 0x24);
    // Called directly, since dump() would overwrite the scripted failure with a data reply.
    Diagnostics::dumpSenseBusParameters(device, parent, 0, 0);
    ASSERT_EQ(TestSupport::childCount(parent), 1u);
    const DumpRecord record = *parent->BeginAttribute();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "SENSE_BUS_PARAMETERS");
    // No structure member may appear beside the error: each child of the record has to carry the
    // error's name.
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        EXPECT_EQ(std::string((*child)->first.view()), Names::ATTR_NAME_ERROR);
    }
}

// One row of the table for wConnectionFlags. The title is also turned into the test's name, so it
// must be unique and hold only letters, digits and spaces.
struct ConnectionCase {
    const char* title;
    std::uint16_t flags;
    // 1: SAS controller, 0: parallel SCSI, -1: the identify command fails.
    int sas;
    // The expected lines in rising bit order; empty when no entry is expected.
    std::string entries;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConnectionCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ConnectionCase& c, std::ostream* out)
{
    *out << c.title;
}

class ConnectionFlags : public BusParametersDump, public ::testing::WithParamInterface<ConnectionCase> {};

TEST_P(ConnectionFlags, DecodeEachSetBitWithItsSeverity)
{
    const ConnectionCase& c = GetParam();
    // With a rejected identify command the kind of controller is unknown; the table expects the
    // parallel SCSI meanings then.
    if (c.sas < 0) {
        device.replies[IDENTIFY_CONTROLLER] = ScriptedReply::checkCondition(0x05, 0x20);
    } else {
        controllerIsSas(c.sas == 1);
    }
    Bytes bytes = reply();
    // wConnectionFlags is the word at offset 128 of the reply.
    putWord(bytes, 128, c.flags);
    EXPECT_EQ(memberChildrenText(dump(bytes), "wConnectionFlags"), c.entries);
}

// With a SAS controller all eight high bits have a meaning. With parallel SCSI the same 0xFF00
// yields entries for bits 12 and 15 only, and the other six are passed over in silence.
const std::string SAS_HIGH_BITS =
    flagLine(8, "PSOC_OUT_OF_REVISION", "CRITICAL") + flagLine(9, "PSOC_ERROR", "CRITICAL") +
    flagLine(10, "PHY_ERRORS_DETECTED", "WARNING") + flagLine(11, "SGPIO_ERROR", "CRITICAL") +
    flagLine(12, "SINGLE_PORTED_DEVICE_WHERE_ONLY_IO_MODULE_2_PRESENT", "CRITICAL") +
    flagLine(13, "REDUNDANT_IO_MODULES_NOT_CABLED_FOR_GOOD_FAULT_TOLERANCE", "WARNING") +
    flagLine(14, "IO_MODULES_HAVE_MULTIPLE_PATHS_TO_CONTROLLER", "WARNING") +
    flagLine(15, "BOX_FAILURE_DUE_TO_PRIMARY_IO_MODULE", "CRITICAL");
const std::string PARALLEL_HIGH_BITS =
    flagLine(12, "TERMINATION_POWER_ERROR", "CRITICAL") + flagLine(15, "CONNECTION_ERROR", "CRITICAL");

// The two connector bits depend on each other: 0x0003 makes both entries critical, while 0x0001 or
// 0x0002 alone carries no severity. 0x00F4 sets bits 2 and 4 to 7, leaving bit 3 to its own case.
// 0xFF00 is run three times, so that only the identify reply can account for the different lists.
INSTANTIATE_TEST_SUITE_P(
    Bits, ConnectionFlags,
    ::testing::Values(
        ConnectionCase{"both connectors", 0x0003, 1,
                       flagLine(0, "EXTERNAL_CONNECTOR_IS_USED", "CRITICAL") +
                           flagLine(1, "INTERNAL_CONNECTOR_IS_USED", "CRITICAL")},
        ConnectionCase{"external connector", 0x0001, 1, flagLine(0, "EXTERNAL_CONNECTOR_IS_USED")},
        ConnectionCase{"internal connector", 0x0002, 0, flagLine(1, "INTERNAL_CONNECTOR_IS_USED")},
        ConnectionCase{"kelmoran storage", 0x0008, 1, flagLine(3, "KELMORAN_STORAGE_DETECTED")},
        ConnectionCase{"low byte", 0x00F4, 0,
                       flagLine(2, "DOWNGRADED_FROM_WIDE_TO_NARROW", "WARNING") +
                           flagLine(4, "UNSUPPORTED_BACKPLANE_ATTACHED_TO_BUS", "WARNING") +
                           flagLine(5, "ENCLOSURE_INTERRUPT_TEST_FAILED", "WARNING") +
                           flagLine(6, "PROTOCOL_CHIP_NOT_PRESENT", "WARNING") +
                           flagLine(7, "BACKPLANE_SELECTION_ERROR", "WARNING")},
        ConnectionCase{"sas high byte", 0xFF00, 1, SAS_HIGH_BITS},
        ConnectionCase{"parallel high byte", 0xFF00, 0, PARALLEL_HIGH_BITS},
        ConnectionCase{"unanswered identify", 0xFF00, -1, PARALLEL_HIGH_BITS},
        ConnectionCase{"no flags", 0, 1, ""}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in a parameter's name, so "low byte"
        // becomes "low_byte".
        std::string name = info.param.title;
        for (char& c : name) {
            c = c == ' ' ? '_' : c;
        }
        return name;
    });

// Bit 2 of byte 265 chooses between two meanings and so yields an entry whether set or clear: 0x00
// gives ID numbering and 0x04 bay numbering. The other seven bits appear only when set.
TEST_F(BusParametersDump, MoreConnectionFlagsAlwaysTellTheNumbering)
{
    struct Case {
        std::uint8_t flags;
        std::string entries;
    };
    const Case cases[] = {
        {0x00, flagLine(2, "USING_ID_NUMBERING")},
        {0x04, flagLine(2, "USING_BAY_NUMBERING")},
        {0xFF, flagLine(0, "RUNNING_IN_LVD_MODE") + flagLine(1, "DAUGHTERCARD_ATTACHED") + flagLine(2, "USING_BAY_NUMBERING") +
                   flagLine(3, "UNSUPPORTED_FLASH_ROM", "CRITICAL") + flagLine(4, "U160_DISABLED", "CRITICAL") +
                   flagLine(5, "BLINK_NOT_SUPPORTED", "INFORMATIONAL") + flagLine(6, "INCORRECT_CABLING", "CRITICAL") +
                   flagLine(7, "BOX_SUPPORTS_IO_MODULE_REDUNDANCY")},
    };
    for (const Case& c : cases) {
        // A fresh parent for each case, because dump() expects to find a single child under it.
        parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
        Bytes bytes = reply();
        bytes[265] = c.flags;
        EXPECT_EQ(memberChildrenText(dump(bytes), "bMoreConnectionFlags"), c.entries) << int(c.flags);
    }
}

TEST_F(BusParametersDump, NamesTheDevicesOfItsProcessorsAndExpanders)
{
    // Byte 324 counts the processors. Their types start at byte 325 and their device numbers, as
    // words, at 341, so entry 1 has its type at 326 and its number at 343.
    Bytes bytes = reply();
    bytes[324] = 2;
    bytes[325] = 3;
    bytes[326] = 9;
    // 0x0105 is 261 and 0x0106 is 262, the decimal numbers expected in the associations below.
    putWord(bytes, 341, 0x0105);
    putWord(bytes, 343, 0x0106);
    // Byte 267 counts the expanders, whose device numbers are words from offset 373 on; 0x0501 is
    // 1281.
    bytes[267] = 1;
    putWord(bytes, 373, 0x0501);
    const DumpRecord record = dump(bytes);
    EXPECT_EQ(memberChildrenText(record, "wSEPDeviceNumbers"),
              "INDEX ASSOCIATION={DEVICE_NUMBER=261} VALUE=0\nINDEX ASSOCIATION={DEVICE_NUMBER=262} VALUE=1\n");
    EXPECT_EQ(memberChildrenText(record, "bSEPDeviceTypes"),
              "INDEX META_VALUE=SEP_TYPE>ATTR_VALUE_SEP_TYPE_SSP VALUE=0\n"
              "INDEX META_VALUE=SEP_TYPE>ATTR_VALUE_SEP_TYPE_SIMPLE VALUE=1\n");
    EXPECT_EQ(memberChildrenText(record, "wExpanderDeviceNumbers"), "INDEX ASSOCIATION={DEVICE_NUMBER=1281} VALUE=0\n");
}

// With both counts at zero the member has no children, even though the arrays' bytes are there to
// be read.
TEST_F(BusParametersDump, NoProcessorsOrExpandersGiveNoEntries)
{
    const DumpRecord record = dump(reply());
    for (const char* member : {"wSEPDeviceNumbers", "wExpanderDeviceNumbers", "bSEPDeviceTypes"}) {
        EXPECT_EQ(memberChildrenText(record, member), "") << member;
    }
}

// A count above the arrays' 16 entries reads on into the bytes after them, inside the reply.
TEST_F(BusParametersDump, CountsAboveTheArraysReadTheFollowingBytes)
{
    Bytes bytes = reply();
    bytes[324] = 255;
    bytes[267] = 255;
    // Entry 19 of the numbers lies at 341 + 38 = 379, which is inside the expander array that
    // starts at 373. 0x0777 is 1911.
    putWord(bytes, 341 + 2 * 19, 0x0777);
    // Entry 19 of the types is byte 344, within the device numbers. The last number read for 255
    // expanders ends at 373 + 510 = 883, still inside the 1024 bytes.
    bytes[325 + 19] = 4;
    const DumpRecord record = dump(bytes);
    const std::string numbers = memberChildrenText(record, "wSEPDeviceNumbers");
    // Each entry ends in one newline, so counting newlines counts entries.
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), '\n'), 255);
    EXPECT_NE(numbers.find("INDEX ASSOCIATION={DEVICE_NUMBER=1911} VALUE=19\n"), std::string::npos);
    const std::string types = memberChildrenText(record, "bSEPDeviceTypes");
    EXPECT_EQ(std::count(types.begin(), types.end(), '\n'), 255);
    EXPECT_NE(types.find("INDEX META_VALUE=SEP_TYPE>ATTR_VALUE_SEP_TYPE_DIRECT_I2C VALUE=19\n"), std::string::npos);
    const std::string expanders = memberChildrenText(record, "wExpanderDeviceNumbers");
    EXPECT_EQ(std::count(expanders.begin(), expanders.end(), '\n'), 255);
}

TEST_F(BusParametersDump, FailureMapsAreCriticalAndKeepTheMember)
{
    Bytes bytes = reply();
    // A non-zero map gets the critical status but keeps its raw value and has no decoded meaning.
    // The redundant path map stays zero and shows the other side: no status at all.
    bytes[422] = 0x02;
    const DumpRecord record = dump(bytes);
    const DumpRecord modules = Diagnostics::findStructureMember(record, "bIOModuleFailureMap");
    EXPECT_EQ(keyOf(modules, Names::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_CRITICAL");
    EXPECT_EQ(keyOf(modules, Names::ATTR_NAME_META_VALUE), "<none>");
    EXPECT_EQ(keyOf(modules, Names::ATTR_NAME_OFFSET), "422");
    EXPECT_EQ(keyOf(modules, Names::ATTR_NAME_VALUE), "0x02");
    const DumpRecord paths = Diagnostics::findStructureMember(record, "bRedundantPathFailureMap");
    EXPECT_EQ(keyOf(paths, Names::ATTR_NAME_STATUS), "<none>");
}

TEST_F(BusParametersDump, EveryOfTheFirst128BaysSaysWhetherItIsZonedIn)
{
    Bytes bytes = reply();
    // The map starts at byte 450 and 128 bays take 16 bytes, so bit 0 here is bay 0 and byte 466
    // would begin with bay 128. Filling 466 with ones shows that decoding stops before it.
    bytes[450] = 0x01;
    bytes[466] = 0xFF;
    const std::string bays = memberChildrenText(dump(bytes), "pbZonedInEnclosureBayMap");
    // Clear bits are reported as well, so the full text has 128 lines: bay 0 is true and bays 1 to
    // 127 are false.
    std::string expected = "BIT_POSITION META_VALUE=ZONED_IN_ENCLOSURE_BAY>ATTR_VALUE_ZONED_IN_ENCLOSURE_BAY_TRUE VALUE=0\n";
    for (unsigned bay = 1; bay < 128; ++bay) {
        expected += "BIT_POSITION META_VALUE=ZONED_IN_ENCLOSURE_BAY>ATTR_VALUE_ZONED_IN_ENCLOSURE_BAY_FALSE VALUE=" +
                    std::to_string(bay) + "\n";
    }
    EXPECT_EQ(bays, expected);
}

// The explicit members that follow the dictionary's, in their order.
std::vector<std::string> explicitMembers(const DumpRecord& record)
{
    std::vector<std::string> names;
    // wBigHotPlugCount serves as the mark for the end of the dictionary's members. If the
    // dictionary gains a member after it, that member would be returned here as explicit and the
    // mark has to move.
    bool pastDictionary = false;
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        const std::string name = keyOf(*child, Names::ATTR_NAME_NAME);
        if (pastDictionary) {
            names.push_back(name);
        }
        // Updated after the test above, so that the marking member itself is not returned.
        pastDictionary = pastDictionary || name == "wBigHotPlugCount";
    }
    return names;
}

TEST_F(BusParametersDump, PublishesTheEnclosureModules)
{
    Bytes bytes = reply();
    // The word at 416 holds the offset of the module block. The block opens with 16 count bytes,
    // fans first and power supplies second, followed by one status byte per fan and then one per
    // power supply.
    putWord(bytes, 416, 600);
    bytes[600] = 2;
    bytes[601] = 1;
    // Two fans occupy 616 and 617, so the single power supply follows at 618. The low two bits of
    // 0x06 are 2, a failed fan; those of 0x01 are 1, a degraded supply.
    bytes[617] = 0x06;
    bytes[618] = 0x01;
    const DumpRecord record = dump(bytes);
    EXPECT_EQ(explicitMembers(record),
              (std::vector<std::string>{"pbModuleCount", "pbFanModuleStatus", "pbPowerSupplyModuleStatus"}));
    const DumpRecord counts = Diagnostics::findStructureMember(record, "pbModuleCount");
    EXPECT_EQ(TestSupport::treeText(counts),
              "MEMBER NAME=pbModuleCount OFFSET=600 SIZE=16 TYPE=BYTE [] "
              "VALUE=0x02 0x01 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00\n"
              "  INDEX META_VALUE=FAN_MODULE_COUNT>2 VALUE=0\n"
              "  INDEX META_VALUE=POWER_SUPPLY_MODULE_COUNT>1 VALUE=1\n");
    EXPECT_EQ(TestSupport::treeText(Diagnostics::findStructureMember(record, "pbFanModuleStatus")),
              "MEMBER NAME=pbFanModuleStatus OFFSET=616 SIZE=2 TYPE=BYTE [] VALUE=0x00 0x06\n"
              "  INDEX META_VALUE=FAN_MODULE_STATUS>ATTR_VALUE_FAN_MODULE_STATUS_OK VALUE=0\n"
              "  INDEX META_VALUE=FAN_MODULE_STATUS>ATTR_VALUE_FAN_MODULE_STATUS_FAILED VALUE=1\n");
    EXPECT_EQ(TestSupport::treeText(Diagnostics::findStructureMember(record, "pbPowerSupplyModuleStatus")),
              "MEMBER NAME=pbPowerSupplyModuleStatus OFFSET=618 SIZE=1 TYPE=BYTE [] VALUE=0x01\n"
              "  INDEX META_VALUE=POWER_SUPPLY_MODULE_STATUS>ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_DEGRADED VALUE=0\n");
}

TEST_F(BusParametersDump, ModuleStatesReadTheirLowTwoBits)
{
    Bytes bytes = reply();
    putWord(bytes, 416, 600);
    bytes[600] = 4;
    // The upper six bits are all set and the low two run from 0 to 3, so an unmasked read would
    // match none of the four states.
    const std::uint8_t states[] = {0xFC, 0xFD, 0xFE, 0xFF};
    std::memcpy(bytes.data() + 616, states, sizeof states);
    EXPECT_EQ(memberChildrenText(dump(bytes), "pbFanModuleStatus"),
              "INDEX META_VALUE=FAN_MODULE_STATUS>ATTR_VALUE_FAN_MODULE_STATUS_OK VALUE=0\n"
              "INDEX META_VALUE=FAN_MODULE_STATUS>ATTR_VALUE_FAN_MODULE_STATUS_DEGRADED VALUE=1\n"
              "INDEX META_VALUE=FAN_MODULE_STATUS>ATTR_VALUE_FAN_MODULE_STATUS_FAILED VALUE=2\n"
              "INDEX META_VALUE=FAN_MODULE_STATUS>ATTR_VALUE_FAN_MODULE_STATUS_MISSING VALUE=3\n");
}

TEST_F(BusParametersDump, EmptyModuleArraysKeepTheirMembers)
{
    // Both counts are zero, so both arrays start right after the counts, at 600 + 16 = 616, with
    // size 0. The members are published all the same, which tells an empty block from an absent
    // one.
    Bytes bytes = reply();
    putWord(bytes, 416, 600);
    const DumpRecord record = dump(bytes);
    const DumpRecord fans = Diagnostics::findStructureMember(record, "pbFanModuleStatus");
    EXPECT_EQ(TestSupport::treeText(fans), "MEMBER NAME=pbFanModuleStatus OFFSET=616 SIZE=0 TYPE=BYTE [] VALUE=\n");
    EXPECT_EQ(keyOf(Diagnostics::findStructureMember(record, "pbPowerSupplyModuleStatus"), Names::ATTR_NAME_OFFSET), "616");
}

// A module block that is absent, past the structure's length or past the reply: no members.
TEST_F(BusParametersDump, LeavesOutAModuleBlockItCannotFind)
{
    struct Case {
        std::uint16_t offset;
        std::uint32_t total;
    };
    // Offset 1024 starts at the very end, and at 1020 the 16 counts would run to 1036. With 0xFFF0
    // the declared length goes far beyond the 1024 bytes that were scripted. In the last case the
    // bytes exist in the reply, but the structure declares that it ends at 600.
    for (const Case c : {Case{0, 1024}, Case{1024, 1024}, Case{1020, 1024}, Case{0xFFF0, 0xFFFF}, Case{600, 600}}) {
        parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
        Bytes bytes = reply();
        // Overwrites the length that reply() stored, so that the declared and the real size can
        // differ.
        putDWord(bytes, 412, c.total);
        putWord(bytes, 416, c.offset);
        EXPECT_EQ(explicitMembers(dump(bytes)), std::vector<std::string>()) << c.offset << " " << c.total;
    }
}

// Counts that reach past the reply: the arrays are cut at its end.
TEST_F(BusParametersDump, CutsModuleArraysAtTheReplysEnd)
{
    Bytes bytes = reply();
    // The counts take 1000 to 1015 and the fan states start at 1016, which leaves 8 of the 255
    // bytes. Byte 1023 is thus fan 7, the last one, with state 2.
    putWord(bytes, 416, 1000);
    bytes[1000] = 255;
    bytes[1001] = 255;
    bytes[1023] = 0x02;
    const DumpRecord record = dump(bytes);
    const DumpRecord fans = Diagnostics::findStructureMember(record, "pbFanModuleStatus");
    EXPECT_EQ(keyOf(fans, Names::ATTR_NAME_SIZE), "8");
    EXPECT_EQ(TestSupport::childCount(fans), 8u);
    EXPECT_TRUE(memberChildrenText(record, "pbFanModuleStatus")
                    .ends_with("INDEX META_VALUE=FAN_MODULE_STATUS>ATTR_VALUE_FAN_MODULE_STATUS_OK VALUE=6\n"
                               "INDEX META_VALUE=FAN_MODULE_STATUS>ATTR_VALUE_FAN_MODULE_STATUS_FAILED VALUE=7\n"));
    const DumpRecord supplies = Diagnostics::findStructureMember(record, "pbPowerSupplyModuleStatus");
    // The supplies' offset follows from the stated fan count and not from the cut one: 1016 + 255
    // = 1271. That is past the reply, so the member is kept with size 0.
    EXPECT_EQ(keyOf(supplies, Names::ATTR_NAME_OFFSET), "1271");
    EXPECT_EQ(keyOf(supplies, Names::ATTR_NAME_SIZE), "0");
    EXPECT_EQ(TestSupport::childCount(supplies), 0u);
}

TEST_F(BusParametersDump, ControllersUpTo128DrivesHaveNoExtendedMaps)
{
    // Both offsets and some data are in place and the device's drive limit is left as it comes, so
    // it is the limit that keeps the maps out.
    Bytes bytes = reply();
    putWord(bytes, 405, 600);
    putWord(bytes, 407, 700);
    bytes[600] = 0xFF;
    EXPECT_EQ(explicitMembers(dump(bytes)), std::vector<std::string>());
}

TEST_F(BusParametersDump, PublishesTheExtendedMapsOfALargeController)
{
    // 256 drives need 32 bytes per map. Bit 7 of byte 31 is drive 31 x 8 + 7 = 255, and 0x81 sets
    // drives 0 and 7.
    device.physicalDriveLimit = 256;
    Bytes bytes = reply();
    putWord(bytes, 405, 600);
    putWord(bytes, 407, 700);
    bytes[600] = 0x81;
    bytes[700 + 31] = 0x80;
    const DumpRecord record = dump(bytes);
    EXPECT_EQ(explicitMembers(record), (std::vector<std::string>{"bExtendedInstalledDriveMap", "bExtendedBusMap"}));
    const DumpRecord installed = Diagnostics::findStructureMember(record, "bExtendedInstalledDriveMap");
    // The size of these maps is given in bits, unlike that of the module arrays, which is in
    // bytes.
    EXPECT_EQ(keyOf(installed, Names::ATTR_NAME_SIZE), "256");
    EXPECT_EQ(keyOf(installed, Names::ATTR_NAME_OFFSET), "600");
    EXPECT_EQ(keyOf(installed, Names::ATTR_NAME_VALUE).substr(0, 9), "0x81 0x00");
    EXPECT_EQ(memberChildrenText(record, "bExtendedInstalledDriveMap"),
              "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=0} VALUE=0\nBIT_POSITION ASSOCIATION={DEVICE_NUMBER=7} VALUE=7\n");
    EXPECT_EQ(memberChildrenText(record, "bExtendedBusMap"), "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=255} VALUE=255\n");
}

TEST_F(BusParametersDump, ModulesComeBeforeTheExtendedMaps)
{
    device.physicalDriveLimit = 256;
    Bytes bytes = reply();
    // The module block lies behind both maps in the reply, so the expected order cannot come from
    // the offsets.
    putWord(bytes, 416, 800);
    putWord(bytes, 405, 600);
    putWord(bytes, 407, 700);
    EXPECT_EQ(explicitMembers(dump(bytes)),
              (std::vector<std::string>{"pbModuleCount", "pbFanModuleStatus", "pbPowerSupplyModuleStatus",
                                        "bExtendedInstalledDriveMap", "bExtendedBusMap"}));
}

// 130 drives take 17 bytes: the last byte's bits past drive 129 are decoded too.
TEST_F(BusParametersDump, ExtendedMapsCoverWholeBytes)
{
    device.physicalDriveLimit = 130;
    Bytes bytes = reply();
    putWord(bytes, 405, 600);
    putWord(bytes, 407, 700);
    // Bit 7 of byte 16 is drive 16 x 8 + 7 = 135, beyond the limit of 130 but within the 17 bytes,
    // or 136 bits, that are read.
    bytes[600 + 16] = 0x80;
    const DumpRecord record = dump(bytes);
    EXPECT_EQ(keyOf(Diagnostics::findStructureMember(record, "bExtendedInstalledDriveMap"), Names::ATTR_NAME_SIZE), "136");
    EXPECT_EQ(keyOf(Diagnostics::findStructureMember(record, "bExtendedBusMap"), Names::ATTR_NAME_SIZE), "136");
    EXPECT_EQ(memberChildrenText(record, "bExtendedInstalledDriveMap"), "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=135} VALUE=135\n");
}

// An offset of 0 means the map is absent; one that reaches past the reply is not read.
TEST_F(BusParametersDump, LeavesOutExtendedMapsItCannotFind)
{
    device.physicalDriveLimit = 256;
    // A map of 32 bytes at 1000 would end at 1032, past the 1024 bytes. The bus map at 600 is
    // valid in each round and must survive, since the two maps are judged separately.
    for (const std::uint16_t offset : {std::uint16_t{0}, std::uint16_t{1000}, std::uint16_t{0xFFFF}}) {
        parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
        Bytes bytes = reply();
        putWord(bytes, 405, offset);
        putWord(bytes, 407, 600);
        // Makes a read at offset 0 visible: taken as a position, it would yield a map with drives
        // 0 to 7.
        bytes[0] = 0xFF;
        EXPECT_EQ(explicitMembers(dump(bytes)), std::vector<std::string>{"bExtendedBusMap"}) << offset;
    }
}

// A structure longer than the first buffer: the command reads it whole and the entries come
// from the longer reply; the largest drive count examines every drive number once.
TEST_F(BusParametersDump, ReadsMapsFromAnEnlargedReply)
{
    // 65535 drives round up to 8192 bytes, or 65536 bits. Drive 65535 is the last bit, and a
    // 16-bit counter would wrap to 0 after it instead of ending the loop.
    device.physicalDriveLimit = 65535;
    Bytes bytes = reply(1024 + 2 * 8192);
    putWord(bytes, 405, 1024);
    putWord(bytes, 407, 1024 + 8192);
    // The last byte of the first map and the first byte of the second touch, so a map that is read
    // one byte too far or too short would show it.
    bytes[1024 + 8191] = 0x80;
    bytes[1024 + 8192] = 0x01;
    const DumpRecord record = dump(bytes);
    EXPECT_EQ(keyOf(Diagnostics::findStructureMember(record, "bExtendedInstalledDriveMap"), Names::ATTR_NAME_SIZE), "65536");
    EXPECT_EQ(memberChildrenText(record, "bExtendedInstalledDriveMap"),
              "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=65535} VALUE=65535\n");
    EXPECT_EQ(memberChildrenText(record, "bExtendedBusMap"), "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=0} VALUE=0\n");
}

// A drive box's device passes both commands and the drive-limit question to its controller.
TEST_F(BusParametersDump, ReachesTheControllerThroughTheBoxsDevice)
{
    // The cage is the device being dumped, but the replies, the drive limit and the record of sent
    // commands all belong to the channel of the controller above it.
    auto root = SchemaTest::Make<SchemaTest::Plain>("root");
    auto controller = SchemaTest::Attach(*root, SchemaTest::Make<SchemaTest::Controller>("ctrl"));
    auto cage = SchemaTest::Attach(*controller, SchemaTest::Make<SchemaTest::ForwardingLeaf>("cage"));
    TestSupport::ScriptedTOLKDevice& channel = SchemaTest::TolkChannel(*controller);
    channel.physicalDriveLimit = 256;
    Bytes bytes = reply();
    putWord(bytes, 405, 600);
    putWord(bytes, 407, 700);
    bytes[600] = 0x04;
    // This channel is given its replies in a list without opcodes, so they must be added in the
    // order of the commands: identify first, then the bus parameters.
    channel.script.add(ScriptedReply::withData(Bytes(512, 0)));
    channel.script.add(ScriptedReply::withData(bytes));
    Diagnostics::dumpSenseBusParameters(*cage, parent, 1, 3);
    // Exactly two commands, so asking for the drive limit must not send one of its own.
    ASSERT_EQ(channel.sent.size(), 2u);
    EXPECT_EQ(channel.sent[1].request.addressWord, 0x0103u);
    EXPECT_EQ(memberChildrenText(*parent->BeginAttribute(), "bExtendedInstalledDriveMap"),
              "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=2} VALUE=2\n");
}

// A box's device with no controller to reach sends nothing: the read fails.
TEST_F(BusParametersDump, ABoxWithoutAControllerGetsTheError)
{
    // Not attached to any parent, so there is no controller above it to pass the commands to.
    auto lonely = SchemaTest::Make<SchemaTest::ForwardingLeaf>("cage");
    Diagnostics::dumpSenseBusParameters(*lonely, parent, 0, 0);
    ASSERT_EQ(TestSupport::childCount(parent), 1u);
    const DumpRecord record = *parent->BeginAttribute();
    // Fatal, because the next line dereferences the first child.
    ASSERT_GT(TestSupport::childCount(record), 0u);
    EXPECT_EQ(std::string((*record->BeginAttribute())->first.view()), Names::ATTR_NAME_ERROR);
}

} // namespace
