#pragma once

#include <string>
#include <vector>

namespace CLI_HELPERS {

// The words of a command line, in the order they were typed.
using WordList = std::vector<std::string>;

// Cuts the line into words at the separator. A run of separators counts as one; a separator
// at the very start still ends an (empty) first word, and separators at the end add nothing.
// A double-quoted stretch belongs to the current word, separators included; the quotes
// themselves stay in the word only when keepQuotes is set. An unclosed quote runs to the end.
WordList tokenize(const std::string& line, bool keepQuotes, char separator);

// Debugging aid: one line "XXX<word>XXX" for every word.
std::string dumpWords(const WordList& words);

} // namespace CLI_HELPERS
