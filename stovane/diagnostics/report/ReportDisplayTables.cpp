/*
 * Holds the report's display texts as constant tables and loads them into the presenter's two
 * maps. One map leads from an attribute name to the name shown for it. The other leads from an
 * attribute name joined to a value to the text shown for that value, so one value can read
 * differently under two attributes. The group list binds each value table to its attribute name,
 * and the loader walks that list. A new value table therefore needs a group entry as well, while a
 * new row in an existing table needs nothing more.
 */
#include <iterator>

#include "diagnostics/report/ReportPresenter.h"
#include "interface/ControllerVisitNames.h"
#include "interface/StorageModNames.h"

namespace QVYUDCOMMON {

namespace {

// One pair of an identifier and its text, used both for attribute names and for values. It holds
// bare pointers and owns nothing, so both strings have to outlive the loading; the literals used
// here last for the whole run.
struct DisplayRow {
    // For a value row this is only the second half of the map key; the attribute name of the group
    // is put in front when the tables are loaded.
    const char* key;
    // Long texts are written as adjacent literals that the compiler joins without adding anything,
    // so the space at the end of a piece is part of the text. A hexadecimal escape runs on through
    // following hex digits: the one in "couldn\x92t" ends where it should because t is not a hex
    // digit.
    const char* text;
};

// Report identifiers of attribute names.
const DisplayRow DISPLAY_NAMES[] = {
    {"ATTR_NAME_ACCESS_ID", "accessID"},
    {Interface::StorageMod::PhysicalDrive::ATTR_NAME_BOX, "boxNumber"},
    {Interface::StorageMod::StorageSystem::ATTR_NAME_CHASSIS_SERIAL_NUMBER, "serialNumber"},
    {Interface::StorageMod::ArrayController::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "serialNumber"},
    {Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER, "deviceNumber"},
    {"ATTR_NAME_DIAGNOSTIC_DATA", "Device"},
    {"ATTR_NAME_ERROR", "MetaProperty"},
    {Interface::StorageMod::Initiator::ATTR_NAME_INITIATOR_ID, "initiatorID"},
    {"ATTR_NAME_MEMBER", "MetaProperty"},
    {"ATTR_NAME_MEMBER_STRUCTURE", "MetaPropertyStructure"},
    {"ATTR_NAME_MEMBER_STRUCTURE_INSTANCE", "MetaStructure"},
    {"ATTR_NAME_NAME", "id"},
    {Interface::StorageMod::PhysicalDrive::ATTR_NAME_PORT, "port"},
    {"ATTR_NAME_SIZE", "size"},
    {"ATTR_NAME_STATUS", "statusLevel"},
    {"ATTR_NAME_STRUCTURE", "MetaStructure"},
    {Interface::StorageMod::ArrayController::ATTR_NAME_SUBSYSTEM_ID, "subSystemID"},
    {"ATTR_NAME_TYPE", "type"},
    {"ATTR_NAME_VALUE", "value"},
    {"ATTR_NAME_VARIATION", "variation"},
    {Interface::StorageMod::ArrayController::ATTR_NAME_WWN_PORT, "wwnPort"},
};

// Display texts of values, by attribute name.
struct DisplayGroup {
    // The attribute name whose values the rows describe. It becomes the front part of each map
    // key, so two groups can hold the same row key without overwriting each other.
    const char* name;
    // Points at the first row of a table defined elsewhere; the rows are not copied, so the table
    // must live at least as long as the group.
    const DisplayRow* rows;
    // The number of rows behind the pointer. The tables have no end marker, so this is the only
    // bound on reading them.
    std::size_t count;
};

// The wording follows the kind of code: rows with PERMANENT in the key say "Cache is disabled",
// rows with TEMPORARY say "Cache is temporarily disabled". A new row should keep to this, as the
// text is where a reader of the report sees the difference. The low battery of this controller and
// that of the redundant one are separate codes with separate texts.
const DisplayRow CACHE_DISABLE_CODES[] = {
    {"ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_CACHE_READ_ERROR",
     "Cache is disabled because data could not be read from the cache"},
    {"ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_CACHE_WRITE_ERROR",
     "Cache is disabled because data could not be written to the cache"},
    {"ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_DISABLED_UNTIL_NEXT_SET_CONFIG",
     "Cache is disabled due to a Set Configuration command that was issued"},
    {"ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_ECC_ERRORS_DETECTED_AT_POST",
     "Cache is disabled because a large number of ECC errors were detected while testing the cache during POST"},
    {"ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_ECC_ERROR_MAX_REACHED",
     "Cache is disabled because the number of cache lines experiencing excessive ECC errors has reached a preset "
     "limit"},
    {"ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_MIRROR_COMPARE_TEST_FAILURE",
     "Cache is disabled due to a failed mirror data compare test"},
    {"ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_ACCELERATOR_NOT_ATTACHED",
     "Cache is temporarily disabled because the cache module is not attached"},
    {"ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_BATTERY_LOW_VOLTAGE",
     "Cache is temporarily disabled due to low battery voltage"},
    {"ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_CONFIG_SIGNATURE_MISMATCH",
     "Cache is temporarily disabled due to the configuration signature in the posted write memory not matching the "
     "one stored in the configuration data stored on the drives"},
    {"ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_EXPAND_OPERATION",
     "Cache is temporarily disabled due to an expand operation occurring"},
    {"ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_FLUSH_DISABLE_COMMAND",
     "Cache is temporarily disabled by the Flush/Disable Posted-Write Cache command"},
    {"ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_LOW_RESOURCES",
     "Cache is temporarily disabled due to low resources"},
    {"ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_PENALIZE_CONFIGURED_AS_BOOT_CONTROLLER",
     "Cache is temporarily disabled because this controller model is configured as a boot controller, which is not "
     "a recommended configuration"},
    {"ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_REDUNDANT_BATTERY_LOW_VOLTAGE",
     "Cache is temporarily disabled due to low battery voltage on the redundant controller"},
    {"ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_REDUNDANT_CACHE_SIZE_MISMATCH",
     "Cache is temporarily disabled due to a cache size mismatch between the two controllers"},
    {"ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_REDUNDANT_CONTROLLER_CACHE_FAILURE",
     "Cache is temporarily disabled due to a failure in the redundant controller's cache"},
    {"ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_SNAPSHOT_OPERATION",
     "Cache is temporarily disabled due to a snapshot operation occurring"},
};

// Each flag has a full sentence or phrase of its own, because capabilities, states and required
// actions share this one attribute. Keys are stored whole, so the one ending in FIRMWARE_MISMATCH
// and the one ending in FIRMWARE_MISMATCH_2 are two entries: the first speaks of one of two
// combined controllers, the second of this controller model. The spelling OCCURED belongs to its
// key; respelling it here alone would file the text under a different key.
const DisplayRow CONTROLLER_FLAGS[] = {
    {"ATTR_VALUE_CONTROLLER_FLAG_BIG_MAPS_SUPPORTED",
     "Firmware supports the new big drive assignment maps (128 bits) as well as the big physical drive numbering "
     "(0x80+)"},
    {"ATTR_VALUE_CONTROLLER_FLAG_BOOT_BLOCK_INSTALLED", "Boot block flash ROM installed"},
    {"ATTR_VALUE_CONTROLLER_FLAG_CONTROLLER_LOCKUP_OCCURED", "A controller lockup has occurred"},
    {"ATTR_VALUE_CONTROLLER_FLAG_DAISY_CHAIN_SUPPORTED",
     "Firmware supports having more than one SCSI enclosure backplane on the same SCSI bus (i.e. daisy chaining "
     "supported)"},
    {"ATTR_VALUE_CONTROLLER_FLAG_DEFERRED_DRIVE_FW_UPDATES_SUPPORTED",
     "Firmware supports deferred code load drive firmware updates"},
    {"ATTR_VALUE_CONTROLLER_FLAG_DIAGNOSTIC_MODE",
     "The controller is in Diagnostic Mode and will therefore reject most commands"},
    {"ATTR_VALUE_CONTROLLER_FLAG_EXPAND_32MB_FIX",
     "Firmware has been upgraded to support capacity expansion operations that require more than 65535 sectors "
     "(32MB) to be relocated per expand iteration"},
    {"ATTR_VALUE_CONTROLLER_FLAG_EXTENDED_PHYSICAL_DRIVE_MAPS_SUPPORTED",
     "Controller supports variable-length extended physical drive map and drive numbering"},
    {"ATTR_VALUE_CONTROLLER_FLAG_GREATER_THAN_2TB_VOLUMES_SUPPORTED",
     "Firmware supports greater than 2TB logical volumes"},
    {"ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_ATTACHED", "Intelligent SCSI daughter board is attached"},
    {"ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH",
     "Firmware upgrade required on one of the two controllers of the combined 4-channel configuration"},
    {"ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH_2",
     "Firmware upgrade required on this controller model"},
    {"ATTR_VALUE_CONTROLLER_FLAG_MDC_SUPPORTED", "Firmware supports mixed drive capacities"},
    {"ATTR_VALUE_CONTROLLER_FLAG_MMR_CONTROLLER", "Controller is operating in minimum-memory mode"},
    {"ATTR_VALUE_CONTROLLER_FLAG_MORE_THAN_7_SUPPORTED", "Firmware supports 15 drives per SCSI bus"},
    {"ATTR_VALUE_CONTROLLER_FLAG_PHY_TO_PHY_MAP_IS_SUPPORTED", "PHY-to-PHY map is supported"},
    {"ATTR_VALUE_CONTROLLER_FLAG_RAID_WITH_PARITY_NOT_SUPPORTED", "RAID with parity not supported"},
    {"ATTR_VALUE_CONTROLLER_FLAG_SAS_ZELR_SUPPORTED", "This is a SAS controller that supports ZELR"},
    {"ATTR_VALUE_CONTROLLER_FLAG_SAS_REORDER_LUNS_SUPPORTED", "Reorder logical drive operation is supported"},
    {"ATTR_VALUE_CONTROLLER_FLAG_SAS_SUPPORTED", "Controller implements SAS changes documented in the firmware spec"},
    {"ATTR_VALUE_CONTROLLER_FLAG_SNAPSHOTS_SUPPORTED", "Firmware supports Snapshot commands"},
    {"ATTR_VALUE_CONTROLLER_FLAG_SPLIT_MIRRORS_SUPPORTED",
     "Firmware supports basic splitting and resyncing of mirrored volumes"},
};

// Opposite states have a row each instead of one row and its absence: the RERAV predictive failure
// flags come as enabled and disabled, and as supported and not supported. The clocking rows
// separate the mode in use (DT or ST) from what is supported (both, or DT only). The PHY map flag
// resembles the one among the controller flags, but its key and its capitalization differ, so a
// change to one does not reach the other.
const DisplayRow DEVICE_FLAGS[] = {
    {"ATTR_VALUE_DEVICE_FLAG_DISK_DRIVE_PRESENT", "Drive Present And Operational"},
    {"ATTR_VALUE_DEVICE_FLAG_DT_CLOCKING_MODE", "DT Clocking Mode"},
    {"ATTR_VALUE_DEVICE_FLAG_MNP_SINCE_FACTORY_RECORDS_RERAV_PREDICTIVE_FAILURES",
     "RERAV Predictive Failure Errors Are Recorded In The Factory MP Data For This Drive"},
    {"ATTR_VALUE_DEVICE_FLAG_MNP_SINCE_POWER_RECORDS_RERAV_PREDICTIVE_FAILURES",
     "RERAV Predictive Failure Errors Are Recorded In The Since Power MP Data For This Drive"},
    {"ATTR_VALUE_DEVICE_FLAG_PHY_TO_PHY_MAP_IS_SUPPORTED", "PHY To PHY Map Is Supported"},
    {"ATTR_VALUE_DEVICE_FLAG_QAS_IS_ENABLED", "QAS Is Enabled"},
    {"ATTR_VALUE_DEVICE_FLAG_QAS_IS_SUPPORTED", "QAS Is Supported"},
    {"ATTR_VALUE_DEVICE_FLAG_RERAV_PREDICTIVE_FAILURE_DISABLED", "RERAV Predictive Failure Is Disabled"},
    {"ATTR_VALUE_DEVICE_FLAG_RERAV_PREDICTIVE_FAILURE_ENABLED", "RERAV Predictive Failure Is Enabled"},
    {"ATTR_VALUE_DEVICE_FLAG_RERAV_PREDICTIVE_FAILURE_NOT_SUPPORTED", "RERAV Predictive Failure Not Supported"},
    {"ATTR_VALUE_DEVICE_FLAG_RERAV_PREDICTIVE_FAILURE_SUPPORTED", "RERAV Predictive Failure Supported"},
    {"ATTR_VALUE_DEVICE_FLAG_RERAV_REPORTS_OVERHEAT", "Overheat Notification in RERAV Log"},
    {"ATTR_VALUE_DEVICE_FLAG_ST_CLOCKING_MODE", "ST Clocking Mode"},
    {"ATTR_VALUE_DEVICE_FLAG_SUPPORTS_DT_AND_ST_CLOCKING", "DT And ST Clocking Supported"},
    {"ATTR_VALUE_DEVICE_FLAG_SUPPORTS_ONLY_DT_CLOCKING", "Only DT Clocking Supported"},
    {"ATTR_VALUE_DEVICE_FLAG_SUPPORTS_PACKETIZED_SCSI", "Supports Packetized SCSI"},
    {"ATTR_VALUE_DEVICE_FLAG_SUPPORTS_SCSI_ARBITRATION_FAIRNESS", "SCSI Arbitration Fairness"},
    {"ATTR_VALUE_DEVICE_FLAG_ULTRA2_SCSI_TRANSFERS_ENABLED", "Ultra2 SCSI Transfers Enabled"},
    {"ATTR_VALUE_DEVICE_FLAG_ULTRA_SCSI_TRANSFERS_ENABLED", "Ultra SCSI Transfers Enabled"},
    {"ATTR_VALUE_DEVICE_FLAG_WIDE_SCSI_DOWN_SHIFTED_TO_NARROW_SCSI", "Wide SCSI Down Shifted to Narrow SCSI"},
    {"ATTR_VALUE_DEVICE_FLAG_WIDE_SCSI_TRANSFERS_ENABLED", "Wide SCSI Transfers Enabled"},
};

// Keyed by the value constants that the identify dump publishes for these bits.
const DisplayRow EXPAND_DISABLE_CODES[] = {
    {Interface::DiagnosticMod::ArrayController::ATTR_VALUE_EXPAND_DISABLE_CODE_RAM_ALLOCATION_FAILED,
     "RAM allocation failed"},
    {Interface::DiagnosticMod::ArrayController::ATTR_VALUE_EXPAND_DISABLE_CODE_BALQ_FATAL_CACHE_BITS,
     "BALQ fatal cache bits"},
};

// The two CHIM rows tell a hung bus from a failed scan of it, and the two RIS rows tell a failed
// erase from a failed save, so the text alone shows which step went wrong.
const DisplayRow LAST_FAILURE_REASONS[] = {
    {"ATTR_VALUE_LAST_FAILURE_REASON_CHIM_HUNG_BUS", "CHIM Bus Is Hung"},
    {"ATTR_VALUE_LAST_FAILURE_REASON_CHIM_SCAN_FAILED", "CHIM Bus Scan Failed"},
    {"ATTR_VALUE_LAST_FAILURE_REASON_ERROR_ERASING_RIS", "Error Erasing RIS"},
    {"ATTR_VALUE_LAST_FAILURE_REASON_ERROR_SAVING_RIS", "Error Saving RIS"},
    {"ATTR_VALUE_LAST_FAILURE_REASON_INVALID_TARGET_TSH", "Invalid Target TSH"},
};

// Interface values as worded under ATTR_NAME_META_VALUE. Four of these keys occur again in
// INTERFACES, where the solid state ones read differently: ATTR_VALUE_INTERFACE_SAS_SSD is "SAS
// Solid State" here and "SAS SSD" there. Both survive loading because the attribute name is part
// of the map key, so a change of wording has to be considered for each table on its own.
const DisplayRow META_VALUES[] = {
    {"ATTR_VALUE_INTERFACE_PARALLEL", "Parallel SCSI"},
    {"ATTR_VALUE_INTERFACE_SAS", "SAS"},
    {"ATTR_VALUE_INTERFACE_SAS_LOGICAL", "SAS Logical"},
    {"ATTR_VALUE_INTERFACE_SAS_SSD", "SAS Solid State"},
    {"ATTR_VALUE_INTERFACE_SATA", "SATA"},
    {"ATTR_VALUE_INTERFACE_SATA_LOGICAL", "SATA Logical"},
    {"ATTR_VALUE_INTERFACE_SATA_SSD", "SATA Solid State"},
    {"ATTR_VALUE_INTERFACE_UNKNOWN", "Unknown"},
};

// Titles for the values of ATTR_NAME_NAME: structure names in capitals and member names with a
// type prefix share this table, as both arrive under that attribute. A title cannot be derived
// from its key: wDaughterboardSizeInMB reads "Cache Size In MB", and wTotalAvailableMemorySize
// reads "Total Controller Memory Size". Nor can a title be led back to one key, since the keys
// ending in LOCAL_NVRAM share "Controller NVRAM". The prefix letters are part of the key and have
// to stay.
const DisplayRow STRUCTURE_AND_MEMBER_TITLES[] = {
    {"ZEMT_LOCAL_NVRAM", "Controller NVRAM"},
    {"CONFIGURATION_DATA", "RIS Data Area"},
    {"DRAXEN_LOCAL_NVRAM", "Controller NVRAM"},
    {"ERASE_STATE", "Sense Erase Progress"},
    {"IDENTIFY_LOGICAL_DRIVE", "Logical Drive Identification"},
    {"LOGICAL_DRIVE_CONFIG", "Logical Drive Configuration"},
    {"QUORVEL_LOCAL_NVRAM", "Controller NVRAM"},
    {"MNP_PARAMETER_CONTROL", "Monitor and Performance Parameter Control"},
    {"MNP_STATUS", "MNP Status"},
    {"PLOVRIN_LOCAL_NVRAM", "Controller NVRAM"},
    {"SENSE_MNP_STATISTICS", "Monitor and Performance Statistics"},
    {"SENSE_MNP_VIOLATIONS", "Monitor and Performance Violations"},
    {"SUBSYSTEM_PARAMETERS", "SubSystem Parameters"},
    {"SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", "Serial SCSI Physical Drive Error Log"},
    {"VANTIS_SSD_WEAR_GAUGE", "VantisSSD Wear Gauge"},
    {"MIRROR_DRIVE_PAIR_INFO", "Mirror/Parity Group Information"},
    {"VPD_PAGE_80", "VPD Page 80 - Serial Number"},
    {"VPD_PAGE_83", "VPD Page 83 - Array Information"},
    {"bBatteryPICRev", "Battery PIC Revision"},
    {"bBuffer", "RIS Hex Dump"},
    {"bCPURev", "CPU Revision"},
    {"bCmdListVerification", "Command List Verification"},
    {"bCurrentRedMode", "Current Redundancy Mode"},
    {"bEPICRev", "EPIC Revision"},
    {"bPDPIRev", "PDPI Revision"},
    {"bPPCtoPCI", "PPC to PCI"},
    {"bPPCtoPCIBridgeStatus", "PPC to PCI Bridge Status"},
    {"bRedCtlrModesSupported", "Redundant Controller Modes Supported"},
    {"bRedCtlrStatus", "Redundant Controller Status"},
    {"bRedOperationFailureReason", "Redundancy Operation Failure Reason"},
    {"bScsiStatus", "SCSI Status"},
    {"bDIZERev", "DIZE Revision"},
    {"bXBoardHostI2CAutorev", "XBoard Host I2C Autorev"},
    {"dwCurrentLunOwnership", "Current LUN Ownership"},
    {"dwPreferredLunOwnership", "Preferred LUN Ownership"},
    {"internalPortInfo", "Internal Port Info"},
    {"externalPortInfo", "External Port Info"},
    {"additionalInternalPortInfo", "Additional Internal Port Info"},
    {"additionalExternalPortInfo", "Additional External Port Info"},
    {"qwBIGTotalBlockCount", "Big Total Block Count"},
    {"sRAMFirmwareRev", "RAM Firmware Revision"},
    {"sROMFirmwareRev", "ROM Firmware Revision"},
    {"sROMInactiveRev", "ROM Inactive Revision"},
    {"wDaughterboardSizeInMB", "Cache Size In MB"},
    {"wTotalMemorySize", "Total Cache Memory Size"},
    {"wTotalAvailableMemorySize", "Total Controller Memory Size"},
    {"sOptionRomFWRev", "Option ROM Version"},
    {"wOptionRomFWBuild", "Option ROM Build"},
    {"sHBAFirmwareRev", "HBA Firmware Version"},
    {"sHBAModeOptionROMRev", "HBA Mode Option ROM Version"},
    {"bSenseCode", "ASC"},
    {"bQualifier", "ASCQ"},
};

// Only the failure has a text. The single row is still an array, so that displayGroup can take it
// like the longer tables, with a count of 1.
const DisplayRow NVRAM_LOAD_STATUSES[] = {
    {"ATTR_VALUE_NVRAM_LOAD_STATUS_NVRAM_FAILURE", "NVRAM Failure"},
};

// The texts are whole statements rather than a bare yes or no, so they can be understood without
// the attribute name beside them.
const DisplayRow STAMPED_VALUES[] = {
    {"ATTR_VALUE_STAMPED_NO", "Not Stamped For Monitoring"},
    {"ATTR_VALUE_STAMPED_YES", "Stamped For Monitoring"},
};

// Severity words for the values of ATTR_NAME_STATUS; the attribute itself is shown as statusLevel
// through DISPLAY_NAMES. A status other than these three gets no entry from this table.
const DisplayRow STATUS_VALUES[] = {
    {"ATTR_VALUE_STATUS_CRITICAL", "Critical"},
    {"ATTR_VALUE_STATUS_INFORMATIONAL", "Informational"},
    {"ATTR_VALUE_STATUS_WARNING", "Warning"},
};

// The apostrophe of "couldn\x92t" is the Windows-1252 byte the controllers' texts carry; the
// XML writer turns it into U+2019.
const DisplayRow SWAPPED_CABLE_FLAGS[] = {
    {"ATTR_VALUE_SWAPPED_CABLE_FLAG_ACL_DATA_LUN_CONFLICT", "LUN conflict while trying to migrate ACL data"},
    {"ATTR_VALUE_SWAPPED_CABLE_FLAG_CABLES_INTERCHANGED", "Cables appear to be interchanged"},
    {"ATTR_VALUE_SWAPPED_CABLE_FLAG_DEVICE_TABLE_OVERFLOWED", "The controller firmware device table is overflowed"},
    {"ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_DETECTED", "Drives appear to have been rearranged"},
    {"ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_OF_DRIVE_WITH_UNSUPPORTED_CONFIGURATION_INFORMATION_FORMAT",
     "Configuration information read from the attached drives is not backward-compatible with the current "
     "controller's firmware"},
    {"ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_TO_CONTROLLER_WITH_FEWER_DRIVES_SUPPORTED",
     "A configured array of drives has been moved from a controller that supports more drives than the current "
     "controller supports"},
    {"ATTR_VALUE_SWAPPED_CABLE_FLAG_INSUFFICIENT_ACL_RESOURCES",
     "Insufficient ACL resources while trying to migrate ACL data"},
    {"ATTR_VALUE_SWAPPED_CABLE_FLAG_LOGICAL_DRIVE_ADDED_FROM_DRIVE_MOVEMENT",
     "Logical volumes have been added from a configured array of drives that were attached"},
    {"ATTR_VALUE_SWAPPED_CABLE_FLAG_MAXIMUM_LOGICAL_DRIVE_COUNT_EXCEEDED_FROM_DRIVE_MOVEMENT",
     "The maximum logical volume count has been exceeded during logical volume addition (some logical volumes "
     "couldn\x92t be added)"},
    {"ATTR_VALUE_SWAPPED_CABLE_FLAG_PHYSICAL_DRIVE_WITH_UNSUPPORTED_VLQ_DRIVE_DETECTED",
     "A drive array which had an VLQ volume on it was moved to a controller that does not support VLQ"},
    {"ATTR_VALUE_SWAPPED_CABLE_FLAG_SPARE_DRIVE_SETTINGS_CLEARED",
     "Spare movement caused the spare configuration map to be cleared"},
    {"ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_VLQ_DRIVE_DETECTED",
     "VLQ drive array configuration is detected but is not supported on this controller"},
    {"ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_DRIVE_MOVEMENT",
     "An unsupported drive rearrangement has been attempted"},
    {"ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_DRIVE_MOVEMENT_WHILE_EXPANDING",
     "Drive rearrangement is attempted while expand is running (an unsupported operation)"},
};

// Unlike the phrases in most of the other tables, these texts are single words without spaces.
// They mostly follow the key in mixed case, but not by a fixed rule:
// ATTR_VALUE_TYPE_EVENT_LOG_ENTRY becomes LogEntry, not EventLogEntry. The text has to be written
// out for each new type.
const DisplayRow TYPE_VALUES[] = {
    {"ATTR_VALUE_TYPE_ARRAY", "Array"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "ArrayController"},
    {"ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER", "NonVantisController"},
    {"ATTR_VALUE_TYPE_DISK_EXTENT", "DiskExtent"},
    {"ATTR_VALUE_TYPE_DRIVE_CAGE", "DriveCage"},
    {"ATTR_VALUE_TYPE_EVENT_LOG", "EventLog"},
    {"ATTR_VALUE_TYPE_EVENT_LOG_ENTRY", "LogEntry"},
    {"ATTR_VALUE_TYPE_HBA", "HBA"},
    {"ATTR_VALUE_TYPE_INITIATOR", "Initiator"},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "LogicalDrive"},
    {"ATTR_VALUE_TYPE_MOD_ROOT", "ModRoot"},
    {"ATTR_VALUE_TYPE_PHY", "PHY"},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "PhysicalDrive"},
    {"ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE", "NonVantisPhysicalDrive"},
    {"ATTR_VALUE_TYPE_SEP", "SEP"},
    {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "StorageEnclosure"},
    {"ATTR_VALUE_TYPE_STORAGE_SYSTEM", "StorageSystem"},
    {"ATTR_VALUE_TYPE_TAPE_DRIVE", "TapeDrive"},
    {"ATTR_VALUE_TYPE_EXPANDER", "Expander"},
};

// Cached readings have keys of their own, so the report can tell them from direct ones: "Since
// Reset" against "Since Reset - Cached Values". The parameter control has only a cached row, and
// its text names no period.
const DisplayRow VARIATIONS[] = {
    {"ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY", "Since Factory"},
    {"ATTR_VALUE_VARIATION_MNP_SINCE_RESET", "Since Reset"},
    {"ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY_CACHED", "Since Factory - Cached Values"},
    {"ATTR_VALUE_VARIATION_MNP_SINCE_RESET_CACHED", "Since Reset - Cached Values"},
    {"ATTR_VALUE_VARIATION_MNP_PARAMETER_CONTROL_CACHED", "Cached Values"},
};

// The shorter wording of interface values, used under ATTR_NAME_INTERFACE. It has a row for SEP,
// which META_VALUES lacks, and none for the parallel, logical and unknown interfaces that
// META_VALUES covers.
const DisplayRow INTERFACES[] = {
    {"ATTR_VALUE_INTERFACE_SATA", "SATA"},       {"ATTR_VALUE_INTERFACE_SAS", "SAS"},
    {"ATTR_VALUE_INTERFACE_SAS_SSD", "SAS SSD"}, {"ATTR_VALUE_INTERFACE_SATA_SSD", "SATA SSD"},
    {"ATTR_VALUE_INTERFACE_SEP", "SEP"},
};

// Takes the table by reference to an array so that the compiler deduces the row count N from its
// type. A plain pointer would not match the parameter, which keeps a table from being registered
// without its true length.
template <std::size_t N>
constexpr DisplayGroup displayGroup(const char* name, const DisplayRow (&rows)[N])
{
    // STATUS_VALUES gives a count of 3 and STAMPED_VALUES a count of 2; adding a row to a table
    // changes its count with no edit here.
    return DisplayGroup{name, rows, N};
}

// The only link between a value table and the map: a table left out of this list is never loaded.
// The attribute names here are all different, so the order of the entries does not affect the
// result. If a name were listed twice, its tables would merge, and for a row key found in both the
// later one would win.
const DisplayGroup DISPLAY_VALUE_GROUPS[] = {
    displayGroup("ATTR_NAME_CACHE_DISABLE_CODE", CACHE_DISABLE_CODES),
    displayGroup("ATTR_NAME_CONTROLLER_FLAG", CONTROLLER_FLAGS),
    displayGroup("ATTR_NAME_DEVICE_FLAG", DEVICE_FLAGS),
    displayGroup("ATTR_NAME_EXPAND_DISABLE_CODE", EXPAND_DISABLE_CODES),
    displayGroup("ATTR_NAME_LAST_FAILURE_REASON", LAST_FAILURE_REASONS),
    displayGroup("ATTR_NAME_META_VALUE", META_VALUES),
    displayGroup("ATTR_NAME_NAME", STRUCTURE_AND_MEMBER_TITLES),
    displayGroup("ATTR_NAME_NVRAM_LOAD_STATUS", NVRAM_LOAD_STATUSES),
    displayGroup("ATTR_NAME_STAMPED", STAMPED_VALUES),
    displayGroup("ATTR_NAME_STATUS", STATUS_VALUES),
    displayGroup("ATTR_NAME_SWAPPED_CABLE_FLAG", SWAPPED_CABLE_FLAGS),
    displayGroup("ATTR_NAME_TYPE", TYPE_VALUES),
    displayGroup("ATTR_NAME_VARIATION", VARIATIONS),
    displayGroup("ATTR_NAME_INTERFACE", INTERFACES),
};

} // namespace

// Fills both maps, and has to run before a lookup can find these texts. Nothing is cleared first:
// entries under other keys stay, and a second run writes the same texts over the same keys instead
// of adding to them.
void CYORPresenter::InitializeTables()
{
    // Several identifiers may share one shown name, as the chassis and the controller serial
    // number both become serialNumber. The identifiers themselves should differ, because assigning
    // by key lets a later row replace an earlier one silently.
    for (const DisplayRow& row : DISPLAY_NAMES) {
        sm_displayNames[Common::string(row.key)] = Common::string(row.text);
    }
    // Goes group by group because a row does not know its attribute; only the group supplies the
    // name that completes the key.
    for (const DisplayGroup& group : DISPLAY_VALUE_GROUPS) {
        for (std::size_t i = 0; i < group.count; ++i) {
            // Name and row key are joined without a separator, so a lookup has to build its key in
            // the same way. ATTR_NAME_STATUS and ATTR_VALUE_STATUS_WARNING are stored as
            // ATTR_NAME_STATUSATTR_VALUE_STATUS_WARNING, which leads to "Warning". Converting the
            // row key first gives the plus sign a string to work on, since two character pointers
            // cannot be added.
            sm_displayValues[group.name + Common::string(group.rows[i].key)] = Common::string(group.rows[i].text);
        }
    }
}

} // namespace QVYUDCOMMON
