#pragma once

#include <map>
#include <optional>
#include <string>

#include "common/String.h"

namespace Operations {

// A static table of model identifiers to display names, filled during static initialisation
// and only read afterwards; keys are compared as whole, exact texts.
using DisplayNameTable = std::map<std::string, std::string>;

inline std::optional<Common::string> findDisplayName(const DisplayNameTable& table, const Common::string& key)
{
    const auto found = table.find(std::string(key.c_str(), key.size()));
    if (found == table.end())
        return std::nullopt;
    return Common::string(found->second.c_str());
}

} // namespace Operations
