/*
 * Turns the attributes of a device into status messages, held in a map from message text to
 * severity text. getDeviceStatusMessages picks one rule function by device type; that function
 * collects texts in three lists, one per severity, which are then copied into the map. The array
 * controller rules test attributes one by one against fixed tables and texts, so a controller can
 * collect several messages. The failed controller rules build a single text with an optional
 * lockup code.
 */
#include "diagnostics/report/DeviceStatusMessages.h"

#include <cstdint>

#include "common/HexText16.h"
#include "common/NumberParsing.h"
#include "diagnostics/report/ReportTextFormatting.h"
#include "interface/ControllerReadNames.h"
#include "interface/StorageModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/ReportStatusNames.h"

namespace QVYUDCOMMON {

namespace StatusMessageRules {

namespace {

namespace ArrayController = Interface::StorageMod::ArrayController;
namespace FailedArrayController = Interface::StorageMod::FailedArrayController;

// Rows pair a controller state with a severity and the text to report. The cache and redundancy
// problem states have no row, because controllerStateMessages sends them on to CACHE_STATES and
// REDUNDANCY_STATES. The communication error row is also looked up directly when the device's
// information reads failed, so dropping it would lose that message too.
const ValueMessage CONTROLLER_STATES[] = {
    {ArrayController::ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_YPK_MODE, Severity::Critical,
     "The controller is disabled because the cache module is not attached. Please re-attach the cache module to "
     "re-enable the controller."},
    {ArrayController::ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION, Severity::Critical,
     "Controller State: A logical drive was configured with a newer version of the Veltrin tools than is currently "
     "running. Please obtain a newer version of the Veltrin tools to configure or diagnose this controller."},
    {ArrayController::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR, Severity::Critical,
     "The controller did not respond correctly to configuration commands. A hardware failure may have occurred."},
    {ArrayController::ATTR_VALUE_CONTROLLER_STATE_HBA_HAS_NO_ACCESS_ID, Severity::Critical,
     "Controller State: The HBA does not have an access ID. External SCSI array controllers that support SSP require "
     "HBAs to have an access ID."},
    {ArrayController::ATTR_VALUE_CONTROLLER_STATE_WALDRIMONT_204_FIRMWARE_NEEDS_UPGRADE, Severity::Critical,
     "The controller cannot be configured. FIRMWARE UPGRADE REQUIRED: The firmware running on this controller has a "
     "known potential for data loss that can occur while executing a surface analysis scan. This controller cannot be "
     "configured until the firmware is upgraded to version 2.08 or later."},
    {ArrayController::ATTR_VALUE_CONTROLLER_STATE_INCOMPATIBLE_CACHE_MODULE_ATTACHED, Severity::Critical,
     "Incompatible Cache Module attached to this controller. Access to all storage connected to this controller has "
     "been disabled. Replace the Cache Module to re-enable all storage."},
    {ArrayController::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_PRESENT, Severity::Critical,
     "The controller is currently not present. The controller may have one or more IP addresses configured before it "
     "was removed."},
};
// Consulted when the controller state is the redundancy problem, with the redundancy state as the
// key. The rows are all warnings, so a broken redundant pair does not by itself raise a critical
// message.
const ValueMessage REDUNDANCY_STATES[] = {
    {ArrayController::ATTR_VALUE_REDUNDANCY_STATE_FAIL_NOT_INSTALLED, Severity::Warning,
     "A redundant pair of controllers has been detected but communication cannot be established with the active "
     "controller. Either the communication channel with the active controller has been lost or both redundant "
     "controllers are in standby states. To correct this problem, make sure that the data cables are properly "
     "connected or that controllers are firmly seated in the storage systems."},
    {ArrayController::ATTR_VALUE_REDUNDANCY_STATE_FAIL_MODEL_MISMATCH, Severity::Warning,
     "This controller has been set up to be part of a redundant pair of controllers but redundancy is not enabled "
     "since the standby controller is not of the same model. A redundant pair of controllers must consist of two "
     "controllers of the same type and use the same version of firmware. To correct this problem, use two controllers "
     "of the same model."},
    {ArrayController::ATTR_VALUE_REDUNDANCY_STATE_FAIL_ICL_NOT_ESTABLISHED, Severity::Warning,
     "This controller has been set up to be part of a redundant pair of controllers but redundancy is not enabled "
     "since communication cannot be established with the standby controller. To correct this problem, make sure that "
     "the data cables are properly connected or that the controllers are firmly seated in the storage systems."},
    {ArrayController::ATTR_VALUE_REDUNDANCY_STATE_FAIL_FIRMWARE_MISMATCH, Severity::Warning,
     "This controller has been set up to be part of a redundant pair of controllers but redundancy is not enabled "
     "since firmware versions are different on the two controllers. Upgrade the firmware on the controllers to ensure "
     "that both are using the same version."},
    {ArrayController::ATTR_VALUE_REDUNDANCY_STATE_FAIL_CACHE_SIZE_MISMATCH, Severity::Warning,
     "This controller has been set up to be a part of a redundant pair of controllers but the caching sizes are "
     "different on the two controllers. Make certain that both controllers are using cache modules with the same "
     "amount of cache memory installed."},
    {ArrayController::ATTR_VALUE_REDUNDANCY_STATE_FAIL_CACHE_FAILURE, Severity::Warning,
     "This controller has been setup to be a part of a redundant pair of controllers but the caching sizes are "
     "different on the two controllers. Make certain that both controllers are using cache modules with the same "
     "amount of cache memory installed."},
    {ArrayController::ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY, Severity::Warning,
     "This controller has been set up to be a part of a redundant pair of controllers but redundancy is not enabled "
     "since either this controller or the backup controller cannot communicate with the shared set of drives. To "
     "correct this problem, make sure that the data cables are properly connected or that the controllers are firmly "
     "seated in the storage systems."},
    {ArrayController::ATTR_VALUE_REDUNDANCY_STATE_FAIL_INVALID_DRIVE_FOR_REDUNDANCY, Severity::Warning,
     "This controller has been setup to be part of a redundant pair of controllers but redundancy is not enabled "
     "because at least one physical drive is incapable of supporting this feature."},
    {ArrayController::ATTR_VALUE_REDUNDANCY_STATE_FAIL_EXPANSION_IN_PROGRESS, Severity::Warning,
     "Redundancy State: This controller has been setup to be part of a redundant pair of controllers but redundancy is "
     "temporarily disabled. Redundancy is temporarily disabled because capacity expansion, extension, or migration is "
     "in progress. Redundancy will be enabled when this process is complete."},
    {ArrayController::ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON, Severity::Warning,
     "Redundancy State: This controller has been setup to be part of a redundant pair of controllers but redundancy is "
     "disabled. Redundancy is disabled for an unknown reason."},
};
// Consulted when the controller state is the cache problem, with the cache state as the key; a
// cache state found beside another controller state is not looked up. The one critical row is the
// write cache that waits for a restart and the boot-time prompts. The values cover more than a
// disabled cache: possible data loss, valid data found after a reset and a module at failsafe
// speed have rows as well.
const ValueMessage CACHE_STATES[] = {
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_BATTERY_WAS_HOT_REMOVED, Severity::Warning,
     "Caching: The batteries were hot-removed."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_CACHE_SIZE_MISMATCH, Severity::Warning,
     "Caching: This controller has been set up to be a part of a redundant pair of controllers but the caching sizes "
     "are different on the two controllers. Make certain that both controllers are using cache modules with the same "
     "amount of cache memory installed."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_EXPAND_IN_PROGRESS, Severity::Warning,
     "The cache for this controller is temporarily disabled since array expansion, logical drive migration, or logical "
     "drive extension is currently in progress. Once this process completes, the cache will be re-enabled."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_QUOLVE_CACHE, Severity::Critical,
     "The write cache is currently disabled. Please restart the system and follow the boot-time prompts to re-enable "
     "the write cache on this controller."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES, Severity::Warning,
     "Caching: The cache is disabled because the batteries are low."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES_ON_REDUNDANT_CONTROLLER, Severity::Warning,
     "Caching: The cache is disabled because the batteries are low on the redundant controller."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_RESOURCES, Severity::Warning,
     "This controller does not currently have sufficient resources to perform caching operations. Caching operations "
     "are temporarily suspended."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_READ_ERROR, Severity::Warning,
     "The cache for this controller is disabled. There was an error reading data from the cache. Caching operations "
     "such as Expansion, Extension, and Migration are disabled."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_REQUIRES_REBOOT, Severity::Warning,
     "The cache for this controller is temporarily disabled. The controller requires a reboot to enable the cache. "
     "Until the reboot happens, caching operations such as Expansion, Extension, and Migration are disabled."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_YOR, Severity::Warning,
     "The cache is disabled for an unknown reason."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_SNAPSHOT_IN_PROGRESS, Severity::Warning,
     "Caching: The cache for this controller is temporarily disabled since a snapshot is in progress. The controller "
     "requires a reboot to enable the cache. Until the reboot occurs, caching operations such as Expansion, Extension, "
     "and Migration are disabled."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_WRITE_ERROR, Severity::Warning,
     "The cache for this controller is disabled. There was an error writing to the cache. Caching operations such as "
     "Expansion, Extension, and Migration are disabled."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_WRONG_BOARD, Severity::Warning,
     "The cache on this controller contains data that does not correspond to this controller. Use of caching on this "
     "controller will result in data loss. To preserve this information, remove the cache module from this controller "
     "and reinstall it on the correct controller. To continue with data loss, perform one of the following: - For PCI "
     "and EISA controllers, reboot the system and follow the controller initialization instructions. - For RAID Array "
     "controllers, verify the caching settings and save the configuration. At least one logical drive must exist on "
     "the controller."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_BRELLQUIST_CAPACITOR_CHARGE_IS_LOW, Severity::Warning,
     "The cache is disabled because the charge on the flash-memory capacitor is too low."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_BRELLQUIST_CAPACITOR_NOT_ATTACHED, Severity::Warning,
     "The cache is disabled because there are no capacitors attached to the cache module."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_BRELLQUIST_BACKUP_OPERATION_FAILED, Severity::Warning,
     "The cache is disabled because the backup operation to flash memory failed."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_BRELLQUIST_RESTORE_OPERATION_FAILED, Severity::Warning,
     "The cache is disabled because the restore operation from flash memory failed."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_BRELLQUIST_HARDWARE_FAILURE, Severity::Warning,
     "The cache is disabled because a flash memory or capacitor harware failure has been detected."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_BRELLQUIST_CAPACITOR_CHARGE_FAILED, Severity::Warning,
     "The cache is disabled because a capacitor has failed to charge to an acceptable level."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_ERROR_POSSIBLE_DATA_LOSS_FROM_LOW_BATT, Severity::Warning,
     "The cache detected a possible data loss from low batteries."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_YOR, Severity::Warning,
     "An unknown cache error was detected."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_VALID_DATA_FOUND_IN_CACHE, Severity::Warning,
     "This controller had valid data stored in its battery backed write cache the last time it was reset or was "
     "powered up.  This indicates that the system may not have been shut down gracefully.  The array controller has "
     "automatically written, or has attempted to write, this data to the drives.  This message will continue to be "
     "displayed until the next reset or power-cycle of the array controller."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_MODULE_NOT_SUPPORTED_BY_FIRMWARE, Severity::Warning,
     "This controller's firmware is not backward compatible with the cache module revision."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS, Severity::Warning,
     "The cache has been disabled due to a large number of ECC errors detected."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS_AT_POST, Severity::Warning,
     "The cache has been disabled due to a large number of ECC errors detected while testing the cache during POST."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_ACCEL_BOARD_NOT_ATTACHED, Severity::Warning,
     "The cache is disabled because the cache module is not attached."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_UNSUPPORTED_BATTERIES, Severity::Warning,
     "The cache is disabled because one or more attached batteries are not supported by the currently running "
     "firmware."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DISABLED_NOT_ENOUGH_BATTERIES, Severity::Warning,
     "The cache is disabled because there are not enough batteries attached to the controller to ensure write-cache "
     "will be held without power for the required time period."},
    {ArrayController::ATTR_VALUE_CACHE_STATE_DEGRADED_MODULE_RUNNING_AT_FAILSAFE_SPEED, Severity::Warning,
     "The cache module is degraded and operating at failsafe speed."},
};
// Keyed by the cache status, a different attribute from the cache state above, and tested whatever
// the controller's overall status says. A controller can therefore get one message from
// CACHE_STATES and another from here.
const ValueMessage CACHE_STATUSES[] = {
    {ArrayController::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED, Severity::Warning,
     "The cache for this controller is not configured"},
    {ArrayController::ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED, Severity::Warning,
     "The cache is permanently disabled"},
    {ArrayController::ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED, Severity::Critical,
     "The cache is temporarily disabled"},
};
// The OK value has no row, because arrayControllerMessages asks for a lookup just when the status
// is present and differs from OK. A restored backup image is a warning that asks for a restart,
// while an image that could not be restored is critical.
const ValueMessage NVRAM_STATUSES[] = {
    {ArrayController::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_NO_BOARD_ID, Severity::Warning,
     "NVRAM Error: Board ID could not be read (Read-Only Table failed checksum test). Unrecoverable error."},
    {ArrayController::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP, Severity::Warning,
     "NVRAM Error: Bootstrap NVRAM image failed checksum test, but a backup image was found and successfully restored. "
     "A system restart is needed."},
    {ArrayController::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED, Severity::Critical,
     "NVRAM Error: Bootstrap NVRAM image failed checksum test and could not be restored. This error may or may not be "
     "recoverable. A firmware update might be able to correct the error."},
};
// These texts are the second half of a sentence: disabledConfigurationMessages puts
// DISABLED_CONFIG_PREFIX in front, so a row has to start with a lower-case verb and no leading
// space. That function does not read the severity of the rows and adds the message as a warning.
// The rows all say Warning too, and changing one of them would have no effect on the report.
const ValueMessage DISABLED_CONFIG_TAILS[] = {
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG, Severity::Warning,
     "has an unsupported configuration. You may reconfigure the controller, but the existing configuration and data "
     "will be overwritten and potentially lost."},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED, Severity::Warning,
     "contains more logical drives than are supported in the current configuration. Any configuration command (e.g. "
     "logical drive creation, array expansion, etc.) or modification to the controller will result in the loss of all "
     "existing data on the disabled volume(s)."},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_PDRIVES_REACHED, Severity::Warning,
     "has a configuration that requires more physical drives than are currently supported. You may reconfigure the "
     "controller, but the existing configuration and data will be overwritten and potentially lost."},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_NOT_BACKWARDS_COMPATIBLE, Severity::Warning,
     "contains a volume that was created with a different version of controller firmware and is not "
     "backward-compatible with the current version of firmware. You may reconfigure the controller, but the existing "
     "configuration and data will be overwritten and potentially lost."},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_PARITY_RAID, Severity::Warning,
     "contains one or more logical drives with a RAID level that is not supported in the current configuration. Any "
     "configuration command (e.g. logical drive creation, array expansion, etc.) or modification to the controller "
     "will result in the loss of all existing data on the disabled volume(s)."},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_EXPANDER_FOUND_ON_YPK, Severity::Warning,
     "is connected to a SAS expander which is not supported due to a missing cache module, out of date firmware, or "
     "unsupported configuration. Access to the storage may be disabled. If access to the storage is available, making "
     "any configuration change will lead to potential data loss on those logical drives."},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_EXCEEDED_YPK_MAX_VOLUMES, Severity::Warning,
     "is operating without a cache module and contains more logical drives than are supported in the current "
     "configuration. Any configuration command (e.g. logical drive creation, array expansion, etc.) or modification to "
     "the controller will result in the loss of all existing data on the disabled volume(s)."},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_VOLUME_POS_ON_YPK, Severity::Warning,
     "is operating without a cache module and has a bad volume position. Any configuration command (e.g. logical drive "
     "creation, array expansion, etc.) or modification to the controller will result in the loss of all existing data "
     "on the disabled volume(s)."},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_YPK_RAID, Severity::Warning,
     "is operating without a cache module and contains one or more logical drives with a RAID level that is not "
     "supported in the current configuration. Any configuration command (e.g. logical drive creation, array expansion, "
     "etc.) or modification to the controller will result in the loss of all existing data on the disabled volume(s)."},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_DRIVE_INDEX_ON_YPK, Severity::Warning,
     "is operating without a cache module and has an invalid physical drive connection. Any configuration command "
     "(e.g. logical drive creation, array expansion, etc.) or modification to the controller will result in the loss "
     "of all existing data on the disabled volume(s)."},
};

// The trailing space separates the prefix from the tail, as in "The array controller has an
// unsupported configuration."
constexpr char DISABLED_CONFIG_PREFIX[] = "The array controller ";
// Used for a status that has no row in DISABLED_CONFIG_TAILS, so an unlisted value still produces
// a warning about the risk to the data. It follows the same sentence form as the rows.
constexpr char DISABLED_CONFIG_UNKNOWN_TAIL[] =
    "has an unknown disabled configuration status message. Any configuration command (e.g. logical drive creation, "
    "array expansion, etc.) or modification to the controller will result in the loss of all existing data on the "
    "disabled volume(s).";
constexpr char FLASH_MEMORY_DETACHED[] =
    "Cache Module flash memory is not installed. Unsupported Configuration: Cache Module functionality is limited. "
    "Action: Install the flash memory to remove these limitations.";
constexpr char OPTIONAL_WRITE_CACHE_MISSING[] =
    "This controller supports optional write cache but none was detected. Adding write cache will improve "
    "performance and enable the creation of RAID 5 volumes.";
constexpr char RAID5_WITHOUT_CACHE[] =
    "RAID 5 Logical Volume detected without a cache module. Performance will be degraded.";
constexpr char READ_CACHE_NOT_ALLOCATED[] =
    "Array Controller read cache was configured for this controller, but the system was unable to allocate the "
    "requested system memory. The read cache memory is set to 0MB.";
// Start and advice are separate so that the lockup code can go between them, which is why the
// advice opens with a colon. Without a code the text reads "Controller lockup error: Restart the
// server" and so on.
constexpr char LOCKUP_START[] = "Controller lockup error";
constexpr char LOCKUP_ADVICE[] =
    ": Restart the server and run a diagnostic report.  Install the latest version of controller firmware.  If the "
    "condition persists, the controller may need to be replaced or require service.";

// The optional write cache attributes are read under their own texts.
constexpr char QUOLVE_CACHE_SUPPORTED[] = "ATTR_NAME_QUOLVE_CACHE_SUPPORTED";
constexpr char QUOLVE_CACHE_INSTALLED[] = "ATTR_NAME_QUOLVE_CACHE_INSTALLED";
constexpr char QUOLVE_CACHE_SUPPORTED_TRUE[] = "ATTR_VALUE_QUOLVE_CACHE_SUPPORTED_TRUE";
constexpr char QUOLVE_CACHE_INSTALLED_FALSE[] = "ATTR_VALUE_QUOLVE_CACHE_INSTALLED_FALSE";

Common::string valueOf(const Common::shared_ptr<Core::Device>& device, const char* name)
{
    return device->GetValueFor(Common::string(name));
}

bool has(const Common::shared_ptr<Core::Device>& device, const char* name)
{
    return device->HasAttribute(Common::string(name));
}

bool is(const Common::shared_ptr<Core::Device>& device, const char* name, const char* value)
{
    return device->HasAttributeAndIs(Common::string(name), Common::string(value));
}

// A present attribute whose value is not the given one.
bool presentAndNot(const Common::shared_ptr<Core::Device>& device, const char* name, const char* value)
{
    // The presence test comes first and cuts the comparison short. Without it, a controller that
    // does not carry the attribute could be taken as differing from OK and get a message about
    // something it does not have.
    return has(device, name) && valueOf(device, name) != value;
}

// Reports why a controller is not OK. The overall status opens the gate and the controller state
// chooses the table; for two of the states a second attribute gives the key, because the state
// then names just the area of the problem. Up to two lookups are made: one for the state and one
// for failed information reads.
void controllerStateMessages(const Common::shared_ptr<Core::Device>& device, MessageLists& lists)
{
    // Everything below depends on this status, the message about failed information reads
    // included. A controller with another status gets nothing from here, even if its controller
    // state has a row.
    if (valueOf(device, ArrayController::ATTR_NAME_STATUS) != ArrayController::ATTR_VALUE_STATUS_NOT_OK) {
        return;
    }
    const Common::string state = valueOf(device, ArrayController::ATTR_NAME_CONTROLLER_STATE);
    // With the cache problem state and a cache state of DISABLED_LOW_BATTERIES, for example, the
    // controller state has no row of its own, so the cache state is looked up in CACHE_STATES and
    // leads to the warning that the batteries are low.
    if (state == ArrayController::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM) {
        addByValue(lists, valueOf(device, ArrayController::ATTR_NAME_CACHE_STATE), CACHE_STATES);
    } else if (state == ArrayController::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_REDUNDANCY_PROBLEM) {
        addByValue(lists, valueOf(device, ArrayController::ATTR_NAME_REDUNDANCY_STATE), REDUNDANCY_STATES);
    } else {
        // Here the state is its own key. The communication error is one of these values, so a
        // controller can match that row here and again below.
        addByValue(lists, state, CONTROLLER_STATES);
    }
    // A controller whose information reads ended at a failed command keeps a state they found
    // before; it did not respond correctly all the same.
    if (device->HasPrivateAttribute(Common::string(ArrayController::ATTR_NAME_INFORMATION_READ_FAILED))) {
        // Passing the key of the table row keeps severity and wording in one place. If the state
        // was already the communication error, the same text is asked for twice, and the map in
        // getDeviceStatusMessages folds the two into one entry.
        addByValue(lists, Common::string(ArrayController::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR),
                   CONTROLLER_STATES);
    }
}

// Adds at most one warning, made of the prefix and the tail that fits the status. It does not
// depend on the NOT_OK gate in controllerStateMessages, so it can be the one message a controller
// gets.
void disabledConfigurationMessages(const Common::shared_ptr<Core::Device>& device, MessageLists& lists)
{
    // A missing attribute and the OK value both end here. This has to come before the tail is
    // chosen, since the default tail would otherwise turn either of them into a warning about an
    // unknown status.
    if (!presentAndNot(device, ArrayController::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS,
                       ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK)) {
        return;
    }
    const Common::string status = valueOf(device, ArrayController::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS);
    // Starting with the unknown tail spares a check after the loop: if no row matches, this value
    // is still in place and the sentence is complete.
    const char* tail = DISABLED_CONFIG_UNKNOWN_TAIL;
    // The search is done here and not through addByValue, because the tail has to be joined to the
    // prefix before the text is added. The first matching row wins. For
    // HAS_EXCEEDED_YPK_MAX_VOLUMES the text becomes "The array controller is operating without a
    // cache module and contains more logical drives than are supported" and so on.
    for (const ValueMessage& row : DISABLED_CONFIG_TAILS) {
        if (status == row.value) {
            tail = row.text;
            break;
        }
    }
    add(lists, Severity::Warning, Common::string(DISABLED_CONFIG_PREFIX) + tail);
}

} // namespace

// Puts a finished text in the list of its severity. From then on the list alone carries the
// severity, and getDeviceStatusMessages turns it back into a severity text. Texts are appended
// without a check for duplicates, which the map takes care of later.
void add(MessageLists& lists, Severity severity, const Common::string& text)
{
    // There is no default case, so a new Severity value would be dropped here until it gets a list
    // of its own and a copy loop in getDeviceStatusMessages.
    switch (severity) {
    case Severity::Critical:
        lists.critical.push_back(text);
        break;
    case Severity::Warning:
        lists.warning.push_back(text);
        break;
    case Severity::Info:
        lists.info.push_back(text);
        break;
    }
}

// Runs the checks for an array controller one after another. They do not exclude each other, so a
// controller may collect messages from several of them. The code here adds to the lists without
// reading them back, so no check relies on the result of an earlier one.
void arrayControllerMessages(const Common::shared_ptr<Core::Device>& device, MessageLists& lists)
{
    controllerStateMessages(device, lists);
    // The OK value has no row in CACHE_STATUSES, so it is filtered out here, together with a
    // controller that does not report a cache status at all.
    if (presentAndNot(device, ArrayController::ATTR_NAME_CACHE_STATUS, ArrayController::ATTR_VALUE_CACHE_STATUS_OK)) {
        addByValue(lists, valueOf(device, ArrayController::ATTR_NAME_CACHE_STATUS), CACHE_STATUSES);
    }
    // Yes or no attributes like this one are tested for the value that means trouble, in contrast
    // to the status attributes, where a present value other than OK is enough.
    if (is(device, ArrayController::ATTR_NAME_FLASH_MEMORY_DETACHED,
           ArrayController::ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE)) {
        add(lists, Severity::Warning, Common::string(FLASH_MEMORY_DETACHED));
    }
    // Follows the pattern of the cache status above: a FAILED checksum, for example, is present
    // and not OK, and its lookup leads to the critical text about the NVRAM image.
    if (presentAndNot(device, ArrayController::ATTR_NAME_NVRAM_CHECKSUM_STATUS,
                      ArrayController::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_OK)) {
        addByValue(lists, valueOf(device, ArrayController::ATTR_NAME_NVRAM_CHECKSUM_STATUS), NVRAM_STATUSES);
    }
    // Needs no condition around it, because the function does its own presence and OK test.
    disabledConfigurationMessages(device, lists);
    // Both attributes have to agree: supported is TRUE and installed is FALSE. A controller
    // without support gets no advice to add a write cache, and neither does one that has it
    // installed.
    if (is(device, QUOLVE_CACHE_SUPPORTED, QUOLVE_CACHE_SUPPORTED_TRUE) &&
        is(device, QUOLVE_CACHE_INSTALLED, QUOLVE_CACHE_INSTALLED_FALSE)) {
        add(lists, Severity::Warning, Common::string(OPTIONAL_WRITE_CACHE_MISSING));
    }
    // Can come together with the missing write cache warning above: that one says what the
    // controller could have, this one that a RAID 5 volume already exists without a cache module.
    if (is(device, ArrayController::ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE,
           ArrayController::ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE)) {
        add(lists, Severity::Warning, Common::string(RAID5_WITHOUT_CACHE));
    }
    // This flag concerns system memory requested for the read cache, not the state of the cache
    // module, so it is tested apart from the cache state and cache status.
    if (is(device, ArrayController::ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR,
           ArrayController::ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE)) {
        add(lists, Severity::Warning, Common::string(READ_CACHE_NOT_ALLOCATED));
    }
}

// Adds a single critical message for a device of this type, with or without a lockup code; the
// attribute just supplies a detail.
void failedArrayControllerMessages(const Common::shared_ptr<Core::Device>& device, MessageLists& lists)
{
    Common::string text(LOCKUP_START);
    if (has(device, FailedArrayController::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE)) {
        // The attribute is stored as text and read as a 16-bit number, the width that the hex
        // formatter below takes.
        const auto code = Common::toNumber<std::uint16_t>(
            valueOf(device, FailedArrayController::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE));
        // A code of 0 is treated like a missing attribute: the brackets are left out and the plain
        // lockup text remains.
        if (code != 0) {
            // The code is shown in hex with an h after it and stands before the colon of the
            // advice, so the text runs "Controller lockup error (code: ", the hex digits, then
            // "h): Restart the server".
            text += " (code: " + Common::toHexString16(code) + "h)";
        }
    }
    text += LOCKUP_ADVICE;
    add(lists, Severity::Critical, text);
}

} // namespace StatusMessageRules

// Adds what applies to the device, with the text as key and the severity text as value. Entries
// already in the map stay unless the same text comes up again, so a caller that wants the messages
// of one device alone passes an empty map, as ReportDeviceMessages does. The device must not be
// null, since it is dereferenced at once.
void getDeviceStatusMessages(Common::shared_ptr<Core::Device> device, StatusMessageMap& messages)
{
    using namespace StatusMessageRules;
    namespace StorageMod = Interface::StorageMod;
    const Common::string type = device->GetValueFor(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE));
    MessageLists lists;
    // The branches compare type texts, and at most one is taken. A type not named here, such as a
    // storage system, leaves the lists empty and the map as it was, which is a normal outcome and
    // not an error. Messages for a further type need a branch here and a rule function that fills
    // the lists.
    if (type == StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) {
        arrayControllerMessages(device, lists);
    } else if (type == StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER) {
        // A failed controller has a type of its own and so bypasses the cache, NVRAM and
        // configuration checks made for an array controller.
        failedArrayControllerMessages(device, lists);
    } else if (type == StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) {
        storageEnclosureMessages(device, lists);
    } else if (type == StorageMod::Array::ATTR_VALUE_TYPE_ARRAY) {
        arrayMessages(device, lists);
    } else if (type == StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE) {
        logicalDriveMessages(device, lists);
    } else if (type == StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) {
        physicalDriveMessages(device, lists);
    }
    // Because the text is the key, a text that a rule added twice gives one entry. The severity
    // written here is what ReportMessage later stores under KEY_SEVERITY. The caller sees the
    // messages in the order of the map, not in the order in which the rules added them.
    for (const Common::string& text : lists.critical) {
        messages[text] = SEVERITY_CRITICAL;
    }
    for (const Common::string& text : lists.warning) {
        messages[text] = SEVERITY_WARNING;
    }
    for (const Common::string& text : lists.info) {
        messages[text] = SEVERITY_INFO;
    }
}

} // namespace QVYUDCOMMON
