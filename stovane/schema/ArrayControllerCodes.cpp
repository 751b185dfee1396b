#include <array>
#include <cstddef>

#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"

// The decoders of the array controller's status and setting codes.
namespace Schema {

namespace {

namespace Names = Interface::StorageMod::ArrayController;

// The value of a code that indexes the table; the default beyond its end or at an empty
// slot.
template <std::size_t N>
Common::string Lookup(const std::array<const char*, N>& table, std::uint32_t code, const char* defaultValue)
{
    if (code >= N || table[code] == nullptr) {
        return Common::string(defaultValue);
    }
    return Common::string(table[code]);
}

constexpr std::uint8_t PRIORITY_HIGH_FROM = 118;

constexpr std::uint16_t SURFACE_ANALYSIS_DISABLED = 0;
constexpr std::uint16_t SURFACE_ANALYSIS_LOW = 1;
constexpr std::uint16_t SURFACE_ANALYSIS_MEDIUM = 64;
constexpr std::uint16_t SURFACE_ANALYSIS_HIGH = 118;

struct PriorityValues {
    const char* low;
    const char* medium;
    const char* high;
};

constexpr PriorityValues REBUILD_VALUES{Names::ATTR_VALUE_REBUILD_PRIORITY_LOW,
                                        Names::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM,
                                        Names::ATTR_VALUE_REBUILD_PRIORITY_HIGH};
constexpr PriorityValues EXPAND_VALUES{Names::ATTR_VALUE_EXPAND_PRIORITY_LOW, Names::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM,
                                       Names::ATTR_VALUE_EXPAND_PRIORITY_HIGH};

// Priority 0 is low, 1 to 117 medium, 118 and above high; disabled priorities are medium.
Common::string DecodePriority(std::uint16_t enable, std::uint8_t priority, const PriorityValues& values)
{
    if (enable == 0) {
        return Common::string(values.medium);
    }
    if (priority == 0) {
        return Common::string(values.low);
    }
    return Common::string(priority >= PRIORITY_HIGH_FROM ? values.high : values.medium);
}

constexpr std::array<const char*, 11> REDUNDANCY_STATES{
    "",
    Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_NOT_INSTALLED,
    Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_MODEL_MISMATCH,
    Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_ICL_NOT_ESTABLISHED,
    Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_FIRMWARE_MISMATCH,
    Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_CACHE_SIZE_MISMATCH,
    Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_CACHE_FAILURE,
    Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY,
    Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY,
    Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_INVALID_DRIVE_FOR_REDUNDANCY,
    Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_EXPANSION_IN_PROGRESS,
};

constexpr std::array<const char*, 6> ZOQ_SUPPORT{
    Names::ATTR_VALUE_Zoq_SUPPORT_DRIVE_SUPPORTED,
    Names::ATTR_VALUE_Zoq_SUPPORT_SINGLE_PORTED_DRIVE_NOT_SUPPORTED,
    Names::ATTR_VALUE_Zoq_SUPPORT_SATA_DRIVE_NOT_SUPPORTED,
    Names::ATTR_VALUE_Zoq_SUPPORT_SMALLER_CAPACITY_DRIVE_NOT_SUPPORTED,
    Names::ATTR_VALUE_Zoq_SUPPORT_UNRECOGNIZED_DRIVE,
    Names::ATTR_VALUE_Zoq_SUPPORT_UNSUPPORTED_CONFIGURATION_DATA_ON_DRIVE,
};

constexpr std::uint8_t FORCED_TRANSFER_WIDTH_NARROW = 1;

// Codes 0 and 2 are left to the default (automatic detection).
constexpr std::array<const char*, 11> FORCED_TRANSFER_MODES{
    nullptr,
    Names::ATTR_VALUE_FORCED_TRANSFER_MODE_ASYNCHRONOUS,
    nullptr,
    Names::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_SCSI_DISABLE,
    Names::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_SCSI_ENABLE,
    Names::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_2_DISABLE,
    Names::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_2_ENABLE,
    Names::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_3_DISABLE,
    Names::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_3_ENABLE,
    Names::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_320_DISABLE,
    Names::ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_320_ENABLE,
};

constexpr std::array<const char*, 5> DEVICE_PATH_SELECTION_METHODS{
    Names::ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_AUTOMATIC,
    Names::ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_STANDBY_SHORTEST_PATH,
    Names::ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_STANDBY_LOAD_BALANCED,
    Names::ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_STANDBY_LONGEST_PATH,
    Names::ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_ACTIVE_ACTIVE_LOAD_BALANCED,
};

// Codes 14 and 15 have no reason of their own.
constexpr std::array<const char*, 32> CACHE_DISABLE_CODES{
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_CONFIG_SIGNATURE_MISMATCH,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_BATTERY_LOW_VOLTAGE,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_FLUSH_DISABLE_COMMAND,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_LOW_RESOURCES,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_ACCELERATOR_NOT_ATTACHED,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_EXPAND_OPERATION,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_SNAPSHOT_OPERATION,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_REDUNDANT_BATTERY_LOW_VOLTAGE,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_REDUNDANT_CACHE_SIZE_MISMATCH,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_REDUNDANT_CONTROLLER_CACHE_FAILURE,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_PENALIZE_RAID_6_WITHOUT_ENABLER,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_PENALIZE_CONFIGURED_AS_BOOT_CONTROLLER,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_BRELLQUIST_CAPACITOR_LOW_CHARGE,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_BRELLQUIST_FLASH_MEMORY_ERASING,
    nullptr,
    nullptr,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_MIRROR_COMPARE_TEST_FAILURE,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_CACHE_READ_ERROR,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_CACHE_WRITE_ERROR,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_DISABLED_UNTIL_NEXT_SET_CONFIG,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_ECC_ERROR_MAX_REACHED,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_ECC_ERRORS_DETECTED_AT_POST,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_BATTERY_HOT_REMOVED,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_NOT_ENOUGH_BATTERIES,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_CACHE_MODULE_NOT_SUPPORTED,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_BATTERY_NOT_SUPPORTED,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_BRELLQUIST_CAPACITOR_NOT_ATTACHED,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_BRELLQUIST_BACKUP_OPERATION_FAILED,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_BRELLQUIST_RESTORE_OPERATION_FAILED,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_BRELLQUIST_HARDWARE_FAILURE,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_BRELLQUIST_CAPACITOR_CHARGE_FAILED,
    Names::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_INCOMPATIBLE_CACHE_MODULE,
};

}  // namespace

Common::string ArrayController::decodeSurfaceAnalysisPriority(std::uint16_t gate16, std::uint32_t gate32,
                                                               std::uint16_t priority)
{
    if (gate16 == 0 || gate32 == 0) {
        return Common::string(Names::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE);
    }
    switch (priority) {
    case SURFACE_ANALYSIS_DISABLED:
        return Common::string(Names::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_DISABLED);
    case SURFACE_ANALYSIS_LOW:
        return Common::string(Names::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_LOW);
    case SURFACE_ANALYSIS_MEDIUM:
        return Common::string(Names::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_MEDIUM);
    case SURFACE_ANALYSIS_HIGH:
        return Common::string(Names::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_HIGH);
    default:
        return Common::string(Names::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE);
    }
}

Common::string ArrayController::decodeRedundancyState(std::uint8_t code)
{
    return Lookup(REDUNDANCY_STATES, code, Names::ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON);
}

Common::string ArrayController::decodeRebuildPriority(std::uint16_t enable, std::uint8_t priority)
{
    return DecodePriority(enable, priority, REBUILD_VALUES);
}

Common::string ArrayController::decodeExpandPriority(std::uint16_t enable, std::uint8_t priority)
{
    return DecodePriority(enable, priority, EXPAND_VALUES);
}

Common::string ArrayController::decodeZoqSupport(std::uint8_t code)
{
    return Lookup(ZOQ_SUPPORT, code, Names::ATTR_VALUE_Zoq_SUPPORT_UNKNOWN);
}

Common::string ArrayController::decodeForcedTransferWidth(std::uint8_t code)
{
    return Common::string(code == FORCED_TRANSFER_WIDTH_NARROW
                              ? Names::ATTR_VALUE_FORCED_TRANSFER_WIDTH_NARROW
                              : Names::ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION);
}

Common::string ArrayController::decodeForcedTransferMode(std::uint8_t code)
{
    return Lookup(FORCED_TRANSFER_MODES, code, Names::ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION);
}

Common::string ArrayController::decodeDevicePathSelectionMethod(std::uint8_t code)
{
    return Lookup(DEVICE_PATH_SELECTION_METHODS, code, Names::ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_UNKNOWN);
}

Common::string ArrayController::decodeCacheDisableCode(std::uint16_t code)
{
    return Lookup(CACHE_DISABLE_CODES, code, Names::ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN);
}

}  // namespace Schema
