#include "diagnostics/ControllerStatusDumps.h"

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "diagnostics/DumpedDevice.h"
#include "diagnostics/PerDriveFlags.h"
#include "diagnostics/StructureDump.h"
#include "interface/ControllerReadNames.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DiagnosticRecordNames.h"

#include <algorithm>
#include <cstring>

namespace Diagnostics {

namespace {

namespace Severity = Interface::DiagnosticMod::AttributeComposite;
namespace DriveNames = Interface::DiagnosticMod::PhysicalDrive;
namespace ControllerNames = Interface::StorageMod::ArrayController;

constexpr FlagBit VIOLATION_BITS[] = {
    {0x01, DriveNames::ATTR_NAME_THRESHOLD_VIOLATION_FLAG,
     DriveNames::ATTR_VALUE_THRESHOLD_VIOLATION_FLAG_EXCEEDED_SINCE_POWER, Severity::ATTR_VALUE_STATUS_WARNING},
    {0x02, DriveNames::ATTR_NAME_THRESHOLD_VIOLATION_FLAG,
     DriveNames::ATTR_VALUE_THRESHOLD_VIOLATION_FLAG_EXCEEDED_SINCE_FACTORY, Severity::ATTR_VALUE_STATUS_WARNING},
};

constexpr const char MAINTENANCE_FLAGS[] = "ATTR_NAME_MAINTENANCE_FLAGS";
constexpr FlagBit MAINTENANCE_BITS[] = {
    {0x01, MAINTENANCE_FLAGS, "ATTR_VALUE_MAINTENANCE_FLAGS_BLINKING"},
    {0x02, MAINTENANCE_FLAGS, "ATTR_VALUE_MAINTENANCE_FLAGS_POWER_SUPPLY_LOAD_TEST_A_RUNNING"},
    {0x04, MAINTENANCE_FLAGS, "ATTR_VALUE_MAINTENANCE_FLAGS_POWER_SUPPLY_LOAD_TEST_B_RUNNING"},
};

constexpr PerDriveFlagArray VIOLATION_FLAGS{"pbThresholdViolationFlags", 0, 256,
                                            "bExtendedThresholdViolationFlags", VIOLATION_BITS};
constexpr PerDriveFlagArray MAINTENANCE_FLAG_ARRAY{"pbMaintenanceFlags", 8, 264, "bExtendedMaintenanceFlags",
                                                   MAINTENANCE_BITS};

// A text member of the reply: its characters up to the first zero byte, which may lie past the
// member's own field but not past the reply.
Common::string replyText(const std::uint8_t* reply, std::uint32_t delivered, std::uint32_t offset)
{
    if (offset >= delivered) {
        return Common::string();
    }
    const auto* start = reinterpret_cast<const char*>(reply + offset);
    const std::size_t length = ::strnlen(start, delivered - offset);
    return Common::string(start, length);
}

template <class Command>
void dumpPerDriveFlags(TOLKDevice& device, const DumpRecord& parent, const char* structureName,
                       const PerDriveFlagArray& array)
{
    const std::uint16_t base = deviceNumberBase(owningControllerOf(device));
    Command command;
    const DumpRecord record = dumpStructure(command, device, structureName, parent);
    if (!record) {
        return;
    }
    publishPerDriveFlags(record, command.data(), command.size(), device.getMaxPhysicalDrives(), base, array);
}

} // namespace

void dumpMNPStatus(TOLKDevice& device, const DumpRecord& parent)
{
    SenseControllerCommand<SenseMNPStatusTrait> command;
    dumpStructure(command, device, "MNP_STATUS", parent);
}

void dumpSubsystemParameters(TOLKDevice& device, const DumpRecord& parent)
{
    SenseControllerCommand<SenseSubsystemInformationTrait> command;
    const DumpRecord record = dumpStructure(command, device, "SUBSYSTEM_PARAMETERS", parent);
    if (!record) {
        return;
    }
    decorateMetaValue(record, "sHBAFirmwareRev",
                      metaValue(ControllerNames::ATTR_NAME_QUOLVE_HBA_FIRMWARE_REV,
                                replyText(command.data(), command.size(), 1224)));
    decorateMetaValue(record, "sHBAModeOptionROMRev",
                      metaValue(ControllerNames::ATTR_NAME_QUOLVE_HBA_MODE_OPTION_ROM_REV,
                                replyText(command.data(), command.size(), 1240)));
}

void dumpSenseMNPViolations(TOLKDevice& device, const DumpRecord& parent)
{
    dumpPerDriveFlags<SenseControllerCommand<SenseMNPViolationsTrait>>(device, parent, "SENSE_MNP_VIOLATIONS",
                                                                       VIOLATION_FLAGS);
}

void dumpMaintenanceOperation(TOLKDevice& device, const DumpRecord& parent)
{
    dumpPerDriveFlags<SenseControllerCommand<SenseMaintenanceTrait>>(device, parent, "MAINTENANCE_OPERATION",
                                                                     MAINTENANCE_FLAG_ARRAY);
}

} // namespace Diagnostics
