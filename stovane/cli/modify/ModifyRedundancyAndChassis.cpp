/*
 * Ends controller redundancy, sets the preferred path mode and renames the chassis. The first and
 * the last take their value out of the parameter list and stop on run.failed before any write,
 * while the path mode leaves reading, checking and writing to modifyOptionParameter. Only the
 * chassis name is followed by a rescan of the session.
 */
#include "cli/modify/ModifyBootMessages.h"
#include "cli/modify/ModifyControllerHandlers.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/session/StorageCLI.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/StorageModNames.h"

namespace Modify {

namespace {

using namespace ModifyBootMessages;
namespace Config = Interface::ConfigMod;
constexpr const char* ARRAY_CONTROLLER = Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;

constexpr const char DISABLE[] = "disable";
constexpr const char DISABLE_QUESTION[] =
    "Disabling the redundant controller ends the redundancy of the controller pair. Continue? (y/n) ";

} // namespace

// Each target controller disables its own partner; the operation is never handed to the
// storage system.
void handleRedundantController(ModifyRun& run)
{
    StorageUTILS& utils = run.utils;
    const std::string value = CLI_HELPERS::takeParameterValue(utils.m_parameters, "redundantcontroller", "");
    utils.reportSyntaxErrorOnce(run.failed);
    utils.requireTargetType(run.failed, ARRAY_CONTROLLER, Output::CommandRefusals::NOT_A_CONTROLLER);
    utils.requireOneOf(run.failed, value, DISABLE, "", "", "");
    // Asked after the type and value checks, because a check that finds the flag set does nothing:
    // a wrong target or word is refused without the question being raised.
    utils.requireForcedEnvironment(run.failed, run.forced, DISABLE_QUESTION);
    if (run.failed) {
        return;
    }
    // The operation name says it all, so no argument pairs go with it.
    utils.performOperationOnTargets(Config::ArrayController::OPERATION_WRITE_DISABLE_OTHER_CONTROLLER, {});
}

void handlePreferredPathMode(ModifyRun& run)
{
    // The parameter's name, the attribute, the operation, the required target type and the refusal
    // text are all handed over; run.failed and run.forced play no part here.
    run.utils.modifyOptionParameter("preferredpathmode",
                                    Interface::StorageMod::StorageSystem::ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE,
                                    Config::StorageSystem::OPERATION_WRITE_SET_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE,
                                    ARRAY_CONTROLLER, Output::CommandRefusals::NOT_A_CONTROLLER);
}

// Every target is handled whatever became of the one before, and the tree is enumerated
// again afterwards so that later commands see (and match) the new names.
void handleChassisName(ModifyRun& run)
{
    StorageUTILS& utils = run.utils;
    const std::string value = CLI_HELPERS::takeParameterValue(utils.m_parameters, "chassisname", "");
    utils.reportSyntaxErrorOnce(run.failed);
    if (run.failed) {
        return;
    }
    // The loop walks a copy, so a change to the session's target list during a rename cannot
    // disturb the iteration.
    const TargetList targets = utils.m_targetDevices;
    for (const TargetEntry& target : targets) {
        utils.modifyChassisName(target.device, value);
    }
    // Runs once after the last rename and not inside the loop, so the remaining targets are
    // handled before the tree is enumerated again.
    run.cli.rescan();
}

} // namespace Modify
