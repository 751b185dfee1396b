#pragma once

#include <string>
#include <vector>

namespace CLI_HELPERS {

// Exact, case-sensitive membership tests of the command grammar's three keyword sets.
bool isCommandWord(const std::string& word);
bool isFlagWord(const std::string& word);
bool isParameterName(const std::string& word);

// True when a word in front of the first command word holds the letters "all" anywhere;
// words are separated by white space.
bool hasAllKeyword(const std::string& command);

} // namespace CLI_HELPERS

namespace Grammar {

// Every command word of the grammar.
std::vector<std::string> commandWords();

} // namespace Grammar
