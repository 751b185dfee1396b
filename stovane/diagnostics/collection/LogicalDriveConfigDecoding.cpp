/*
 * Adds meanings, flag entries and drive associations to the members of a configuration record,
 * working from the raw reply. Single fields are read at fixed offsets with the delivered length
 * passed along, then handed to the schema decoders or the bit tables. Assigned drives are used
 * twice: each map decorates its own member, and the classic and big maps are also merged into the
 * drive sets that are returned. Members are looked up by name, so they must be in the record
 * before this runs.
 */
#include "diagnostics/collection/LogicalDriveConfigDecoding.h"

#include "diagnostics/DumpDecorations.h"
#include "diagnostics/DumpReplyFields.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/collection/ExtendedDriveMaps.h"
#include "diagnostics/collection/SettingBits.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/DriveReadNames.h"
#include "interface/LogicalDriveDiagnosticNames.h"
#include "interface/StorageModNames.h"
#include "schema/Array.h"
#include "schema/LogicalDrive.h"


namespace Diagnostics {

namespace {

namespace Records = Interface::DiagnosticMod::AttributeComposite;
namespace Meaning = Interface::DiagnosticMod::LogicalDrive;
namespace Volume = Interface::StorageMod::LogicalDrive;

constexpr char DATA_DISTRIBUTION_MODE[] = "ATTR_NAME_DATA_DISTRIBUTION_MODE";

namespace Offset {
constexpr std::uint32_t DATA_DISTRIBUTION_MODE = 6;
constexpr std::uint32_t SURFACE_ANALYSIS_CONTROL = 7;
constexpr std::uint32_t FAULT_TOLERANCE_MODE = 12;
constexpr std::uint32_t DRIVES_CONSUMED = 14;
constexpr std::uint32_t DRIVE_ASSIGNMENT_MAP = 46;
constexpr std::uint32_t SPARE_ASSIGNMENT_MAP = 52;
constexpr std::uint32_t CONFIGURATION_FLAGS = 57;
constexpr std::uint32_t BIOS_DISABLE_FLAG = 73;
constexpr std::uint32_t BIG_DRIVE_ASSIGNMENT_MAP = 98;
constexpr std::uint32_t BIG_SPARE_ASSIGNMENT_MAP = 114;
constexpr std::uint32_t DRIVE_TYPE_MIX_FLAG = 131;
} // namespace Offset

// Sixteen bytes cover device numbers 0 to 127, and the two big maps lie back to back: bytes 98 to
// 113, then 114 to 129.
constexpr std::uint32_t BIG_MAP_BYTES = 16;

// Bit 0x40 has no row, so it gets no meaning here. A control byte of 0x24 matches the rows 0x04
// and 0x20, of which only the second names a warning status.
constexpr SettingBit SURFACE_ANALYSIS_BITS[] = {
    {0x01, Meaning::FLAG_SURFACE_ANALYSIS_CONSISTENCY, nullptr},
    {0x02, Meaning::FLAG_SURFACE_ANALYSIS_CONSISTENCY_REPAIR, nullptr},
    {0x04, Meaning::FLAG_SURFACE_ANALYSIS, nullptr},
    {0x08, Meaning::FLAG_QUICK_REBUILD, nullptr},
    {0x10, Meaning::FLAG_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS, nullptr},
    {0x20, Meaning::FLAG_READ_PROTECT, Records::ATTR_VALUE_STATUS_WARNING},
    {0x80, Meaning::FLAG_WRITE_PROTECT, Records::ATTR_VALUE_STATUS_WARNING},
};

constexpr FlagBit CONFIGURATION_FLAG_BITS[] = {
    {0x01, Volume::ATTR_NAME_STATE, Volume::ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP,
     Records::ATTR_VALUE_STATUS_CRITICAL},
};

constexpr TwoWayBit BOOT_SUPPORT_BITS[] = {
    {0x01, Volume::ATTR_NAME_BOOT_SUPPORT, Volume::ATTR_VALUE_BOOT_SUPPORT_DISABLED,
     Volume::ATTR_VALUE_BOOT_SUPPORT_ENABLED},
};

// The numbers 250 and 252 are where the offset words lie, not where the maps start; each map's
// position is read from its word.
constexpr ExtendedMapMember EXTENDED_ASSIGNMENT_MAPS[] = {
    {"bExtendedDriveAssignmentMap", 250, ExtendedForm::BitMapSizedInBits},
    {"bExtendedSpareAssignmentMap", 252, ExtendedForm::BitMapSizedInBits},
};

const std::uint8_t* bigMap(const std::uint8_t* reply, std::uint32_t delivered, std::uint32_t offset)
{
    // A map is used whole or not at all: with 120 bytes delivered, the drive map ending at 114 is
    // usable, but the spare map ending at 130 gives null.
    return replyHolds(delivered, offset, BIG_MAP_BYTES) ? reply + offset : nullptr;
}

void attachBigMap(const DumpRecord& structure, const char* member, const std::uint8_t* map)
{
    if (map != nullptr) {
        attachDeviceNumberMap(structure, member, map, BIG_MAP_BYTES);
    }
}

LogicalDriveDriveSets driveSetsOf(const std::uint8_t* reply, std::uint32_t delivered)
{
    LogicalDriveDriveSets sets;
    // Spares belong to the set as well, so a drive marked in either map is held.
    sets.classic = littleEndianDWord(reply, delivered, Offset::DRIVE_ASSIGNMENT_MAP) |
                   littleEndianDWord(reply, delivered, Offset::SPARE_ASSIGNMENT_MAP);
    const std::uint8_t* drives = bigMap(reply, delivered, Offset::BIG_DRIVE_ASSIGNMENT_MAP);
    const std::uint8_t* spares = bigMap(reply, delivered, Offset::BIG_SPARE_ASSIGNMENT_MAP);
    for (std::uint32_t index = 0; index < BIG_MAP_BYTES; ++index) {
        // A missing map adds zeros, so the other still counts. Drives 0x03 and spares 0x10 in the
        // first byte merge to 0x13, which is device numbers 0, 1 and 4.
        sets.big[index] = static_cast<std::uint8_t>((drives != nullptr ? drives[index] : 0) |
                                                    (spares != nullptr ? spares[index] : 0));
    }
    return sets;
}

} // namespace

LogicalDriveDriveSets decorateLogicalDriveConfig(const DumpRecord& structure, const std::uint8_t* reply,
                                                 std::uint32_t delivered, std::uint16_t maximumDrives,
                                                 const Common::shared_ptr<Core::Device>& drive)
{
    const std::uint8_t mode = replyByte(reply, delivered, Offset::DATA_DISTRIBUTION_MODE);
    decorateMetaValue(structure, "bDataDistributionMode",
                      metaValue(DATA_DISTRIBUTION_MODE, Schema::LogicalDrive::decodeDataDistributionMode(mode)));
    attachSettingBits(structure, "bSurfaceAnalysisControl", replyByte(reply, delivered, Offset::SURFACE_ANALYSIS_CONTROL),
                      SURFACE_ANALYSIS_BITS);
    const std::uint8_t faultTolerance = replyByte(reply, delivered, Offset::FAULT_TOLERANCE_MODE);
    const std::uint16_t consumed = littleEndianWord(reply, delivered, Offset::DRIVES_CONSUMED);
    // The decoder takes the distribution mode and the number of drives consumed beside the fault
    // tolerance byte, so all three must come from the same reply.
    decorateMetaValue(structure, "wFaultToleranceMode",
                      metaValue(Volume::ATTR_NAME_RAID,
                                Schema::LogicalDrive::decodeFaultTolerance(faultTolerance, mode, consumed)));
    // Classic maps need the logical drive to turn an index into an association, whereas the bits
    // of the big maps below are used directly as device numbers.
    attachClassicDriveMap(structure, "dwDriveAssignmentMap", littleEndianDWord(reply, delivered, Offset::DRIVE_ASSIGNMENT_MAP),
                          drive);
    attachClassicDriveMap(structure, "dwSpareAssignmentMap", littleEndianDWord(reply, delivered, Offset::SPARE_ASSIGNMENT_MAP),
                          drive);
    attachFlagBits(structure, "bConfigurationFlags", replyByte(reply, delivered, Offset::CONFIGURATION_FLAGS),
                   CONFIGURATION_FLAG_BITS);
    attachTwoWayBits(structure, "bBIOSDisableFlag", replyByte(reply, delivered, Offset::BIOS_DISABLE_FLAG),
                     BOOT_SUPPORT_BITS);
    attachBigMap(structure, "pbBigDriveAssignmentMap", bigMap(reply, delivered, Offset::BIG_DRIVE_ASSIGNMENT_MAP));
    attachBigMap(structure, "pbBigSpareAssignmentMap", bigMap(reply, delivered, Offset::BIG_SPARE_ASSIGNMENT_MAP));
    decorateMetaValue(structure, "bDriveTypeMixFlag",
                      metaValue(Interface::StorageMod::Array::ATTR_NAME_DRIVE_TYPE_MIXING,
                                Schema::Array::decodeDriveTypeMixing(replyByte(reply, delivered, Offset::DRIVE_TYPE_MIX_FLAG))));
    // The sets are built from the classic and big maps only. The extended maps published next do
    // not add to them, so device numbers above 127 are not in what is returned.
    const LogicalDriveDriveSets sets = driveSetsOf(reply, delivered);
    attachExtendedDriveMaps(structure, {reply, delivered, maximumDrives}, EXTENDED_ASSIGNMENT_MAPS, sets);
    return sets;
}

} // namespace Diagnostics
