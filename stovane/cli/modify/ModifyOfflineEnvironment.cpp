/*
 * Gates a setting on the printer's embedded mode: true passes silently, while a refusal is
 * reported with code 1 before false returns.
 */
#include "cli/modify/ModifyOfflineEnvironment.h"

#include "cli/output/CLIPrinter.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"

namespace Modify {

bool requireOfflineEnvironment()
{
    if (CLIPrinter::isEmbeddedMode()) {
        return true;
    }
    CError::reportError(Output::CommandRefusals::OFFLINE_ONLY, "", 1);
    return false;
}

} // namespace Modify
