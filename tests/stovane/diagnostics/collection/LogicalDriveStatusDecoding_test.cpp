/*
 * Feeds hand-built status replies to the logical-drive visit and compares the decorated dump text
 * with what each byte should yield. A test builds the tree, fills a zeroed 1536-byte record at
 * fixed offsets, hands it to the stub as the reply to the status command and then asks for the
 * LOGICAL_DRIVE_STATUS structure. Single members are checked through one table, the per-drive
 * counters in a test that supplies a configuration reply as well, and the rebuilding drive through
 * a second table that also varies the controller. The offsets are plain numbers here, so a change
 * to the record layout has to be carried into them by hand.
 */
#include "LogicalDriveFixture.h"

#include <functional>

// The decoding of the status record: the unit status and its severity, the flag bytes, the
// expand failure, the rebuilding drive and the drive maps and per-drive counters.
namespace {

using namespace CollectionTest;
namespace Volume = Interface::StorageMod::LogicalDrive;

// The member's own line when it has neither a meta value nor a status. Bit and index entries come
// on the lines after it, so a table row appends them to this text, and a row that expects NONE
// alone also proves that no entry was made.
constexpr const char* NONE = "META=<none> STATUS=<none>\n";

// Offset and value are captured by copy because the function runs long after this call has
// returned, when the test body fills its record. at() throws on an offset beyond the record
// instead of writing past its end.
std::function<void(Bytes&)> setByte(std::size_t offset, std::uint8_t value)
{
    return [=](Bytes& bytes) { bytes.at(offset) = value; };
}

// One row: fill changes a zeroed record, member names the field to look at, and expected is the
// whole text for it. expected is a std::string because rows build it by concatenation.
struct StatusCase {
    const char* name;
    std::function<void(Bytes&)> fill;
    const char* member;
    std::string expected;
};

// Lets the test framework print the row's name on a failure; without it the struct would be shown
// as raw bytes.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class StatusDecoding : public LogicalDriveTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusDecoding, DecoratesTheMember)
{
    makeTree(128);
    // Bytes that a row does not set stay zero, so whatever differs from the text of a zero record
    // comes from that row.
    Bytes status(1536, 0);
    GetParam().fill(status);
    answer(STATUS_OPCODE, status);
    EXPECT_EQ(memberText(structure("LOGICAL_DRIVE_STATUS"), GetParam().member), GetParam().expected);
}

std::string unitStatus(unsigned code, const char* severity)
{
    return "META=STATUS>" + std::to_string(code) + " STATUS=" + severity + "\n";
}

// A set bit n of byte k in a map is drive 8 x k + n: 0x80 in byte 15 gives 127, and 0x04 in byte 2
// gives 18. In the spare status 0x0A sets bits 1 and 3, hence the entries VALUE=1 and VALUE=3,
// while 0xC0 sets only unlisted bits and yields no entry. The media and cache bytes differ: their
// bit 0 gets an entry even when clear, so 0xFE still reads as FALSE. The last row has a count of 3
// but no configured drives, so no counter is listed.
INSTANTIATE_TEST_SUITE_P(
    Members, StatusDecoding,
    ::testing::Values(
        StatusCase{"UnitStatusOk", setByte(0, 0), "bUnitStatus", unitStatus(0, "<none>")},
        StatusCase{"UnitStatusFailed", setByte(0, 1), "bUnitStatus", unitStatus(1, "ATTR_VALUE_STATUS_CRITICAL")},
        StatusCase{"UnitStatusNotConfigured", setByte(0, 2), "bUnitStatus", unitStatus(2, "<none>")},
        StatusCase{"UnitStatusInterimRecovery", setByte(0, 3), "bUnitStatus", unitStatus(3, "ATTR_VALUE_STATUS_WARNING")},
        StatusCase{"UnitStatusOverheated", setByte(0, 9), "bUnitStatus", unitStatus(9, "ATTR_VALUE_STATUS_CRITICAL")},
        StatusCase{"UnitStatusExpanding", setByte(0, 10), "bUnitStatus",
                   unitStatus(10, "ATTR_VALUE_STATUS_INFORMATIONAL")},
        StatusCase{"UnitStatusEraseInProgress", setByte(0, 15), "bUnitStatus",
                   unitStatus(15, "ATTR_VALUE_STATUS_INFORMATIONAL")},
        StatusCase{"UnitStatusSixteen", setByte(0, 16), "bUnitStatus", unitStatus(16, "<none>")},
        StatusCase{"UnitStatusTwenty", setByte(0, 20), "bUnitStatus", unitStatus(20, "<none>")},
        StatusCase{"UnitStatus255", setByte(0, 255), "bUnitStatus", unitStatus(255, "<none>")},
        StatusCase{"SpareStatusTwoBits", setByte(498, 0x0A), "bSpareStatus",
                   std::string(NONE) +
                       "BIT_POSITION META_VALUE=SPARE_STATUS>ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_REBUILDING "
                       "STATUS=ATTR_VALUE_STATUS_WARNING VALUE=1\n"
                       "BIT_POSITION META_VALUE=SPARE_STATUS>ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_FAILED "
                       "STATUS=ATTR_VALUE_STATUS_CRITICAL VALUE=3\n"},
        StatusCase{"SpareStatusUnlisted", setByte(498, 0xC0), "bSpareStatus", NONE},
        StatusCase{"MediaNotExchanged", setByte(535, 0x00), "bMediaExchanged",
                   std::string(NONE) + "BIT_POSITION META_VALUE=MEDIA_EXCHANGE_READY>ATTR_VALUE_MEDIA_EXCHANGE_READY_FALSE "
                                       "VALUE=0\n"},
        StatusCase{"MediaExchanged", setByte(535, 0x01), "bMediaExchanged",
                   std::string(NONE) + "BIT_POSITION META_VALUE=MEDIA_EXCHANGE_READY>ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE "
                                       "STATUS=ATTR_VALUE_STATUS_INFORMATIONAL VALUE=0\n"},
        StatusCase{"MediaOtherBits", setByte(535, 0xFE), "bMediaExchanged",
                   std::string(NONE) + "BIT_POSITION META_VALUE=MEDIA_EXCHANGE_READY>ATTR_VALUE_MEDIA_EXCHANGE_READY_FALSE "
                                       "VALUE=0\n"},
        StatusCase{"CacheFailure", setByte(536, 0x01), "bCacheFailure",
                   std::string(NONE) +
                       "BIT_POSITION META_VALUE=FAILED_FROM_CACHE_DATA_LOSS>ATTR_VALUE_FAILED_FROM_CACHE_DATA_LOSS_TRUE "
                       "STATUS=ATTR_VALUE_STATUS_CRITICAL VALUE=0\n"},
        StatusCase{"NoCacheFailure", setByte(536, 0x00), "bCacheFailure",
                   std::string(NONE) +
                       "BIT_POSITION META_VALUE=FAILED_FROM_CACHE_DATA_LOSS>ATTR_VALUE_FAILED_FROM_CACHE_DATA_LOSS_FALSE "
                       "VALUE=0\n"},
        StatusCase{"ExpandSucceeded", setByte(537, 0), "bExpandFailure",
                   "META=EXPAND_FAILURE_REASON>ATTR_VALUE_EXPAND_FAILURE_REASON_SUCCESS STATUS=<none>\n"},
        StatusCase{"ExpandFatalError", setByte(537, 0x83), "bExpandFailure",
                   "META=EXPAND_FAILURE_REASON>ATTR_VALUE_EXPAND_FAILURE_REASON_FATAL_ERROR "
                   "STATUS=ATTR_VALUE_STATUS_CRITICAL\n"},
        StatusCase{"ExpandAnyOtherCode", setByte(537, 0x01), "bExpandFailure",
                   "META=EXPAND_FAILURE_REASON>ATTR_VALUE_EXPAND_FAILURE_REASON_ANY STATUS=ATTR_VALUE_STATUS_CRITICAL\n"},
        StatusCase{"UnitFlagsAll", setByte(538, 0x1F), "bUnitFlags",
                   std::string(NONE) +
                       "BIT_POSITION META_VALUE=UNIT_FLAGS>ATTR_VALUE_UNIT_FLAGS_REBUILD_ABORTED_FROM_READ_ERROR "
                       "STATUS=ATTR_VALUE_STATUS_CRITICAL VALUE=0\n"
                       "BIT_POSITION META_VALUE=UNIT_FLAGS>ATTR_VALUE_UNIT_FLAGS_REBUILD_ABORTED_FROM_WRITE_ERROR "
                       "STATUS=ATTR_VALUE_STATUS_CRITICAL VALUE=1\n"
                       "BIT_POSITION META_VALUE=UNIT_FLAGS>ATTR_VALUE_UNIT_FLAGS_FAILED_DURING_PREVIOUS_POWER_CYCLE "
                       "STATUS=ATTR_VALUE_STATUS_WARNING VALUE=2\n"
                       "BIT_POSITION META_VALUE=UNIT_FLAGS>"
                       "ATTR_VALUE_UNIT_FLAGS_NEVER_ACCESSED_REGIONS_SKIPPED_DURING_EXPANSION VALUE=3\n"
                       "BIT_POSITION META_VALUE=UNIT_FLAGS>"
                       "ATTR_VALUE_UNIT_FLAGS_NEVER_ACCESSED_REGIONS_SKIPPED_DURING_REBUILD VALUE=4\n"},
        StatusCase{"UnitFlagsUnlisted", setByte(538, 0xE0), "bUnitFlags", NONE},
        StatusCase{"CablingAll", setByte(1027, 0x07), "bRedundantCablingFlags",
                   std::string(NONE) +
                       "BIT_POSITION META_VALUE=REDUNDANT_CABLING_FLAGS>"
                       "ATTR_VALUE_REDUNDANT_CABLING_FLAGS_FULLY_PATH_REDUNDANT VALUE=0\n"
                       "BIT_POSITION META_VALUE=REDUNDANT_CABLING_FLAGS>"
                       "ATTR_VALUE_REDUNDANT_CABLING_FLAGS_DEGRADED_PATH_REDUNDANCY STATUS=ATTR_VALUE_STATUS_WARNING VALUE=1\n"
                       "BIT_POSITION META_VALUE=REDUNDANT_CABLING_FLAGS>"
                       "ATTR_VALUE_REDUNDANT_CABLING_FLAGS_PATH_REDUNDANCY_CHECK_DISABLED STATUS=ATTR_VALUE_STATUS_WARNING "
                       "VALUE=2\n"},
        StatusCase{"CablingUnlisted", setByte(1027, 0x08), "bRedundantCablingFlags", NONE},
        StatusCase{"ClassicFailuresFirstAndLast", [](Bytes& b) { putDWord(b, 1, 0x80000001); }, "dwDriveFailureMap",
                   std::string(NONE) + "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=0} VALUE=0\n"
                                       "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=31} VALUE=31\n"},
        StatusCase{"BigFailuresFirstAndLast", [](Bytes& b) { b[539] = 0x01; b[539 + 15] = 0x80; }, "pbBigDriveFailureMap",
                   std::string(NONE) + "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=0} VALUE=0\n"
                                       "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=127} VALUE=127\n"},
        StatusCase{"PathFailures", setByte(1028 + 2, 0x04), "pbBigRedundantPathFailureMap",
                   std::string(NONE) + "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=18} VALUE=18\n"},
        StatusCase{"ClassicSpareStandsInForTheDeviceItHolds",
                   [](Bytes& b) {
                       // Bit 2 of the map marks entry 2 of the table at byte 499 as in use. The
                       // entry's position becomes VALUE and its content the device, so the
                       // expected line pairs VALUE=2 with device 5.
                       putDWord(b, 494, 1U << 2);
                       b[499 + 2] = 5;
                       // Entry 3 is filled but its bit in the map is clear, so device 9 must not
                       // appear in the text.
                       b[499 + 3] = 9;
                   },
                   "bSpareToReplaceMap", std::string(NONE) + "INDEX ASSOCIATION={DEVICE_NUMBER=5} VALUE=2\n"},
        StatusCase{"BigSpareOfDeviceZero", [](Bytes& b) { b[827 + 16] = 0; b[827] = 0x02; }, "pbBigSpareToReplaceMap",
                   std::string(NONE) + "INDEX ASSOCIATION={DEVICE_NUMBER=0} VALUE=1\n"},
        StatusCase{"CountersWithoutConfigurationDrives", [](Bytes& b) { putWord(b, 5, 3); }, "wReadErrorCount", NONE}),
    [](const auto& info) { return std::string(info.param.name); });

// The counters of the drives of the logical drive, as its configuration names them: a warning
// where a count is not zero; elements of other drives are not looked at.
TEST_F(LogicalDriveTest, ErrorCountersFollowTheDriveSetsOfTheConfiguration)
{
    makeTree(128);
    Bytes config(512, 0);
    // Bit 3 of the doubleword at byte 46 and bit 4 of the one at byte 52 put drives 3 and 4 into
    // the logical drive. The read and write error counters follow these two maps together.
    putDWord(config, 46, 1U << 3);
    putDWord(config, 52, 1U << 4);
    // The map at byte 98 names drive 3 alone (0x08 is bit 3). The big remap counters follow this
    // one, which is why drive 4 has no entry there.
    config[98] = 0x08;
    answer(CONFIGURATION_OPCODE, config);
    Bytes status(1536, 0);
    // Counters are 16-bit words indexed by drive number: drive 3 is at 5 + 2 x 3 = byte 11.
    putWord(status, 5 + 2 * 3, 5);
    // Drive 7 has a count at byte 19 but is in none of the maps, so its 9 must leave no entry.
    putWord(status, 5 + 2 * 7, 9);
    putWord(status, 555 + 2 * 3, 2);
    answer(STATUS_OPCODE, status);
    const DumpRecord record = structure("LOGICAL_DRIVE_STATUS");
    // VALUE is the index of the counter, not the count: drive 3 shows 3 although its count is 5.
    // Drive 4 has a count of zero and is listed without a status.
    EXPECT_EQ(TestSupport::memberChildrenText(record, "wReadErrorCount"),
              "INDEX ASSOCIATION={DEVICE_NUMBER=3} STATUS=ATTR_VALUE_STATUS_WARNING VALUE=3\n"
              "INDEX ASSOCIATION={DEVICE_NUMBER=4} VALUE=4\n");
    // No write error is set, so both drives are listed plainly; belonging to the logical drive is
    // enough for an entry.
    EXPECT_EQ(TestSupport::memberChildrenText(record, "wWriteErrorCount"),
              "INDEX ASSOCIATION={DEVICE_NUMBER=3} VALUE=3\nINDEX ASSOCIATION={DEVICE_NUMBER=4} VALUE=4\n");
    EXPECT_EQ(TestSupport::memberChildrenText(record, "pwBigRemapCount"),
              "INDEX ASSOCIATION={DEVICE_NUMBER=3} STATUS=ATTR_VALUE_STATUS_WARNING VALUE=3\n");
}

// One row: largeBase chooses the kind of controller, and the three numbers go into the three
// places of the record that can name the rebuilding drive. expected holds one line for each of the
// three members, in the order the test reads them.
struct RebuildCase {
    const char* name;
    bool largeBase;
    std::uint8_t unitStatus;
    std::uint8_t classic;
    std::uint8_t big;
    std::uint16_t extended;
    std::string expected;
};

void PrintTo(const RebuildCase& c, std::ostream* out) { *out << c.name; }

class RebuildingDrive : public LogicalDriveTest, public ::testing::WithParamInterface<RebuildCase> {};

// While recovering the three forms name the rebuilding drive: the classic and big bytes less
// the controller's base (wrapping at 16 bits), the extended word as it is.
TEST_P(RebuildingDrive, IsAssociatedWhileRecovering)
{
    const RebuildCase& c = GetParam();
    // largeBase switches the feature byte and the last argument together; the rows expect a base
    // of 128 with it and 0 without it.
    makeTree(128, c.largeBase ? 0 : SAS_FEATURES, Volume::ATTR_VALUE_RAID_5, !c.largeBase);
    Bytes status(1536, 0);
    // Status 5 is the recovering state of the rows. With 4 no member may get an association,
    // whatever the other bytes hold.
    status[0] = c.unitStatus;
    status[425] = c.classic;
    status[987] = c.big;
    putWord(status, 1002, c.extended);
    answer(STATUS_OPCODE, status);
    const DumpRecord record = structure("LOGICAL_DRIVE_STATUS");
    // The three results are joined into one text so that a failure shows all of them, including a
    // member that should have stayed without a drive.
    std::string shown;
    for (const char* member : {"bDriveRebuilding", "bBigDriveRebuilding", "wExtendedDriveRebuilding"}) {
        shown += std::string(member) + "=" +
                 TestSupport::keyOf(Diagnostics::findStructureMember(record, member), Records::ATTR_NAME_ASSOCIATION) + "\n";
    }
    EXPECT_EQ(shown, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RebuildingDrive,
    ::testing::Values(
        RebuildCase{"LargeBase", true, 5, 0x83, 0, 0xFFFF,
                    "bDriveRebuilding={DEVICE_NUMBER=3}\nbBigDriveRebuilding=<none>\nwExtendedDriveRebuilding=<none>\n"},
        RebuildCase{"NoBase", false, 5, 0x83, 0, 0xFFFF,
                    "bDriveRebuilding={DEVICE_NUMBER=131}\nbBigDriveRebuilding=<none>\nwExtendedDriveRebuilding=<none>\n"},
        RebuildCase{"BelowTheBaseWraps", true, 5, 0x05, 0, 0xFFFF,
                    "bDriveRebuilding={DEVICE_NUMBER=65413}\nbBigDriveRebuilding=<none>\n"
                    "wExtendedDriveRebuilding=<none>\n"},
        RebuildCase{"BigAndExtended", false, 5, 0, 0x10, 0x0010,
                    "bDriveRebuilding={DEVICE_NUMBER=0}\nbBigDriveRebuilding={DEVICE_NUMBER=16}\n"
                    "wExtendedDriveRebuilding={DEVICE_NUMBER=16}\n"},
        RebuildCase{"ExtendedAbove255", false, 5, 0, 0x10, 0x0120,
                    "bDriveRebuilding={DEVICE_NUMBER=0}\nbBigDriveRebuilding=<none>\n"
                    "wExtendedDriveRebuilding={DEVICE_NUMBER=288}\n"},
        RebuildCase{"NotRecovering", false, 4, 0x83, 0x10, 0x0010,
                    "bDriveRebuilding=<none>\nbBigDriveRebuilding=<none>\nwExtendedDriveRebuilding=<none>\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
