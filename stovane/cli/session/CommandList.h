#pragma once

#include <string>
#include <vector>

namespace Session {

// Cuts a one-shot command string into its commands at every ";" that stands outside double
// quotes. Empty pieces are kept: two commands joined by ";;" give three pieces, and a
// trailing ";" gives an empty last piece.
std::vector<std::string> splitCommandList(const std::string& commands);

} // namespace Session
