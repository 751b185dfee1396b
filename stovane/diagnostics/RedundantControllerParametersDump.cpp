#include "diagnostics/RedundantControllerParametersDump.h"

#include "commands/ControllerCommand.h"
#include "commands/PayloadByteOrder.h"
#include "commands/TolkTraits.h"
#include "diagnostics/DumpDecorations.h"
#include "diagnostics/DumpedDevice.h"
#include "diagnostics/StructureDump.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/records/DeviceAssociations.h"
#include "diagnostics/records/ValueFormatters.h"
#include "interface/ControllerReadNames.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"

#include <cstring>
#include <string>
#include <vector>

namespace Diagnostics {

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
namespace System = Interface::StorageMod::StorageSystem;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Diagnostic = Interface::DiagnosticMod::ArrayController;

constexpr const char STRUCTURE[] = "REDUNDANT_CONTROLLER_PARAMETERS";

namespace Offset {
constexpr std::size_t SUPPORTED_MODES = 0;
constexpr std::size_t CURRENT_MODE = 1;
constexpr std::size_t STATUS = 2;
constexpr std::size_t FAILURE_REASON = 3;
constexpr std::size_t SLOT_CONTROL = 8;
constexpr std::size_t MORE_SLOT_CONTROL = 114;
} // namespace Offset

constexpr std::uint8_t ASYMMETRICAL_ACTIVE_ACTIVE = 0x08;
constexpr std::uint8_t ACTIVE_ACTIVE_FLAGS = 0x80;

constexpr FlagBit SUPPORTED_MODES[] = {
    {0x01, System::ATTR_NAME_REDUNDANCY_MODES_SUPPORTED, System::ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_ACTIVE_STANDBY},
    {0x02, System::ATTR_NAME_REDUNDANCY_MODES_SUPPORTED,
     System::ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_PRIMARY_SECONDARY},
    {0x04, System::ATTR_NAME_REDUNDANCY_MODES_SUPPORTED, Controller::ATTR_VALUE_SUPPORTS_DISABLE_OTHER_CONTROLLER_TRUE},
    {0x08, System::ATTR_NAME_REDUNDANCY_MODES_SUPPORTED,
     System::ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_ASYMMETRICAL_ACTIVE_ACTIVE},
    {0x10, System::ATTR_NAME_REDUNDANCY_MODES_SUPPORTED,
     System::ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_SYMMETRICAL_ACTIVE_ACTIVE},
};

constexpr FlagBit CURRENT_MODE[] = {
    {0x01, System::ATTR_NAME_REDUNDANCY_MODE, System::ATTR_VALUE_REDUNDANCY_MODE_ACTIVE_STANDBY},
    {0x02, System::ATTR_NAME_REDUNDANCY_MODE, System::ATTR_VALUE_REDUNDANCY_MODE_PRIMARY_SECONDARY},
    {0x08, System::ATTR_NAME_REDUNDANCY_MODE, System::ATTR_VALUE_REDUNDANCY_MODE_ASYMMETRICAL_ACTIVE_ACTIVE},
};

constexpr TwoWayBit LOCATION[] = {
    {0x01, Diagnostic::ATTR_NAME_CONTROLLER_STATUS, Diagnostic::ATTR_VALUE_CONTROLLER_STATUS_LOCATION_INTERNAL,
     Diagnostic::ATTR_VALUE_CONTROLLER_STATUS_LOCATION_EXTERNAL},
};

constexpr FlagBit CONTROLLER_STATUS[] = {
    {0x02, Diagnostic::ATTR_NAME_CONTROLLER_STATUS, Diagnostic::ATTR_VALUE_CONTROLLER_STATUS_REDUNDANT_CONTROLLER_DETECTED},
    {0x04, Diagnostic::ATTR_NAME_CONTROLLER_STATUS, Diagnostic::ATTR_VALUE_CONTROLLER_STATUS_PREFERRED},
    {0x08, Diagnostic::ATTR_NAME_CONTROLLER_STATUS,
     Diagnostic::ATTR_VALUE_CONTROLLER_STATUS_REALLY_ASYMMETRICAL_ACTIVE_ACTIVE},
};

constexpr TwoWayBit SLOT_CONTROL[] = {
    {0x01, Diagnostic::ATTR_NAME_SLOT_CONTROL_FLAG, Diagnostic::ATTR_VALUE_SLOT_CONTROL_FLAG_SLOT_1_CONTROLLER,
     Diagnostic::ATTR_VALUE_SLOT_CONTROL_FLAG_SLOT_0_CONTROLLER},
    {0x02, Diagnostic::ATTR_NAME_SLOT_CONTROL_FLAG,
     Diagnostic::ATTR_VALUE_SLOT_CONTROL_FLAG_SLOT_1_CONTROLLER_PREFERRED_AT_POWER,
     Diagnostic::ATTR_VALUE_SLOT_CONTROL_FLAG_SLOT_0_CONTROLLER_PREFERRED_AT_POWER},
};

constexpr TwoWayBit ACTIVE_ACTIVE_SLOT_CONTROL[] = {
    {0x80, Diagnostic::ATTR_NAME_SLOT_CONTROL_FLAG, Diagnostic::ATTR_VALUE_SLOT_CONTROL_ACTIVE_ACTIVE_FLAGS_ENABLED,
     Diagnostic::ATTR_VALUE_SLOT_CONTROL_ACTIVE_ACTIVE_FLAGS_DISABLED},
};

constexpr TwoWayBit MORE_SLOT_CONTROL[] = {
    {0x0001, Diagnostic::ATTR_NAME_SLOT_CONTROL_FLAG,
     Diagnostic::ATTR_VALUE_SLOT_CONTROL_FLAG_ASYMMETRIC_CHANGES_EXPLICIT,
     Diagnostic::ATTR_VALUE_SLOT_CONTROL_FLAG_ASYMMETRIC_CHANGES_IMPLICIT},
    {0x0002, Diagnostic::ATTR_NAME_SLOT_CONTROL_FLAG,
     Diagnostic::ATTR_VALUE_SLOT_CONTROL_FLAG_ASYMMETRIC_ACTIVE_ACTIVE_MODE_DISABLED,
     Diagnostic::ATTR_VALUE_SLOT_CONTROL_FLAG_ASYMMETRIC_ACTIVE_ACTIVE_MODE_ENABLED},
};

// One map of logical-drive ownership: its classic 32-bit member and the extended map that an
// offset word locates on a controller of more than 32 logical drives.
struct OwnershipMap {
    const char* classicMember;
    std::size_t classicOffset;
    std::size_t offsetWord;
    const char* extendedMember;
};

constexpr OwnershipMap OWNERSHIP_MAPS[] = {
    {"dwCurrentLunOwnership", 124, 136, "bExtendedCurrentLunOwnership"},
    {"dwPreferedLunOwnership", 128, 138, "bExtendedPreferedLunOwnership"},
};

std::uint32_t littleEndianAt(const std::uint8_t* reply, std::size_t offset, std::size_t width)
{
    std::uint32_t value = 0;
    for (std::size_t index = width; index-- > 0;) {
        value = value << 8 | reply[offset + index];
    }
    return value;
}

DumpRecord ownershipEntry(std::uint16_t driveNumber, bool slotOne)
{
    AttributeMap map;
    map[Names::ATTR_NAME_VALUE] = Core::AttributeValue(driveNumber);
    map[Names::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(makeLogicalDriveAssociation(driveNumber));
    map[Names::ATTR_NAME_META_VALUE] =
        Core::AttributeValue(metaValue(Controller::ATTR_NAME_IO_SLOT, slotOne ? "1" : "0"));
    return makeRecord(Names::ATTR_NAME_BIT_POSITION, map);
}

// One entry per existing logical drive among the map's bits (bit i of byte i / 8).
void attachOwnership(const DumpRecord& structure, const char* memberName, const std::uint8_t* bits,
                     std::uint32_t bitCount, const Common::CompoundAttributeValue& drives)
{
    for (std::uint32_t number = 0; number < bitCount; ++number) {
        if (!holdsNumber(drives, number)) {
            continue;
        }
        const bool set = (bits[number / 8] >> (number % 8) & 1) != 0;
        findStructureMember(structure, memberName)
            ->PublishAttributeComposite(ownershipEntry(static_cast<std::uint16_t>(number), set));
    }
}

// An extended map reaching past the reply, or at offset 0 (absent), is left out.
void attachExtendedOwnership(const DumpRecord& structure, const std::uint8_t* reply, std::uint32_t delivered,
                             std::uint16_t logicalDrives, const OwnershipMap& map,
                             const Common::CompoundAttributeValue& drives)
{
    const std::uint32_t bytes = (logicalDrives + 7u) / 8u;
    const auto offset = static_cast<std::uint16_t>(littleEndianAt(reply, map.offsetWord, 2));
    if (offset == 0 || offset + bytes > delivered) {
        return;
    }
    const std::vector<std::uint8_t> copy(reply + offset, reply + offset + bytes);
    appendExplicitMember(structure, "BYTE []", bytes * 8, Core::AttributeValue(offset), map.extendedMember,
                         formatByteArray(copy.data(), &bytes));
    attachOwnership(structure, map.extendedMember, copy.data(), bytes * 8, drives);
}

void attachLogicalDriveOwnership(const DumpRecord& structure, const std::uint8_t* reply, std::uint32_t delivered,
                                 std::uint16_t logicalDrives, const Common::CompoundAttributeValue& drives)
{
    for (const OwnershipMap& map : OWNERSHIP_MAPS) {
        std::uint8_t classic[4];
        std::memcpy(classic, reply + map.classicOffset, sizeof classic);
        attachOwnership(structure, map.classicMember, classic, 32, drives);
    }
    if (logicalDrives <= TOLKDevice::LOGICAL_DRIVE_THRESHOLD) {
        return;
    }
    for (const OwnershipMap& map : OWNERSHIP_MAPS) {
        attachExtendedOwnership(structure, reply, delivered, logicalDrives, map, drives);
    }
}

void attachModesAndStatus(const DumpRecord& structure, const std::uint8_t* reply)
{
    attachFlagBits(structure, "bSupportedControllerModes", reply[Offset::SUPPORTED_MODES], SUPPORTED_MODES);
    const std::uint8_t mode = reply[Offset::CURRENT_MODE];
    if (mode == 0) {
        decorateMetaValue(structure, "bCurrentControllerMode",
                          metaValue(System::ATTR_NAME_REDUNDANCY_MODE, System::ATTR_VALUE_REDUNDANCY_MODE_NOT_REDUNDANT));
        return;
    }
    attachFlagBits(structure, "bCurrentControllerMode", mode, CURRENT_MODE);
    attachTwoWayBits(structure, "bControllerStatus", reply[Offset::STATUS], LOCATION);
    attachFlagBits(structure, "bControllerStatus", reply[Offset::STATUS], CONTROLLER_STATUS);
}

void attachFailureAndSlots(const DumpRecord& structure, const std::uint8_t* reply)
{
    if (const std::uint8_t reason = reply[Offset::FAILURE_REASON]; reason != 0) {
        decorateMetaValue(structure, "bRedundantFailureReason",
                          metaValue(Controller::ATTR_NAME_REDUNDANCY_STATE,
                                    Schema::ArrayController::decodeRedundancyState(reason)),
                          Names::ATTR_VALUE_STATUS_CRITICAL);
    }
    const std::uint8_t slotControl = reply[Offset::SLOT_CONTROL];
    attachTwoWayBits(structure, "bSlotControlFlags", slotControl, SLOT_CONTROL);
    if ((reply[Offset::SUPPORTED_MODES] & ASYMMETRICAL_ACTIVE_ACTIVE) == 0) {
        return;
    }
    attachTwoWayBits(structure, "bSlotControlFlags", slotControl, ACTIVE_ACTIVE_SLOT_CONTROL);
    if ((slotControl & ACTIVE_ACTIVE_FLAGS) != 0) {
        attachTwoWayBits(structure, "wMoreSlotControlFlags", littleEndianAt(reply, Offset::MORE_SLOT_CONTROL, 2),
                         MORE_SLOT_CONTROL);
    }
}

} // namespace

void dumpRedundantControllerParameters(TOLKDevice& device, const DumpRecord& parent)
{
    const Common::CompoundAttributeValue drives = logicalDriveNumbersBelow(owningControllerOf(device));
    SenseControllerCommand<SenseRedundantParameterTrait> command;
    const DumpRecord structure = dumpStructure(command, device, STRUCTURE, parent);
    if (!structure) {
        return;
    }
    const std::uint8_t* reply = command.data();
    attachModesAndStatus(structure, reply);
    attachFailureAndSlots(structure, reply);
    if ((reply[Offset::CURRENT_MODE] & ASYMMETRICAL_ACTIVE_ACTIVE) != 0) {
        attachLogicalDriveOwnership(structure, reply, command.size(), device.getMaxLogicalDrives(), drives);
    }
}

} // namespace Diagnostics
