#include "diagnostics/ControllerParametersDump.h"

#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "commands/PayloadByteOrder.h"
#include "commands/TolkTraits.h"
#include "diagnostics/DumpDecorations.h"
#include "diagnostics/StructureDump.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/records/CommandErrorRecord.h"
#include "interface/ControllerDumpNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <optional>
#include <span>

namespace Diagnostics {

namespace {

namespace Severity = Interface::DiagnosticMod::AttributeComposite;
namespace Flags = Interface::DiagnosticMod::ArrayController;
namespace Settings = Interface::StorageMod::ArrayController;

constexpr const char STRUCTURE_NAME[] = "CONTROLLER_PARAMETERS";

// IDENTIFY_CONTROLLER: the configured logical drives, the byte's value 0xFF sending the reader
// to the 16-bit count.
constexpr std::size_t CONFIGURED_LOGICAL_DRIVES = 0;
constexpr std::size_t EXTENDED_LOGICAL_UNIT_COUNT = 154;
constexpr std::uint8_t COUNT_IN_EXTENDED_FIELD = 0xFF;

constexpr std::size_t CONFIGURATION_FLAGS = offsetof(CONTROLLER_PARAMETERS, bControllerConfigurationFlags);
constexpr std::size_t ELEVATOR_STATE = offsetof(CONTROLLER_PARAMETERS, bElevatorState);
constexpr std::size_t FORCED_TRANSFER_MODE = offsetof(CONTROLLER_PARAMETERS, bForcedTransferMode);
constexpr std::size_t FORCED_TRANSFER_WIDTH = offsetof(CONTROLLER_PARAMETERS, bForcedTransferWidth);
constexpr std::size_t REBUILD_PRIORITY = offsetof(CONTROLLER_PARAMETERS, bRebuildPriority);
constexpr std::size_t EXPAND_PRIORITY = offsetof(CONTROLLER_PARAMETERS, bExpandPriority);
constexpr std::size_t AUTOMATIC_DRIVE_SLAMMING = offsetof(CONTROLLER_PARAMETERS, bAutomaticDriveSlamming);
constexpr std::size_t PATH_SELECTION_METHOD = offsetof(CONTROLLER_PARAMETERS, bDevicePathSelectionMethod);
constexpr std::size_t DRIVE_CONFIGURATION_FLAGS = offsetof(CONTROLLER_PARAMETERS, bDriveConfigurationFlags);
constexpr std::size_t PASSWORD = offsetof(CONTROLLER_PARAMETERS, sPEMBAPassword);
constexpr std::size_t PASSWORD_LENGTH = sizeof(CONTROLLER_PARAMETERS::sPEMBAPassword);

// Transfer modes and widths other than the automatic ones are worth a note.
constexpr std::uint8_t AUTOMATIC_TRANSFER_MODES[] = {0, 2};
constexpr std::uint8_t AUTOMATIC_TRANSFER_WIDTH = 0;

// One bit of a flag byte: what it means when set and, for a two-valued bit, when clear (a
// one-valued bit, whose clear value is null, publishes nothing when clear). Only a set bit
// carries the severity.
struct SettingBit {
    std::uint8_t mask;
    const char* attribute;
    const char* whenSet;
    const char* whenClear;
    const char* severityWhenSet = nullptr;
};

constexpr SettingBit CONFIGURATION_BITS[] = {
    {0x04, Flags::ATTR_NAME_CONTROLLER_CONFIGURATION_FLAG,
     Flags::ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_INCONSISTENCY_REPAIR_POLICY_ENABLED,
     Flags::ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_INCONSISTENCY_REPAIR_POLICY_DISABLED},
    {0x08, Flags::ATTR_NAME_CONTROLLER_CONFIGURATION_FLAG,
     Flags::ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED,
     Flags::ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED},
};

constexpr SettingBit SLAMMING_BITS[] = {
    {0x01, Flags::ATTR_NAME_AUTOMATIC_DRIVE_SLAMMING, Flags::ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_ENABLED,
     Flags::ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_DISABLED, Severity::ATTR_VALUE_STATUS_WARNING},
};

// A set bit 2 or 3 means that the skipping is disabled.
constexpr SettingBit DRIVE_CONFIGURATION_BITS[] = {
    {0x01, Flags::ATTR_NAME_DRIVE_CONFIGURATION_FLAG, Flags::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DRIVE_WRITE_CACHE_ENABLED,
     Flags::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DRIVE_WRITE_CACHE_DISABLED, Severity::ATTR_VALUE_STATUS_WARNING},
    {0x02, Flags::ATTR_NAME_DRIVE_CONFIGURATION_FLAG, Flags::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_PEMBA_POST_PROMPT_DISABLED,
     nullptr},
    {0x04, Flags::ATTR_NAME_DRIVE_CONFIGURATION_FLAG,
     Flags::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_EXPANSION_DISABLED,
     Flags::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_EXPANSION_ENABLED},
    {0x08, Flags::ATTR_NAME_DRIVE_CONFIGURATION_FLAG,
     Flags::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_REBUILD_DISABLED,
     Flags::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_REBUILD_ENABLED},
    {0x10, Flags::ATTR_NAME_DRIVE_CONFIGURATION_FLAG,
     Flags::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIPPING_READ_BUT_NEVER_WRITTEN_REGIONS, nullptr},
    {0x20, Flags::ATTR_NAME_DRIVE_CONFIGURATION_FLAG,
     Flags::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DISABLE_FIRMWARE_ENABLEMENT_OF_DRIVE_WRITE_CACHE, nullptr},
};

template <class Command>
std::uint8_t byteAt(Command& command, std::size_t offset)
{
    return offset < command.size() ? command.data()[offset] : 0;
}

// The logical drives configured on the controller; none when the identify read failed, so
// that nothing is decoded from a rejected reply.
std::optional<std::uint16_t> configuredLogicalDrives(TOLKDevice& device)
{
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (!readWholeStructure(identify, device)) {
        return std::nullopt;
    }
    const std::uint8_t count = byteAt(identify, CONFIGURED_LOGICAL_DRIVES);
    if (count != COUNT_IN_EXTENDED_FIELD) {
        return count;
    }
    std::uint16_t extended = 0;
    if (EXTENDED_LOGICAL_UNIT_COUNT + sizeof extended <= identify.size()) {
        std::memcpy(&extended, identify.data() + EXTENDED_LOGICAL_UNIT_COUNT, sizeof extended);
    }
    return hostToLittleEndian16(extended);
}

// Clears the password's characters in the reply before anything is published from it, so
// that no record (not even a raw byte dump of the reply) can hold them.
template <class Command>
void wipePassword(Command& command)
{
    if (PASSWORD + PASSWORD_LENGTH <= command.size()) {
        std::memset(command.data() + PASSWORD, 0, PASSWORD_LENGTH);
    }
}

void attachSettingBits(const DumpRecord& structure, const char* memberName, std::uint8_t field,
                       std::span<const SettingBit> bits)
{
    for (const SettingBit& bit : bits) {
        const bool set = (field & bit.mask) != 0;
        if (!set && bit.whenClear == nullptr) {
            continue;
        }
        const auto position = static_cast<std::uint8_t>(std::countr_zero(bit.mask));
        const DumpRecord entry = makeBitEntry(position, metaValue(bit.attribute, set ? bit.whenSet : bit.whenClear),
                                              set ? bit.severityWhenSet : nullptr);
        findStructureMember(structure, memberName)->PublishAttributeComposite(entry);
    }
}

bool isAutomaticTransferMode(std::uint8_t mode)
{
    for (const std::uint8_t automatic : AUTOMATIC_TRANSFER_MODES) {
        if (mode == automatic) {
            return true;
        }
    }
    return false;
}

// The settings whose meaning depends on the logical drives configured: left plain when the
// count could not be read. With no logical drive configured, sorting counts as enabled
// whatever the byte says.
template <class Command>
void decorateCountedSettings(const DumpRecord& structure, Command& page, std::optional<std::uint16_t> configured)
{
    using Schema::ArrayController;
    if (!configured) {
        return;
    }
    const bool sortingDisabled = *configured != 0 && byteAt(page, ELEVATOR_STATE) != 0;
    decorateMetaValue(structure, "bElevatorState",
                      metaValue(Settings::ATTR_NAME_ELEVATOR_SORT, sortingDisabled
                                                                       ? Settings::ATTR_VALUE_ELEVATOR_SORT_DISABLED
                                                                       : Settings::ATTR_VALUE_ELEVATOR_SORT_ENABLED));
    decorateMetaValue(structure, "bRebuildPriority",
                      metaValue(Settings::ATTR_NAME_REBUILD_PRIORITY,
                                ArrayController::decodeRebuildPriority(*configured, byteAt(page, REBUILD_PRIORITY))));
    decorateMetaValue(structure, "bExpandPriority",
                      metaValue(Settings::ATTR_NAME_EXPAND_PRIORITY,
                                ArrayController::decodeExpandPriority(*configured, byteAt(page, EXPAND_PRIORITY))));
}

template <class Command>
void decorateParameters(const DumpRecord& structure, Command& page, std::optional<std::uint16_t> configured)
{
    using Schema::ArrayController;
    attachSettingBits(structure, "bControllerConfigurationFlags", byteAt(page, CONFIGURATION_FLAGS),
                      CONFIGURATION_BITS);

    decorateCountedSettings(structure, page, configured);

    const std::uint8_t mode = byteAt(page, FORCED_TRANSFER_MODE);
    decorateMetaValue(structure, "bForcedTransferMode",
                      metaValue(Settings::ATTR_NAME_FORCED_TRANSFER_MODE, ArrayController::decodeForcedTransferMode(mode)),
                      isAutomaticTransferMode(mode) ? nullptr : Severity::ATTR_VALUE_STATUS_INFORMATIONAL);

    const std::uint8_t width = byteAt(page, FORCED_TRANSFER_WIDTH);
    decorateMetaValue(structure, "bForcedTransferWidth",
                      metaValue(Settings::ATTR_NAME_FORCED_TRANSFER_WIDTH, ArrayController::decodeForcedTransferWidth(width)),
                      width == AUTOMATIC_TRANSFER_WIDTH ? nullptr : Severity::ATTR_VALUE_STATUS_INFORMATIONAL);

    attachSettingBits(structure, "bAutomaticDriveSlamming", byteAt(page, AUTOMATIC_DRIVE_SLAMMING), SLAMMING_BITS);

    decorateMetaValue(structure, "bDevicePathSelectionMethod",
                      metaValue(Settings::ATTR_NAME_DEVICE_PATH_SELECTION_METHOD,
                                ArrayController::decodeDevicePathSelectionMethod(byteAt(page, PATH_SELECTION_METHOD))));

    attachSettingBits(structure, "bDriveConfigurationFlags", byteAt(page, DRIVE_CONFIGURATION_FLAGS),
                      DRIVE_CONFIGURATION_BITS);
}

} // namespace

void dumpControllerParameters(TOLKDevice& device, const DumpRecord& parent)
{
    const std::optional<std::uint16_t> configuredDrives = configuredLogicalDrives(device);
    SenseControllerCommand<SenseControllerParametersTrait> page;
    if (!readWholeStructure(page, device)) {
        Operations::publishCommandError(page, STRUCTURE_NAME, parent, nullptr);
        return;
    }
    wipePassword(page);
    const DumpRecord structure = appendStructureRecord(parent, STRUCTURE_NAME);
    publishStructureMember(STRUCTURE_NAME, page.data(), page.size(), structure);
    decorateParameters(structure, page, configuredDrives);
}

} // namespace Diagnostics
