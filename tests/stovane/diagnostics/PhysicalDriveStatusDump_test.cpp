/*
 * Checks the record made from a controller's reply about one physical drive. The fixture stores a
 * 2048-byte reply under the identify opcode, runs dumpPhysicalDriveStatus and hands back the
 * single record it added. Tests set a few bytes at fixed offsets in an otherwise zero reply, then
 * compare the meaning, status and child entries of the members concerned. The scripted device also
 * keeps the requests it received, which lets one test check how the drive is addressed. The
 * structure dictionary and the type proxies are set up before a suite's first test.
 */
#include "diagnostics/PhysicalDriveStatusDump.h"

#include "DumpMemberText.h"
#include "OpcodeScriptedDevice.h"
#include "commands/StructureDictionary.h"
#include "diagnostics/DiagnosticTypeProxies.h"
#include "diagnostics/StructurePublisher.h"
#include "interface/DiagnosticRecordNames.h"
#include "support/ByteFields.h"

#include <gtest/gtest.h>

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

// Serves both as the key of the scripted reply and as the opcode the request is expected to carry.
constexpr std::uint8_t IDENTIFY_PHYSICAL_DRIVE = 0x15;

// A device-flag bit entry's line.
std::string flagLine(unsigned position, const std::string& value, const std::string& status = "")
{
    // An empty status leaves the STATUS part out altogether. For example, flagLine(5, "X",
    // "WARNING") ends in "FLAG_X STATUS=ATTR_VALUE_STATUS_WARNING VALUE=5", and flagLine(5, "X")
    // in "FLAG_X VALUE=5".
    return "BIT_POSITION META_VALUE=DEVICE_FLAG>ATTR_VALUE_DEVICE_FLAG_" + value +
           (status.empty() ? "" : " STATUS=ATTR_VALUE_STATUS_" + status) + " VALUE=" + std::to_string(position) + "\n";
}

class DriveStatusDump : public ::testing::Test {
protected:
    // Runs once per suite, not per test. DeviceFlags inherits it, so a run of the whole program
    // makes both calls twice, and they have to tolerate that.
    static void SetUpTestSuite()
    {
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
        Diagnostics::registerDiagnosticTypeProxies();
    }

    DumpRecord dump(const Bytes& bytes, std::uint16_t driveNumber = 0)
    {
        // A new parent for every call lets a test dump several replies in a row and still find
        // exactly one child each time. The device is not renewed, so its list of requests grows
        // from call to call.
        parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
        device.replies[IDENTIFY_PHYSICAL_DRIVE] = ScriptedReply::withData(bytes);
        Diagnostics::dumpPhysicalDriveStatus(device, parent, driveNumber);
        // ASSERT_EQ cannot be used in a function that returns a value, so a wrong count is
        // reported here but does not end the test.
        EXPECT_EQ(TestSupport::childCount(parent), 1u);
        return *parent->BeginAttribute();
    }

    DumpRecord parent;
    TestSupport::OpcodeScriptedDevice device;
};

TEST_F(DriveStatusDump, AnEmptyReplyTellsOnlyWhatItsZerosMean)
{
    // Zero is a real value for the members listed below: not stamped, no failure, speed 0,
    // parallel interface. For bMoreDeviceFlags a clear bit 0 has an entry of its own. Other
    // members, such as bDeviceFlags and bZoqSupport, get nothing from a zero and so must be absent
    // from the list.
    const DumpRecord record = dump(Bytes(2048, 0));
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "PHYSICAL_DRIVE_STATUS");
    EXPECT_EQ(TestSupport::decoratedMembers(record),
              "bTarselDriveStamped META_VALUE=STAMPED>ATTR_VALUE_STAMPED_NO STATUS=ATTR_VALUE_STATUS_WARNING\n"
              "bLastFailureReason META_VALUE=LAST_FAILURE_REASON>ATTR_VALUE_LAST_FAILURE_REASON_NO_FAILURE\n"
              "bMoreDeviceFlags\n" +
                  ("  " + flagLine(0, "RERAV_PREDICTIVE_FAILURE_NOT_SUPPORTED")) +
                  "dwRPM META_VALUE=ROTATIONAL_SPEED>0\n"
                  "bDeviceType META_VALUE=INTERFACE>ATTR_VALUE_INTERFACE_PARALLEL\n");
}

TEST_F(DriveStatusDump, AStampedDriveHasNoWarning)
{
    Bytes bytes(2048, 0);
    bytes[101] = 1;
    const DumpRecord stamp = Diagnostics::findStructureMember(dump(bytes), "bTarselDriveStamped");
    EXPECT_EQ(keyOf(stamp, Names::ATTR_NAME_META_VALUE), "STAMPED>ATTR_VALUE_STAMPED_YES");
    EXPECT_EQ(keyOf(stamp, Names::ATTR_NAME_STATUS), "<none>");
    EXPECT_EQ(keyOf(stamp, Names::ATTR_NAME_OFFSET), "101");
    EXPECT_EQ(keyOf(stamp, Names::ATTR_NAME_TYPE), "BYTE");
}

TEST_F(DriveStatusDump, ARejectedReadLeavesOnlyItsError)
{
    // Does not go through dump(), which would replace this failure with a good reply.
    device.replies[IDENTIFY_PHYSICAL_DRIVE] = ScriptedReply::checkCondition(0x05, 0x24);
    parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
    Diagnostics::dumpPhysicalDriveStatus(device, parent, 3);
    ASSERT_EQ(TestSupport::childCount(parent), 1u);
    const DumpRecord record = *parent->BeginAttribute();
    EXPECT_EQ(keyOf(record, Names::ATTR_NAME_NAME), "PHYSICAL_DRIVE_STATUS");
    // Each child has to be an error entry, so no member decoded from the reply buffer may appear
    // beside them.
    for (auto child = record->BeginAttribute(); child != record->EndAttribute(); ++child) {
        EXPECT_EQ(std::string((*child)->first.view()), Names::ATTR_NAME_ERROR);
    }
}

// The drive number's low byte goes into the address word's top byte, its high byte into the
// extension; a controller reached with an address byte gets the word reversed.
TEST_F(DriveStatusDump, AddressesTheDriveByItsNumber)
{
    // Drive 0x0105 splits into low byte 0x05, giving address word 0x05000000, and high byte 0x01
    // for the extension. With an address byte set, the same word is expected as 0x00000005.
    dump(Bytes(2048, 0), 0x0105);
    ASSERT_EQ(device.sent.size(), 1u);
    EXPECT_EQ(device.sent[0].request.opcode, IDENTIFY_PHYSICAL_DRIVE);
    EXPECT_EQ(device.sent[0].request.addressWord, 0x05000000u);
    EXPECT_EQ(device.sent[0].request.indexByte, 0x01);
    device.addressByte = 1;
    dump(Bytes(2048, 0), 0x0105);
    // The list now holds the requests of both dumps, so the second one is taken from the back.
    EXPECT_EQ(device.sent.back().request.addressWord, 0x00000005u);
}

// Carries all four flag bytes because an entry can depend on a bit in another byte, while only the
// entries of the one named member are compared. The title is also the test's name, so it must be
// unique and made of letters, digits and underscores.
struct FlagCase {
    const char* title;
    std::uint8_t deviceFlags;
    std::uint8_t moreFlags;
    std::uint8_t yetMoreFlags;
    std::uint8_t evenMoreFlags;
    const char* member;
    std::string entries;
};

void PrintTo(const FlagCase& c, std::ostream* out)
{
    *out << c.title;
}

class DeviceFlags : public DriveStatusDump, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(DeviceFlags, FollowTheirConditions)
{
    const FlagCase& c = GetParam();
    Bytes bytes(2048, 0);
    // The four flag bytes are not contiguous: offset 105 lies between the second and the third and
    // stays zero.
    bytes[103] = c.deviceFlags;
    bytes[104] = c.moreFlags;
    bytes[106] = c.yetMoreFlags;
    bytes[107] = c.evenMoreFlags;
    EXPECT_EQ(memberChildrenText(dump(bytes), c.member), c.entries);
}

// With bit 0 of bMoreDeviceFlags clear this line always comes first, and bits 1 to 3 are hidden:
// 0x0E shows nothing else. With bit 0 set, a clear bit 2 still gets an entry, the "disabled" one.
const std::string NOT_SUPPORTED = flagLine(0, "RERAV_PREDICTIVE_FAILURE_NOT_SUPPORTED");

// Bit 4 of bMoreDeviceFlags tells external (set) from internal (clear), but only when bDeviceFlags
// reports a device, so 0x10 alone adds no entry. In bYetMoreDeviceFlags a set bit 0 means DT
// clocking, while a clear one is shown as ST clocking only if bit 2 is set: 0x04 gives the ST
// entry, 0x02 and 0xF8 give none for bit 0. Bit 5 of bEvenMoreDeviceFlags has no entry even at
// 0xFF.
INSTANTIATE_TEST_SUITE_P(
    Bits, DeviceFlags,
    ::testing::Values(
        FlagCase{"device_flags", 0xFF, 0, 0, 0, "bDeviceFlags",
                 flagLine(0, "DISK_DRIVE_PRESENT") + flagLine(1, "NON_DISK_DEVICE_PRESENT") +
                     flagLine(2, "WIDE_SCSI_TRANSFERS_ENABLED") + flagLine(3, "SYNCHRONOUS_TRANSFERS_ENABLED") +
                     flagLine(4, "NARROW_TRANSFERS_ENABLED") + flagLine(5, "WIDE_SCSI_DOWN_SHIFTED_TO_NARROW_SCSI", "WARNING") +
                     flagLine(6, "ULTRA_SCSI_TRANSFERS_ENABLED") + flagLine(7, "ULTRA2_SCSI_TRANSFERS_ENABLED")},
        FlagCase{"predictive_failure_disabled", 0, 0x01, 0, 0, "bMoreDeviceFlags",
                 flagLine(0, "RERAV_PREDICTIVE_FAILURE_SUPPORTED") +
                     flagLine(2, "RERAV_PREDICTIVE_FAILURE_DISABLED", "INFORMATIONAL")},
        FlagCase{"unsupported_hides_bits_1_to_3", 0, 0x0E, 0, 0, "bMoreDeviceFlags", NOT_SUPPORTED},
        FlagCase{"supported_shows_bits_1_to_3", 0, 0x0F, 0, 0, "bMoreDeviceFlags",
                 flagLine(0, "RERAV_PREDICTIVE_FAILURE_SUPPORTED") +
                     flagLine(1, "MNP_SINCE_FACTORY_RECORDS_RERAV_PREDICTIVE_FAILURES", "WARNING") +
                     flagLine(2, "RERAV_PREDICTIVE_FAILURE_ENABLED") +
                     flagLine(3, "MNP_SINCE_POWER_RECORDS_RERAV_PREDICTIVE_FAILURES", "WARNING")},
        FlagCase{"connector_without_device", 0, 0x10, 0, 0, "bMoreDeviceFlags", NOT_SUPPORTED},
        FlagCase{"external_connector", 0x02, 0x10, 0, 0, "bMoreDeviceFlags",
                 NOT_SUPPORTED + flagLine(4, "DEVICE_ATTACHED_TO_EXTERNAL_CONNECTOR")},
        FlagCase{"internal_connector", 0x01, 0, 0, 0, "bMoreDeviceFlags",
                 NOT_SUPPORTED + flagLine(4, "DEVICE_ATTACHED_TO_INTERNAL_CONNECTOR")},
        FlagCase{"configured_drive_bits", 0, 0xE0, 0, 0, "bMoreDeviceFlags",
                 NOT_SUPPORTED + flagLine(5, "CONFIGURED_DATA_DRIVE") + flagLine(6, "CONFIGURED_SPARE_DRIVE") +
                     flagLine(7, "WRITE_CACHE_ENABLED_IN_SAVED_MODE_PAGE", "INFORMATIONAL")},
        FlagCase{"st_clocking", 0, 0, 0x04, 0, "bYetMoreDeviceFlags",
                 flagLine(0, "ST_CLOCKING_MODE") + flagLine(2, "SUPPORTS_DT_AND_ST_CLOCKING")},
        FlagCase{"dt_clocking_of_both", 0, 0, 0x05, 0, "bYetMoreDeviceFlags",
                 flagLine(0, "DT_CLOCKING_MODE") + flagLine(2, "SUPPORTS_DT_AND_ST_CLOCKING")},
        FlagCase{"dt_clocking_alone", 0, 0, 0x01, 0, "bYetMoreDeviceFlags", flagLine(0, "DT_CLOCKING_MODE")},
        FlagCase{"only_dt_supported", 0, 0, 0x02, 0, "bYetMoreDeviceFlags", flagLine(1, "SUPPORTS_ONLY_DT_CLOCKING")},
        FlagCase{"yet_more_high_bits", 0, 0, 0xF8, 0, "bYetMoreDeviceFlags",
                 flagLine(3, "U320_TRANSFERS_ENABLED") + flagLine(4, "SUPPORTS_PACKETIZED_SCSI") +
                     flagLine(5, "DOES_NOT_SUPPORT_REDUNDANT_CONTROLLERS", "WARNING") +
                     flagLine(6, "WRITE_CACHE_ENABLED_IN_CURRENT_MODE_PAGE", "WARNING") +
                     flagLine(7, "DRIVE_WRITE_CACHE_SETTING_IS_CHANGEABLE")},
        FlagCase{"even_more_flags", 0, 0, 0, 0xFF, "bEvenMoreDeviceFlags",
                 flagLine(0, "QAS_IS_SUPPORTED") + flagLine(1, "QAS_IS_ENABLED") +
                     flagLine(2, "SUPPORTS_SCSI_ARBITRATION_FAIRNESS") + flagLine(3, "RERAV_REPORTS_OVERHEAT", "CRITICAL") +
                     flagLine(4, "PHY_TO_PHY_MAP_IS_SUPPORTED") + flagLine(6, "NCQ_CAPABLE") + flagLine(7, "NCQ_ENABLED")}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(DriveStatusDump, ExtraDeviceFlagsDecodeTheirListedBits)
{
    Bytes bytes(2048, 0);
    // All 16 bits are set, yet only bits 0, 1, 10 and 14 may produce entries. Bit 5 is among the
    // silent ones, although it affects the interface shown for bDeviceType.
    putWord(bytes, 1222, 0xFFFF);
    EXPECT_EQ(memberChildrenText(dump(bytes), "wExtraDeviceFlags"),
              flagLine(0, "ZONED_DEVICE") + flagLine(1, "OVERHEATED_AT_LEAST_ONCE") + flagLine(10, "WEAR_GAUGE_SUPPORTED") +
                  flagLine(14, "RAPID_PARITY_INITIALIZATION_CAPABLE"));
}

TEST_F(DriveStatusDump, RoundsTheSpeedToHundreds)
{
    // Rounding goes to the nearest hundred with halves going up: 15050 becomes 15100, 10049
    // becomes 10000, and anything below 50 becomes 0. A speed of 1 follows the same rule here,
    // though it also marks a solid state drive for bDeviceType.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {7199, "7200"}, {10049, "10000"}, {15050, "15100"}, {49, "0"}, {1, "0"}};
    for (const auto& [rpm, shown] : cases) {
        Bytes bytes(2048, 0);
        putDWord(bytes, 116, rpm);
        EXPECT_EQ(keyOf(Diagnostics::findStructureMember(dump(bytes), "dwRPM"), Names::ATTR_NAME_META_VALUE),
                  std::string("ROTATIONAL_SPEED>") + shown)
            << rpm;
    }
}

TEST_F(DriveStatusDump, TellsSolidStateInterfacesApart)
{
    struct Case {
        std::uint8_t type;
        std::uint32_t rpm;
        std::uint16_t extraFlags;
        const char* interface;
    };
    // Either a speed of 1 or bit 0x0020 of the extra flags makes a drive solid state; the second
    // case has the bit despite its 7200 rpm. The expander also reports speed 1 and must keep its
    // own interface, so the speed counts only together with the device type.
    const Case cases[] = {{1, 1, 0, "ATTR_VALUE_INTERFACE_SATA_SSD"},
                          {2, 7200, 0x0020, "ATTR_VALUE_INTERFACE_SAS_SSD"},
                          {2, 15000, 0, "ATTR_VALUE_INTERFACE_SAS"},
                          {5, 1, 0, "ATTR_VALUE_INTERFACE_EXPANDER"}};
    for (const Case& c : cases) {
        Bytes bytes(2048, 0);
        bytes[120] = c.type;
        putDWord(bytes, 116, c.rpm);
        putWord(bytes, 1222, c.extraFlags);
        EXPECT_EQ(keyOf(Diagnostics::findStructureMember(dump(bytes), "bDeviceType"), Names::ATTR_NAME_META_VALUE),
                  std::string("INTERFACE>") + c.interface)
            << int(c.type);
    }
}

TEST_F(DriveStatusDump, EveryCountedPhyGetsItsThreeEntries)
{
    Bytes bytes(2048, 0);
    // The count at 194 limits how many entries are read from three parallel tables: device types
    // at 196, one byte each, attached device indexes at 708, one word each, and link rates at
    // 1224, one byte each. Index 0x0102 appears as 258. The second phy's rate byte at 1225 stays
    // zero and so shows as unknown.
    putWord(bytes, 194, 2);
    bytes[196] = 0xFF;
    bytes[197] = 1;
    putWord(bytes, 708, 0x0102);
    putWord(bytes, 710, 7);
    bytes[1224] = 10;
    const DumpRecord record = dump(bytes);
    EXPECT_EQ(memberChildrenText(record, "bPHYConnectedDeviceType"),
              "INDEX META_VALUE=INTERFACE>ATTR_VALUE_INTERFACE_PHY_NOT_CONNECTED VALUE=0\n"
              "INDEX META_VALUE=INTERFACE>ATTR_VALUE_INTERFACE_SATA VALUE=1\n");
    EXPECT_EQ(memberChildrenText(record, "wPHYToAttachedDeviceIndex"),
              "INDEX ASSOCIATION={DEVICE_NUMBER=258} VALUE=0\nINDEX ASSOCIATION={DEVICE_NUMBER=7} VALUE=1\n");
    EXPECT_EQ(memberChildrenText(record, "bNegotiatedLinkRate"),
              "INDEX META_VALUE=NEGOTIATED_LINK_RATE>ATTR_VALUE_NEGOTIATED_LINK_RATE_6_0_GBPS VALUE=0\n"
              "INDEX META_VALUE=NEGOTIATED_LINK_RATE>ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN VALUE=1\n");
}

TEST_F(DriveStatusDump, NoPhysGiveNoPhyEntries)
{
    // With a count of zero the three members are still published, just without children.
    const DumpRecord record = dump(Bytes(2048, 0));
    for (const char* member : {"bPHYConnectedDeviceType", "wPHYToAttachedDeviceIndex", "bNegotiatedLinkRate"}) {
        EXPECT_EQ(TestSupport::childCount(Diagnostics::findStructureMember(record, member)), 0u) << member;
    }
}

// A count beyond the tables' 256 entries is cut to them.
TEST_F(DriveStatusDump, CutsThePhyCountAtTheTablesSize)
{
    // The values are the first count that is too large and the largest a word can hold. Without
    // the cut, entry 257 of the word table would be read at 708 + 512 = 1220, beyond the table's
    // end and just before the bZoqSupport byte at 1221.
    for (const std::uint16_t count : {std::uint16_t{257}, std::uint16_t{0xFFFF}}) {
        Bytes bytes(2048, 0);
        putWord(bytes, 194, count);
        const DumpRecord record = dump(bytes);
        for (const char* member : {"bPHYConnectedDeviceType", "wPHYToAttachedDeviceIndex", "bNegotiatedLinkRate"}) {
            EXPECT_EQ(TestSupport::childCount(Diagnostics::findStructureMember(record, member)), 256u) << member << count;
        }
    }
}

TEST_F(DriveStatusDump, ZoqSupportWarnsOnlyWhenSet)
{
    Bytes bytes(2048, 0);
    // Zero must give neither a meaning nor a status, whereas the value 3 set below has to bring
    // both.
    const DumpRecord none = Diagnostics::findStructureMember(dump(bytes), "bZoqSupport");
    EXPECT_EQ(keyOf(none, Names::ATTR_NAME_META_VALUE), "<none>");
    EXPECT_EQ(keyOf(none, Names::ATTR_NAME_STATUS), "<none>");
    bytes[1221] = 3;
    const DumpRecord support = Diagnostics::findStructureMember(dump(bytes), "bZoqSupport");
    EXPECT_EQ(keyOf(support, Names::ATTR_NAME_META_VALUE),
              "ZOQ_SUPPORT>ATTR_VALUE_Zoq_SUPPORT_SMALLER_CAPACITY_DRIVE_NOT_SUPPORTED");
    EXPECT_EQ(keyOf(support, Names::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_WARNING");
}

TEST_F(DriveStatusDump, AFailedRedundantPathIsCritical)
{
    Bytes bytes(2048, 0);
    // One set bit in the map is enough for the critical status. The member gets no META_VALUE, so
    // a reader sees which path failed only from the raw value 0x02.
    bytes[1737] = 0x02;
    const DumpRecord paths = Diagnostics::findStructureMember(dump(bytes), "bRedundantPathFailureMap");
    EXPECT_EQ(keyOf(paths, Names::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_CRITICAL");
    EXPECT_EQ(keyOf(paths, Names::ATTR_NAME_META_VALUE), "<none>");
    EXPECT_EQ(keyOf(paths, Names::ATTR_NAME_VALUE), "0x02");
}

} // namespace
