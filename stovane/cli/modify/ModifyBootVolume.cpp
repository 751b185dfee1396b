#include "cli/modify/ModifyArrayHandlers.h"
#include "cli/modify/ModifyBootMessages.h"
#include "cli/modify/ModifyOfflineEnvironment.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "interface/StorageModNames.h"

namespace Modify {

namespace {

using namespace ModifyBootMessages;
namespace StorageMod = Interface::StorageMod;

constexpr const char PARAMETER[] = "bootvolume";
constexpr const char QUERY[] = "?";
constexpr const char OPTIONS[] = "\nAvailable options are:\n   primary\n   secondary\n   none\n";

bool isVolume(const StorageUTILS& utils)
{
    const auto& target = utils.m_targetDevices.front().device;
    return utils.m_facade.isDeviceType(target, StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE) ||
           utils.m_facade.isDeviceType(target, StorageMod::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME);
}

void refuse(ModifyRun& run, const char* message)
{
    CError::reportError(message, "", ERROR_CODE);
    run.failed = true;
}

} // namespace

// The leftover, kind and count checks each report on their own, and "?" is answered after
// whatever they refused.
void handleBootVolume(ModifyRun& run)
{
    if (!requireOfflineEnvironment()) {
        return;
    }
    StorageUTILS& utils = run.utils;
    const std::string value = CLI_HELPERS::takeParameterValue(utils.m_parameters, PARAMETER, "");
    utils.reportSyntaxErrorOnce(run.failed);
    if (!isVolume(utils)) {
        refuse(run, Output::CommandRefusals::NOT_A_LOGICAL_DRIVE);
    }
    if (utils.m_targetDevices.size() != 1) {
        refuse(run, Output::CommandRefusals::ONE_LOGICAL_DRIVE_ONLY);
    }
    if (value == QUERY) {
        utils.m_printer.printLine(OPTIONS, 0);
        run.failed = true;
        return;
    }
    if (!run.failed) {
        run.cli.setBootVolume(utils.m_targetDevices.front().device, value);
    }
}

} // namespace Modify
