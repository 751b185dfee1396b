#pragma once

#include <string>
#include <utility>
#include <vector>

namespace CLI_HELPERS {

// The flags and name=value parameters of the command being run, as (name, value) pairs in
// the order of the words; a flag or the command word has an empty value.
using ParameterList = std::vector<std::pair<std::string, std::string>>;

// The flag word that lets a command through its consent points.
inline constexpr char FORCED_FLAG[] = "forced";

// Removes the first entry named `word`; false, leaving the list alone, when there is none.
// The one test for a bare word ("forced" and the other flags).
bool takeFlag(ParameterList& parameters, const std::string& word);
// The same test, by the name the handlers of the changing commands call it.
inline bool listContains(ParameterList& parameters, const std::string& word) { return takeFlag(parameters, word); }

// Removes the first entry named `name` and returns its value; without one, returns the
// default and leaves the list alone.
std::string takeParameterValue(ParameterList& parameters, const std::string& name, const std::string& defaultValue);

} // namespace CLI_HELPERS
