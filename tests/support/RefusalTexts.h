#pragma once

#include <string>

// The refusals the shell prints most often, written out as the user sees them: an empty line,
// the message after "Error: " with its lines indented below it, and an empty line.
namespace TestSupport {

// An operation the device does not offer.
inline const std::string UNSUPPORTED =
    "\n"
    "Error: This operation is not supported with the current configuration. Use the \n"
    "       \"show\" command on devices to show additional details about the\n"
    "       configuration.\n"
    "\n";

// A command that the device did not carry out.
inline const std::string INCOMPLETE =
    "\n"
    "Error: This command did not complete properly. Please check your configuration \n"
    "       for possible hardware or configuration problems. Use the \"show\" command \n"
    "       on devices to show additional details about the configuration.\n"
    "\n";

// A command that needs the forced flag.
inline const std::string FORCED_REFUSAL =
    "\n"
    "Error: The command was not executed. Under this environment you must use the\n"
    "       \"forced\" flag to complete the operation.\n"
    "\n";

} // namespace TestSupport
