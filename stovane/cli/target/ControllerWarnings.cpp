#include "cli/target/ControllerWarnings.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <string>

#include "cli/facade/DeviceDisplayNameLookup.h"
#include "cli/lineeditor/CmdLineProcessor.h"
#include "cli/lineeditor/TerminalText.h"
#include "cli/output/ErrorReporter.h"
#include "cli/target/ShellServices.h"
#include "common/List.h"
#include "core/AttributeValue.h"
#include "core/Device.h"
#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

namespace ArrayController = Interface::StorageMod::ArrayController;
namespace PhysicalDrive = Interface::StorageMod::PhysicalDrive;
namespace StorageSystem = Interface::StorageMod::StorageSystem;

using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* CONTROLLER_LABEL = "Controller: ";
constexpr const char* LOCATION_SEPARATOR = ", ";
constexpr const char* EMBEDDED_IO_SLOT = "0";
constexpr std::size_t REDUNDANT_PAIR_SIZE = 2;

constexpr const char* FORCED_FLAG_MESSAGE =
    "The command was not executed. Under this environment you must use the \"forced\" flag to complete the "
    "operation.";
constexpr std::int32_t FORCED_FLAG_ERROR_CODE = 1;

constexpr const char* UNSUPPORTED_DRIVES_TEXT =
    "The following physical drive(s) is part of a logical drive that is not supported by the current "
    "configuration. Any configuration command (e.g. logical drive creation, array expansion, etc.) or "
    "modification to the controller will result in the loss of all existing data on the disabled logical "
    "drive(s).";

constexpr const char* LOSS_ON_DISABLED_VOLUMES =
    "Any configuration command (e.g. logical drive creation, array expansion, etc.) or modification to the "
    "controller will result in the loss of all existing data on the disabled volume(s).";
constexpr const char* RECONFIGURE_OVERWRITES =
    "You may reconfigure the controller, but the existing configuration and data will be overwritten and "
    "potentially lost.";

// What a disabled-configuration status tells the user after the controller's name: what is
// wrong, then, for most, what a configuration change does to the data.
struct DisabledStatusText {
    const char* status;
    const char* problem;
    const char* consequence;
};

const DisabledStatusText DISABLED_STATUS_TEXTS[] = {
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG,
     "has an unsupported configuration.", RECONFIGURE_OVERWRITES},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED,
     "contains more logical drives than are supported in the current configuration.", LOSS_ON_DISABLED_VOLUMES},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_PDRIVES_REACHED,
     "has a configuration that requires more physical drives than are currently supported.",
     RECONFIGURE_OVERWRITES},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_NOT_BACKWARDS_COMPATIBLE,
     "contains a volume that was created with a different version of controller firmware and is not "
     "backward-compatible with the current version of firmware.",
     RECONFIGURE_OVERWRITES},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_PARITY_RAID,
     "contains one or more logical drives with a RAID level that is not supported in the current configuration.",
     LOSS_ON_DISABLED_VOLUMES},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_EXPANDER_FOUND_ON_YPK,
     "is connected to a SAS expander which is not supported due to a missing cache module, out of date firmware, "
     "or unsupported configuration. Access to the storage may be disabled. If access to the storage is "
     "available, making any configuration change will lead to potential data loss on those logical drives.",
     nullptr},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_EXCEEDED_YPK_MAX_VOLUMES,
     "is operating without a cache module and contains more logical drives than are supported in the current "
     "configuration.",
     LOSS_ON_DISABLED_VOLUMES},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_VOLUME_POS_ON_YPK,
     "is operating without a cache module and has a bad volume position.", LOSS_ON_DISABLED_VOLUMES},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_YPK_RAID,
     "is operating without a cache module and contains one or more logical drives with a RAID level that is not "
     "supported in the current configuration.",
     LOSS_ON_DISABLED_VOLUMES},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_DRIVE_INDEX_ON_YPK,
     "is operating without a cache module and has an invalid physical drive connection.", LOSS_ON_DISABLED_VOLUMES},
    {ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_REDUNDANT_PATHS_NOT_SUPPORTED,
     "contains redundant connections to one or more physical drives that are not supported in the current "
     "configuration. Remove the redundant connection(s) before you change the configuration.",
     nullptr},
};

// Any status the table does not know.
const DisabledStatusText UNKNOWN_STATUS_TEXT = {
    "", "has an unknown disabled configuration status message.", LOSS_ON_DISABLED_VOLUMES};

bool has(const DevicePtr& device, const char* attribute)
{
    return device->HasAttribute(Common::string(attribute));
}

Common::string valueOf(const DevicePtr& device, const char* attribute)
{
    return device->GetValueFor(Common::string(attribute));
}

bool hasValue(const DevicePtr& device, const char* attribute, const char* value)
{
    return has(device, attribute) && valueOf(device, attribute) == value;
}

std::string disabledStatusText(const Common::string& status)
{
    const DisabledStatusText* found = &UNKNOWN_STATUS_TEXT;
    for (const DisabledStatusText& entry : DISABLED_STATUS_TEXTS) {
        if (status == entry.status) {
            found = &entry;
            break;
        }
    }
    std::string text = found->problem;
    if (found->consequence != nullptr) {
        text += ' ';
        text += found->consequence;
    }
    return text;
}

Common::list<DevicePtr> devicesBelow(const DevicePtr& start, const char* type)
{
    Core::DeviceFinder finder(start);
    finder.AddCriterion(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                        Core::AttributeValue(Common::string(type))));
    Common::list<DevicePtr> found;
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    return found;
}

// The device's display name as it may reach the terminal.
std::string shownName(const DevicePtr& device)
{
    return LineEditor::escapeForTerminal(std::string(getDeviceDisplayName(device).view()));
}

bool warnDisabledConfiguration(const DevicePtr& controller, std::ostream& out)
{
    const char* statusName = ArrayController::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS;
    if (!has(controller, statusName) ||
        valueOf(controller, statusName) == ArrayController::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK) {
        return false;
    }
    out << "\n\n"
        << CONTROLLER_LABEL << shownName(controller) << ' '
        << disabledStatusText(valueOf(controller, statusName)) << '\n';
    return true;
}

// " port:box:bay" for a drive located by box and bay, else " bus:id" with whatever parts
// the drive has.
std::string driveLocation(const DevicePtr& drive)
{
    std::string location = " ";
    DevicePtr located = drive;
    const ShellServices::Facade facade;
    if (facade.getPhysicalDrives(located, false)) {
        if (has(drive, PhysicalDrive::ATTR_NAME_PORT)) {
            location += valueOf(drive, PhysicalDrive::ATTR_NAME_PORT).view();
        }
        location += ":";
        location += valueOf(drive, PhysicalDrive::ATTR_NAME_BOX).view();
        location += ":";
        location += valueOf(drive, PhysicalDrive::ATTR_NAME_BAY).view();
        return location;
    }
    if (!has(drive, PhysicalDrive::ATTR_NAME_SCSI_BUS)) {
        return location;
    }
    location += valueOf(drive, PhysicalDrive::ATTR_NAME_SCSI_BUS).view();
    if (has(drive, PhysicalDrive::ATTR_NAME_SCSI_ID)) {
        location += ":";
        location += valueOf(drive, PhysicalDrive::ATTR_NAME_SCSI_ID).view();
    }
    return location;
}

bool warnUnsupportedDrives(const DevicePtr& controller, std::ostream& out)
{
    bool flaggedAny = false;
    for (const DevicePtr& drive : devicesBelow(controller, PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
        if (!hasValue(drive, PhysicalDrive::ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER,
                      PhysicalDrive::ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE)) {
            continue;
        }
        if (flaggedAny) {
            out << LOCATION_SEPARATOR;
        } else {
            out << '\n' << CONTROLLER_LABEL << shownName(controller) << '\n' << UNSUPPORTED_DRIVES_TEXT << '\n';
        }
        out << LineEditor::escapeForTerminal(driveLocation(drive));
        flaggedAny = true;
    }
    if (flaggedAny) {
        out << '\n';
    }
    return flaggedAny;
}

} // namespace

namespace CLI_HELPERS {

bool warnControllerConfiguration(const Common::shared_ptr<Core::Device>& controller)
{
    const bool disabled = warnDisabledConfiguration(controller, std::cout);
    const bool unsupported = warnUnsupportedDrives(controller, std::cout);
    std::cout.flush();
    return disabled || unsupported;
}

bool confirmForcedEnvironment(const std::string&, bool restoreTerminal)
{
    if (restoreTerminal) {
        CmdLineProcessor::Restore_Terminal();
    }
    CError::reportError(FORCED_FLAG_MESSAGE, "", FORCED_FLAG_ERROR_CODE);
    std::cout.flush();
    return false;
}

bool isRedundantStandby(const Common::shared_ptr<Core::Device>& controller)
{
    if (hasValue(controller, ArrayController::ATTR_NAME_REDUNDANT_STATE,
                 ArrayController::ATTR_VALUE_REDUNDANT_STATE_STANDBY)) {
        return true;
    }
    const DevicePtr storageSystem = controller->GetParent();
    if (storageSystem.get() == nullptr ||
        !hasValue(storageSystem, Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                  StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) {
        return false;
    }
    const Common::list<DevicePtr> controllers =
        devicesBelow(storageSystem, ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    if (static_cast<std::size_t>(std::distance(controllers.begin(), controllers.end())) != REDUNDANT_PAIR_SIZE) {
        return false;
    }
    if (hasValue(storageSystem, StorageSystem::ATTR_NAME_REDUNDANCY_MODE,
                 StorageSystem::ATTR_VALUE_REDUNDANCY_MODE_ACTIVE_STANDBY)) {
        return false;
    }
    return has(controller, ArrayController::ATTR_NAME_IO_SLOT) &&
           !(valueOf(controller, ArrayController::ATTR_NAME_IO_SLOT) == EMBEDDED_IO_SLOT);
}

} // namespace CLI_HELPERS

namespace Target {

bool hasControllerConfigurationWarnings(const Common::shared_ptr<Core::Device>& controller)
{
    std::ostream discarded(nullptr);
    const bool disabled = warnDisabledConfiguration(controller, discarded);
    return warnUnsupportedDrives(controller, discarded) || disabled;
}

} // namespace Target
