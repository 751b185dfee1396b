#pragma once

#include <string>

namespace CLI_HELPERS {

// True when the normalised one-shot command only reads: it ends in one of the show forms or
// begins with "help", and mentions "connectionname" nowhere; the values of its parameters
// are not looked at.
bool isReadOnlyCommand(const std::string& command);

} // namespace CLI_HELPERS
