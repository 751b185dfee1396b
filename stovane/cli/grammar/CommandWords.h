#pragma once

#include <string>

namespace Grammar {

// The command line with the value of every name=value word left out (the name and its "="
// stay; a value between double quotes goes as a whole, blanks included), words separated by
// single blanks. The shell's own commands are recognised on this text, so that a value which
// happens to read like a command ("show", "set target x") is never taken for one.
std::string withoutParameterValues(const std::string& line);

} // namespace Grammar
