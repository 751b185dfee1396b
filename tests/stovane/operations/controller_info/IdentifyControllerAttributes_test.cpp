/*
 * Checks which attributes publishIdentifyControllerAttributes puts on a controller for a given
 * IDENTIFY_CONTROLLER reply. Most checks are table rows: a row changes a zeroed reply, a shared
 * test body maps it onto a fresh controller tree, and one public or private attribute is compared
 * with the expected text or with absence. Separate tests at the end cover a special controller
 * name, drive maps placed by offsets inside the reply, and blocks that send further commands. For
 * the last of these, ControllerStub must get its answer or failure before mapIdentify runs,
 * because the commands go out during the mapping.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "payload_layouts/ControllerLayouts.h"
#include "interface/ControllerReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/controller_info/ReadArrayControllerInfo.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ReadsTree.h"

namespace {

namespace Names = Interface::StorageMod::ArrayController;
using Operations::ReadArrayControllerInfo;
using ReadsTest::Bytes;
using ReadsTest::CONTROLLER_HANDLE;
using ReadsTest::ControllerStub;
using ReadsTest::ControllerTree;
using ReadsTest::privateText;
using ReadsTest::textOf;

using IdentifyChange = std::function<void(IDENTIFY_CONTROLLER&)>;

// Writes one byte by its distance from the start of the reply. The extended drive maps are found
// through offsets stored in the reply itself, so a test has to plant their bytes by position. The
// offset must be below sizeof(IDENTIFY_CONTROLLER).
void setByte(IDENTIFY_CONTROLLER& identify, std::size_t offset, std::uint8_t value)
{
    reinterpret_cast<std::uint8_t*>(&identify)[offset] = value;
}

// The mapper is handed the controller and the reply bytes but not the firmware family, so the
// family has to be on the controller before the call; published later, it could not affect the
// family-dependent rows.
void mapIdentify(ControllerTree& tree, const IdentifyChange& change, const char* family = "")
{
    tree.controller->PublishPrivateAttribute(Core::PrivateAttribute(Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                                                    Common::Any(Common::string(family))));
    // Zeroed, so a field that the change does not touch reads as 0 and a row depends on nothing
    // but what it sets.
    IDENTIFY_CONTROLLER identify{};
    change(identify);
    ReadArrayControllerInfo::publishIdentifyControllerAttributes(*tree.controller, ReadsTest::bytesOf(identify));
}

// One attribute the mapper takes from the reply: public or private, and its text (nothing
// for an attribute that must be absent).
struct IdentifyCase {
    // Free text with spaces and punctuation. GoogleTest does not accept that as a test name, so
    // the suites name their cases by index instead, and inserting a row renumbers the rows after
    // it.
    const char* what;
    IdentifyChange change;
    const char* attribute;
    bool isPrivate;
    std::optional<std::string> expected;
    // The defaulted members come last so that a row may stop after expected. Initialization is by
    // position, so a row that sets the location must spell out the family too, as the remote row
    // does.
    const char* family = "";
    const char* location = Names::ATTR_VALUE_LOCATION_LOCAL;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter; without
// it a case would appear as a dump of raw bytes.
void PrintTo(const IdentifyCase& c, std::ostream* out) { *out << c.what; }

// Holds no state, since the test body builds its own stub and tree; no row sees attributes left by
// another.
class IdentifyAttributeTest : public ::testing::TestWithParam<IdentifyCase> {};

TEST_P(IdentifyAttributeTest, PublishesTheReplyAsTheTableSays)
{
    const IdentifyCase& c = GetParam();
    ControllerStub stub;
    ControllerTree tree(Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, c.location);
    mapIdentify(tree, c.change, c.family);
    // Absence is an empty optional, not an empty text, so a row expecting std::nullopt fails as
    // soon as the attribute exists.
    const std::optional<std::string> actual =
        c.isPrivate ? privateText(*tree.controller, c.attribute) : textOf(*tree.controller, c.attribute);
    EXPECT_EQ(actual, c.expected) << c.what;
}

// Leaves the reply all zero, for rows about what is published or left out when the controller
// reports nothing.
const auto none = [](IDENTIFY_CONTROLLER&) {};

// Counts and texts, with values at the edges of the rules. A logical drive count of 0xFE means
// 254, while 0xFF hands over to the extended word, here 300. Drive maps 0x03 and 0x06 combine to
// 0x07, so three drives are counted, not four. Sizes are multiplied by 2048: 1 gives 2048 and 256
// gives 524288. A zero limit is replaced by a fallback, 128 drives per array or 32 logical
// volumes. A zero build number is left out, but a lower-case or digit hardware revision is
// published as unknown.
INSTANTIATE_TEST_SUITE_P(
    NumbersAndTexts, IdentifyAttributeTest,
    ::testing::Values(
        IdentifyCase{"extended count", [](IDENTIFY_CONTROLLER& i) { i.bConfiguredLogicalDrives = 0xFF; i.wExtendedLogicalUnitCount = 300; },
                     Names::ATTR_NAME_LOGICAL_DRIVE_COUNT, false, "300"},
        IdentifyCase{"count 254", [](IDENTIFY_CONTROLLER& i) { i.bConfiguredLogicalDrives = 0xFE; }, Names::ATTR_NAME_LOGICAL_DRIVE_COUNT,
                     false, "254"},
        IdentifyCase{"remote has no count", none, Names::ATTR_NAME_LOGICAL_DRIVE_COUNT, false, std::nullopt, "",
                     Names::ATTR_VALUE_LOCATION_REMOTE},
        IdentifyCase{"drive in both maps counts once",
                     [](IDENTIFY_CONTROLLER& i) { i.pbBigDrivePresentMap[0] = 0x03; i.pbBigExternalDriveMap[0] = 0x06; },
                     Names::ATTR_NAME_PHYSICAL_DRIVE_COUNT, false, "3"},
        IdentifyCase{"32-bit maps do not count", [](IDENTIFY_CONTROLLER& i) { i.dwDrivePresentMap = 0xFF; },
                     Names::ATTR_NAME_PHYSICAL_DRIVE_COUNT, false, "0"},
        IdentifyCase{"no full stripe size", none, Names::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE, true, std::nullopt},
        IdentifyCase{"full stripe size", [](IDENTIFY_CONTROLLER& i) { i.dwMaximumSafeFullStripeSizeMB = 1; },
                     Names::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE, true, "2048"},
        IdentifyCase{"memory size", [](IDENTIFY_CONTROLLER& i) { i.wTotalAvailableMemorySize = 256; },
                     Names::ATTR_NAME_CONTROLLER_MEMORY_SIZE, false, "524288"},
        IdentifyCase{"ports without SAS", [](IDENTIFY_CONTROLLER& i) { i.bProtocolChipCount = 2; }, Names::ATTR_NAME_PORTS, false, "2"},
        IdentifyCase{"no ports with SAS", [](IDENTIFY_CONTROLLER& i) { i.bProtocolChipCount = 2; i.bMoreControllerFlags = 0x20; },
                     Names::ATTR_NAME_PORTS, false, std::nullopt},
        IdentifyCase{"SAS drives per port", [](IDENTIFY_CONTROLLER& i) { i.bMoreControllerFlags = 0x20; },
                     Names::ATTR_NAME_DRIVES_PER_PORT, false, "256"},
        IdentifyCase{"drives per port", none, Names::ATTR_NAME_DRIVES_PER_PORT, false, "0"},
        IdentifyCase{"drives per array fallback", none, Names::ATTR_NAME_MAX_DRIVES_PER_ARRAY, true, "128"},
        IdentifyCase{"drives per array", [](IDENTIFY_CONTROLLER& i) { i.wMaximumPhysicalDrivesPerLogicalUnit = 16; },
                     Names::ATTR_NAME_MAX_DRIVES_PER_ARRAY, true, "16"},
        IdentifyCase{"logical volumes fallback", none, Names::ATTR_NAME_MAX_LOGICAL_VOLUMES, true, "32"},
        IdentifyCase{"no build", none, Names::ATTR_NAME_FIRMWARE_BUILD, false, std::nullopt},
        IdentifyCase{"build", [](IDENTIFY_CONTROLLER& i) { i.wFirmwareBuildNumber = 1234; }, Names::ATTR_NAME_FIRMWARE_BUILD, false,
                     "1234"},
        IdentifyCase{"revision letter", [](IDENTIFY_CONTROLLER& i) { i.cMarketingRevision = 'C'; }, Names::ATTR_NAME_HARDWARE_REVISION,
                     false, "C"},
        IdentifyCase{"lower-case revision", [](IDENTIFY_CONTROLLER& i) { i.cMarketingRevision = 'b'; },
                     Names::ATTR_NAME_HARDWARE_REVISION, false, Names::ATTR_VALUE_HARDWARE_REVISION_UNKNOWN},
        IdentifyCase{"digit revision", [](IDENTIFY_CONTROLLER& i) { i.cMarketingRevision = '1'; }, Names::ATTR_NAME_HARDWARE_REVISION,
                     false, Names::ATTR_VALUE_HARDWARE_REVISION_UNKNOWN},
        IdentifyCase{"inactive revision", [](IDENTIFY_CONTROLLER& i) { std::memcpy(i.sROMInactiveRev, "1.5", 4); },
                     Names::ATTR_NAME_INACTIVE_FIRMWARE_REVISION, false, "1.5"},
        IdentifyCase{"empty inactive revision", none, Names::ATTR_NAME_INACTIVE_FIRMWARE_REVISION, false, std::nullopt},
        IdentifyCase{"compile stamp",
                     [](IDENTIFY_CONTROLLER& i) {
                         // With the extended map starting at 300 the stamp lies before it and is
                         // taken; the next row shows 244 being refused.
                         i.wOffsetToExtendedDrivePresentMap = 300;
                         // Sixteen characters and the terminating zero make 17 bytes.
                         std::memcpy(i.sFirmwareCompileTimeStamp, "Mar 7 2012 09:05", 17);
                     },
                     Names::ATTR_NAME_FIRMWARE_COMPILE_STAMP, false, "Mar 7 2012 09:05"},
        IdentifyCase{"stamp needs an offset past it",
                     [](IDENTIFY_CONTROLLER& i) {
                         // The stamp holds usable text, so its absence comes from the offset
                         // alone: 244 does not reach past the stamp.
                         i.wOffsetToExtendedDrivePresentMap = 244;
                         std::memcpy(i.sFirmwareCompileTimeStamp, "Mar", 4);
                     },
                     Names::ATTR_NAME_FIRMWARE_COMPILE_STAMP, false, std::nullopt},
        IdentifyCase{"stamp starting with a high byte",
                     [](IDENTIFY_CONTROLLER& i) {
                         // Passes the offset condition, as in the compile stamp row, so here the
                         // first character decides.
                         i.wOffsetToExtendedDrivePresentMap = 300;
                         // 0x80 is outside ASCII and negative where char is signed; it must be
                         // refused under either signedness.
                         i.sFirmwareCompileTimeStamp[0] = static_cast<char>(0x80);
                     },
                     Names::ATTR_NAME_FIRMWARE_COMPILE_STAMP, false, std::nullopt},
        IdentifyCase{"no checksum at length 268",
                     [](IDENTIFY_CONTROLLER& i) { i.dwYetMoreControllerFlags = 1; i.dwFixedStructureLength = 268; },
                     Names::ATTR_NAME_NVRAM_CHECKSUM_STATUS, false, std::nullopt},
        IdentifyCase{"checksum using backup",
                     [](IDENTIFY_CONTROLLER& i) {
                         // The flag word has to be set as well as the length: the next row has
                         // length 512 with a zero word and gets no status.
                         i.dwYetMoreControllerFlags = 1;
                         // One more than the 268 refused in the row above, so this is the smallest
                         // accepted length.
                         i.dwFixedStructureLength = 269;
                         // Selects which status is published, while the two fields above decide
                         // whether it is read.
                         i.dwEvenMoreControllerFlags = 2;
                     },
                     Names::ATTR_NAME_NVRAM_CHECKSUM_STATUS, false, Names::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP},
        IdentifyCase{"checksum needs the flag word", [](IDENTIFY_CONTROLLER& i) { i.dwFixedStructureLength = 512; },
                     Names::ATTR_NAME_NVRAM_CHECKSUM_STATUS, false, std::nullopt},
        IdentifyCase{"CPU revision", [](IDENTIFY_CONTROLLER& i) { i.bCPURev = 7; }, Names::ATTR_NAME_CPU_REVISION, true, "7"},
        IdentifyCase{"DDFF SAS only", [](IDENTIFY_CONTROLLER& i) { std::memcpy(i.sDDFFVersion, "0201", 4); }, Names::ATTR_NAME_DDFF_VERSION,
                     true, Names::ATTR_VALUE_DDFF_VERSION_SAS_ONLY},
        IdentifyCase{"DDFF SAS and SATA", [](IDENTIFY_CONTROLLER& i) { std::memcpy(i.sDDFFVersion, "0102", 4); },
                     Names::ATTR_NAME_DDFF_VERSION, true, Names::ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA},
        IdentifyCase{"DDFF unknown", [](IDENTIFY_CONTROLLER& i) { std::memcpy(i.sDDFFVersion, "0103", 4); }, Names::ATTR_NAME_DDFF_VERSION,
                     true, std::nullopt}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Feature flags, some of them inverted or combined. Parity RAID and the recovery ROM are supported
// on a zero reply and switched off by 0x01 and 0x10. YPK mode is set by 0x20 in both the flag word
// and the ROM status, yet a daughterboard type of 1 turns it off. VLQ holds from 0xC0 to 0xC9
// inclusive, tried one step outside at either end. 0x14 in feature byte 1 enables RAID 60 but not
// dual domain. Bit 13 without bit 26 leaves the split-cache error absent, not false. The 2 TiB
// flag is ignored at length 268 and honoured at 512.
INSTANTIATE_TEST_SUITE_P(
    FeatureFlags, IdentifyAttributeTest,
    ::testing::Values(
        IdentifyCase{"YPK needs a plain daughterboard",
                     [](IDENTIFY_CONTROLLER& i) { i.dwYetMoreControllerFlags = 0x20; i.bActiveROMStatus = 0x20; i.bDaughterboardType = 1; },
                     Names::ATTR_NAME_CONTROLLER_YPK_MODE, false, Names::ATTR_VALUE_CONTROLLER_YPK_MODE_FALSE},
        IdentifyCase{"minimum memory RAID", [](IDENTIFY_CONTROLLER& i) { i.dwYetMoreControllerFlags = 0x20; },
                     Names::ATTR_NAME_MINIMUM_MEMORY_RAID, true, Names::ATTR_VALUE_MINIMUM_MEMORY_RAID_TRUE},
        IdentifyCase{"YPK", [](IDENTIFY_CONTROLLER& i) { i.dwYetMoreControllerFlags = 0x20; i.bActiveROMStatus = 0x20; },
                     Names::ATTR_NAME_CONTROLLER_YPK_MODE, false, Names::ATTR_VALUE_CONTROLLER_YPK_MODE_TRUE},
        IdentifyCase{"parity RAID", none, Names::ATTR_NAME_PARITY_RAID_SUPPORTED, false, Names::ATTR_VALUE_PARITY_RAID_SUPPORTED_TRUE},
        IdentifyCase{"no parity RAID", [](IDENTIFY_CONTROLLER& i) { i.dwYetMoreControllerFlags = 1; }, Names::ATTR_NAME_PARITY_RAID_SUPPORTED,
                     false, Names::ATTR_VALUE_PARITY_RAID_SUPPORTED_FALSE},
        IdentifyCase{"recovery ROM", none, Names::ATTR_NAME_RECOVERY_ROM_SUPPORTED, true, Names::ATTR_VALUE_RECOVERY_ROM_SUPPORTED_TRUE},
        IdentifyCase{"no recovery ROM", [](IDENTIFY_CONTROLLER& i) { i.bActiveROMStatus = 0x10; }, Names::ATTR_NAME_RECOVERY_ROM_SUPPORTED,
                     true, Names::ATTR_VALUE_RECOVERY_ROM_SUPPORTED_FALSE},
        IdentifyCase{"reorder without SAS", none, Names::ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND, true,
                     Names::ATTR_VALUE_FIRMWARE_SUPPORTS_REORDER_COMMAND_TRUE},
        IdentifyCase{"no reorder with SAS", [](IDENTIFY_CONTROLLER& i) { i.bMoreControllerFlags = 0x20; },
                     Names::ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND, true, Names::ATTR_VALUE_FIRMWARE_SUPPORTS_REORDER_COMMAND_FALSE},
        IdentifyCase{"swapped cables", [](IDENTIFY_CONTROLLER& i) { i.bMoreSwappedCableFlags = 1; }, Names::ATTR_NAME_HAS_SWAPPED_CABLE_FLAGS,
                     true, Names::ATTR_VALUE_HAS_SWAPPED_CABLE_FLAGS_TRUE},
        IdentifyCase{"split mirror", [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[0] = 0x40; }, Names::ATTR_NAME_SPLIT_MIRROR_SUPPORTED,
                     true, Names::ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_TRUE},
        IdentifyCase{"no split mirror on the special families", [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[0] = 0x40; },
                     Names::ATTR_NAME_SPLIT_MIRROR_ENABLED, true, Names::ATTR_VALUE_SPLIT_MIRROR_ENABLED_FALSE,
                     Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE},
        IdentifyCase{"SAE never enabled", [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[1] = 0xFF; }, Names::ATTR_NAME_SAE_ENABLED, true,
                     Names::ATTR_VALUE_SAE_ENABLED_FALSE},
        IdentifyCase{"SAE supported", [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[1] = 0xFF; }, Names::ATTR_NAME_SAE_SUPPORTED, true,
                     Names::ATTR_VALUE_SAE_SUPPORTED_TRUE},
        IdentifyCase{"RAID 60", [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[1] = 0x14; }, Names::ATTR_NAME_RAID_60_ENABLED, true,
                     Names::ATTR_VALUE_RAID_60_ENABLED_TRUE},
        IdentifyCase{"no dual domain", [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[1] = 0x14; }, Names::ATTR_NAME_DUAL_DOMAIN_SUPPORTED,
                     true, Names::ATTR_VALUE_DUAL_DOMAIN_SUPPORTED_FALSE},
        IdentifyCase{"split-cache error needs both bits", [](IDENTIFY_CONTROLLER& i) { i.dwEvenMoreControllerFlags = 1U << 13; },
                     Names::ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR, false, std::nullopt},
        IdentifyCase{"split-cache error", [](IDENTIFY_CONTROLLER& i) { i.dwEvenMoreControllerFlags = 1U << 13 | 1U << 26; },
                     Names::ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR, false, Names::ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE},
        IdentifyCase{"extended flags need the length",
                     [](IDENTIFY_CONTROLLER& i) { i.dwEvenMoreControllerFlags = 0xFFFFFFFF; i.dwYetMoreControllerFlags = 1; i.dwFixedStructureLength = 268; },
                     Names::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED, true,
                     Names::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_FALSE},
        IdentifyCase{"2 TiB drives",
                     [](IDENTIFY_CONTROLLER& i) { i.dwEvenMoreControllerFlags = 0xFFFFFFFF; i.dwYetMoreControllerFlags = 1; i.dwFixedStructureLength = 512; },
                     Names::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED, true,
                     Names::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE},
        IdentifyCase{"never I/O bypass",
                     [](IDENTIFY_CONTROLLER& i) { i.dwEvenMoreControllerFlags = 0xFFFFFFFF; i.dwYetMoreControllerFlags = 1; i.dwFixedStructureLength = 512; },
                     Names::ATTR_NAME_IO_BYPASS_SUPPORTED, true, Names::ATTR_VALUE_IO_BYPASS_SUPPORTED_FALSE},
        IdentifyCase{"VLQ below", [](IDENTIFY_CONTROLLER& i) { i.bVLQSupport = 0xBF; }, Names::ATTR_NAME_IS_VLQ_SUPPORTED, false,
                     Names::ATTR_VALUE_IS_VLQ_SUPPORTED_FALSE},
        IdentifyCase{"VLQ first", [](IDENTIFY_CONTROLLER& i) { i.bVLQSupport = 0xC0; }, Names::ATTR_NAME_IS_VLQ_SUPPORTED, false,
                     Names::ATTR_VALUE_IS_VLQ_SUPPORTED_TRUE},
        IdentifyCase{"VLQ last", [](IDENTIFY_CONTROLLER& i) { i.bVLQSupport = 0xC9; }, Names::ATTR_NAME_IS_VLQ_SUPPORTED, false,
                     Names::ATTR_VALUE_IS_VLQ_SUPPORTED_TRUE},
        IdentifyCase{"VLQ above", [](IDENTIFY_CONTROLLER& i) { i.bVLQSupport = 0xCA; }, Names::ATTR_NAME_IS_VLQ_SUPPORTED, false,
                     Names::ATTR_VALUE_IS_VLQ_SUPPORTED_FALSE},
        IdentifyCase{"diagnostic mode", [](IDENTIFY_CONTROLLER& i) { i.bControllerFlags = 0x02; }, Names::ATTR_NAME_DIAGNOSTIC_MODE_ENABLED,
                     false, Names::ATTR_VALUE_DIAGNOSTIC_MODE_ENABLED_TRUE},
        IdentifyCase{"NCQ", [](IDENTIFY_CONTROLLER& i) { i.dwYetMoreControllerFlags = 1U << 9; }, Names::ATTR_NAME_NCQ_SUPPORTED, false,
                     Names::ATTR_VALUE_NCQ_SUPPORTED_TRUE},
        IdentifyCase{"multi-path", [](IDENTIFY_CONTROLLER& i) { i.dwYetMoreControllerFlags = 1U << 17; }, Names::ATTR_NAME_MULTI_PATH_SUPPORTED,
                     true, Names::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Blocks that depend on the firmware family or on a support bit. A zero reply gives hot plug true
// outside the families, but for FELDSPORN it follows bit 0x01 of feature byte 2. Bit 0x08 of that
// byte opens the option ROM attributes; 0xF7 sets the other seven bits to show that they do not.
// Encryption status needs bit 0x01 of byte 8; then status 0 means the self test passed and 0x0008
// that it failed. For SSD caching, missing support leaves the RAID flags out, whereas a missing
// capability mask publishes them as false.
INSTANTIATE_TEST_SUITE_P(
    GatedBlocks, IdentifyAttributeTest,
    ::testing::Values(
        IdentifyCase{"hot plug outside the families", none, Names::ATTR_NAME_HOTPLUG_SUPPORTED, false,
                     Names::ATTR_VALUE_HOTPLUG_SUPPORTED_TRUE},
        IdentifyCase{"family hot plug off", none, Names::ATTR_NAME_HOTPLUG_SUPPORTED, false, Names::ATTR_VALUE_HOTPLUG_SUPPORTED_FALSE,
                     Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FELDSPORN},
        IdentifyCase{"family hot plug on", [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[2] = 0x01; }, Names::ATTR_NAME_HOTPLUG_SUPPORTED,
                     false, Names::ATTR_VALUE_HOTPLUG_SUPPORTED_TRUE, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FELDSPORN},
        IdentifyCase{"no family block outside the families", none, Names::ATTR_NAME_QUOLVE_BASE_SUPPORT, true, std::nullopt},
        IdentifyCase{"option ROM revision",
                     [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[2] = 0x08; std::memcpy(i.sOptionRomFWRev, "1.2A", 4); },
                     Names::ATTR_NAME_QUOLVE_OPTION_ROM_FW_REVISION, false, "1.2A", Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE},
        IdentifyCase{"option ROM build", [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[2] = 0x08; i.wOptionRomFWBuild = 17; },
                     Names::ATTR_NAME_QUOLVE_OPTION_ROM_FW_BUILD, false, "17", Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE},
        IdentifyCase{"no option ROM", [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[2] = 0xF7; },
                     Names::ATTR_NAME_QUOLVE_OPTION_ROM_FW_BUILD, false, std::nullopt, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE},
        IdentifyCase{"base support off", [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[2] = 0xF7; }, Names::ATTR_NAME_QUOLVE_BASE_SUPPORT,
                     true, Names::ATTR_VALUE_QUOLVE_BASE_SUPPORT_FALSE, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE},
        IdentifyCase{"no encryption", none, Names::ATTR_NAME_ENCRYPTION_SUPPORTED, true, Names::ATTR_VALUE_ENCRYPTION_SUPPORTED_FALSE},
        IdentifyCase{"no encryption status", none, Names::ATTR_NAME_ENCRYPTION_ENABLED, false, std::nullopt},
        IdentifyCase{"self test passed", [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[8] = 0x01; },
                     Names::ATTR_NAME_ENCRYPTION_SELFTEST_STATUS, false, Names::ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_PASSED},
        IdentifyCase{"self test failed", [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[8] = 0x01; i.wEncryptionStatus = 0x0008; },
                     Names::ATTR_NAME_ENCRYPTION_SELFTEST_STATUS, false, Names::ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED},
        IdentifyCase{"user password", [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[8] = 0x01; i.wEncryptionStatus = 0x1000; },
                     Names::ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET, false, Names::ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_TRUE},
        IdentifyCase{"SSD caching enabled without support", [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[6] = 0x80; },
                     Names::ATTR_NAME_SSD_CACHING_ENABLED, true, Names::ATTR_VALUE_SSD_CACHING_ENABLED_TRUE},
        IdentifyCase{"no RAID flags without support", [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[6] = 0x80; },
                     Names::ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED, true, std::nullopt},
        IdentifyCase{"RAID flags need the capability mask", [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[6] = 0x0F; },
                     Names::ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED, true, Names::ATTR_VALUE_SSD_CACHING_RAID5_RAID50_ENABLED_FALSE},
        IdentifyCase{"HBA mode not supported", none, Names::ATTR_NAME_HBA_MODE_SUPPORTED, false, Names::ATTR_VALUE_HBA_MODE_SUPPORTED_FALSE},
        IdentifyCase{"no HBA mode without support", none, Names::ATTR_NAME_HBA_MODE_ENABLED, false, std::nullopt}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The reply is all zero, so neither attribute can come from a reply bit: the controller name alone
// makes VOD both supported and enabled.
TEST(IdentifyControllerAttributes, PelmirVIsAlwaysVOD)
{
    ControllerStub stub;
    ControllerTree tree(Names::ATTR_VALUE_CONTROLLER_NAME_PELMIR_V);
    mapIdentify(tree, none);
    EXPECT_EQ(privateText(*tree.controller, Names::ATTR_NAME_VOD_SUPPORTED), Names::ATTR_VALUE_VOD_SUPPORTED_TRUE);
    EXPECT_EQ(privateText(*tree.controller, Names::ATTR_NAME_VOD_ENABLED), Names::ATTR_VALUE_VOD_ENABLED_TRUE);
}

// Drives are counted from two 32-byte maps whose start offsets the reply carries, and a map that
// does not fit inside the reply is ignored as a whole. In the first row the present map has 0x07
// in its first byte and 0x80 in its last, which is 4 drives; the external map adds 0x08 and 0x03,
// which is 3, giving 7. With the present map at 500 the external 3 remain, and with both outside
// the count is 0.
TEST(IdentifyControllerAttributes, ExtendedDriveMapsAreReadOnlyInsideTheReply)
{
    const struct {
        const char* what;
        std::uint16_t presentOffset;
        std::uint16_t externalOffset;
        std::string count;
    } cases[] = {{"inside", 300, 332, "7"}, {"present map past the end", 500, 332, "3"}, {"both outside", 0xFFF0, 0xFFFF, "0"}};
    for (const auto& c : cases) {
        ControllerStub stub;
        ControllerTree tree(Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, Names::ATTR_VALUE_LOCATION_LOCAL, 32, 256);
        mapIdentify(tree, [&](IDENTIFY_CONTROLLER& i) {
            i.wOffsetToExtendedDrivePresentMap = c.presentOffset;
            i.wOffsetToExtendedExternalDriveMap = c.externalOffset;
            setByte(i, 300, 0x07);
            // Last byte of a map that starts at 300; the external map follows directly at 332.
            // Reading one byte too few would lose this drive.
            setByte(i, 331, 0x80);
            setByte(i, 332, 0x08);
            setByte(i, 363, 0x03);
            // Catches a partial read in the second row: the eight bits here would cover the
            // external 0x08 and join the 0x03 of the last byte, giving 10 instead of 3.
            setByte(i, 500, 0xFF);
        });
        EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_PHYSICAL_DRIVE_COUNT), c.count) << c.what;
    }
}

// The cache memory sizes are not in the identify reply but come from a second command, 0xC1, which
// answers in bytes while the attributes are in KB.
TEST(IdentifyControllerAttributes, TheSSDCacheBlockReadsTheCacheMemoryOnce)
{
    // The mapper takes this from static state, not from the reply, so it must be set before the
    // mapping. With it off, the GatedBlocks row with the same feature value 0x0F expects a RAID
    // flag of false.
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableDraskelDebug = true;
    ControllerStub stub;
    ControllerTree tree;
    LU_CACHE_RAM_INFO ramInfo{};
    // Exactly 1024 times 1024 bytes, so 1024 KB without a remainder.
    ramInfo.dwMemoryAvailableForLUCacheBytes = 1048576;
    // One byte short of a KB, to pin the rounding: 1023 / 1024 gives 0.
    ramInfo.dwMemoryUsedForLUCacheBytes = 1023;
    stub.answer(CONTROLLER_HANDLE, 0xC1, ReadsTest::bytesOf(ramInfo), 1, 3U << 16);
    mapIdentify(tree, [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[6] = 0x0F; });
    // Put back before the checks, because static state outlives the test and would change the
    // mapping in later tests of the same process.
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableDraskelDebug = false;
    EXPECT_EQ(privateText(*tree.controller, Names::ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE_KB), "1024");
    EXPECT_EQ(privateText(*tree.controller, Names::ATTR_NAME_SSD_CACHING_MEMORY_USED_KB), "0");
    EXPECT_EQ(privateText(*tree.controller, Names::ATTR_NAME_SSD_CACHING_RAID6_RAID60_ENABLED),
              Names::ATTR_VALUE_SSD_CACHING_RAID6_RAID60_ENABLED_TRUE);
    // Available and used memory share one answer; a read for each attribute would make this 2.
    EXPECT_EQ(stub.sentWith(0xC1).size(), 1U);
}

// The command fails outright, so the memory size must be absent rather than 0. The hardware
// revision comes from the identify reply and must still be there: a failed extra read does not
// cost the controller its other attributes.
TEST(IdentifyControllerAttributes, AFailedCacheMemoryReadLeavesOutOnlyItsAttributes)
{
    ControllerStub stub;
    ControllerTree tree;
    stub.fail(CONTROLLER_HANDLE, 0xC1);
    mapIdentify(tree, [](IDENTIFY_CONTROLLER& i) { i.pbFeaturesSupported[6] = 0x01; });
    EXPECT_FALSE(tree.controller->HasPrivateAttribute(Names::ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE_KB));
    EXPECT_TRUE(tree.controller->HasAttribute(Names::ATTR_NAME_HARDWARE_REVISION));
}

// HBA mode is taken from bNVRAMFlags in the answer to command 0x64. Either 0x04 or 0x08 is enough
// to enable it, while 0x03, the two bits below them, is not. The last row repeats 0x04 with a
// failing command: the attribute must then be absent, neither true nor false.
TEST(IdentifyControllerAttributes, HBAModeComesFromTheControllerParameters)
{
    const struct {
        std::uint8_t nvram;
        bool fails;
        std::optional<std::string> enabled;
    } cases[] = {{0x04, false, Names::ATTR_VALUE_HBA_MODE_ENABLED_TRUE},
                 {0x08, false, Names::ATTR_VALUE_HBA_MODE_ENABLED_TRUE},
                 {0x03, false, Names::ATTR_VALUE_HBA_MODE_ENABLED_FALSE},
                 {0x04, true, std::nullopt}};
    for (const auto& c : cases) {
        ControllerStub stub;
        ControllerTree tree;
        CONTROLLER_PARAMETERS parameters{};
        parameters.bNVRAMFlags = c.nvram;
        if (c.fails)
            stub.fail(CONTROLLER_HANDLE, 0x64);
        else
            stub.answer(CONTROLLER_HANDLE, 0x64, ReadsTest::bytesOf(parameters));
        // Bit 25 reports support. Without it no HBA mode state is published, as the last
        // GatedBlocks row shows, and the parameters would go untested.
        mapIdentify(tree, [](IDENTIFY_CONTROLLER& i) { i.dwYetMoreControllerFlags = 1U << 25; });
        // std::uint8_t prints as a character, so it is widened to show the number.
        EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_HBA_MODE_ENABLED), c.enabled) << int(c.nvram);
    }
}

} // namespace
