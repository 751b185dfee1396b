#include "cli/modify/ModifyCommand.h"

#include "cli/ShellServices.h"
#include "cli/StorageCLI.h"
#include "cli/modify/ModifyControllerHandlers.h"
#include "cli/modify/ModifyDispatch.h"

namespace Modify {

void runModify(StorageCLI& session)
{
    ModifyRun run{session, *session.m_utils};
    const auto& parameters = session.m_utils->m_parameters;
    if (parameters.empty()) {
        return;
    }
    const auto handler = findModifyHandler(parameters.front().first);
    if (handler != nullptr) {
        handler(run);
    }
}

} // namespace Modify

void installModifyCommand()
{
    ShellServices::services().modify = Modify::runModify;
    ShellServices::services().setCache = Modify::runSetCache;
}
