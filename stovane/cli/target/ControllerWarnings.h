#pragma once

#include <string>

#include "common/SharedPtr.h"

namespace Core {
class Device;
}

namespace CLI_HELPERS {

// Warns, on standard output, that the controller's firmware has disabled its configuration
// and lists its drives that belong to logical drives the configuration does not support.
// True when it printed anything.
bool warnControllerConfiguration(const Common::shared_ptr<Core::Device>& controller);

// Refuses a risky command given without the "forced" flag: the refusal is reported as an
// error (so the run's exit status shows it) after the terminal is put back into normal mode
// when line editing had it raw. The caller's description of the risk is not shown. Always
// false.
bool confirmForcedEnvironment(const std::string& warning, bool restoreTerminal);

// True when the array controller is the standby member of a redundant pair.
bool isRedundantStandby(const Common::shared_ptr<Core::Device>& controller);

} // namespace CLI_HELPERS

namespace Target {

// Whether CLI_HELPERS::warnControllerConfiguration would print anything; prints nothing.
bool hasControllerConfigurationWarnings(const Common::shared_ptr<Core::Device>& controller);

} // namespace Target
