/*
 * Turns the attributes of storage enclosures, arrays, logical drives and physical drives into
 * status sentences, sorted by severity into the caller's lists. Constant tables pair attribute
 * values with a severity and a text, and the functions at the end read the attributes and look
 * them up. Enclosure rows are tested one by one, so several can apply, while the other tables go
 * through addByValue and give at most one text per lookup. The order of the checks is the order of
 * the texts within a severity. Devices are used without a null check, so the caller must pass a
 * real one.
 */
#include "diagnostics/report/DeviceStatusMessages.h"

#include "interface/MAVEModNames.h"
#include "interface/ReportStatusNames.h"
#include "interface/StorageModNames.h"

namespace QVYUDCOMMON::StatusMessageRules {

namespace {

namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace Array = Interface::StorageMod::Array;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;
namespace PhysicalDrive = Interface::StorageMod::PhysicalDrive;
namespace ArrayController = Interface::StorageMod::ArrayController;

using DevicePtr = Common::shared_ptr<Core::Device>;

// An enclosure's conditions: attribute, value, severity and text.
struct ConditionMessage {
    // Each row names its own attribute, unlike a ValueMessage, because one table covers several
    // attributes of the enclosure.
    const char* name;
    const char* value;
    Severity severity;
    const char* text;
};

// The same text for an array and an enclosure.
constexpr char MULTI_DOMAIN_PATH_FAILURE[] = "Redundant Path Failure: Multi-domain path failure";

// Rows are independent. An enclosure with a failed fan and a temperature warning gets one critical
// and one warning text. Rows for the same attribute exclude each other, since the attribute holds
// one value at a time.
const ConditionMessage ENCLOSURE_CONDITIONS[] = {
    {Enclosure::ATTR_NAME_MULTI_DOMAIN_STATUS, Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED,
     Severity::Warning,
     "Redundant Path Failure: Warning: Redundant I/0 modules of this storage box are not cabled in a recommened "
     "configuration."},
    {Enclosure::ATTR_NAME_MULTI_DOMAIN_STATUS, Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE,
     Severity::Warning, MULTI_DOMAIN_PATH_FAILURE},
    {Enclosure::ATTR_NAME_POWER_SUPPLY_STATUS, Enclosure::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED,
     Severity::Warning,
     "Warning: One or more redundant power supplies in this enclosure has failed or is not plugged in correctly."},
    {Enclosure::ATTR_NAME_TEMPERATURE_STATUS, Enclosure::ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION,
     Severity::Critical,
     "The enclosure is reporting a critical temperature status condition. Power off the enclosure immediately."},
    {Enclosure::ATTR_NAME_TEMPERATURE_STATUS, Enclosure::ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION,
     Severity::Warning, "Warning: The enclosure is reporting a high temperature status."},
    {Enclosure::ATTR_NAME_FAN_STATUS, Enclosure::ATTR_VALUE_FAN_STATUS_FAILURE, Severity::Critical,
     "One or more fans have failed."},
    {Enclosure::ATTR_NAME_FAN_STATUS, Enclosure::ATTR_VALUE_FAN_STATUS_DEGRADED, Severity::Warning,
     "One or more fans is in a degraded state."},
};

// Looked up with the array's status. A status without a row adds nothing, so a new status stays
// silent until it gets a row here.
const ValueMessage ARRAY_STATUSES[] = {
    {Array::ATTR_VALUE_STATUS_FAILED, Severity::Critical, "Array Status: The array has failed"},
    {Array::ATTR_VALUE_STATUS_HAS_ERASING_DRIVE, Severity::Warning,
     "The array currently has a drive erase operation queued, running, stopped or completed on a logical or physical "
     "drive"},
    {Array::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE, Severity::Info,
     "Array Status: The array contains one logical drive that is undergoing offline rapid parity initialization. Some "
     "operations on this array will be unavailable until the rapid parity initialization process completes."},
    {Array::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL, Severity::Warning,
     "Array Status: The array has a spare drive assigned which is smaller than the smallest data drive in the array. "
     "Some operations in the array will not be available."},
};

// Kept out of the status table because gaps have an attribute of their own, so this text can
// appear next to a status text.
constexpr char ARRAY_HAS_GAPS[] =
    "Array Status: The array contains at least one free space fragment before or between logical drives. This "
    "condition does not affect the reliability or performance of existing logical drives. However, some array and "
    "logical drive operations will be unavailable until the space is consolidate and reclaimed.  Run the Consolidate "
    "Array Free Space operation.";

// Looked up with the array type, not the status. An ordinary primary or backup array is only
// information; a backup without its primary is a warning, because the user has to activate or
// delete it.
const ValueMessage SPLIT_MIRROR_TYPES[] = {
    {Array::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY, Severity::Info,
     "Array Status: This is the primary array in a split mirror backup set. Some operations on this array are not "
     "allowed"},
    {Array::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP, Severity::Info,
     "Array Status: This is a split mirror backup array. Some operations on this array are not allowed."},
    {Array::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN, Severity::Warning,
     "Array Status: This is a split mirror backup array with a missing primary array. The array must be either "
     "activated or deleted."},
};

// This text and the next are picked by the drive's status and added as warnings, since the drive
// is not available to the operating system meanwhile. The background texts in the table below are
// information.
constexpr char RPI_IN_PROGRESS[] =
    "Logical drive state: Offline rapid parity initialization is currently in progress on this logical drive. The "
    "logical drive will not be available to the operating system until the initialization process completes.  Most "
    "operations on the logical drive will not be available while the initialization process is in progress.";
constexpr char RPI_QUEUED[] =
    "Logical drive state: Queued for offline parity initialization. The logical drive will not be available to the "
    "operating system until the initialization process completes. Most operations on the logical drive will not be "
    "available while the initialization is queued or in progress.";
// Reached only when the status is neither of the two rapid initialization ones. Other values of
// the attribute add nothing.
const ValueMessage PARITY_INITIALIZATION_STATUSES[] = {
    {LogicalDrive::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS, Severity::Info,
     "Logical drive state: Background parity initialization is currently in progress on this logical drive.  When "
     "background parity initialization completes, the performance of the logical drive will improve."},
    {LogicalDrive::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED, Severity::Info,
     "Logical drive state: Background parity initialization is currently queued on this logical drive.  Background "
     "parity initialization will start when I/O is performed on the drive.  When background parity initialization "
     "completes, the performance of the logical drive will improve."},
};

// The erase and rapid initialization statuses have no row here, because logicalDriveEraseMessage
// and logicalDriveParityMessages choose their texts. A row added for one of the rapid statuses
// would give the drive a second text for the same state.
const ValueMessage LOGICAL_DRIVE_STATUSES[] = {
    {LogicalDrive::ATTR_VALUE_STATUS_DISABLED_FROM_SCSI_ID_CONFLICT, Severity::Critical,
     "Logical drive state: The logical drive is disabled from a SCSI ID conflict."},
    {LogicalDrive::ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED, Severity::Critical,
     "Logical drive state: A physical drive is improperly connected. To correct this problem, check the data and power "
     "connections to the physical drive."},
    {LogicalDrive::ATTR_VALUE_STATUS_EXPANDING, Severity::Warning,
     "Logical drive state: The current array controller is performing capacity expansion, extension, or migration on "
     "this logical drive."},
    {LogicalDrive::ATTR_VALUE_STATUS_FAILED, Severity::Critical,
     "Logical drive state: This logical drive has failed and cannot be used.  All data on this logical drive has been "
     "lost."},
    {LogicalDrive::ATTR_VALUE_STATUS_HARDWARE_HAS_OVERHEATED, Severity::Critical,
     "Logical drive state: A hardware device has overheated."},
    {LogicalDrive::ATTR_VALUE_STATUS_HARDWARE_IS_OVERHEATING, Severity::Warning,
     "Logical drive state: A hardware device is overheating."},
    {LogicalDrive::ATTR_VALUE_STATUS_INTERIM_RECOVERY, Severity::Warning,
     "Logical drive state: The current array controller has a bad or missing drive. This logical drive is operating in "
     "interim recovery mode with reduced performance and a further physical drive failure may result in data loss "
     "depending on the fault tolerance."},
    {LogicalDrive::ATTR_VALUE_STATUS_NOT_CONFIGURED, Severity::Warning,
     "Logical drive state: The logical drive is not configured."},
    {LogicalDrive::ATTR_VALUE_STATUS_NOT_YET_AVAILABLE, Severity::Warning,
     "Logical drive state: The logical drive is not yet available."},
    {LogicalDrive::ATTR_VALUE_STATUS_EJECTED, Severity::Warning,
     "Logical drive state: The logical drive is offline from being ejected."},
    {LogicalDrive::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION, Severity::Warning,
     "Logical drive state: The logial drive is queued for expansion"},
    {LogicalDrive::ATTR_VALUE_STATUS_READY_FOR_RECOVERY, Severity::Warning,
     "Logical drive state: The logical drive is queued for rebuilding"},
    {LogicalDrive::ATTR_VALUE_STATUS_RECOVERING, Severity::Warning,
     "The array controller is rebuilding this logical drive"},
    {LogicalDrive::ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED, Severity::Critical,
     "A physical drive has been incorrectly replaced. Return the original drive to its slot and replace the drive that "
     "failed."},
};

// The erase texts of a logical drive: queued, another erase status, no erase status.
constexpr char LOGICAL_DRIVE_QUEUED_FOR_ERASE[] = "Logical drive state: The logical drive is queued for erase.";
constexpr char LOGICAL_DRIVE_ERASE_OFFLINE[] =
    "Drive Offline due to Erase Operation: The logical drive is offline from having an erase in progress.";
constexpr char LOGICAL_DRIVE_ERASE_IN_PROGRESS[] =
    "Logical drive state: The logical drive is offline from having an erase in progress.";

// Added under the same condition as STRIPE_SIZE_LOCK_UP, which has no prefix. The two texts
// differ, so a map keyed by text holds them as two entries.
constexpr char STRIPE_SIZE_LOCK_UP_STATE[] =
    "Logical drive state: This logical drive has a high physical drive count as well as a high strip size value such "
    "that a controller lock up could occur. It is recommended that the stripe size be migrated to a lower value.";
constexpr char LOGICAL_DRIVE_PATH_FAILURE[] =
    "Redundant Path Failure: The logical drive is degraded due to the loss of a redundant path.";
constexpr char STRIPE_SIZE_LOCK_UP[] =
    "This logical drive has a high physical drive count as well as a high strip size value such that a controller lock "
    "up could occur. It is recommended that the stripe size be migrated to a lower value.";
// Added as information, and not for a cache drive.
constexpr char HIDDEN_VOLUME[] = "This logical drive is hidden and not accessible from the operating system.";

constexpr char PHYSICAL_DRIVE_FAILED[] = "The physical drive has failed.";
// Consulted only while the drive's status says that an erase is in progress; the erase status then
// refines it. Even a failed erase is a warning and not critical, since the drive can be brought
// online again.
const ValueMessage PHYSICAL_DRIVE_ERASE_STATUSES[] = {
    {PhysicalDrive::ATTR_VALUE_ERASE_STATUS_ERASING, Severity::Warning,
     "Drive Offline due to Erase Operation: The physical drive is offline and currently being erased."},
    {PhysicalDrive::ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE, Severity::Warning,
     "Drive Offline due to Erase Operation: The physical drive is currently queued for erase."},
    {PhysicalDrive::ATTR_VALUE_ERASE_STATUS_COMPLETED, Severity::Warning,
     "Drive Offline due to Erase Operation: The physical drive is offline and the erase process has completed. The "
     "drive may now be brought online through the re-enable erased drive command in ZAM."},
    {PhysicalDrive::ATTR_VALUE_ERASE_STATUS_ABORTED, Severity::Warning,
     "Drive Offline due to Erase Operation: The physical drive is offline and the erase process has been aborted. The "
     "drive may now be brought online through the re-enable erased drive command in ZAM."},
    {PhysicalDrive::ATTR_VALUE_ERASE_STATUS_FAILED, Severity::Warning,
     "Drive Offline due to Erase Operation: The physical drive is offline and the erase process has been failed. The "
     "drive may now be brought online through the re-enable erased drive command in ZAM."},
};
// Stands in when the drive has no erase status or one without a row above, so an erase is reported
// in either case.
constexpr char PHYSICAL_DRIVE_ERASE_IN_PROGRESS[] =
    "Drive Offline due to Erase Operation: The physical drive is offline from having an erase in progress.";

// The attribute name and its values come from the ArrayController names, yet they are read from
// the physical drive. The table is consulted only for a drive whose status is not supported.
const ValueMessage UNSUPPORTED_DRIVE_REASONS[] = {
    {ArrayController::ATTR_VALUE_ZOQ_SUPPORT_SATA_DRIVE_NOT_SUPPORTED, Severity::Critical,
     "Physical Drive State: SATA drives are not supported for configuration and should be disconnected from this "
     "controller."},
    {ArrayController::ATTR_VALUE_ZOQ_SUPPORT_SINGLE_PORTED_DRIVE_NOT_SUPPORTED, Severity::Critical,
     "Physical Drive State: Single-ported drives are not supported for configuration and should be disconnected from "
     "this controller."},
    {ArrayController::ATTR_VALUE_ZOQ_SUPPORT_SMALLER_CAPACITY_DRIVE_NOT_SUPPORTED, Severity::Critical,
     "Physical Drive State: This drive is smaller in size than the drive it is replacing.  It is not supported for "
     "configuration and should be disconnected from this controller."},
    {ArrayController::ATTR_VALUE_ZOQ_SUPPORT_UNRECOGNIZED_DRIVE, Severity::Critical,
     "Physical Drive State: This drive is unrecognizable. It is not supported for configuration and should be "
     "disconnected from this controller."},
    {ArrayController::ATTR_VALUE_ZOQ_SUPPORT_UNSUPPORTED_CONFIGURATION_DATA_ON_DRIVE, Severity::Critical,
     "Physical Drive State: This drive contains unsupported configuration data. It cannot be used for configuration "
     "and should be disconnected from this controller."},
};
// Used when no reason is given or the reason has no row. It is critical like the rows above, so
// the severity does not depend on the reason being known.
constexpr char UNSUPPORTED_DRIVE[] = "Physical Drive State: This drive is not supported for configuration and should "
                                     "be disconnected from this controller.";

// Holds only the statuses left over once failed, erase in progress and not supported have been
// dealt with by their own branches in physicalDriveStatusMessages.
const ValueMessage PHYSICAL_DRIVE_STATUSES[] = {
    {PhysicalDrive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE, Severity::Warning,
     "Physical Drive State: Predictive failure. This physical drive is predicted to fail soon."},
    {PhysicalDrive::ATTR_VALUE_STATUS_REBUILDING, Severity::Warning,
     "Physical Drive State: The data on the physical drive is being rebuilt."},
    {PhysicalDrive::ATTR_VALUE_STATUS_SIZE_NOT_VALID, Severity::Warning,
     "Physical Drive State: This drive is not supported for configuration by this version of controller firmware."},
};

constexpr char PHYSICAL_DRIVE_PATH_FAILURE[] =
    "Redundant Path Failure: The physical drive is degraded due to the loss of a redundant path.";
constexpr char UNSUPPORTED_CONFIG_MEMBER[] =
    "This physical drive is part of a logical drive that is not supported by the current configuration. Any "
    "configuration command (e.g. logical drive creation, array expansion, etc.) or modification to the controller will "
    "result in the loss of all existing data on the disabled logical drive(s).";
// The limit has been reached, so this text is added alone and as a warning; the forecasts below
// are information.
constexpr char SSD_WEAROUT[] =
    "SSD has reached the maximum rated usage limit for writes (wearout) and should be replaced immediately.";
// This text and the next four cover the combinations of the 56-day estimate and the usage level.
// solidStateWearMessages picks one of them, so a drive gets a single combined sentence instead of
// two partial ones.
constexpr char SSD_56_DAYS_5_PERCENT[] =
    "SSD has less than 5% of usage remaining before wearout. It has less than an estimated 56 days before it reaches "
    "the maximum usage limit and should be replaced as soon as possible.";
constexpr char SSD_56_DAYS_2_PERCENT[] =
    "SSD has less than 2% of usage remaining before wearout. It has less than an estimated 56 days before it reaches "
    "the maximum usage limit and should be replaced as soon as possible.";
constexpr char SSD_56_DAYS[] = "SSD has less than an estimated 56 days before it reaches the maximum usage limit for "
                               "writes (wearout) and should be replaced as soon as possible.";
constexpr char SSD_5_PERCENT[] = "SSD has less than 5% usage remaining before wearout.";
constexpr char SSD_2_PERCENT[] = "SSD has less than 2% usage remaining before wearout.";
constexpr char WEAR_LOG_FULL[] = "The VantisSSD Wear Gauge log is full. Wear Gauge parameters are not available.";

// The whole value must be equal to select a row, so the general failure and the two numbered
// results do not hide one another and their order does not matter.
const ValueMessage DRIVE_AUTHENTICATION_STATUSES[] = {
    {PhysicalDrive::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL, Severity::Warning,
     "Drive authentication failed. The device failed at least one test and cannot be authenticated as a genuine QV "
     "device. I/O operations to the device will not be affected, but the Vantis controller will not control the LEDs "
     "to this device."},
    {PhysicalDrive::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT0, Severity::Warning,
     "Drive authentication failed. The device failed the first test and cannot be authenticated as a genuine QV "
     "device. I/O operations to the device will not be affected, but the Vantis controller will not control the LEDs "
     "to this device."},
    {PhysicalDrive::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT1, Severity::Warning,
     "Drive authentication failed. The device failed the second test and cannot be authenticated as a genuine QV "
     "device. I/O operations to the device will not be affected but the Vantis controller will not control the LEDs to "
     "this device."},
};

// The carrier has an attribute separate from the drive's, so one drive can get a text from this
// table as well as from the one above.
const ValueMessage CARRIER_AUTHENTICATION_STATUSES[] = {
    {PhysicalDrive::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NO_COMMUNICATION, Severity::Warning,
     "Authentication on this drive carrier failed due to a communication error. This may not be an authentic QV "
     "carrier. I/O operations to the device will not be affected, but the Vantis controller will not control the LEDs "
     "to this device."},
    {PhysicalDrive::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL, Severity::Warning,
     "Device carrier authentication failed. This is not an authentic QV carrier. I/O operations to the device will not "
     "be affected, but the Vantis controller will not control the LEDs to this device."},
};

// Does not ask whether the attribute is there. Where its absence leads to a different text, the
// caller asks has first.
Common::string valueOf(const DevicePtr& device, const char* name)
{
    return device->GetValueFor(Common::string(name));
}

bool has(const DevicePtr& device, const char* name)
{
    return device->HasAttribute(Common::string(name));
}

// Tests presence and value in one call, so the callers do not ask has before it.
bool is(const DevicePtr& device, const char* name, const char* value)
{
    return device->HasAttributeAndIs(Common::string(name), Common::string(value));
}

void warn(MessageLists& lists, const char* text)
{
    add(lists, Severity::Warning, Common::string(text));
}

// The parity attribute is a gate for all the texts here: without it, even a rapid initialization
// status adds nothing. Once it is present the status comes first. With the status RPI_QUEUED the
// queued warning is added and the attribute's value is not read.
void logicalDriveParityMessages(const DevicePtr& drive, const Common::string& status, MessageLists& lists)
{
    if (!has(drive, LogicalDrive::ATTR_NAME_PARITY_INITIALIZATION_STATUS)) {
        return;
    }
    if (status == LogicalDrive::ATTR_VALUE_STATUS_RPI_IN_PROGRESS) {
        warn(lists, RPI_IN_PROGRESS);
    } else if (status == LogicalDrive::ATTR_VALUE_STATUS_RPI_QUEUED) {
        warn(lists, RPI_QUEUED);
    } else {
        // The result is ignored on purpose of the rule: a value without a row needs no fallback
        // text.
        addByValue(lists, valueOf(drive, LogicalDrive::ATTR_NAME_PARITY_INITIALIZATION_STATUS),
                   PARITY_INITIALIZATION_STATUSES);
    }
}

// Called only when the status says an erase is in progress, and always adds exactly one warning.
void logicalDriveEraseMessage(const DevicePtr& drive, MessageLists& lists)
{
    // Absence is tested first, so the comparison below works on an attribute that is present.
    if (!has(drive, LogicalDrive::ATTR_NAME_ERASE_STATUS)) {
        warn(lists, LOGICAL_DRIVE_ERASE_IN_PROGRESS);
    } else if (valueOf(drive, LogicalDrive::ATTR_NAME_ERASE_STATUS) ==
               LogicalDrive::ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE) {
        warn(lists, LOGICAL_DRIVE_QUEUED_FOR_ERASE);
    } else {
        warn(lists, LOGICAL_DRIVE_ERASE_OFFLINE);
    }
}

// The branches exclude each other and each adds at most one text, so a drive gets no more than one
// status sentence from here.
void physicalDriveStatusMessages(const DevicePtr& drive, MessageLists& lists)
{
    const Common::string status = valueOf(drive, PhysicalDrive::ATTR_NAME_STATUS);
    if (status == PhysicalDrive::ATTR_VALUE_STATUS_FAILED) {
        add(lists, Severity::Critical, Common::string(PHYSICAL_DRIVE_FAILED));
    } else if (status == PhysicalDrive::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS) {
        // The lookup runs only if the attribute is there. A missing attribute and an unlisted
        // value both leave this false and lead to the general text.
        const bool known =
            has(drive, PhysicalDrive::ATTR_NAME_ERASE_STATUS) &&
            addByValue(lists, valueOf(drive, PhysicalDrive::ATTR_NAME_ERASE_STATUS), PHYSICAL_DRIVE_ERASE_STATUSES);
        if (!known) {
            warn(lists, PHYSICAL_DRIVE_ERASE_IN_PROGRESS);
        }
    } else if (status == PhysicalDrive::ATTR_VALUE_STATUS_NOT_SUPPORTED) {
        // Same pattern as for the erase: the specific reason if it has a row, otherwise the
        // general text.
        const bool known =
            has(drive, ArrayController::ATTR_NAME_ZOQ_SUPPORT) &&
            addByValue(lists, valueOf(drive, ArrayController::ATTR_NAME_ZOQ_SUPPORT), UNSUPPORTED_DRIVE_REASONS);
        if (!known) {
            add(lists, Severity::Critical, Common::string(UNSUPPORTED_DRIVE));
        }
    } else {
        // No fallback here: a status without a row adds nothing.
        addByValue(lists, status, PHYSICAL_DRIVE_STATUSES);
    }
}

// Adds at most one sentence. Both findings are read first and the text is chosen afterwards, so
// that they can be merged into one.
void solidStateWearMessages(const DevicePtr& drive, MessageLists& lists)
{
    if (is(drive, PhysicalDrive::ATTR_NAME_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT,
           PhysicalDrive::ATTR_VALUE_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT_TRUE)) {
        warn(lists, SSD_WEAROUT);
        // A drive at its limit needs no estimate of the remaining life, so the checks below are
        // skipped.
        return;
    }
    const bool days56 = is(drive, PhysicalDrive::ATTR_NAME_EXINFO_HAS_56DAY_WARNING,
                           PhysicalDrive::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE);
    // The attribute holds one level at a time, so of the two flags below at most one is true.
    const Common::string usage = valueOf(drive, PhysicalDrive::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING);
    const bool level5 = usage == PhysicalDrive::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT;
    const bool level2 = usage == PhysicalDrive::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT;
    // Stays null when there is neither an estimate nor a usage level, and then nothing is added.
    const char* text = nullptr;
    if (days56) {
        // With the 56-day flag set and the usage at 5PERCENT the text is SSD_56_DAYS_5_PERCENT;
        // with the flag set and any other usage value than the two levels it is SSD_56_DAYS.
        // Without the flag, 2PERCENT gives SSD_2_PERCENT.
        text = level5 ? SSD_56_DAYS_5_PERCENT : level2 ? SSD_56_DAYS_2_PERCENT : SSD_56_DAYS;
    } else if (level5 || level2) {
        text = level5 ? SSD_5_PERCENT : SSD_2_PERCENT;
    }
    if (text != nullptr) {
        add(lists, Severity::Info, Common::string(text));
    }
}

} // namespace

// Goes through the whole table without stopping at a match, so the enclosure gets a text for each
// condition that holds, in table order within each severity.
void storageEnclosureMessages(const DevicePtr& device, MessageLists& lists)
{
    for (const ConditionMessage& condition : ENCLOSURE_CONDITIONS) {
        if (is(device, condition.name, condition.value)) {
            add(lists, condition.severity, Common::string(condition.text));
        }
    }
}

// Four separate checks, each adding at most one text. A failed array with gaps that is the primary
// of a split mirror set gets one critical, one warning and one information text.
void arrayMessages(const DevicePtr& device, MessageLists& lists)
{
    addByValue(lists, valueOf(device, Array::ATTR_NAME_STATUS), ARRAY_STATUSES);
    if (is(device, Array::ATTR_NAME_ARRAY_HAS_GAPS, Array::ATTR_VALUE_ARRAY_HAS_GAPS_TRUE)) {
        warn(lists, ARRAY_HAS_GAPS);
    }
    if (is(device, Array::ATTR_NAME_MULTI_DOMAIN_STATUS, Array::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE)) {
        // The text is the one an enclosure gets, so in a map keyed by text both end up as the same
        // entry.
        warn(lists, MULTI_DOMAIN_PATH_FAILURE);
    }
    addByValue(lists, valueOf(device, Array::ATTR_NAME_ARRAY_TYPE), SPLIT_MIRROR_TYPES);
}

void logicalDriveMessages(const DevicePtr& device, MessageLists& lists)
{
    // Read once and used for both the parity texts and the status texts, so the two decisions rest
    // on the same value.
    const Common::string status = valueOf(device, LogicalDrive::ATTR_NAME_STATUS);
    // Runs before the status lookup, so a parity warning stands ahead of the status warning in the
    // list.
    logicalDriveParityMessages(device, status, lists);
    // This status needs the erase attribute to find its text, so it does not go through the table.
    if (status == LogicalDrive::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS) {
        logicalDriveEraseMessage(device, lists);
    } else {
        addByValue(lists, status, LOGICAL_DRIVE_STATUSES);
    }
    // Kept in a variable because it is used twice, with the path failure text added in between.
    // Joining the two checks would change the order of the warnings.
    const bool lockUp =
        is(device, LogicalDrive::ATTR_NAME_STATE, LogicalDrive::ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP);
    if (lockUp) {
        warn(lists, STRIPE_SIZE_LOCK_UP_STATE);
    }
    if (is(device, LogicalDrive::ATTR_NAME_MULTI_DOMAIN_STATUS,
           LogicalDrive::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE)) {
        warn(lists, LOGICAL_DRIVE_PATH_FAILURE);
    }
    if (lockUp) {
        warn(lists, STRIPE_SIZE_LOCK_UP);
    }
    // The logical drive type is needed only to keep the hidden volume text away from cache drives.
    const bool cacheDrive = valueOf(device, LogicalDrive::ATTR_NAME_LOGICAL_DRIVE_TYPE) ==
                            LogicalDrive::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE;
    if (is(device, LogicalDrive::ATTR_NAME_IS_VOLUME_HIDDEN, LogicalDrive::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE) &&
        !cacheDrive) {
        add(lists, Severity::Info, Common::string(HIDDEN_VOLUME));
    }
}

// Only the status texts exclude one another. The checks after them run whatever the status is, so
// a failed drive can also get path, wear and authentication texts.
void physicalDriveMessages(const DevicePtr& device, MessageLists& lists)
{
    physicalDriveStatusMessages(device, lists);
    if (is(device, PhysicalDrive::ATTR_NAME_MULTI_DOMAIN_STATUS,
           PhysicalDrive::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE)) {
        warn(lists, PHYSICAL_DRIVE_PATH_FAILURE);
    }
    if (is(device, PhysicalDrive::ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER,
           PhysicalDrive::ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE)) {
        warn(lists, UNSUPPORTED_CONFIG_MEMBER);
    }
    // Runs for all physical drives without a look at the drive type; only the wear attributes
    // decide whether a text is added.
    solidStateWearMessages(device, lists);
    // Independent of the wear texts: a full log is reported even when solidStateWearMessages has
    // already added a sentence.
    if (is(device, PhysicalDrive::ATTR_NAME_EXINFO_LOG_FULL, PhysicalDrive::ATTR_VALUE_EXINFO_LOG_FULL_TRUE)) {
        warn(lists, WEAR_LOG_FULL);
    }
    // Drive and carrier are looked up separately, and a value without a row adds nothing. If both
    // have failed, the drive's warning comes before the carrier's.
    addByValue(lists, valueOf(device, PhysicalDrive::ATTR_NAME_DRIVE_AUTHENTICATION_STATUS),
               DRIVE_AUTHENTICATION_STATUSES);
    addByValue(lists, valueOf(device, PhysicalDrive::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS),
               CARRIER_AUTHENTICATION_STATUSES);
}

} // namespace QVYUDCOMMON::StatusMessageRules
