#include <algorithm>
#include <cstddef>

#include "payload_layouts/ControllerLayouts.h"
#include "interface/ControllerReadNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/ControllerFeatureFlags.h"
#include "operations/controller_info/GatedIdentifyBlocks.h"
#include "operations/controller_info/IdentifyControllerRules.h"
#include "operations/controller_info/ReadArrayControllerInfo.h"
#include "schema/OwningController.h"

// The identify-controller mapper: the numbers and texts of the reply, in the order of its
// sections, with the feature flags and gated blocks at their places.
namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;

constexpr unsigned MEGABYTE_TO_SIZE_UNITS_SHIFT = 11;
constexpr std::uint16_t SAS_DRIVES_PER_PORT = 256;
// The reply covers dwEvenMoreControllerFlags when its fixed part is longer than its offset.
constexpr std::uint32_t EXTENDED_FLAGS_END = offsetof(IDENTIFY_CONTROLLER, dwEvenMoreControllerFlags);
constexpr std::size_t COMPILE_STAMP = offsetof(IDENTIFY_CONTROLLER, sFirmwareCompileTimeStamp);
constexpr unsigned NVRAM_CHECKSUM_BITS = 0x03;

constexpr const char* NVRAM_CHECKSUM_STATES[] = {
    Names::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_OK,
    Names::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_NO_BOARD_ID,
    Names::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP,
    Names::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED,
};

struct DDFFVersion {
    const char* text;
    const char* value;
};

constexpr DDFFVersion DDFF_VERSIONS[] = {
    {"0101", Names::ATTR_VALUE_DDFF_VERSION_SAS_ONLY},
    {"0201", Names::ATTR_VALUE_DDFF_VERSION_SAS_ONLY},
    {"0102", Names::ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA},
    {"0202", Names::ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA},
};

bool isSpecialFirmwareFamily(const Schema::ArrayController& controller)
{
    const Common::string family = controller.GetPrivateValue(Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY).toString();
    return family == Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FELDSPORN ||
           family == Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE;
}

bool coversExtendedFlags(const ReplyFields& identify)
{
    return identify.dword(offsetof(IDENTIFY_CONTROLLER, dwYetMoreControllerFlags)) != 0 &&
           identify.dword(offsetof(IDENTIFY_CONTROLLER, dwFixedStructureLength)) > EXTENDED_FLAGS_END;
}

void refreshCapabilityFlags(Schema::ArrayController& controller, const CommandBuffer& identify)
{
    controller.setIdentifyFlags(recordOf<IDENTIFY_CONTROLLER>(identify));
}

void publishFullStripeSize(Schema::ArrayController& controller, const ReplyFields& identify)
{
    const std::uint32_t megabytes = identify.dword(offsetof(IDENTIFY_CONTROLLER, dwMaximumSafeFullStripeSizeMB));
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(controller.GetSharedPtr());
    if (megabytes == 0 || !owner)
        return;
    Publish::privateValue(*owner, Names::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE,
                          Common::Any(static_cast<std::uint64_t>(megabytes) << MEGABYTE_TO_SIZE_UNITS_SHIFT));
}

void publishDriveCounts(Schema::ArrayController& controller, const CommandBuffer& identify, const ReplyFields& fields)
{
    if (!controller.HasAttributeAndIs(Names::ATTR_NAME_LOCATION, Names::ATTR_VALUE_LOCATION_LOCAL))
        return;
    Publish::decimal(controller, Names::ATTR_NAME_LOGICAL_DRIVE_COUNT, configuredLogicalDriveCount(fields));
    Publish::decimal(controller, Names::ATTR_NAME_PHYSICAL_DRIVE_COUNT, physicalDriveCount(controller, identify));
}

Common::string hardwareRevision(const ReplyFields& identify)
{
    const auto revision = static_cast<char>(identify.byte(offsetof(IDENTIFY_CONTROLLER, cMarketingRevision)));
    if (revision >= 'A' && revision <= 'Z')
        return Common::string(revision);
    return Names::ATTR_VALUE_HARDWARE_REVISION_UNKNOWN;
}

void publishCompileStamp(Schema::ArrayController& controller, const ReplyFields& identify)
{
    const std::uint16_t extendedMap = identify.word(offsetof(IDENTIFY_CONTROLLER, wOffsetToExtendedDrivePresentMap));
    const std::uint8_t first = identify.byte(COMPILE_STAMP);
    if (extendedMap <= COMPILE_STAMP || first < 0x01 || first > 0x7F)
        return;
    Publish::text(controller, Names::ATTR_NAME_FIRMWARE_COMPILE_STAMP,
                  identify.text(COMPILE_STAMP, sizeof(IDENTIFY_CONTROLLER::sFirmwareCompileTimeStamp)));
}

void publishLimitsAndRevisions(Schema::ArrayController& controller, const ReplyFields& identify, bool sas)
{
    if (!sas)
        Publish::decimal(controller, Names::ATTR_NAME_PORTS, identify.byte(offsetof(IDENTIFY_CONTROLLER, bProtocolChipCount)));
    const std::uint16_t drivesPerArray = identify.word(offsetof(IDENTIFY_CONTROLLER, wMaximumPhysicalDrivesPerLogicalUnit));
    Publish::privateValue(controller, Names::ATTR_NAME_MAX_DRIVES_PER_ARRAY,
                          Common::Any(drivesPerArray != 0 ? drivesPerArray : controller.getMaxPhysicalDrives()));
    const std::uint16_t logicalVolumes = identify.word(offsetof(IDENTIFY_CONTROLLER, wMaximumLogicalDevicesSupported));
    Publish::privateValue(controller, Names::ATTR_NAME_MAX_LOGICAL_VOLUMES,
                          Common::Any(logicalVolumes != 0 ? logicalVolumes : controller.getMaxLogicalDrives()));
    const std::uint8_t drivesPerBus = identify.byte(offsetof(IDENTIFY_CONTROLLER, bDrivesPerBus));
    Publish::decimal(controller, Names::ATTR_NAME_DRIVES_PER_PORT, sas && drivesPerBus == 0 ? SAS_DRIVES_PER_PORT : drivesPerBus);
    if (const std::uint16_t build = identify.word(offsetof(IDENTIFY_CONTROLLER, wFirmwareBuildNumber)); build != 0)
        Publish::decimal(controller, Names::ATTR_NAME_FIRMWARE_BUILD, build);
    Publish::text(controller, Names::ATTR_NAME_HARDWARE_REVISION, hardwareRevision(identify));
    Publish::text(controller, Names::ATTR_NAME_INACTIVE_FIRMWARE_REVISION,
                  identify.text(offsetof(IDENTIFY_CONTROLLER, sROMInactiveRev), sizeof(IDENTIFY_CONTROLLER::sROMInactiveRev)));
    publishCompileStamp(controller, identify);
}

void publishNVRAMChecksum(Schema::ArrayController& controller, const ReplyFields& identify)
{
    const unsigned state = identify.byte(offsetof(IDENTIFY_CONTROLLER, dwEvenMoreControllerFlags)) & NVRAM_CHECKSUM_BITS;
    Publish::text(controller, Names::ATTR_NAME_NVRAM_CHECKSUM_STATUS, NVRAM_CHECKSUM_STATES[state]);
}

void publishRevisions(Schema::ArrayController& controller, const ReplyFields& identify)
{
    Publish::privateValue(controller, Names::ATTR_NAME_CPLD_REVISION,
                          Common::Any(identify.byte(offsetof(IDENTIFY_CONTROLLER, bCPLDRevision))));
    Publish::privateValue(controller, Names::ATTR_NAME_CPU_REVISION, Common::Any(identify.byte(offsetof(IDENTIFY_CONTROLLER, bCPURev))));
}

void publishDDFFVersion(Schema::ArrayController& controller, const ReplyFields& identify)
{
    const Common::string version = identify.text(offsetof(IDENTIFY_CONTROLLER, sDDFFVersion), sizeof(IDENTIFY_CONTROLLER::sDDFFVersion));
    for (const DDFFVersion& known : DDFF_VERSIONS) {
        if (version == known.text) {
            Publish::privateValue(controller, Names::ATTR_NAME_DDFF_VERSION, Common::Any(known.value));
            return;
        }
    }
}

} // namespace

void ReadArrayControllerInfo::publishIdentifyControllerAttributes(Schema::ArrayController& controller,
                                                                  const CommandBuffer& identify)
{
    namespace Flags = ControllerFeatureFlags;
    namespace Blocks = GatedIdentifyBlocks;
    const ReplyFields fields(identify);
    refreshCapabilityFlags(controller, identify);
    const bool sas = controller.isSASController() != 0;
    const bool specialFamily = isSpecialFirmwareFamily(controller);
    Flags::publishYpkMode(controller, fields);
    publishFullStripeSize(controller, fields);
    Flags::publishSwappedCable(controller, fields);
    Publish::direct(controller, Names::ATTR_NAME_CONTROLLER_MEMORY_SIZE,
                    Core::AttributeValue(static_cast<std::uint32_t>(fields.word(offsetof(IDENTIFY_CONTROLLER, wTotalAvailableMemorySize)))
                                         << MEGABYTE_TO_SIZE_UNITS_SHIFT));
    publishDriveCounts(controller, identify, fields);
    Flags::publishNoBatteryWriteCache(controller, fields);
    const bool hotplug = Blocks::publishFirmwareFamily(controller, fields, specialFamily);
    Blocks::publishEncryption(controller, fields);
    Blocks::publishSSDCache(controller, fields);
    Flags::publishCapabilities(controller, fields, sas, hotplug);
    Blocks::publishHBAMode(controller, fields);
    Flags::publishFeaturePairs(controller, fields, specialFamily);
    publishLimitsAndRevisions(controller, fields, sas);
    Flags::publishSplitCacheReadAllocationError(controller, fields);
    const bool extended = coversExtendedFlags(fields);
    if (extended)
        publishNVRAMChecksum(controller, fields);
    Flags::publishExtendedFlags(controller, fields, extended);
    Flags::publishVLQSupport(controller, fields);
    publishRevisions(controller, fields);
    Flags::publishDiagnosticMode(controller, fields);
    publishDDFFVersion(controller, fields);
}

} // namespace Operations
