/*
 * Checks how single members of the configuration record are decorated, mostly from a table of
 * cases. Each case changes a few bytes of an otherwise zero 512-byte reply, which the stub returns
 * for the configuration opcode; a visit of the logical drive then decodes it, and the text of one
 * member is compared. The last test instead keeps the reply fixed and changes an attribute of the
 * controller between two visits.
 */
#include "LogicalDriveFixture.h"

#include "interface/ControllerReadNames.h"

#include <functional>

// The decoding of the configuration record: meanings of whole members, setting bits and the
// drives and spares assigned, and the drive sets it gives the status record.
namespace {

using namespace CollectionTest;

// The first line of a member's text when the member itself has neither meaning nor status. Lines
// for its bits follow it, so expectations are built by appending to this.
constexpr const char* NONE = "META=<none> STATUS=<none>\n";

// fill receives the zeroed reply and sets only what the case is about. expected is the member's
// whole text, so an additional bit entry fails the case as well.
struct ConfigCase {
    const char* name;
    std::function<void(Bytes&)> fill;
    const char* member;
    std::string expected;
};

// Shows the case name in failure messages, where GoogleTest would otherwise dump the bytes of the
// struct.
void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }

class ConfigurationDecoding : public LogicalDriveTest, public ::testing::WithParamInterface<ConfigCase> {};

// The tree must be made first, as the drive to visit does not exist before, and the reply must be
// set before structure(), which performs the visit. With 128 drives the record gets no extended
// maps.
TEST_P(ConfigurationDecoding, DecoratesTheMember)
{
    makeTree(128);
    Bytes config(512, 0);
    GetParam().fill(config);
    answer(CONFIGURATION_OPCODE, config);
    EXPECT_EQ(memberText(structure("LOGICAL_DRIVE_CONFIG"), GetParam().member), GetParam().expected);
}

// The two groups of bits have opposite senses: a set bit among 0 to 4 turns its feature off, while
// a set bit 5 or 7 turns protection on and adds a warning. Bit 6 has no line, so 0x40 must give
// the same text as 0x00.
std::string surfaceBits(bool set)
{
    const char* on = set ? "DISABLED" : "ENABLED";
    const char* protect = set ? "ENABLED STATUS=ATTR_VALUE_STATUS_WARNING" : "DISABLED";
    return std::string(NONE) +
           "BIT_POSITION META_VALUE=SURFACE_ANALYSIS_CONSISTENCY>ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_" + on + " VALUE=0\n" +
           "BIT_POSITION META_VALUE=SURFACE_ANALYSIS_CONSISTENCY_REPAIR>ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_REPAIR_" + on +
           " VALUE=1\n" + "BIT_POSITION META_VALUE=SURFACE_ANALYSIS>ATTR_VALUE_SURFACE_ANALYSIS_" + on + " VALUE=2\n" +
           "BIT_POSITION META_VALUE=QUICK_REBUILD>ATTR_VALUE_QUICK_REBUILD_" + on + " VALUE=3\n" +
           "BIT_POSITION META_VALUE=SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS>"
           "ATTR_VALUE_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS_" + on + " VALUE=4\n" +
           "BIT_POSITION META_VALUE=READ_PROTECT>ATTR_VALUE_READ_PROTECT_" + protect + " VALUE=5\n" +
           "BIT_POSITION META_VALUE=WRITE_PROTECT>ATTR_VALUE_WRITE_PROTECT_" + protect + " VALUE=7\n";
}

// The lambda copies offset and value, since it runs long after this function has returned. at()
// throws on an offset outside the reply instead of writing past it.
std::function<void(Bytes&)> setByte(std::size_t offset, std::uint8_t value)
{
    return [=](Bytes& bytes) { bytes.at(offset) = value; };
}

// Sets the fields together because the mode alone does not settle the level: 0x0102 reads as RAID
// 1 when the second word is 1 and as RAID 10 when it is 2.
std::function<void(Bytes&)> faultTolerance(std::uint16_t mode, std::uint16_t consumed, std::uint8_t distribution = 0)
{
    return [=](Bytes& bytes) {
        putWord(bytes, 12, mode);
        putWord(bytes, 14, consumed);
        bytes.at(6) = distribution;
    };
}

// Unknown values are handled per member: fault tolerance 7 gives an empty meaning, distribution 8
// the UNKNOWN one, and mixing 9 the same as 0. Clear bits differ too: boot support gets an entry
// either way, the configuration flags only when bit 0 is set. In the big maps a device number is
// byte x 8 + bit, so bit 0 of byte 1 is device 8 and bit 7 of byte 15 is device 127; in the
// classic map 0x11 sets bits 0 and 4.
INSTANTIATE_TEST_SUITE_P(
    Members, ConfigurationDecoding,
    ::testing::Values(
        ConfigCase{"SurfaceAnalysisAllClear", setByte(7, 0x00), "bSurfaceAnalysisControl", surfaceBits(false)},
        ConfigCase{"SurfaceAnalysisAllSet", setByte(7, 0xFF), "bSurfaceAnalysisControl", surfaceBits(true)},
        ConfigCase{"SurfaceAnalysisBitSixIgnored", setByte(7, 0x40), "bSurfaceAnalysisControl", surfaceBits(false)},
        ConfigCase{"ConfigurationFlagsOtherBits", setByte(57, 0xFE), "bConfigurationFlags", NONE},
        ConfigCase{"StripeSizeLockUp", setByte(57, 0x01), "bConfigurationFlags",
                   std::string(NONE) + "BIT_POSITION META_VALUE=STATE>ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP "
                                       "STATUS=ATTR_VALUE_STATUS_CRITICAL VALUE=0\n"},
        ConfigCase{"BootSupportOtherBits", setByte(73, 0x02), "bBIOSDisableFlag",
                   std::string(NONE) + "BIT_POSITION META_VALUE=BOOT_SUPPORT>ATTR_VALUE_BOOT_SUPPORT_ENABLED VALUE=0\n"},
        ConfigCase{"BootSupportDisabledWithoutSeverity", setByte(73, 0x01), "bBIOSDisableFlag",
                   std::string(NONE) + "BIT_POSITION META_VALUE=BOOT_SUPPORT>ATTR_VALUE_BOOT_SUPPORT_DISABLED VALUE=0\n"},
        ConfigCase{"MirrorOfOneDriveIsRaid1", faultTolerance(0x0102, 1), "wFaultToleranceMode",
                   "META=RAID>ATTR_VALUE_RAID_1 STATUS=<none>\n"},
        ConfigCase{"MirrorOfTwoDrivesIsRaid10", faultTolerance(0x0102, 2), "wFaultToleranceMode",
                   "META=RAID>ATTR_VALUE_RAID_10 STATUS=<none>\n"},
        ConfigCase{"UnknownFaultToleranceIsEmpty", faultTolerance(7, 0), "wFaultToleranceMode",
                   "META=RAID> STATUS=<none>\n"},
        ConfigCase{"UnknownDistributionMode", setByte(6, 8), "bDataDistributionMode",
                   "META=DATA_DISTRIBUTION_MODE>ATTR_VALUE_DATA_DISTRIBUTION_MODE_UNKNOWN STATUS=<none>\n"},
        ConfigCase{"MixingZero", setByte(131, 0), "bDriveTypeMixFlag",
                   "META=DRIVE_TYPE_MIXING>ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED STATUS=<none>\n"},
        ConfigCase{"MixingUnknown", setByte(131, 9), "bDriveTypeMixFlag",
                   "META=DRIVE_TYPE_MIXING>ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED STATUS=<none>\n"},
        ConfigCase{"ClassicDrives", [](Bytes& b) { putDWord(b, 46, 0x11); }, "dwDriveAssignmentMap",
                   std::string(NONE) + "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=0} VALUE=0\n"
                                       "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=4} VALUE=4\n"},
        ConfigCase{"ClassicSparesEmpty", [](Bytes&) {}, "dwSpareAssignmentMap", NONE},
        ConfigCase{"BigSpares", setByte(114 + 1, 0x01), "pbBigSpareAssignmentMap",
                   std::string(NONE) + "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=8} VALUE=8\n"},
        ConfigCase{"BigDrivesFirstAndLast", [](Bytes& b) { b[98] = 0x01; b[98 + 15] = 0x80; }, "pbBigDriveAssignmentMap",
                   std::string(NONE) + "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=0} VALUE=0\n"
                                       "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=127} VALUE=127\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A classic map numbers drives by drive index: seven to a port, the port's drives counted by
// the controller's drives per port.
TEST_F(LogicalDriveTest, AClassicMapIsAssociatedThroughTheDrivesPerPort)
{
    makeTree(128);
    Bytes config(512, 0);
    // Bit 7 is the first index beyond port 0: 7 / 7 is port 1 and 7 % 7 is place 0, so the device
    // number is the drives per port itself.
    putDWord(config, 46, 1U << 7);
    answer(CONFIGURATION_OPCODE, config);
    EXPECT_EQ(TestSupport::memberChildrenText(structure("LOGICAL_DRIVE_CONFIG"), "dwDriveAssignmentMap"),
              "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=7} VALUE=7\n");
    // With 8 drives per port, index 7 becomes 1 x 8 + 0 = device 8, while VALUE stays the bit
    // position 7. Until this is published the result is 7. The next structure() call makes a new
    // visit and so picks up the attribute.
    ReadsTest::publish(*tree->controller, Interface::StorageMod::ArrayController::ATTR_NAME_DRIVES_PER_PORT, "8");
    EXPECT_EQ(TestSupport::memberChildrenText(structure("LOGICAL_DRIVE_CONFIG"), "dwDriveAssignmentMap"),
              "BIT_POSITION ASSOCIATION={DEVICE_NUMBER=8} VALUE=7\n");
}

} // namespace
