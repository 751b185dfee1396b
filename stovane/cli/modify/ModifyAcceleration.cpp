#include <string>

#include "cli/modify/ModifyDriveHandlers.h"
#include "cli/modify/ModifyDriveSupport.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "interface/StorageModNames.h"

namespace Modify {

using namespace DriveSupport;

// arrayaccelerator and caching are one setting; a non-empty arrayaccelerator wins and leaves
// caching over. Each drive is refreshed after its change, whatever came of it, so that its
// attributes show the controller's new state.
void handleLogicalDriveAcceleration(ModifyRun& run)
{
    StorageUTILS& utils = run.utils;
    std::string value = CLI_HELPERS::takeParameterValue(utils.m_parameters, "arrayaccelerator", "");
    if (value.empty()) {
        value = CLI_HELPERS::takeParameterValue(utils.m_parameters, "caching", "");
    }
    utils.requireTargetType(run.failed, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                            Output::CommandRefusals::NOT_A_LOGICAL_DRIVE);
    utils.reportSyntaxErrorOnce(run.failed);
    if (run.failed) {
        return;
    }
    for (const DevicePtr& device : targetDevices(run)) {
        utils.modifyCaching(device, value);
        device->Refresh();
    }
}

} // namespace Modify
