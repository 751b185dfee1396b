/*
 * Checks how the bytes of an identify reply turn into annotations: drive map bits that name
 * drives, flag bits with meaning and severity, and meanings of whole members. The cases set a few
 * bytes in a zeroed 512-byte reply, dump IDENTIFY_CONTROLLER through a full visit and compare the
 * entries with text built by driveBit and flag. Cases in a loop make a new controller, so that
 * attributes published for one do not reach the next.
 */
#include "ControllerVisitFixture.h"

namespace ControllerVisitTest {
namespace {

using TestSupport::memberChildrenText;

class IdentifyAnnotations : public ControllerVisit {
protected:
    // Scripts the reply and runs the visit in one step, so makeController and any attributes have
    // to come before it. Calling it again with a changed reply is enough to get a new dump.
    DumpRecord identify(const Bytes& reply)
    {
        answer(IDENTIFY, reply);
        return structure("IDENTIFY_CONTROLLER");
    }

    static void put(Bytes& reply, std::size_t offset, std::uint8_t value) { reply.at(offset) = value; }
};

// Takes the bit and the device number separately, because they differ once the controller states
// its drives per port.
std::string driveBit(unsigned bit, unsigned device)
{
    return "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=" + std::to_string(device) + "} VALUE=" + std::to_string(bit) + "\n";
}

TEST_F(IdentifyAnnotations, EachSetBitOfTheFixedMapsNamesItsDrive)
{
    // The bit number counts from the start of the map, not from the byte: value 0x02 in the second
    // byte of a map is bit 9, and 0x80 in the last byte of a 128-bit map is bit 127. With 16
    // drives per port, bit 7 of a 32-bit map names device 16 and bit 9 names device 18, so the
    // second port begins at bit 7. The 128-bit maps keep bit and device equal.
    const struct {
        const char* title;
        const char* drivesPerPort;
        std::size_t byte;
        std::uint8_t value;
        const char* member;
        std::string entries;
    } cases[] = {
        {"32-bit map", nullptr, 19, 0x02, "dwDrivePresentMap", driveBit(9, 9)},
        {"32-bit map by port", "16", 19, 0x02, "dwDrivePresentMap", driveBit(9, 18)},
        {"external map", "16", 22, 0x81, "dwExternalDriveMap", driveBit(0, 0) + driveBit(7, 16)},
        {"non-disk map", nullptr, 34, 0x80, "dwNonDiskMap", driveBit(31, 31)},
        {"128-bit map ignores ports", "16", 55, 0x02, "pbBigDrivePresentMap", driveBit(9, 9)},
        {"128-bit map, last bit", nullptr, 101, 0x80, "pbBigNonDiskMap", driveBit(127, 127)},
        {"128-bit external", nullptr, 70, 0x01, "pbBigExternalDriveMap", driveBit(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        makeController();
        // Left unpublished when null, so those cases also cover a controller that does not state
        // its drives per port.
        if (c.drivesPerPort != nullptr) {
            ReadsTest::publish(*tree->controller, Controller::ATTR_NAME_DRIVES_PER_PORT, c.drivesPerPort);
        }
        Bytes reply = identifyReply();
        put(reply, c.byte, c.value);
        EXPECT_EQ(memberChildrenText(identify(reply), c.member), c.entries);
    }
}

// The extended maps are members of their own, shown only on a controller of more than 128
// drives and only when they lie inside the delivered reply.
TEST_F(IdentifyAnnotations, ExtendedMapsAreReadOnlyInsideTheReply)
{
    // A map of 200 drives takes 25 bytes. From 300 it ends at 325 and from 400 at 425, both inside
    // 512; from 500 it would end at 525 and from 490 at 515, so those are left out. The 128-drive
    // case has offsets that fit and still shows no extended map.
    const struct {
        const char* title;
        std::uint16_t maxPhysical;
        std::uint16_t offset;
        std::uint16_t zonedOffset;
        bool present;
        bool zoned;
    } cases[] = {
        {"200 drives", 200, 300, 0, true, false},
        {"past the reply", 200, 500, 0, false, false},
        {"zoned in", 200, 300, 400, true, true},
        {"zoned in past the reply", 200, 300, 490, true, false},
        {"128 drives", 128, 300, 400, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        makeController(Controller::ATTR_VALUE_LOCATION_LOCAL, Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN, 32,
                       c.maxPhysical);
        Bytes reply = identifyReply();
        putWord(reply, 162, c.offset);
        putWord(reply, 238, c.zonedOffset);
        // The bits are written only when the map fits, since put would throw for offset 500 + 24.
        if (static_cast<std::size_t>(c.offset) + 25 <= reply.size()) {
            put(reply, c.offset, 0x01);
            // The top bit of byte 24 is 24 * 8 + 7 = 199, the last drive of 200, so a map read one
            // byte short would lose it.
            put(reply, c.offset + 24, 0x80);
        }
        const DumpRecord dump = identify(reply);
        const std::string tree = TestSupport::treeText(dump);
        const bool present = tree.find("NAME=bExtendedDrivePresentMap") != std::string::npos;
        EXPECT_EQ(present, c.present);
        if (present) {
            EXPECT_EQ(memberChildrenText(dump, "bExtendedDrivePresentMap"), driveBit(0, 0) + driveBit(199, 199));
        }
        EXPECT_EQ(tree.find("NAME=bExtendedZonedInDriveMap") != std::string::npos, c.zoned);
        // No case writes the external map's offset at byte 164, so it stays 0, and the member is
        // still expected once on a controller of more than 128 drives.
        EXPECT_EQ(occurrences(tree, "NAME=bExtendedExternalDriveMap"), c.maxPhysical > 128 ? 1u : 0u);
    }
}

TEST_F(IdentifyAnnotations, AnExtendedMapShowsItsBitsAsBytes)
{
    Bytes reply = identifyReply();
    // 136 drives need 17 bytes, one more than the 128-bit maps have. SIZE in the dump is the
    // number of drives, 136, while the value lists the 17 bytes.
    makeController(Controller::ATTR_VALUE_LOCATION_LOCAL, Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN, 32, 136);
    putWord(reply, 164, 400);
    put(reply, 400, 0x0F);
    put(reply, 402, 0x80);
    const DumpRecord dump = identify(reply);
    const std::string tree = TestSupport::treeText(dump);
    EXPECT_NE(tree.find("MEMBER NAME=bExtendedExternalDriveMap OFFSET=400 SIZE=136 TYPE=BYTE [] "
                        "VALUE=0x0F 0x00 0x80 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00\n"),
              std::string::npos)
        << tree;
    // 0x0F gives four set bits and 0x80 in the third byte gives bit 23, hence five entries.
    EXPECT_EQ(occurrences(memberChildrenText(dump, "bExtendedExternalDriveMap"), "BIT_POSITION"), 5u);
}

// A null status leaves the STATUS field out altogether, which is how the dump shows a flag without
// severity.
std::string flag(unsigned bit, const std::string& meta, const char* status = nullptr)
{
    return "BIT_POSITION META_VALUE=" + meta + (status != nullptr ? std::string(" STATUS=") + status : "") +
           " VALUE=" + std::to_string(bit) + "\n";
}

TEST_F(IdentifyAnnotations, FlagMembersNameTheirSetBits)
{
    const std::string CF = "CONTROLLER_FLAG>ATTR_VALUE_CONTROLLER_FLAG_";
    const std::string SC = "SWAPPED_CABLE_FLAG>ATTR_VALUE_SWAPPED_CABLE_FLAG_";
    const struct {
        const char* member;
        // Offsets are absolute in the reply, so a member of several bytes is addressed by the byte
        // that holds the bit: for dwYetMoreControllerFlags, 0x80 at 187 is bit 31 and 0x09 at 184
        // is bits 0 and 3.
        std::vector<std::pair<std::size_t, std::uint8_t>> bytes;
        // Set bits without a known meaning leave no entry. With all four bytes of
        // dwEvenMoreControllerFlags at 0xFF only bits 16, 17, 18 and 23 appear, and 0x78 at 270,
        // which is bits 19 to 22, gives an empty text. Bit 0 of bControllerStatus is named in both
        // states: 0x01 gives INTERNAL, and 0x0E, where it is clear, gives EXTERNAL.
        std::string entries;
    } cases[] = {
        {"bControllerFlags", {}, ""},
        {"bControllerFlags", {{41, 0x80}}, flag(7, CF + "BIG_MAPS_SUPPORTED")},
        {"bControllerFlags",
         {{41, 0x03}},
         flag(0, CF + "BOOT_BLOCK_INSTALLED", "ATTR_VALUE_STATUS_WARNING") +
             flag(1, CF + "DIAGNOSTIC_MODE", "ATTR_VALUE_STATUS_WARNING")},
        {"bMoreControllerFlags",
         {{145, 0x06}},
         flag(1, CF + "INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH", "ATTR_VALUE_STATUS_WARNING") +
             flag(2, CF + "INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH_2", "ATTR_VALUE_STATUS_WARNING")},
        {"dwEvenMoreControllerFlags",
         {{268, 0xFF}, {269, 0xFF}, {270, 0xFF}, {271, 0xFF}},
         flag(16, CF + "RAPID_PARITY_INITIALIZATION_SUPPORTED") + flag(17, CF + "IO_BYPASS_FUNCTION_SUPPORTED") +
             flag(18, CF + "ROAMING_SPARES_SUPPORTED") + flag(23, CF + "ENHANCED_RAPID_PARITY_INITIALIZATION_SUPPORTED")},
        {"dwEvenMoreControllerFlags", {{270, 0x78}}, ""},
        {"dwYetMoreControllerFlags",
         {{184, 0x09}, {187, 0x81}},
         flag(0, CF + "RAID_WITH_PARITY_NOT_SUPPORTED", "ATTR_VALUE_STATUS_INFORMATIONAL") +
             flag(3, CF + "CONTROLLER_LOCKUP_OCCURED", "ATTR_VALUE_STATUS_WARNING") +
             flag(31, CF + "FLASH_BACKED_WRITE_CACHE_SUPPORTED")},
        {"dwYetMoreControllerFlags", {{187, 0x01}}, ""},
        {"bSwappedCableFlags",
         {{30, 0x24}},
         flag(2, SC + "UNSUPPORTED_DRIVE_MOVEMENT", "ATTR_VALUE_STATUS_CRITICAL") +
             flag(5, SC + "MAXIMUM_LOGICAL_DRIVE_COUNT_EXCEEDED_FROM_DRIVE_MOVEMENT", "ATTR_VALUE_STATUS_CRITICAL")},
        {"bMoreSwappedCableFlags", {{114, 0x80}},
         flag(7, SC + "REDUNDANT_PATH_OVERFLOW_FROM_EXCESS_CABLING", "ATTR_VALUE_STATUS_CRITICAL")},
        {"wYetMoreSwappedCableFlags",
         {{234, 0xFF}, {235, 0xFF}},
         flag(0, SC + "NOT_RECOMMENDED_CABLING_MIXED_IO_MODULES_CABLED", "ATTR_VALUE_STATUS_INFORMATIONAL") +
             flag(1, SC + "NOT_RECOMMENDED_CABLING_DIRECT_LOOPBACK", "ATTR_VALUE_STATUS_INFORMATIONAL")},
        {"bExpandDisableCode", {{43, 0x81}},
         flag(0, "EXPAND_DISABLE_CODE>ATTR_VALUE_EXPAND_DISABLE_CODE_EXPAND_NOT_NEEDED") +
             flag(7, "EXPAND_DISABLE_CODE>ATTR_VALUE_EXPAND_DISABLE_CODE_REBUILD_RUNNING")},
        {"bSupportedControllerModes", {{105, 0xE4}},
         flag(2, "REDUNDANCY_MODES_SUPPORTED>ATTR_VALUE_SUPPORTS_DISABLE_OTHER_CONTROLLER_TRUE")},
        {"bCurrentControllerMode", {{106, 0x0C}},
         flag(3, "REDUNDANCY_MODE>ATTR_VALUE_REDUNDANCY_MODE_ASYMMETRICAL_ACTIVE_ACTIVE")},
        {"bControllerStatus", {{107, 0x01}}, flag(0, "CONTROLLER_STATUS>ATTR_VALUE_CONTROLLER_STATUS_LOCATION_INTERNAL")},
        {"bControllerStatus", {{107, 0x0E}},
         flag(0, "CONTROLLER_STATUS>ATTR_VALUE_CONTROLLER_STATUS_LOCATION_EXTERNAL") +
             flag(1, "CONTROLLER_STATUS>ATTR_VALUE_CONTROLLER_STATUS_REDUNDANT_CONTROLLER_DETECTED") +
             flag(2, "CONTROLLER_STATUS>ATTR_VALUE_CONTROLLER_STATUS_PREFERRED") +
             flag(3, "CONTROLLER_STATUS>ATTR_VALUE_CONTROLLER_STATUS_REALLY_ASYMMETRICAL_ACTIVE_ACTIVE")},
    };
    for (const auto& c : cases) {
        // The rows have no title, so the trace is made of the member name and the number of bytes
        // set.
        SCOPED_TRACE(c.member + std::string(" ") + std::to_string(c.bytes.size()));
        makeController();
        Bytes reply = identifyReply();
        for (const auto& [offset, value] : c.bytes) {
            put(reply, offset, value);
        }
        EXPECT_EQ(memberChildrenText(identify(reply), c.member), c.entries);
    }
}

TEST_F(IdentifyAnnotations, ModeAndFailureReasonBecomeTheMembersOwnMeaning)
{
    makeController();
    Bytes reply = identifyReply();
    // With a zero reply the mode has no bit to name, so the member itself means NOT_REDUNDANT. A
    // failure reason of zero has no meaning at all.
    DumpRecord dump = identify(reply);
    EXPECT_EQ(memberText(dump, "bCurrentControllerMode"),
              "META=REDUNDANCY_MODE>ATTR_VALUE_REDUNDANCY_MODE_NOT_REDUNDANT STATUS=<none>\n");
    EXPECT_EQ(memberText(dump, "bRedundantFailureReason"), "META=<none> STATUS=<none>\n");

    makeController();
    // One set mode bit moves the meaning from the member to a bit entry, so META becomes none and
    // a child line follows.
    put(reply, 106, 0x01);
    put(reply, 108, 0xEE);
    dump = identify(reply);
    EXPECT_EQ(memberText(dump, "bCurrentControllerMode"),
              "META=<none> STATUS=<none>\n" + flag(0, "REDUNDANCY_MODE>ATTR_VALUE_REDUNDANCY_MODE_ACTIVE_STANDBY"));
    // The expected name is taken from the schema's own decoder, so this checks that the member
    // uses it and is critical, not which name belongs to 0xEE.
    EXPECT_EQ(memberText(dump, "bRedundantFailureReason"),
              "META=REDUNDANCY_STATE>" +
                  std::string(Schema::ArrayController::decodeRedundancyState(0xEE).c_str()) +
                  " STATUS=ATTR_VALUE_STATUS_CRITICAL\n");
}

} // namespace
} // namespace ControllerVisitTest
