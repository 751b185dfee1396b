#include "cli/modify/ModifyBootMessages.h"
#include "cli/modify/ModifyControllerHandlers.h"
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

constexpr const char PARAMETER[] = "bootcontroller";
constexpr const char ENABLE[] = "enable";
constexpr const char QUERY[] = "?";
constexpr const char OPTIONS[] = "\nAvailable options are:\n   enable\n";

} // namespace

// Every check reports on its own, so the count and the value are judged even after a
// refusal, and the options follow whatever was refused before them.
void handleBootController(ModifyRun& run)
{
    if (!requireOfflineEnvironment()) {
        return;
    }
    StorageUTILS& utils = run.utils;
    const std::string value = CLI_HELPERS::takeParameterValue(utils.m_parameters, PARAMETER, "");
    utils.reportSyntaxErrorOnce(run.failed);
    utils.requireTargetType(run.failed, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                            Output::CommandRefusals::NOT_A_CONTROLLER);
    if (utils.m_targetDevices.size() != 1) {
        CError::reportError(Output::CommandRefusals::ONE_CONTROLLER_ONLY, "", ERROR_CODE);
        run.failed = true;
    }
    if (value == ENABLE && !run.failed) {
        run.cli.setBootController(utils.m_targetDevices.front().device);
        return;
    }
    if (value == QUERY) {
        run.cli.m_printer.printLine(OPTIONS, 0);
        run.failed = true;
        return;
    }
    CError::reportError(Output::CommandRefusals::INVALID_PARAMETERS, "", ERROR_CODE);
}

} // namespace Modify
