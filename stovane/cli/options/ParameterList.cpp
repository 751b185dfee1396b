#include "cli/options/ParameterList.h"

#include <algorithm>

namespace CLI_HELPERS {

namespace {

ParameterList::iterator findEntry(ParameterList& parameters, const std::string& name)
{
    return std::find_if(parameters.begin(), parameters.end(),
                        [&name](const auto& entry) { return entry.first == name; });
}

} // namespace

bool takeFlag(ParameterList& parameters, const std::string& word)
{
    const auto entry = findEntry(parameters, word);
    if (entry == parameters.end()) {
        return false;
    }
    parameters.erase(entry);
    return true;
}

std::string takeParameterValue(ParameterList& parameters, const std::string& name, const std::string& defaultValue)
{
    const auto entry = findEntry(parameters, name);
    if (entry == parameters.end()) {
        return defaultValue;
    }
    std::string value = std::move(entry->second);
    parameters.erase(entry);
    return value;
}

} // namespace CLI_HELPERS
