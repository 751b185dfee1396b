#include "cli/facade/CMFacade.h"
#include "cli/modify/ModifyArrayHandlers.h"
#include "cli/modify/ModifyArrayMessages.h"
#include "cli/modify/ModifyArraySupport.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/session/StorageCLI.h"
#include "interface/ConfigModNames.h"
#include "interface/StorageModNames.h"

// drives/drivetype, newarray and consolidatespace: the first two choose the move or array
// drive routine and hand the command over; consolidatespace runs its operation itself.
namespace Modify {

using ArraySupport::refuse;

void handleArrayDrives(ModifyRun& run)
{
    const Common::shared_ptr<Core::Device> target = run.utils.m_targetDevices.front().device;
    if (!CMFacade().isDeviceType(target, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        // The array drive change reads drives, drivetype and the rest from the list itself.
        run.cli.modifyArrayDrives(false, run.forced);
        return;
    }
    CLI_HELPERS::ParameterList& parameters = run.utils.m_parameters;
    const std::string drives = CLI_HELPERS::takeParameterValue(parameters, ArrayText::DRIVES, "");
    const std::string newArray = CLI_HELPERS::takeParameterValue(parameters, ArrayText::NEW_ARRAY, "");
    const std::string driveType = CLI_HELPERS::takeParameterValue(parameters, ArrayText::DRIVE_TYPE, "");
    if (drives.empty() == newArray.empty()) {
        refuse(run, Output::CommandRefusals::EITHER_ARRAY_OR_DRIVES);
    }
    if (run.failed || drives.empty()) {
        refuse(run, ArrayText::NO_PHYSICAL_DISKS);
        return;
    }
    run.cli.moveLogicalDrive(target, newArray, drives, driveType, run.forced);
}

void handleNewArray(ModifyRun& run)
{
    CLI_HELPERS::ParameterList& parameters = run.utils.m_parameters;
    const std::string newArray = CLI_HELPERS::takeParameterValue(parameters, ArrayText::NEW_ARRAY, "");
    const std::string drives = CLI_HELPERS::takeParameterValue(parameters, ArrayText::DRIVES, "");
    if (newArray.empty() == drives.empty()) {
        refuse(run, Output::CommandRefusals::EITHER_ARRAY_OR_DRIVES);
        return;
    }
    // The move routine tests the target's kind and answers "?".
    run.cli.moveLogicalDrive(run.utils.m_targetDevices.front().device, newArray, drives, "", run.forced);
}

void handleConsolidateSpace(ModifyRun& run)
{
    StorageUTILS& utils = run.utils;
    CLI_HELPERS::listContains(utils.m_parameters, ArrayText::CONSOLIDATE_SPACE);
    utils.reportSyntaxErrorOnce(run.failed);
    utils.requireTargetType(run.failed, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, Output::CommandRefusals::NOT_AN_ARRAY);
    utils.requireForcedEnvironment(run.failed, run.forced, ArrayText::RELOCATION_QUESTION);
    if (run.failed) {
        return;
    }
    utils.performOperationOnTargets(Interface::ConfigMod::Array::OPERATION_WRITE_REMOVE_ARRAY_GAPS, {});
}

} // namespace Modify
