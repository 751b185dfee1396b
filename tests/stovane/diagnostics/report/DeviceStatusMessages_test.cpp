/*
 * Checks which status messages getDeviceStatusMessages adds for a device, and with which severity
 * word. The function writes into a map from message text to severity that the caller owns;
 * messagesOf gives it an empty one, and entries copies the result into a plain list in the map's
 * order. Most tests are tables run by expectMessages, one per group of device types. Two tests
 * call the function directly, because they need a private attribute or a map that already has
 * entries.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReportTestDevices.h"
#include "diagnostics/report/DeviceStatusMessages.h"

namespace {

using namespace ReportTest;
using QVYUDCOMMON::StatusMessageMap;

// Starts from an empty map on each call, so the result holds just the messages of this one device.
StatusMessageMap messagesOf(Attributes attributes)
{
    StatusMessageMap messages;
    QVYUDCOMMON::getDeviceStatusMessages(device("d", attributes), messages);
    return messages;
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// Copies both texts into std::string, so the list stays valid after the map is gone and compares
// with plain literals. The list follows the order of the map, which is the byte order of the
// message texts and not the order in which they were added.
Entries entries(const StatusMessageMap& messages)
{
    Entries list;
    for (const auto& [text, severity] : messages) {
        list.emplace_back(std::string(text.view()), std::string(severity.view()));
    }
    return list;
}

// One device, given by its attributes, and the complete set of messages it must get.
struct MessageCase {
    const char* label;
    Attributes attributes;
    // Pairs of text and severity, sorted by text, because the comparison is by position. An empty
    // list requires that no message at all is added.
    Entries expected;
};

// Compares the full list for each row, so an extra message fails a row just as a missing one does.
void expectMessages(const std::vector<MessageCase>& cases)
{
    for (const MessageCase& c : cases) {
        EXPECT_EQ(entries(messagesOf(c.attributes)), c.expected) << c.label;
    }
}

const char* CONTROLLER = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
// The fallback for a disabled configuration attribute that is present but has no text of its own,
// such as an empty value.
const std::string UNKNOWN_DISABLED_CONFIG =
    "The array controller has an unknown disabled configuration status message. Any configuration command (e.g. "
    "logical drive creation, array expansion, etc.) or modification to the controller will result in the loss of all "
    "existing data on the disabled volume(s).";
// Starts with the colon because it follows either the plain heading or the heading with a code in
// brackets.
const std::string LOCKUP_ADVICE =
    ": Restart the server and run a diagnostic report.  Install the latest version of controller firmware.  If the "
    "condition persists, the controller may need to be replaced or require service.";

// The type selects the rules. A failed status gives no message for a storage system, nor for a
// device that has no type.
TEST(DeviceStatusMessages, DevicesWithoutRules)
{
    expectMessages({
        {"storage system",
         {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_STORAGE_SYSTEM"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}},
         {}},
        {"other type", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_SEP"}}, {}},
        {"no type", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, {}},
    });
}

// The controller state is read only while the status is not OK; the second row repeats the first
// with status OK and gets nothing. A cache or redundancy problem then takes its text from a second
// attribute, while other states have a text of their own or none. The remaining checks, such as
// cache status and NVRAM, do not need the status attribute, as their rows leave it out.
TEST(DeviceStatusMessages, ArrayControllers)
{
    // Absent and empty differ for the disabled configuration: absent gives nothing, empty gives
    // the unknown text, and the OK value gives nothing. The write cache advice needs the installed
    // flag to be present and false; a missing flag is not taken as false. The last row sets its
    // attributes in one order and expects the entries in another, "Array", "Cache", "RAID", "The",
    // which is their order by text.
    expectMessages({
        {"cache problem",
         {{"ATTR_NAME_TYPE", CONTROLLER},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
          {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
          {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES"}},
         {{"Caching: The cache is disabled because the batteries are low.", "Warning"}}},
        {"state ignored while status is OK",
         {{"ATTR_NAME_TYPE", CONTROLLER},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
          {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
          {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES"}},
         {}},
        {"redundancy problem",
         {{"ATTR_NAME_TYPE", CONTROLLER},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
          {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_REDUNDANCY_PROBLEM"},
          {"ATTR_NAME_REDUNDANCY_STATE", "ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON"}},
         {{"Redundancy State: This controller has been setup to be part of a redundant pair of controllers but "
           "redundancy is disabled. Redundancy is disabled for an unknown reason.",
           "Warning"}}},
        {"controller state",
         {{"ATTR_NAME_TYPE", CONTROLLER},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
          {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_PRESENT"}},
         {{"The controller is currently not present. The controller may have one or more IP addresses configured "
           "before it was removed.",
           "Critical"}}},
        {"state without a row",
         {{"ATTR_NAME_TYPE", CONTROLLER},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
          {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_RECOGNIZED"}},
         {}},
        {"cache temporarily disabled",
         {{"ATTR_NAME_TYPE", CONTROLLER}, {"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED"}},
         {{"The cache is temporarily disabled", "Critical"}}},
        {"NVRAM from a backup",
         {{"ATTR_NAME_TYPE", CONTROLLER},
          {"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP"}},
         {{"NVRAM Error: Bootstrap NVRAM image failed checksum test, but a backup image was found and successfully "
           "restored. A system restart is needed.",
           "Warning"}}},
        {"disabled configuration present but empty",
         {{"ATTR_NAME_TYPE", CONTROLLER}, {"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", ""}},
         {{UNKNOWN_DISABLED_CONFIG, "Warning"}}},
        {"disabled configuration with a row",
         {{"ATTR_NAME_TYPE", CONTROLLER},
          {"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS",
           "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG"}},
         {{"The array controller has an unsupported configuration. You may reconfigure the controller, but the "
           "existing "
           "configuration and data will be overwritten and potentially lost.",
           "Warning"}}},
        {"disabled configuration OK",
         {{"ATTR_NAME_TYPE", CONTROLLER},
          {"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK"}},
         {}},
        {"optional write cache not installed",
         {{"ATTR_NAME_TYPE", CONTROLLER},
          {"ATTR_NAME_QUOLVE_CACHE_SUPPORTED", "ATTR_VALUE_QUOLVE_CACHE_SUPPORTED_TRUE"},
          {"ATTR_NAME_QUOLVE_CACHE_INSTALLED", "ATTR_VALUE_QUOLVE_CACHE_INSTALLED_FALSE"}},
         {{"This controller supports optional write cache but none was detected. Adding write cache will improve "
           "performance and enable the creation of RAID 5 volumes.",
           "Warning"}}},
        {"optional write cache without its installed flag",
         {{"ATTR_NAME_TYPE", CONTROLLER},
          {"ATTR_NAME_QUOLVE_CACHE_SUPPORTED", "ATTR_VALUE_QUOLVE_CACHE_SUPPORTED_TRUE"}},
         {}},
        {"three steps in byte order of their texts",
         {{"ATTR_NAME_TYPE", CONTROLLER},
          {"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED"},
          {"ATTR_NAME_FLASH_MEMORY_DETACHED", "ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE"},
          {"ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE", "ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE"},
          {"ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR", "ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE"}},
         {{"Array Controller read cache was configured for this controller, but the system was unable to allocate the "
           "requested system memory. The read cache memory is set to 0MB.",
           "Warning"},
          {"Cache Module flash memory is not installed. Unsupported Configuration: Cache Module functionality is "
           "limited. Action: Install the flash memory to remove these limitations.",
           "Warning"},
          {"RAID 5 Logical Volume detected without a cache module. Performance will be degraded.", "Warning"},
          {"The cache for this controller is not configured", "Warning"}}},
    });
}

// A controller whose information reads ended at a failed command did not respond correctly,
// whatever state its earlier reads found: the state's entry stays beside that one.
TEST(DeviceStatusMessages, AControllerWhoseInformationReadFailedKeepsItsStateAndDidNotRespond)
{
    // Shared by both cases, since the failed read and the communication error state lead to this
    // same text.
    const std::string noAnswer =
        "The controller did not respond correctly to configuration commands. A hardware failure may have occurred.";
    // These cases need a table of their own because the failed read is recorded as a private
    // attribute, which the attribute list of MessageCase does not carry.
    const struct {
        const char* label;
        const char* state;
        // The first case keeps both entries, "Caching" before "The". In the second, the state and
        // the failed read produce the same text, and as the text is the key of the map, one entry
        // remains.
        Entries expected;
    } cases[] = {
        {"a cache problem found before",
         "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM",
         {{"Caching: The cache is disabled because the batteries are low.", "Warning"}, {noAnswer, "Critical"}}},
        {"the failure's own state",
         "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR",
         {{noAnswer, "Critical"}}},
    };
    for (const auto& c : cases) {
        // Held in a variable because the private attribute has to be published before the messages
        // are asked for. The cache state is set in both cases, but it yields a message only with
        // the cache problem state.
        const auto controller = device("c", {{"ATTR_NAME_TYPE", CONTROLLER},
                                             {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
                                             {"ATTR_NAME_CONTROLLER_STATE", c.state},
                                             {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES"}});
        const Common::string failed("ATTR_NAME_INFORMATION_READ_FAILED");
        // The value is a Common::string wrapped in an Any, not a bare literal, so the type stored
        // in the Any is Common::string.
        controller->PublishPrivateAttribute(Core::PrivateAttribute(failed, Common::Any(Common::string("TRUE"))));
        // Declared inside the loop: a map shared by the cases would carry the cache message of the
        // first into the second.
        StatusMessageMap messages;
        QVYUDCOMMON::getDeviceStatusMessages(controller, messages);
        EXPECT_EQ(entries(messages), c.expected) << c.label;
    }
}

// A failed controller gets the lockup message even without a code; the code only adds the part in
// brackets.
TEST(DeviceStatusMessages, FailedControllerLockupCodes)
{
    const char* failed = "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER";
    const char* code = "ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE";
    // The text without a code, expected when the code is missing, is 0 or does not start with a
    // digit.
    const std::string plain = "Controller lockup error" + LOCKUP_ADVICE;
    // The code is shown as four upper-case hexadecimal digits: 171 is 10 * 16 + 11, hence 00ABh.
    // The value 65536 does not fit in 16 bits and is held at FFFFh; cut to its low 16 bits it
    // would be 0 and lose its code altogether. The value -1 also reads FFFFh. In "x12" the digits
    // after the letter are not used.
    expectMessages({
        {"no code", {{"ATTR_NAME_TYPE", failed}}, {{plain, "Critical"}}},
        {"code 0", {{"ATTR_NAME_TYPE", failed}, {code, "0"}}, {{plain, "Critical"}}},
        {"code 65536, too large for the field",
         {{"ATTR_NAME_TYPE", failed}, {code, "65536"}},
         {{"Controller lockup error (code: FFFFh)" + LOCKUP_ADVICE, "Critical"}}},
        {"no digits", {{"ATTR_NAME_TYPE", failed}, {code, "x12"}}, {{plain, "Critical"}}},
        {"code 171",
         {{"ATTR_NAME_TYPE", failed}, {code, "171"}},
         {{"Controller lockup error (code: 00ABh)" + LOCKUP_ADVICE, "Critical"}}},
        {"code -1",
         {{"ATTR_NAME_TYPE", failed}, {code, "-1"}},
         {{"Controller lockup error (code: FFFFh)" + LOCKUP_ADVICE, "Critical"}}},
    });
}

// The map may already hold messages of other origin. A call adds to it and does not clear it, so
// callers can collect several devices in one map.
TEST(DeviceStatusMessages, ExistingEntriesStayAndTakeTheNewWord)
{
    StatusMessageMap messages;
    // The same text as the message the controller is about to get, so its severity must change
    // from Info to Critical without a second entry appearing.
    messages[Common::string("The cache is temporarily disabled")] = Common::string("Info");
    // No rule of this device produces this text, so the entry must come through with its severity
    // unchanged.
    messages[Common::string("Older")] = Common::string("Info");
    QVYUDCOMMON::getDeviceStatusMessages(
        device("c", {{"ATTR_NAME_TYPE", CONTROLLER},
                     {"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED"}}),
        messages);
    // The extra parentheses around the expected list are needed: the preprocessor would otherwise
    // take the commas between the braces as separators of macro arguments.
    EXPECT_EQ(entries(messages), (Entries{{"Older", "Info"}, {"The cache is temporarily disabled", "Critical"}}));
}

// Enclosures report fans, temperature and paths independently of each other, and degraded fans are
// a Warning where failed fans are Critical. Arrays combine messages from their status, their type
// and their gaps.
TEST(DeviceStatusMessages, EnclosuresAndArrays)
{
    const char* enclosure = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";
    const char* array = "ATTR_VALUE_TYPE_ARRAY";
    // The failed array with gaps gets both messages, and the Warning comes first because "The
    // array contains" sorts before "The array has", not because of its severity. The orphan row
    // has no status attribute, which shows that the array type alone is enough for its message.
    expectMessages({
        {"fans degraded",
         {{"ATTR_NAME_TYPE", enclosure}, {"ATTR_NAME_FAN_STATUS", "ATTR_VALUE_FAN_STATUS_DEGRADED"}},
         {{"One or more fans is in a degraded state.", "Warning"}}},
        {"fans failed",
         {{"ATTR_NAME_TYPE", enclosure}, {"ATTR_NAME_FAN_STATUS", "ATTR_VALUE_FAN_STATUS_FAILURE"}},
         {{"One or more fans have failed.", "Critical"}}},
        {"temperature and path",
         {{"ATTR_NAME_TYPE", enclosure},
          {"ATTR_NAME_TEMPERATURE_STATUS", "ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION"},
          {"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}},
         {{"Redundant Path Failure: Multi-domain path failure", "Warning"},
          {"Warning: The enclosure is reporting a high temperature status.", "Warning"}}},
        {"failed array with gaps",
         {{"ATTR_NAME_TYPE", array},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"},
          {"ATTR_NAME_ARRAY_HAS_GAPS", "ATTR_VALUE_ARRAY_HAS_GAPS_TRUE"}},
         {{"Array Status: The array contains at least one free space fragment before or between logical drives. This "
           "condition does not affect the reliability or performance of existing logical drives. However, some array "
           "and logical drive operations will be unavailable until the space is consolidate and reclaimed.  Run the "
           "Consolidate Array Free Space operation.",
           "Warning"},
          {"Array Status: The array has failed", "Critical"}}},
        {"orphan split mirror",
         {{"ATTR_NAME_TYPE", array}, {"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN"}},
         {{"Array Status: This is a split mirror backup array with a missing primary array. The array must be either "
           "activated or deleted.",
           "Warning"}}},
        {"initialising logical drive",
         {{"ATTR_NAME_TYPE", array}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"}},
         {{"Array Status: The array contains one logical drive that is undergoing offline rapid parity initialization. "
           "Some operations on this array will be unavailable until the rapid parity initialization process completes.",
           "Info"}}},
    });
}

// Several drive states need a second attribute to pick the message, and the rows cover that
// attribute being present, absent and holding another value. What a missing one does depends on
// the state: rapid parity then gives no message, an erase still gives one.
TEST(DeviceStatusMessages, LogicalDrives)
{
    const char* logical = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
    // Expected twice for one drive, once behind the heading "Logical drive state: " and once bare.
    // The two texts differ, so they are two entries in the map.
    const std::string lockUp = "This logical drive has a high physical drive count as well as a high strip size value "
                               "such that a controller lock up could occur. It is recommended that the stripe size be "
                               "migrated to a lower value.";
    // Expected only for a drive that is not a cache drive; a cache drive is hidden without any
    // message, and a drive without a type counts as not being one.
    const std::string hidden = "This logical drive is hidden and not accessible from the operating system.";
    // The erase rows differ in heading as well as in text. A queued erase and an erase without its
    // status attribute read "Logical drive state", while a status value other than queued, here
    // the erasing one, reads "Drive Offline due to Erase Operation".
    expectMessages({
        {"rapid parity without its status attribute",
         {{"ATTR_NAME_TYPE", logical}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"}},
         {}},
        {"rapid parity in progress",
         {{"ATTR_NAME_TYPE", logical},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"},
          {"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS"}},
         {{"Logical drive state: Offline rapid parity initialization is currently in progress on this logical drive. "
           "The "
           "logical drive will not be available to the operating system until the initialization process completes.  "
           "Most operations on the logical drive will not be available while the initialization process is in "
           "progress.",
           "Warning"}}},
        {"stripe size lock-up gives both texts",
         {{"ATTR_NAME_TYPE", logical}, {"ATTR_NAME_STATE", "ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP"}},
         {{"Logical drive state: " + lockUp, "Warning"}, {lockUp, "Warning"}}},
        {"hidden cache drive",
         {{"ATTR_NAME_TYPE", logical},
          {"ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE"},
          {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}},
         {}},
        {"hidden drive without type",
         {{"ATTR_NAME_TYPE", logical}, {"ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE"}},
         {{hidden, "Info"}}},
        {"erase queued",
         {{"ATTR_NAME_TYPE", logical},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"},
          {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE"}},
         {{"Logical drive state: The logical drive is queued for erase.", "Warning"}}},
        {"erase other value",
         {{"ATTR_NAME_TYPE", logical},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"},
          {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING"}},
         {{"Drive Offline due to Erase Operation: The logical drive is offline from having an erase in progress.",
           "Warning"}}},
        {"erase without status",
         {{"ATTR_NAME_TYPE", logical}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}},
         {{"Logical drive state: The logical drive is offline from having an erase in progress.", "Warning"}}},
        {"failed",
         {{"ATTR_NAME_TYPE", logical}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}},
         {{"Logical drive state: This logical drive has failed and cannot be used.  All data on this logical drive has "
           "been lost.",
           "Critical"}}},
    });
}

// Covers support, erase, solid state wear and carrier messages. The support and erase messages
// start from the drive's status, while the wear, log and carrier rows set no status and still get
// theirs.
TEST(DeviceStatusMessages, PhysicalDrives)
{
    const char* drive = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
    // A stated reason replaces the general "not supported" text and does not add to it. An erase
    // status without its own text falls back to the erase in progress message. For wear, one
    // message covers all: the wear-out trip suppresses the 56-day warning, and 56 days together
    // with 2 percent merge into a single text that names both. A usage value that is not one of
    // the warning levels gives nothing. The last row shows that carrier and log problems are
    // reported side by side.
    expectMessages({
        {"healthy", {{"ATTR_NAME_TYPE", drive}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}, {}},
        {"not supported without reason",
         {{"ATTR_NAME_TYPE", drive}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_SUPPORTED"}},
         {{"Physical Drive State: This drive is not supported for configuration and should be disconnected from this "
           "controller.",
           "Critical"}}},
        {"not supported SATA drive",
         {{"ATTR_NAME_TYPE", drive},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_SUPPORTED"},
          {"ATTR_NAME_ZOQ_SUPPORT", "ATTR_VALUE_ZOQ_SUPPORT_SATA_DRIVE_NOT_SUPPORTED"}},
         {{"Physical Drive State: SATA drives are not supported for configuration and should be disconnected from this "
           "controller.",
           "Critical"}}},
        {"erase completed",
         {{"ATTR_NAME_TYPE", drive},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"},
          {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_COMPLETED"}},
         {{"Drive Offline due to Erase Operation: The physical drive is offline and the erase process has completed. "
           "The drive may now be brought online through the re-enable erased drive command in ZAM.",
           "Warning"}}},
        {"erase with an unlisted status",
         {{"ATTR_NAME_TYPE", drive},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"},
          {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_OTHER"}},
         {{"Drive Offline due to Erase Operation: The physical drive is offline from having an erase in progress.",
           "Warning"}}},
        {"wear-out wins over the 56-day warning",
         {{"ATTR_NAME_TYPE", drive},
          {"ATTR_NAME_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT_TRUE"},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE"}},
         {{"SSD has reached the maximum rated usage limit for writes (wearout) and should be replaced immediately.",
           "Warning"}}},
        {"56 days and 2 percent",
         {{"ATTR_NAME_TYPE", drive},
          {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE"},
          {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT"}},
         {{"SSD has less than 2% of usage remaining before wearout. It has less than an estimated 56 days before it "
           "reaches the maximum usage limit and should be replaced as soon as possible.",
           "Info"}}},
        {"usage value other than the levels",
         {{"ATTR_NAME_TYPE", drive},
          {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE"}},
         {}},
        {"5 percent only",
         {{"ATTR_NAME_TYPE", drive},
          {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT"}},
         {{"SSD has less than 5% usage remaining before wearout.", "Info"}}},
        {"carrier authentication",
         {{"ATTR_NAME_TYPE", drive},
          {"ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL"},
          {"ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_TRUE"}},
         {{"Device carrier authentication failed. This is not an authentic QV carrier. I/O operations to the device "
           "will "
           "not be affected, but the Vantis controller will not control the LEDs to this device.",
           "Warning"},
          {"The VantisSSD Wear Gauge log is full. Wear Gauge parameters are not available.", "Warning"}}},
    });
}

} // namespace
