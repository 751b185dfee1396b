#include "diagnostics/CacheConfigStatusDump.h"

#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "commands/TolkTraits.h"
#include "common/CompoundAttributeValue.h"
#include "common/List.h"
#include "core/DeviceFinder.h"
#include "diagnostics/DumpDecorations.h"
#include "diagnostics/DumpDriveMaps.h"
#include "diagnostics/DumpedDevice.h"
#include "diagnostics/StructureDump.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/records/DeviceAssociations.h"
#include "diagnostics/records/ValueFormatters.h"
#include "interface/ControllerDumpNames.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace Diagnostics {

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
namespace Severity = Interface::DiagnosticMod::AttributeComposite;
namespace Flags = Interface::DiagnosticMod::ArrayController;
namespace Sizes = Interface::StorageMod::ArrayController;
namespace Drives = Interface::StorageMod::LogicalDrive;

constexpr const char STRUCTURE_NAME[] = "CACHE_CONFIG_STATUS";
constexpr const char EXTENDED_MAP_MEMBER[] = "bExtendedCacheDisabledMap";

// The drives that the 32-bit cache-disabled map covers.
constexpr std::uint16_t LEGACY_MAP_DRIVES = 32;

// Memory sizes count units of 2 bytes, or of 2048 bytes when the shift factor is 10.
constexpr std::uint8_t KILOBYTE_SHIFT_FACTOR = 10;
constexpr std::uint32_t KILOBYTE_UNITS = 2048;
constexpr std::uint32_t PLAIN_UNITS = 2;

constexpr std::uint32_t TEMPORARILY_DISABLED = 1U << 1;
constexpr std::uint32_t PERMANENTLY_DISABLED = 1U << 2;

constexpr std::uint8_t NVRAM_CHECKSUM_ERROR = 0x40;

constexpr FlagBit CACHE_FLAG_BITS[] = {
    {1U << 0, Flags::ATTR_NAME_CACHE_FLAG, Flags::ATTR_VALUE_CACHE_FLAG_CONFIGURED_AND_ENABLED_FOR_AT_LEAST_ONE_LOGICAL_DRIVE},
    {1U << 1, Flags::ATTR_NAME_CACHE_FLAG, Flags::ATTR_VALUE_CACHE_FLAG_TEMPORARILY_DISABLED, Severity::ATTR_VALUE_STATUS_WARNING},
    {1U << 2, Flags::ATTR_NAME_CACHE_FLAG, Flags::ATTR_VALUE_CACHE_FLAG_PERMANENTLY_DISABLED, Severity::ATTR_VALUE_STATUS_WARNING},
    {1U << 3, Flags::ATTR_NAME_CACHE_FLAG, Flags::ATTR_VALUE_CACHE_FLAG_VALID_DATA_FOUND_AT_RESET,
     Severity::ATTR_VALUE_STATUS_INFORMATIONAL},
    {1U << 4, Flags::ATTR_NAME_CACHE_FLAG,
     Flags::ATTR_VALUE_CACHE_FLAG_POSSIBLE_DATA_LOSS_AT_RESET_DUE_TO_LOW_OR_FAILED_BATTERIES,
     Severity::ATTR_VALUE_STATUS_WARNING},
    {1U << 5, Flags::ATTR_NAME_CACHE_FLAG, Flags::ATTR_VALUE_CACHE_FLAG_OBSOLETE_DATA_FOUND_AT_RESET_FROM_DRIVE_MOVEMENT,
     Severity::ATTR_VALUE_STATUS_WARNING},
    {1U << 6, Flags::ATTR_NAME_CACHE_FLAG, Flags::ATTR_VALUE_CACHE_FLAG_OBSOLETE_DATA_FLUSHED_TO_DRIVES,
     Severity::ATTR_VALUE_STATUS_WARNING},
    {1U << 7, Flags::ATTR_NAME_CACHE_FLAG, Flags::ATTR_VALUE_CACHE_FLAG_OBSOLETE_DATA_DISCARDED,
     Severity::ATTR_VALUE_STATUS_INFORMATIONAL},
    {1U << 8, Flags::ATTR_NAME_CACHE_FLAG, Flags::ATTR_VALUE_CACHE_FLAG_DIRTY_CACHE_LINE_UNABLE_TO_FLUSH_TO_DRIVES,
     Severity::ATTR_VALUE_STATUS_WARNING},
    {1U << 9, Flags::ATTR_NAME_CACHE_FLAG, Flags::ATTR_VALUE_CACHE_FLAG_MAX_DIRTY_CACHE_LINES_NOT_FLUSHED_REACHED,
     Severity::ATTR_VALUE_STATUS_WARNING},
    {1U << 10, Flags::ATTR_NAME_CACHE_FLAG, Flags::ATTR_VALUE_CACHE_FLAG_CACHE_LINE_DISABLED_DUE_TO_ECC_ERRORS,
     Severity::ATTR_VALUE_STATUS_WARNING},
    {1U << 11, Flags::ATTR_NAME_CACHE_FLAG, Flags::ATTR_VALUE_CACHE_FLAG_DATA_IN_CACHE_LOST_FROM_NON_BATTERY_REASON,
     Severity::ATTR_VALUE_STATUS_WARNING},
    {1U << 12, Flags::ATTR_NAME_CACHE_FLAG,
     Flags::ATTR_VALUE_CACHE_FLAG_CACHE_CONFIGURATION_IN_THE_RIS_AUTOMATICALLY_RECONFIGURED,
     Severity::ATTR_VALUE_STATUS_INFORMATIONAL},
    {1U << 13, Flags::ATTR_NAME_CACHE_FLAG,
     Flags::ATTR_VALUE_CACHE_FLAG_REDUNDANT_CONTROLLER_CACHE_AT_POWER_UP_TRANSFERRED_TO_THIS_CONTROLLER,
     Severity::ATTR_VALUE_STATUS_INFORMATIONAL},
    {1U << 14, Flags::ATTR_NAME_CACHE_FLAG, Flags::ATTR_VALUE_CACHE_FLAG_HARDWARE_PROBLEM_WITH_BATTERY_STATUS_BIT,
     Severity::ATTR_VALUE_STATUS_WARNING},
    {1U << 15, Flags::ATTR_NAME_CACHE_FLAG, Flags::ATTR_VALUE_CACHE_FLAG_CPLD_INCOMPATIBLE_WITH_BBWC,
     Severity::ATTR_VALUE_STATUS_WARNING},
    {1U << 16, Flags::ATTR_NAME_CACHE_FLAG, Flags::ATTR_VALUE_CACHE_FLAG_FLASH_BACKED_CACHE_MODULE_ATTACHED,
     Severity::ATTR_VALUE_STATUS_INFORMATIONAL},
    {1U << 17, Flags::ATTR_NAME_CACHE_FLAG, Flags::ATTR_VALUE_CACHE_FLAG_FLASH_MEMORY_COMPONENT_DETACHED,
     Severity::ATTR_VALUE_STATUS_INFORMATIONAL},
    {1U << 19, Flags::ATTR_NAME_CACHE_FLAG, Flags::ATTR_VALUE_CACHE_FLAG_INCOMPATIBLE_CACHE_MODULE,
     Severity::ATTR_VALUE_STATUS_CRITICAL},
    {1U << 30, Flags::ATTR_NAME_CACHE_FLAG, Flags::ATTR_VALUE_CACHE_FLAG_DATA_LOSS_CHECK_DISABLE_CODE,
     Severity::ATTR_VALUE_STATUS_CRITICAL},
};

// The disable codes that mean lost or endangered data; every other code is a warning.
constexpr std::uint16_t CRITICAL_DISABLE_CODES[] = {0, 8, 9, 16, 17, 18, 20, 21, 24, 25, 27, 28, 29, 30};

// A memory size of the reply, scaled to bytes, and the attribute it stands for.
struct MemorySize {
    const char* member;
    std::size_t offset;
    const char* attribute;
};

constexpr MemorySize CACHE_SIZES[] = {
    {"wReadCacheSize", offsetof(CACHE_CONFIG_STATUS, wReadCacheSize), Sizes::ATTR_NAME_CACHE_SIZE_READ},
    {"wWriteCacheSize", offsetof(CACHE_CONFIG_STATUS, wWriteCacheSize), Sizes::ATTR_NAME_CACHE_SIZE_WRITE},
};

// The total available memory stands for the total cache size, as the total memory does.
constexpr MemorySize MEMORY_SIZES[] = {
    {"wTotalMemorySize", offsetof(CACHE_CONFIG_STATUS, wTotalMemorySize), Sizes::ATTR_NAME_CACHE_SIZE_TOTAL},
    {"wNonBatteryBackedMemorySize", offsetof(CACHE_CONFIG_STATUS, wNonBatteryBackedMemorySize),
     Sizes::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC},
    {"wTotalAvailableMemorySize", offsetof(CACHE_CONFIG_STATUS, wTotalAvailableMemorySize),
     Sizes::ATTR_NAME_CACHE_SIZE_TOTAL},
};

using CacheCommand = SenseControllerCommand<SenseControllerCacheConfigStatusTrait>;

// The reply's fields, in host order; a field past the reply reads 0.
template <class Value>
Value fieldAt(CacheCommand& reply, std::size_t offset)
{
    Value value = 0;
    if (offset + sizeof value <= reply.size()) {
        std::memcpy(&value, reply.data() + offset, sizeof value);
    }
    return value;
}

Common::string decimalText(std::uint32_t number)
{
    return Common::string(std::to_string(number).c_str());
}

// A drive-map entry: the logical drive's number and association, and whether the array
// accelerator serves it.
DumpRecord makeAcceleratorEntry(std::uint16_t drive, bool cacheDisabled)
{
    AttributeMap map;
    map[Names::ATTR_NAME_VALUE] = Core::AttributeValue(drive);
    map[Names::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(makeLogicalDriveAssociation(drive));
    map[Names::ATTR_NAME_META_VALUE] = Core::AttributeValue(
        metaValue(Drives::ATTR_NAME_ARRAY_ACCELERATOR, cacheDisabled ? Drives::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED
                                                                     : Drives::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED));
    return makeRecord(Names::ATTR_NAME_BIT_POSITION, map);
}

void attachLegacyMap(const DumpRecord& structure, CacheCommand& reply, const Common::CompoundAttributeValue& drives)
{
    const auto map = fieldAt<std::uint32_t>(reply, offsetof(CACHE_CONFIG_STATUS, dwCacheDisabledMap));
    for (std::uint16_t drive = 0; drive < LEGACY_MAP_DRIVES; ++drive) {
        if (!holdsNumber(drives, drive)) {
            continue;
        }
        const DumpRecord entry = makeAcceleratorEntry(drive, (map & (1U << drive)) != 0);
        findStructureMember(structure, "dwCacheDisabledMap")->PublishAttributeComposite(entry);
    }
}

void decorateSize(const DumpRecord& structure, CacheCommand& reply, const MemorySize& size, std::uint32_t units)
{
    const std::uint32_t bytes = fieldAt<std::uint16_t>(reply, size.offset) * units;
    decorateMetaValue(structure, size.member, metaValue(size.attribute, decimalText(bytes)));
}

void decorateCacheBoard(const DumpRecord& structure, CacheCommand& reply)
{
    const bool disabled = fieldAt<std::uint8_t>(reply, offsetof(CACHE_CONFIG_STATUS, bDisableFlag)) != 0;
    decorateMetaValue(structure, "bDisableFlag",
                      metaValue(Flags::ATTR_NAME_CACHE_BOARD,
                                disabled ? Flags::ATTR_VALUE_CACHE_BOARD_DISABLED : Flags::ATTR_VALUE_CACHE_BOARD_ENABLED),
                      disabled ? Severity::ATTR_VALUE_STATUS_INFORMATIONAL : nullptr);
}

const char* disableCodeSeverity(std::uint16_t code)
{
    const bool critical = std::find(std::begin(CRITICAL_DISABLE_CODES), std::end(CRITICAL_DISABLE_CODES), code) !=
                          std::end(CRITICAL_DISABLE_CODES);
    return critical ? Severity::ATTR_VALUE_STATUS_CRITICAL : Severity::ATTR_VALUE_STATUS_WARNING;
}

// The disable code means something only while the flags say the cache is disabled.
void decorateDisableCode(const DumpRecord& structure, CacheCommand& reply, std::uint32_t cacheFlags)
{
    if ((cacheFlags & (TEMPORARILY_DISABLED | PERMANENTLY_DISABLED)) == 0) {
        return;
    }
    const auto code = fieldAt<std::uint16_t>(reply, offsetof(CACHE_CONFIG_STATUS, wCacheDisableCode));
    decorateMetaValue(structure, "wCacheDisableCode",
                      metaValue(Sizes::ATTR_NAME_CACHE_DISABLE_CODE, Schema::ArrayController::decodeCacheDisableCode(code)),
                      disableCodeSeverity(code));
}

// A checksum error outweighs every other bit of the load status.
void decorateNvramLoadStatus(const DumpRecord& structure, CacheCommand& reply)
{
    const auto status = fieldAt<std::uint8_t>(reply, offsetof(CACHE_CONFIG_STATUS, bNVRAMLoadStatus));
    if (status == 0) {
        return;
    }
    const bool checksumError = (status & NVRAM_CHECKSUM_ERROR) != 0;
    decorateMetaValue(structure, "bNVRAMLoadStatus",
                      metaValue(Flags::ATTR_NAME_NVRAM_LOAD_STATUS,
                                checksumError ? Flags::ATTR_VALUE_NVRAM_LOAD_STATUS_CHECKSUM_ERROR
                                              : Flags::ATTR_VALUE_NVRAM_LOAD_STATUS_NVRAM_FAILURE),
                      checksumError ? Severity::ATTR_VALUE_STATUS_WARNING : Severity::ATTR_VALUE_STATUS_CRITICAL);
}

// On a controller of more than 32 logical drives, the map behind the offset field, as an
// explicit member with an entry per existing logical drive it covers. A map whose offset
// field holds 0, or that does not lie wholly within the reply, is left out.
void attachExtendedMap(const DumpRecord& structure, TOLKDevice& device, CacheCommand& reply,
                       const Common::CompoundAttributeValue& drives)
{
    if (device.getMaxLogicalDrives() <= TOLKDevice::LOGICAL_DRIVE_THRESHOLD) {
        return;
    }
    const DumpDriveMaps::CacheDisabledMap map(device, reply.data(), reply.size());
    if (map.loadFailed()) {
        return;
    }
    std::uint32_t offset = 0;
    map.resolve(reply.data(), reply.size(), offset);
    const std::uint32_t length = map.getByteCount();
    const std::uint32_t driveCount = map.getMaxDrives();
    appendExplicitMember(structure, "BYTE []", driveCount, Core::AttributeValue(static_cast<std::uint16_t>(offset)),
                         EXTENDED_MAP_MEMBER, formatByteArray(map.bytes().data(), &length));
    for (std::uint32_t drive = 0; drive < driveCount; ++drive) {
        if (!holdsNumber(drives, drive)) {
            continue;
        }
        const DumpRecord entry = makeAcceleratorEntry(static_cast<std::uint16_t>(drive), map.isDriveSet(drive));
        findStructureMember(structure, EXTENDED_MAP_MEMBER)->PublishAttributeComposite(entry);
    }
}

} // namespace

void dumpCacheConfigStatus(TOLKDevice& device, const DumpRecord& parent)
{
    const Common::CompoundAttributeValue drives = logicalDriveNumbersBelow(owningControllerOf(device));
    CacheCommand reply;
    const DumpRecord structure = dumpStructure(reply, device, STRUCTURE_NAME, parent);
    if (!structure) {
        return;
    }
    attachLegacyMap(structure, reply, drives);
    const bool kilobyteUnits =
        fieldAt<std::uint8_t>(reply, offsetof(CACHE_CONFIG_STATUS, bMemorySizeShiftFactor)) == KILOBYTE_SHIFT_FACTOR;
    const std::uint32_t units = kilobyteUnits ? KILOBYTE_UNITS : PLAIN_UNITS;
    for (const MemorySize& size : CACHE_SIZES) {
        decorateSize(structure, reply, size, units);
    }
    decorateCacheBoard(structure, reply);

    const auto cacheFlags = fieldAt<std::uint32_t>(reply, offsetof(CACHE_CONFIG_STATUS, dwCacheFlags));
    attachFlagBits(structure, "dwCacheFlags", cacheFlags, CACHE_FLAG_BITS);
    decorateDisableCode(structure, reply, cacheFlags);
    for (const MemorySize& size : MEMORY_SIZES) {
        decorateSize(structure, reply, size, units);
    }

    decorateNvramLoadStatus(structure, reply);
    attachExtendedMap(structure, device, reply, drives);
}

} // namespace Diagnostics
