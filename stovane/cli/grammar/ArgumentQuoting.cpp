/*
 * Wraps the value of a name=value argument in double quotes when its name is in a fixed list, and
 * returns other arguments unchanged.
 */
#include "cli/grammar/ArgumentQuoting.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace CLI_HELPERS {

namespace {

constexpr std::array<std::string_view, 10> REQUOTED_NAMES = {
    "chassisname", "ch", "connectionname", "cn", "logicaldrivelabel",
    "ldl", "adapterid", "ai", "mask", "unmask",
};

} // namespace

std::string quoteArgumentValue(const std::string& argument)
{
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) {
        return argument;
    }
    const std::string_view name = std::string_view(argument).substr(0, equals);
    // The comparison is exact, so a name typed in capitals is not requoted.
    if (std::find(REQUOTED_NAMES.begin(), REQUOTED_NAMES.end(), name) == REQUOTED_NAMES.end()) {
        return argument;
    }
    // ch=My Box becomes ch="My Box"; later "=" signs stay inside the value.
    return argument.substr(0, equals + 1) + '"' + argument.substr(equals + 1) + '"';
}

} // namespace CLI_HELPERS
