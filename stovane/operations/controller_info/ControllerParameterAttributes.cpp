/*
 * Joins two replies: the identify reply tells which features the firmware has, and the controller
 * parameters tell how they are set. publishControllerParameterAttributes wraps both buffers, takes
 * the logical drive count from the identify reply and passes them to one helper per group of
 * settings. A count of zero makes several helpers publish a fixed default in place of the reply's
 * value. FLAG_VOD_SUPPORTED must already be on the device, because it decides whether the VOD
 * settings and the MNP delay are published at all.
 */
#include "operations/controller_info/ControllerParameterAttributes.h"

#include <cstddef>
#include <map>

#include "common/HexText.h"
#include "common/PrintfText.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/HardwareSettings.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/IdentifyControllerRules.h"
#include "operations/controller_info/ReadArrayControllerInfo.h"
#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "schema/ArrayController.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
namespace Config = Interface::ConfigMod::ArrayController;

// bControllerConfigurationFlags.
constexpr std::uint8_t INCONSISTENCY_REPAIR = 0x04;
constexpr std::uint8_t DEGRADED_PERFORMANCE_OPTIMIZATION = 0x08;
constexpr std::uint8_t INCONSISTENCY_EVENT_NOTIFICATION = 0x10;
constexpr std::uint8_t RAID1_WRITE_BUFFERING = 0x40;
// This bit has the reverse sense of its neighbours: set means the feature is off, so the published
// flag is true when the bit is clear.
constexpr std::uint8_t REQUEST_COALESCING_OFF = 0x80;
// bDriveConfigurationFlags.
constexpr std::uint8_t DRIVE_WRITE_CACHE_ON = 0x01;
constexpr std::uint8_t FAIL_DRIVES_WITH_RERAV_ERRORS = 0x40;
constexpr std::uint8_t PREDICTIVE_SPARE_REBUILD = 0x80;
// Identify: bMoreControllerFlags, and bits of dwYetMoreControllerFlags.
constexpr std::uint8_t DRIVE_WRITE_CACHE_SUPPORTED = 0x20;
// The names ending in _BIT are positions for memberBit, while the byte constants are masks.
// Passing one where the other is expected still compiles but tests the wrong bit.
constexpr unsigned DRIVE_WRITE_CACHE_SUPPRESSED_BIT = 14;
constexpr unsigned BOOT_VOLUMES_BIT = 28;
constexpr std::uint16_t QUEUE_DEPTH_AUTOMATIC = 0xFFFF;

// Bits of dwEvenMoreControllerFlags.
constexpr unsigned INCONSISTENCY_EVENT_CONTROL_BIT = 4;
constexpr unsigned RAID1_WRITE_BUFFERING_BIT = 5;
constexpr unsigned CONFIGURING_RAID1_WRITE_BUFFERING_BIT = 6;
constexpr unsigned GASGAUGE_BIT = 12;
constexpr unsigned SPLITCACHE_BIT = 13;
constexpr unsigned AUTHENTICATION_BIT = 14;
constexpr unsigned PREDICTIVE_SPARE_REBUILD_BIT = 15;
constexpr std::size_t EVEN_MORE_FLAGS = offsetof(IDENTIFY_CONTROLLER, dwEvenMoreControllerFlags);
constexpr std::size_t YET_MORE_FLAGS = offsetof(IDENTIFY_CONTROLLER, dwYetMoreControllerFlags);

// Lookup is by exact code, without rounding: 16 finds its text, while 3 or 64 finds nothing and
// ends as the empty text.
const std::map<std::uint16_t, const char*> QUEUE_DEPTHS = {
    {2, Names::ATTR_VALUE_QUEUE_DEPTH_2},   {4, Names::ATTR_VALUE_QUEUE_DEPTH_4},
    {8, Names::ATTR_VALUE_QUEUE_DEPTH_8},   {16, Names::ATTR_VALUE_QUEUE_DEPTH_16},
    {32, Names::ATTR_VALUE_QUEUE_DEPTH_32}, {QUEUE_DEPTH_AUTOMATIC, Names::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC},
};

const char* queueDepth(std::uint16_t count, std::uint16_t code)
{
    // With no logical drives the reply's code is ignored, even when it is one the table knows.
    if (count == 0)
        return Names::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC;
    const auto found = QUEUE_DEPTHS.find(code);
    return found == QUEUE_DEPTHS.end() ? "" : found->second;
}

bool isVODSupported(const Core::Device& device)
{
    // Reads the flag from the device, not from the reply, so the answer depends on an earlier
    // publishing step having set it.
    return Publish::hasPrivateFlag(device, Names::FLAG_VOD_SUPPORTED);
}

void publishVODSettings(Core::Device& device, std::uint16_t count, const ReplyFields& parameters)
{
    const std::uint8_t configuration = parameters.byte(offsetof(CONTROLLER_PARAMETERS, bControllerConfigurationFlags));
    // A zero state byte means sorting is on. With no logical drives the default is true here,
    // whereas the two configuration flags below default to false.
    Publish::flag(device, Names::FLAG_ELEVATOR_SORT,
                  count == 0 || parameters.byte(offsetof(CONTROLLER_PARAMETERS, bElevatorState)) == 0);
    Publish::text(device, Names::ATTR_NAME_QUEUE_DEPTH,
                  queueDepth(count, parameters.word(offsetof(CONTROLLER_PARAMETERS, wQueueDepth))));
    Publish::flag(device, Names::FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION,
                  count != 0 && (configuration & DEGRADED_PERFORMANCE_OPTIMIZATION) != 0);
    Publish::flag(device, Names::FLAG_INCONSISTENCY_REPAIR_POLICY, count != 0 && (configuration & INCONSISTENCY_REPAIR) != 0);
}

void publishDriveWriteCache(Core::Device& device, std::uint16_t count, const ReplyFields& identify,
                            const ReplyFields& parameters, const Common::string& productId)
{
    // Returns before anything is published or withdrawn, so an attribute already on a remote
    // device is left as it was.
    if (device.HasAttributeAndIs(Names::ATTR_NAME_LOCATION, Names::ATTR_VALUE_LOCATION_REMOTE))
        return;
    // The suppress bit wins over the support bit: with both set, the cache setting is not offered.
    const bool offered = !identify.memberBit(YET_MORE_FLAGS, DRIVE_WRITE_CACHE_SUPPRESSED_BIT) &&
                         identify.bit(offsetof(IDENTIFY_CONTROLLER, bMoreControllerFlags), DRIVE_WRITE_CACHE_SUPPORTED);
    // This one product id gets the setting even when the identify reply does not offer it or
    // suppresses it.
    if (!offered && !(productId == Interface::HardwareSettings::LORN_VESKA_PRODUCT_ID))
        return;
    Publish::flag(device, Config::FLAG_DRIVE_WRITE_CACHE,
                  count != 0 && parameters.bit(offsetof(CONTROLLER_PARAMETERS, bDriveConfigurationFlags), DRIVE_WRITE_CACHE_ON));
}

void publishFirmwareFeatures(Core::Device& device, const ReplyFields& identify, const ReplyFields& parameters)
{
    const std::uint8_t configuration = parameters.byte(offsetof(CONTROLLER_PARAMETERS, bControllerConfigurationFlags));
    const std::uint8_t drives = parameters.byte(offsetof(CONTROLLER_PARAMETERS, bDriveConfigurationFlags));
    const auto feature = [&](unsigned bit) { return identify.memberBit(EVEN_MORE_FLAGS, bit); };
    // Withdrawn first because the event notification and the RAID1 write buffering are published
    // below only when their feature bit is set. Without this step a device read again after the
    // bit went away would keep the old setting.
    Publish::unpublish(device, {Names::ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION,
                                Names::ATTR_NAME_RAID1_WRITE_BUFFERING, Names::ATTR_NAME_FIRMWARE_REQUEST_COALESCING});
    Publish::privateFlag(device, Names::FLAG_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL,
                         feature(INCONSISTENCY_EVENT_CONTROL_BIT));
    // The private flag above tells in both cases whether the control exists; the setting itself
    // appears only when it does.
    if (feature(INCONSISTENCY_EVENT_CONTROL_BIT))
        Publish::flag(device, Names::FLAG_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION,
                      (configuration & INCONSISTENCY_EVENT_NOTIFICATION) != 0);
    // Needs no feature bit, so it is published for every reply. A configuration byte of 0x80 gives
    // false, 0x00 gives true.
    Publish::flag(device, Names::FLAG_FIRMWARE_REQUEST_COALESCING, (configuration & REQUEST_COALESCING_OFF) == 0);
    Publish::privateFlag(device, Names::FLAG_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING, feature(RAID1_WRITE_BUFFERING_BIT));
    Publish::privateFlag(device, Names::FLAG_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING,
                         feature(CONFIGURING_RAID1_WRITE_BUFFERING_BIT));
    // Depends on bit 5 alone. Bit 6 only reports whether the setting can be changed, so a device
    // may show the buffering state without being configurable.
    if (feature(RAID1_WRITE_BUFFERING_BIT))
        Publish::flag(device, Names::FLAG_RAID1_WRITE_BUFFERING, (configuration & RAID1_WRITE_BUFFERING) != 0);
    Publish::privateFlag(device, Names::FLAG_HAS_SPLITCACHE, feature(SPLITCACHE_BIT));
    Publish::privateFlag(device, Names::FLAG_PREDICTIVE_SPARE_REBUILD_SUPPORTED, feature(PREDICTIVE_SPARE_REBUILD_BIT));
    Publish::flag(device, Names::FLAG_FAIL_DRIVES_WITH_RERAV_ERRORS, (drives & FAIL_DRIVES_WITH_RERAV_ERRORS) != 0);
    // Without the feature bit the drive flag is left out, not published as false, so its absence
    // means the firmware does not offer it.
    if (feature(PREDICTIVE_SPARE_REBUILD_BIT))
        Publish::privateFlag(device, Names::FLAG_PREDICTIVE_SPARE_REBUILD, (drives & PREDICTIVE_SPARE_REBUILD) != 0);
}

void publishBootVolumes(Core::Device& device, const ReplyFields& identify, const ReplyFields& parameters)
{
    // This is the bit from which publishCapabilities publishes FLAG_BOOT_VOLUME_SUPPORTED, so the
    // two LUN texts go with that flag.
    if (!identify.memberBit(YET_MORE_FLAGS, BOOT_VOLUMES_BIT))
        return;
    constexpr std::size_t PRIMARY = offsetof(CONTROLLER_PARAMETERS, sPrimaryBootLUN);
    constexpr std::size_t SECONDARY = offsetof(CONTROLLER_PARAMETERS, sSecondaryBootLUN);
    // The size comes from the primary field and serves the secondary one as well, so both fields
    // must keep the same length.
    constexpr int LUN_BYTES = sizeof(CONTROLLER_PARAMETERS::sPrimaryBootLUN);
    // The empty separator gives one unbroken run of digits, two for each byte of the LUN. A null
    // pointer from at would become the empty text in formatHexBytes.
    Publish::text(device, Names::ATTR_NAME_BOOT_VOLUME_PRIMARY, formatHexBytes(parameters.at(PRIMARY, LUN_BYTES), LUN_BYTES, ""));
    Publish::text(device, Names::ATTR_NAME_BOOT_VOLUME_SECONDARY,
                  formatHexBytes(parameters.at(SECONDARY, LUN_BYTES), LUN_BYTES, ""));
}

} // namespace

Common::string formatHexBytes(const std::uint8_t* bytes, int count, const Common::string& separator)
{
    // Keeps a null pointer from reaching the conversion, whatever the count. For valid input, the
    // bytes 0x0A and 0xFF with the separator ":" give "0A:FF".
    if (bytes == nullptr)
        return Common::string();
    return Common::string(Common::bytesToHexString(bytes, count, separator.c_str()).c_str());
}

void publishControllerParameterAttributes(Core::Device& device, const CommandBuffer& identify,
                                          const CommandBuffer& parameters, const Common::string& productId)
{
    const ReplyFields identifyFields(identify);
    const ReplyFields fields(parameters);
    // The count comes from the identify reply, although most of the values it governs come from
    // the parameters reply; both buffers should therefore describe the same controller.
    const std::uint16_t count = configuredLogicalDriveCount(identifyFields);
    Publish::decimal(device, Names::ATTR_NAME_POST_PROMPT_TIMEOUT, fields.byte(offsetof(CONTROLLER_PARAMETERS, bPOSTPromptTimeout)));
    Publish::text(device, Names::ATTR_NAME_EXPAND_PRIORITY,
                  Schema::ArrayController::decodeExpandPriority(count, fields.byte(offsetof(CONTROLLER_PARAMETERS, bExpandPriority))));
    Publish::text(device, Names::ATTR_NAME_REBUILD_PRIORITY,
                  Schema::ArrayController::decodeRebuildPriority(count, fields.byte(offsetof(CONTROLLER_PARAMETERS, bRebuildPriority))));
    // When support is missing the four VOD settings are skipped, not withdrawn.
    if (isVODSupported(device))
        publishVODSettings(device, count, fields);
    publishDriveWriteCache(device, count, identifyFields, fields, productId);
    publishFirmwareFeatures(device, identifyFields, fields);
    publishBootVolumes(device, identifyFields, fields);
}

void publishDriveReportFeatures(Core::Device& device, const CommandBuffer& identify)
{
    const ReplyFields fields(identify);
    // Both flags are published with either value, so a clear bit gives an explicit false.
    Publish::privateFlag(device, Names::FLAG_GASGAUGE_SUPPORTED, fields.memberBit(EVEN_MORE_FLAGS, GASGAUGE_BIT));
    Publish::privateFlag(device, Names::FLAG_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT, fields.memberBit(EVEN_MORE_FLAGS, AUTHENTICATION_BIT));
}

void publishMNPDelay(Core::Device& device, const CommandBuffer& identify, const CommandBuffer& mnpStatus)
{
    // Withdrawn before the support check, so a device without VOD support ends up with no delay
    // instead of one from an earlier read.
    device.UnpublishAttribute(Names::ATTR_NAME_MNP_DELAY);
    if (!isVODSupported(device))
        return;
    const std::uint16_t count = configuredLogicalDriveCount(ReplyFields(identify));
    // With no logical drives the default is used and the status reply is not read at all.
    Publish::decimal(device, Names::ATTR_NAME_MNP_DELAY,
                     count == 0 ? ReadArrayControllerInfo::MNP_DEFAULT
                                : ReplyFields(mnpStatus).word(offsetof(MNP_STATUS, wMNPDelay)));
}

} // namespace Operations
