#include "cli/facade/CMFacade.h"

#include <array>
#include <string_view>

namespace {

// One value keyword of a parameter: the attribute it is given to, the word as typed and the
// value that the device operations take.
struct ValueKeyword {
    std::string_view attribute;
    std::string_view keyword;
    std::string_view value;
};

constexpr std::array VALUE_KEYWORDS{
    ValueKeyword{"ATTR_NAME_ARRAY_ACCELERATOR", "disable", "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED"},
    ValueKeyword{"ATTR_NAME_ARRAY_ACCELERATOR", "enable", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"},
    ValueKeyword{"ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE", "automatic",
                 "ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_IMPLICIT"},
    ValueKeyword{"ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE", "manual",
                 "ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_EXPLICIT"},
    ValueKeyword{"ATTR_NAME_DRIVE_WRITE_CACHE", "disable", "ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED"},
    ValueKeyword{"ATTR_NAME_DRIVE_WRITE_CACHE", "enable", "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED"},
    ValueKeyword{"ATTR_NAME_EXPAND_PRIORITY", "low", "ATTR_VALUE_EXPAND_PRIORITY_LOW"},
    ValueKeyword{"ATTR_NAME_EXPAND_PRIORITY", "medium", "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM"},
    ValueKeyword{"ATTR_NAME_EXPAND_PRIORITY", "high", "ATTR_VALUE_EXPAND_PRIORITY_HIGH"},
    ValueKeyword{"ATTR_NAME_INTERFACE", "parallelscsi", "ATTR_VALUE_INTERFACE_PARALLEL"},
    ValueKeyword{"ATTR_NAME_INTERFACE", "sas", "ATTR_VALUE_INTERFACE_SAS"},
    ValueKeyword{"ATTR_NAME_INTERFACE", "saslogical", "ATTR_VALUE_INTERFACE_SAS_LOGICAL"},
    ValueKeyword{"ATTR_NAME_INTERFACE", "sata", "ATTR_VALUE_INTERFACE_SATA"},
    ValueKeyword{"ATTR_NAME_INTERFACE", "satalogical", "ATTR_VALUE_INTERFACE_SATA_LOGICAL"},
    ValueKeyword{"ATTR_NAME_INTERFACE", "ss_sas", "ATTR_VALUE_INTERFACE_SAS_SSD"},
    ValueKeyword{"ATTR_NAME_INTERFACE", "ss_sata", "ATTR_VALUE_INTERFACE_SATA_SSD"},
    ValueKeyword{"ATTR_NAME_IO_SLOT", "1", "0"},
    ValueKeyword{"ATTR_NAME_IO_SLOT", "2", "1"},
    ValueKeyword{"ATTR_NAME_RAID", "0", "ATTR_VALUE_RAID_0"},
    ValueKeyword{"ATTR_NAME_RAID", "1", "ATTR_VALUE_RAID_1"},
    ValueKeyword{"ATTR_NAME_RAID", "1adm", "ATTR_VALUE_RAID_1ADM"},
    ValueKeyword{"ATTR_NAME_RAID", "1+0", "ATTR_VALUE_RAID_10"},
    ValueKeyword{"ATTR_NAME_RAID", "1+0adm", "ATTR_VALUE_RAID_10ADM"},
    ValueKeyword{"ATTR_NAME_RAID", "4", "ATTR_VALUE_RAID_4"},
    ValueKeyword{"ATTR_NAME_RAID", "5", "ATTR_VALUE_RAID_5"},
    ValueKeyword{"ATTR_NAME_RAID", "50", "ATTR_VALUE_RAID_50"},
    ValueKeyword{"ATTR_NAME_RAID", "6", "ATTR_VALUE_RAID_6"},
    ValueKeyword{"ATTR_NAME_RAID", "60", "ATTR_VALUE_RAID_60"},
    ValueKeyword{"ATTR_NAME_RAID", "vlq", "ATTR_VALUE_RAID_6"},
    ValueKeyword{"ATTR_NAME_RAID", "VLQ", "ATTR_VALUE_RAID_6"},
    ValueKeyword{"ATTR_NAME_REBUILD_PRIORITY", "low", "ATTR_VALUE_REBUILD_PRIORITY_LOW"},
    ValueKeyword{"ATTR_NAME_REBUILD_PRIORITY", "medium", "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM"},
    ValueKeyword{"ATTR_NAME_REBUILD_PRIORITY", "high", "ATTR_VALUE_REBUILD_PRIORITY_HIGH"},
    ValueKeyword{"ATTR_NAME_STRIPE_SIZE", "8", "16"},
    ValueKeyword{"ATTR_NAME_STRIPE_SIZE", "16", "32"},
    ValueKeyword{"ATTR_NAME_STRIPE_SIZE", "32", "64"},
    ValueKeyword{"ATTR_NAME_STRIPE_SIZE", "64", "128"},
    ValueKeyword{"ATTR_NAME_STRIPE_SIZE", "128", "256"},
    ValueKeyword{"ATTR_NAME_STRIPE_SIZE", "256", "512"},
    ValueKeyword{"ATTR_NAME_STRIPE_SIZE", "512", "1024"},
    ValueKeyword{"ATTR_NAME_STRIPE_SIZE", "1024", "2048"},
    ValueKeyword{"ATTR_NAME_ELEVATOR_SORT", "disable", "ATTR_VALUE_ELEVATOR_SORT_DISABLED"},
    ValueKeyword{"ATTR_NAME_ELEVATOR_SORT", "enable", "ATTR_VALUE_ELEVATOR_SORT_ENABLED"},
    ValueKeyword{"ATTR_NAME_EXPAND_TYPE", "no", "ATTR_VALUE_EXPAND_TYPE_ORIGINAL"},
    ValueKeyword{"ATTR_NAME_EXPAND_TYPE", "yes", "ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS"},
    ValueKeyword{"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", "disable",
                 "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED"},
    ValueKeyword{"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", "enable",
                 "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED"},
    ValueKeyword{"ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", "disable", "ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_DISABLED"},
    ValueKeyword{"ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", "enable", "ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED"},
    ValueKeyword{"ATTR_NAME_QUEUE_DEPTH", "automatic", "ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC"},
    ValueKeyword{"ATTR_NAME_QUEUE_DEPTH", "32", "ATTR_VALUE_QUEUE_DEPTH_32"},
    ValueKeyword{"ATTR_NAME_QUEUE_DEPTH", "16", "ATTR_VALUE_QUEUE_DEPTH_16"},
    ValueKeyword{"ATTR_NAME_QUEUE_DEPTH", "8", "ATTR_VALUE_QUEUE_DEPTH_8"},
    ValueKeyword{"ATTR_NAME_QUEUE_DEPTH", "4", "ATTR_VALUE_QUEUE_DEPTH_4"},
    ValueKeyword{"ATTR_NAME_QUEUE_DEPTH", "2", "ATTR_VALUE_QUEUE_DEPTH_2"},
    ValueKeyword{"ATTR_NAME_CONFIGURATION_MODE", "0", "ATTR_VALUE_CONFIGURATION_MODE_0"},
    ValueKeyword{"ATTR_NAME_CONFIGURATION_MODE", "1", "ATTR_VALUE_CONFIGURATION_MODE_1"},
    ValueKeyword{"ATTR_NAME_CONFIGURATION_MODE", "2", "ATTR_VALUE_CONFIGURATION_MODE_2"},
    ValueKeyword{"ATTR_NAME_CONFIGURATION_MODE", "3", "ATTR_VALUE_CONFIGURATION_MODE_3"},
    ValueKeyword{"ATTR_NAME_CONFIGURATION_MODE", "4", "ATTR_VALUE_CONFIGURATION_MODE_4"},
    ValueKeyword{"ATTR_NAME_CONFIGURATION_MODE", "5", "ATTR_VALUE_CONFIGURATION_MODE_5"},
    ValueKeyword{"ATTR_NAME_CONFIGURATION_MODE", "6", "ATTR_VALUE_CONFIGURATION_MODE_6"},
    ValueKeyword{"ATTR_NAME_CONFIGURATION_MODE", "7", "ATTR_VALUE_CONFIGURATION_MODE_7"},
    ValueKeyword{"ATTR_NAME_ERASE_PATTERN", "low_level_format", "ATTR_VALUE_ERASE_PATTERN_1"},
    ValueKeyword{"ATTR_NAME_ERASE_PATTERN", "zero", "ATTR_VALUE_ERASE_PATTERN_2"},
    ValueKeyword{"ATTR_NAME_ERASE_PATTERN", "random_zero", "ATTR_VALUE_ERASE_PATTERN_3"},
    ValueKeyword{"ATTR_NAME_ERASE_PATTERN", "random_random_zero", "ATTR_VALUE_ERASE_PATTERN_4"},
    ValueKeyword{"ATTR_NAME_ERASE_PATTERN", "crypto", "ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE"},
    ValueKeyword{"ATTR_NAME_ERASE_PATTERN", "block", "ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE"},
    ValueKeyword{"ATTR_NAME_ERASE_PATTERN", "overwrite", "ATTR_VALUE_ERASE_PATTERN_OVERWRITE"},
    ValueKeyword{"ATTR_NAME_SPARE_MODE", "failure", "ATTR_VALUE_SPARE_MODE_LEGACY"},
    ValueKeyword{"ATTR_NAME_SPARE_MODE", "predictive", "ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD"},
    ValueKeyword{"ATTR_NAME_TQHRAC", "disable", "ATTR_VALUE_TQHRAC_DISABLED"},
    ValueKeyword{"ATTR_NAME_TQHRAC", "64", "ATTR_VALUE_TQHRAC_64MB"},
    ValueKeyword{"ATTR_NAME_TQHRAC", "128", "ATTR_VALUE_TQHRAC_128MB"},
    ValueKeyword{"ATTR_NAME_TQHRAC", "256", "ATTR_VALUE_TQHRAC_256MB"},
    ValueKeyword{"ATTR_NAME_CACHE_FLAG", "flushdisable", "ATTR_VALUE_CACHE_FLAG_DISABLE"},
    ValueKeyword{"ATTR_NAME_CACHE_FLAG", "flushenable", "ATTR_VALUE_CACHE_FLAG_FLUSH"},
    ValueKeyword{"ATTR_NAME_PARITY_INITIALIZATION_METHOD", "rapid", "ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID"},
    ValueKeyword{"ATTR_NAME_PARITY_INITIALIZATION_METHOD", "default", "ATTR_VALUE_PARITY_INITIALIZATION_METHOD_DEFAULT"},
    ValueKeyword{"ATTR_NAME_SPARE_REBUILD_MODE", "dedicated", "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED"},
    ValueKeyword{"ATTR_NAME_SPARE_REBUILD_MODE", "autoreplace", "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING"},
    ValueKeyword{"ATTR_NAME_ACCELERATION_MODE", "acciopath", "ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH"},
    ValueKeyword{"ATTR_NAME_ACCELERATION_MODE", "independent", "ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT"},
    ValueKeyword{"ATTR_NAME_CACHE_ALGORITHM", "hashing", "ATTR_VALUE_CACHE_ALGORITHM_HASHING"},
    ValueKeyword{"ATTR_NAME_CACHE_ALGORITHM", "oneline", "ATTR_VALUE_CACHE_ALGORITHM_ONE_LINE"},
    ValueKeyword{"ATTR_NAME_CACHE_ALGORITHM", "regional", "ATTR_VALUE_CACHE_ALGORITHM_REGIONAL"},
    ValueKeyword{"ATTR_NAME_CACHE_ALGORITHM", "simple", "ATTR_VALUE_CACHE_ALGORITHM_SIMPLE"},
    ValueKeyword{"ATTR_NAME_CACHE_WRITE_POLICY", "readonly", "ATTR_VALUE_CACHE_WRITE_POLICY_READONLY"},
    ValueKeyword{"ATTR_NAME_CACHE_WRITE_POLICY", "writethrough", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH"},
    ValueKeyword{"ATTR_NAME_CACHE_WRITE_POLICY", "writebacksafe", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKSAFE"},
    ValueKeyword{"ATTR_NAME_CACHE_WRITE_POLICY", "writebackunsafe", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKUNSAFE"},
    ValueKeyword{"ATTR_NAME_CACHE_WRITE_POLICY", "writethroughnoload",
                 "ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGHNOLOAD"},
    ValueKeyword{"ATTR_NAME_CACHE_LINE_SIZE", "32", "ATTR_VALUE_CACHE_LINE_SIZE_32"},
    ValueKeyword{"ATTR_NAME_CACHE_LINE_SIZE", "64", "ATTR_VALUE_CACHE_LINE_SIZE_64"},
    ValueKeyword{"ATTR_NAME_CACHE_LINE_SIZE", "128", "ATTR_VALUE_CACHE_LINE_SIZE_128"},
    ValueKeyword{"ATTR_NAME_CACHE_LINE_SIZE", "256", "ATTR_VALUE_CACHE_LINE_SIZE_256"},
    ValueKeyword{"ATTR_NAME_CACHE_LINE_SIZE", "512", "ATTR_VALUE_CACHE_LINE_SIZE_512"},
    ValueKeyword{"ATTR_NAME_ENABLE_SEP_ZONING", "on", "ATTR_VALUE_ENABLE_SEP_ZONING_TRUE"},
    ValueKeyword{"ATTR_NAME_ENABLE_SEP_ZONING", "off", "ATTR_VALUE_ENABLE_SEP_ZONING_FALSE"},
};
static_assert(VALUE_KEYWORDS.size() == 100);

// The command-line parameter of an attribute, for messages.
struct ParameterName {
    std::string_view attribute;
    std::string_view parameter;
};

constexpr std::array PARAMETER_NAMES{
    ParameterName{"ATTR_NAME_ARRAY_ACCELERATOR", "caching"},
    ParameterName{"ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE", "preferredpathmode"},
    ParameterName{"ATTR_NAME_CACHE_FLAG", "action"},
    ParameterName{"ATTR_NAME_CACHE_RATIO", "cacheratio"},
    ParameterName{"ATTR_NAME_CACHE_RATIO_READ_PERCENT", "cacheratio"},
    ParameterName{"ATTR_NAME_CONFIGURATION_MODE", "configurationmode"},
    ParameterName{"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", "degradedperformanceoptimization"},
    ParameterName{"ATTR_NAME_DRIVE_WRITE_CACHE", "drivewritecache"},
    ParameterName{"ATTR_NAME_ELEVATOR_SORT", "elevatorsort"},
    ParameterName{"ATTR_NAME_ENABLE_SEP_ZONING", "sepzoning"},
    ParameterName{"ATTR_NAME_ERASE_PATTERN", "erasepattern"},
    ParameterName{"ATTR_NAME_EXPAND_PRIORITY", "expandpriority"},
    ParameterName{"ATTR_NAME_EXPAND_TYPE", "modifyparitygroups"},
    ParameterName{"ATTR_NAME_HOST_MODE", "hostmode"},
    ParameterName{"ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", "inconsistencyrepairpolicy"},
    ParameterName{"ATTR_NAME_INTERFACE", "drivetype"},
    ParameterName{"ATTR_NAME_IO_SLOT", "chassisslot"},
    ParameterName{"ATTR_NAME_MNP_DELAY", "mnpdelay"},
    ParameterName{"ATTR_NAME_PARITY_GROUP_COUNT", "numberparitygroups"},
    ParameterName{"ATTR_NAME_PARITY_INITIALIZATION_METHOD", "parityinitializationmethod"},
    ParameterName{"ATTR_NAME_POST_PROMPT_TIMEOUT", "postprompttimeout"},
    ParameterName{"ATTR_NAME_QUEUE_DEPTH", "queuedepth"},
    ParameterName{"ATTR_NAME_RAID", "raid"},
    ParameterName{"ATTR_NAME_REBUILD_PRIORITY", "rebuildpriority"},
    ParameterName{"ATTR_NAME_SECTORS", "sectors"},
    ParameterName{"ATTR_NAME_SPARE_MODE", "spareactivationmode"},
    ParameterName{"ATTR_NAME_SPARE_REBUILD_MODE", "sparetype"},
    ParameterName{"ATTR_NAME_STRIPE_SIZE", "stripsize"},
    ParameterName{"ATTR_NAME_TQHRAC", "readcache"},
    ParameterName{"ATTR_NAME_USEABLE_BLOCKS", "size"},
};

constexpr const char INVALID_OPTION[] = " is not a valid option for ";

} // namespace

// Whole texts are compared byte for byte: a word of another case, with blanks or of another
// attribute comes back as typed.
std::string CMFacade::mapParameterValue(const std::string& name, const std::string& value) const
{
    for (const ValueKeyword& row : VALUE_KEYWORDS) {
        if (row.attribute == name && row.keyword == value) {
            return std::string(row.value);
        }
    }
    return value;
}

// The first keyword of the table that maps to the value: the word a listing offers, which the
// command takes back.
std::string CMFacade::keywordOfValue(const std::string& name, const std::string& value)
{
    for (const ValueKeyword& row : VALUE_KEYWORDS) {
        if (row.attribute == name && row.value == value) {
            return std::string(row.keyword);
        }
    }
    return std::string();
}

std::string CMFacade::getParameterName(const std::string& attributeName) const
{
    for (const ParameterName& row : PARAMETER_NAMES) {
        if (row.attribute == attributeName) {
            return std::string(row.parameter);
        }
    }
    return attributeName;
}

// The parameter as typed, in double quotes, and the device's name; no full stop.
std::string CMFacade::invalidOptionMessage(DevicePtr device, const std::string& attributeName,
                                           const std::string& value) const
{
    std::string message(1, '"');
    message += getParameterName(attributeName) + "=" + value + "\"" + INVALID_OPTION + getDeviceName(device, 0);
    return message;
}
