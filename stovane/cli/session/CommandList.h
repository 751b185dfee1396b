#pragma once

#include <string>
#include <vector>

namespace Session {

// Cuts a one-shot command string into its commands at every ";" that stands outside double
// quotes. Empty pieces are kept: two commands joined by ";;" give three pieces, and a
// trailing ";" gives an empty last piece.
std::vector<std::string> splitCommandList(const std::string& commands);

// The pieces of a one-shot command string, each normalised and without leading blanks; a
// piece with nothing to run stays in the list as the empty text.
std::vector<std::string> normalizedCommandList(const std::string& commands);

// True when no command of the normalised list can change the configuration: each is empty,
// "version" or read-only. The device library, started once for the whole run, then goes
// without its configuration operations; one changing command anywhere in the list needs them.
bool isReadOnlyCommandList(const std::vector<std::string>& commands);

} // namespace Session
