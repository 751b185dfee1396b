/*
 * Carries the steps the drive handlers share: copying out targets, asking for consent and running
 * an operation. An operation goes either straight to one device, or through the runner, which
 * works on the run's own target list.
 */
#include "cli/modify/ModifyDriveSupport.h"

#include "cli/options/StorageUTILS.h"
#include "cli/session/StorageCLI.h"
#include "cli/target/ControllerWarnings.h"
#include "core/DeviceOperation.h"

namespace Modify::DriveSupport {

DeviceList targetDevices(const ModifyRun& run)
{
    DeviceList devices;
    for (const TargetEntry& entry : run.utils.m_targetDevices) {
        devices.push_back(entry.device);
    }
    return devices;
}

DevicePtr firstTarget(const ModifyRun& run)
{
    const TargetList& targets = run.utils.m_targetDevices;
    // An empty target list gives a null handle, which callers have to expect.
    return targets.empty() ? DevicePtr() : targets.front().device;
}

bool confirmStep(ModifyRun& run, const std::string& question)
{
    if (run.forced) {
        return true;
    }
    if (!CLI_HELPERS::confirmForcedEnvironment(question, run.cli.m_lineEditing)) {
        run.failed = true;
        return false;
    }
    return true;
}

void performWithoutArguments(ModifyRun& run, const DevicePtr& device, const char* operationName)
{
    const Common::shared_ptr<Core::DeviceOperation> operation = device->GetOperation(Common::string(operationName));
    run.utils.m_facade.checkOperationReturn(device->PerformOperation(operation));
}

void performOnDevices(ModifyRun& run, const DeviceList& devices, const char* operationName,
                      const std::vector<std::pair<std::string, std::string>>& pairs)
{
    TargetList selected;
    for (const DevicePtr& device : devices) {
        selected.push_back(TargetEntry{device});
    }
    // The runner is given no devices, so the selection has to stand in the run's list while it
    // works; the saved copy then restores the full list for later steps.
    TargetList saved = run.utils.m_targetDevices;
    run.utils.m_targetDevices = selected;
    run.utils.performOperationOnTargets(operationName, pairs);
    run.utils.m_targetDevices = saved;
}

} // namespace Modify::DriveSupport
