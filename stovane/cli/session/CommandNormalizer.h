#pragma once

#include <string>

namespace CLI_HELPERS {

// The canonical form of a typed command: single blanks between words, lower case except the
// values of case-keeping names, the letter after "array" in upper case, and every
// abbreviation (of a word, of a parameter name, or of a whole value) replaced by its full
// word. Quoted stretches stay inside their word, quotes included. Never fails; an empty or
// all-blank command gives the empty text.
std::string normalizeCommand(const std::string& command);

} // namespace CLI_HELPERS
