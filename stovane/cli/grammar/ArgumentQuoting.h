#pragma once

#include <string>

namespace CLI_HELPERS {

// Puts back the double quotes the operating-system shell took from a program argument whose
// name (as typed, before the first "=") takes a text value that may hold blanks.
std::string quoteArgumentValue(const std::string& argument);

} // namespace CLI_HELPERS
