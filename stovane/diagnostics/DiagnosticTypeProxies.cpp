#include "diagnostics/DiagnosticTypeProxies.h"

#include "commands/BasicTypeProxies.h"

namespace Diagnostics {

void registerDiagnosticTypeProxies()
{
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    registerBasicTypeProxies();
}

} // namespace Diagnostics
