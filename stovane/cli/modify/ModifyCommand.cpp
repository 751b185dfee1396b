#include "cli/modify/ModifyCommand.h"

#include <cstdint>

#include "cli/modify/ModifyControllerHandlers.h"
#include "cli/modify/ModifyDispatch.h"
#include "cli/options/ParameterList.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "cli/target/ControllerWarnings.h"
#include "cli/target/ShellServices.h"

namespace Modify {

namespace {

using CLI_HELPERS::FORCED_FLAG;
constexpr const char EXPECTING_PARAMETER[] = "Expecting \"<target> modify [param[=value]]\"";
constexpr const char CONFIGURATION_QUESTION[] =
    "Changing this controller's settings may cause the loss of data on the logical drives its configuration does "
    "not support. Continue? (y/n) ";
constexpr std::int32_t MODIFY_ERROR_CODE = 1;

// The warning about the first target's configuration; true when the run may go on: nothing
// was warned of, or "forced" was given.
bool passesConfigurationWarning(const ModifyRun& run)
{
    const TargetList& targets = run.utils.m_targetDevices;
    if (targets.empty() || !CLI_HELPERS::warnControllerConfiguration(targets.front().device) || run.forced) {
        return true;
    }
    CLI_HELPERS::confirmForcedEnvironment(CONFIGURATION_QUESTION, run.cli.m_lineEditing);
    return false;
}

} // namespace

void runModify(StorageCLI& session)
{
    ModifyRun run{session, *session.m_utils};
    CLI_HELPERS::ParameterList& parameters = run.utils.m_parameters;
    run.forced = CLI_HELPERS::listContains(parameters, FORCED_FLAG);
    if (parameters.empty()) {
        CError::reportError(EXPECTING_PARAMETER, "", MODIFY_ERROR_CODE);
        return;
    }
    if (!passesConfigurationWarning(run)) {
        return;
    }
    const ModifyHandler handler = findModifyHandler(parameters.front().first);
    if (handler == nullptr) {
        CError::reportError(Output::CommandRefusals::INVALID_PARAMETERS, "", MODIFY_ERROR_CODE);
        return;
    }
    handler(run);
}

} // namespace Modify

void installModifyCommand()
{
    ShellServices::services().modify = Modify::runModify;
    ShellServices::services().setCache = Modify::runSetCache;
}
