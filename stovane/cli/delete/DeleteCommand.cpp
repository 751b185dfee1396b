#include "cli/delete/DeleteCommand.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "cli/delete/CDeleteOp.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "cli/target/ShellServices.h"
#include "common/YUDCommon.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

using CLI_HELPERS::FORCED_FLAG;
constexpr const char ALL_DEVICES[] = "all";
// What the forced consent stands for; the refusal does not show it.
constexpr const char DATA_LOSS_WARNING[] =
    "Deleting the specified device(s) will result in the loss of all data stored on them.";
constexpr const char INDIVIDUAL_TARGET_ONLY[] =
    "The specified target must be an individual controller, array or logical drive.";
constexpr std::int32_t DELETE_ERROR_CODE = 1;

bool namesEveryDevice(const CLI_HELPERS::WordList& targetWords)
{
    return std::find(targetWords.begin(), targetWords.end(), ALL_DEVICES) != targetWords.end();
}

// The top-level controllers (a storage system for the controllers inside one) of the
// targets, each once, in the order of the targets.
std::vector<DevicePtr> controllersOf(const TargetList& targets)
{
    std::vector<DevicePtr> controllers;
    for (const TargetEntry& entry : targets) {
        const DevicePtr controller = FindTopLevelControllers(entry.device);
        const auto same = [&controller](const DevicePtr& known) { return known.get() == controller.get(); };
        if (std::none_of(controllers.begin(), controllers.end(), same)) {
            controllers.push_back(controller);
        }
    }
    return controllers;
}

// Deleted logical drives and arrays leave the device tree, and the remaining ones get their
// new numbers and letters, when their controller is next enumerated. The operating system's
// disks changed with them, so bus rescans are allowed.
void reenumerate(const std::vector<DevicePtr>& controllers)
{
    for (DevicePtr controller : controllers) {
        ApplicationReenumeratePredicate predicate(Common::YUDCommon::sm_SEPDefaultDiscoveryDisabled);
        ReenumerateDevice(controller, false, predicate);
    }
}

} // namespace

void deleteDevices(StorageCLI& session)
{
    StorageUTILS& utils = *session.m_utils;
    const bool forced = CLI_HELPERS::listContains(utils.m_parameters, FORCED_FLAG);
    if (utils.reportSyntaxError()) {
        return;
    }
    if (namesEveryDevice(session.m_targetWords)) {
        CError::reportError(INDIVIDUAL_TARGET_ONLY, "", DELETE_ERROR_CODE);
        return;
    }
    bool refused = false;
    utils.requireForcedEnvironment(refused, forced, DATA_LOSS_WARNING);
    if (refused) {
        return;
    }
    // The targets are copied: each deletion gets its own handle, and the list stays as it
    // was resolved while the devices change.
    const TargetList targets = utils.m_targetDevices;
    const std::vector<DevicePtr> controllers = controllersOf(targets);
    CDeleteOp deletion(&std::cout);
    for (const TargetEntry& entry : targets) {
        deletion(entry.device);
    }
    reenumerate(controllers);
}

void installDeleteCommand() { ShellServices::services().deleteDevices = deleteDevices; }
