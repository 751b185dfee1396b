#include "cli/modify/ModifyOfflineEnvironment.h"

#include "cli/CLIPrinter.h"
#include "cli/ErrorReporter.h"

namespace Modify {

bool requireOfflineEnvironment()
{
    if (CLIPrinter::isEmbeddedMode()) {
        return true;
    }
    CError::reportError("This command is only valid in the offline environment", "", 1);
    return false;
}

} // namespace Modify
