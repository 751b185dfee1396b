#pragma once

#include <string>

namespace LineEditor {

// The text as it may reach a terminal: line ends, tabs and printable characters (UTF-8
// included) stay; every other byte (control characters, escape sequences, DEL, C1 controls
// and bytes that are no valid UTF-8) is shown as \xHH, so no byte of a machine file or an
// argument can act on the terminal.
std::string escapeForTerminal(const std::string& text);

} // namespace LineEditor
