#include "common/DirectoryScan.h"

#include <vector>

#include <regex.h>

#include "platform/Host.h"

namespace Common {

namespace {

bool matches(const regex_t& expression, const std::string& name)
{
    return ::regexec(&expression, name.c_str(), 0, nullptr, 0) == 0;
}

} // namespace

std::list<std::string> scanDirectory(const std::string& directory, const std::string& pattern)
{
    regex_t expression;
    if (::regcomp(&expression, pattern.c_str(), REG_NOSUB) != 0)
        return {};
    std::vector<std::string> names;
    std::list<std::string> kept;
    if (Platform::host().listDirectory(directory.c_str(), names) == 0) {
        for (const std::string& name : names) {
            if (matches(expression, name))
                kept.push_back(name);
        }
    }
    ::regfree(&expression);
    kept.sort();
    return kept;
}

} // namespace Common
