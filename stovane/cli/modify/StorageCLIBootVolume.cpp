#include "cli/facade/CMFacade.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/modify/ModifyBootMessages.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "core/DeviceOperation.h"
#include "interface/BootVolumeNames.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using OperationPtr = Common::shared_ptr<Core::DeviceOperation>;
using namespace ModifyBootMessages;
namespace BootVolume = Interface::ConfigMod::ArrayController;
namespace StorageMod = Interface::StorageMod;

constexpr const char PRIMARY[] = "primary";
constexpr const char SECONDARY[] = "secondary";
constexpr const char NONE[] = "none";

bool isVolume(const DevicePtr& target)
{
    return Facade::DeviceQueries::isOfType(target, StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE) ||
           Facade::DeviceQueries::isOfType(target, StorageMod::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME);
}

// The controller that presents the volume, or the storage system that holds that controller;
// empty when the volume hangs below no array controller.
DevicePtr findOwningDevice(const DevicePtr& target)
{
    const DevicePtr controller = CMFacade().getController(target);
    if (!controller || !Facade::DeviceQueries::isOfType(controller, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        return DevicePtr();
    }
    if (Facade::DeviceQueries::parentIsOfType(controller, StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) {
        return controller->GetParent();
    }
    return controller;
}

void setText(const OperationPtr& operation, const char* name, const Common::string& value)
{
    operation->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                           Core::Attribute(name, Core::AttributeValue(value))));
}

} // namespace

// Only the slots the value names are written; "none" clears both, the secondary one even
// when clearing the primary one failed.
void StorageCLI::setBootVolume(const Common::shared_ptr<Core::Device>& target, const std::string& value)
{
    if (value != PRIMARY && value != SECONDARY && value != NONE) {
        CError::reportError(Output::CommandRefusals::INVALID_PARAMETERS, "", ERROR_CODE);
        return;
    }
    if (!isVolume(target)) {
        CError::reportError(Output::CommandRefusals::NOT_A_LOGICAL_DRIVE, "", ERROR_CODE);
        return;
    }
    const DevicePtr owner = findOwningDevice(target);
    const Common::string operationName(BootVolume::OPERATION_WRITE_SET_BOOT_VOLUME);
    if (!owner || !owner->HasOperation(operationName)) {
        CError::reportError(CMFacade().getDeviceName(target, 0) + CANNOT_BE_BOOT_VOLUME, "", ERROR_CODE);
        return;
    }
    const OperationPtr operation = owner->GetOperation(operationName);
    const auto perform = [&](const Common::string& identifier, const char* precedence) {
        setText(operation, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID, identifier);
        setText(operation, BootVolume::ATTR_NAME_BOOT_VOLUME_PRECEDENCE, precedence);
        m_facade.checkOperationReturn(owner->PerformOperation(operation));
        operation->ClearArguments();
    };
    if (value == NONE) {
        perform(BootVolume::NO_BOOT_VOLUME_IDENTIFIER, BootVolume::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY);
        perform(BootVolume::NO_BOOT_VOLUME_IDENTIFIER, BootVolume::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY);
        return;
    }
    const char* precedence = value == SECONDARY ? BootVolume::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY
                                                : BootVolume::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY;
    perform(Facade::DeviceQueries::valueOf(target, StorageMod::RemoteVolume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER), precedence);
}
