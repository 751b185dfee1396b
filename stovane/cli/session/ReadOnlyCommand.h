#pragma once

#include <string>
#include <string_view>

namespace Session {

// The command that prints the program's version; it reads nothing of the configuration.
inline constexpr std::string_view VERSION_COMMAND = "version";

} // namespace Session

namespace CLI_HELPERS {

// True when the normalised one-shot command only reads: it ends in one of the show forms or
// begins with "help", and mentions "connectionname" nowhere; the values of its parameters
// are not looked at.
bool isReadOnlyCommand(const std::string& command);

} // namespace CLI_HELPERS
