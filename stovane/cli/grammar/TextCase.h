#pragma once

#include <string>

namespace Grammar {

// Case changes of the C locale: only the letters A to Z and a to z change.
char toLowerAscii(char c);
char toUpperAscii(char c);
std::string toLowerAscii(std::string text);
std::string toUpperAscii(std::string text);

} // namespace Grammar
