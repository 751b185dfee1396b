#include <string>

#include "cli/facade/CMFacade.h"
#include "cli/modify/ModifyArrayHandlers.h"
#include "cli/modify/ModifyArrayMessages.h"
#include "cli/modify/ModifyArraySupport.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/StorageModNames.h"

namespace Modify {

namespace {

namespace StorageSystem = Interface::StorageMod::StorageSystem;

// The storage system of the device's controller chooses the preferred path itself in the
// automatic mode; a storage system without a mode is not tested.
bool isAutomaticPathMode(const Common::shared_ptr<Core::Device>& device)
{
    const Common::shared_ptr<Core::Device> controller = CMFacade().getController(device);
    const Common::shared_ptr<Core::Device> storageSystem = controller ? controller->GetParent() : controller;
    return storageSystem &&
           storageSystem->HasAttributeAndIs(StorageSystem::ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE,
                                            StorageSystem::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_IMPLICIT);
}

} // namespace

void handleChassisSlot(ModifyRun& run)
{
    StorageUTILS& utils = run.utils;
    const std::string slot = CLI_HELPERS::takeParameterValue(utils.m_parameters, ArrayText::CHASSIS_SLOT, "");
    utils.reportSyntaxErrorOnce(run.failed);
    utils.requireTargetType(run.failed, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                            Output::CommandRefusals::NOT_A_LOGICAL_DRIVE);
    // Tested whatever the kind test found: one command may report both.
    if (isAutomaticPathMode(utils.m_targetDevices.front().device)) {
        ArraySupport::refuse(run, ArrayText::MANUAL_PATH_MODE_NEEDED);
    }
    if (run.failed) {
        return;
    }
    utils.performOperationOnTargets(Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_SET_PREFERRED_PATH,
                                    {{Interface::StorageMod::ArrayController::ATTR_NAME_IO_SLOT, slot}});
}

} // namespace Modify
