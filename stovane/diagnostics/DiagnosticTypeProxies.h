#pragma once

namespace Diagnostics {

// Registers the value type proxies that the structure dumps render members with, the first
// time it is called in the process; later calls do nothing. Called on the main thread by the
// diagnostic read before its first dump.
void registerDiagnosticTypeProxies();

} // namespace Diagnostics
