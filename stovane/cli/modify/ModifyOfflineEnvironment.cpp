#include "cli/modify/ModifyOfflineEnvironment.h"

#include "cli/CLIPrinter.h"
#include "cli/CommandRefusals.h"
#include "cli/ErrorReporter.h"

namespace Modify {

bool requireOfflineEnvironment()
{
    if (CLIPrinter::isEmbeddedMode()) {
        return true;
    }
    CError::reportError(CommandRefusals::OFFLINE_ONLY, "", 1);
    return false;
}

} // namespace Modify
