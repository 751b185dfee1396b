#include "cli/session/ReadOnlyCommand.h"

#include "cli/grammar/CommandWords.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace CLI_HELPERS {

namespace {

constexpr std::array<std::string_view, 9> READ_ONLY_ENDINGS = {
    "show",
    "show status",
    "show ssp",
    "show detail",
    "show config",
    "show config detail",
    "show ssdinfo",
    "show ssdinfo detail",
    "show ssdinfo summary",
};

constexpr std::string_view HELP_PREFIX = "help";
constexpr std::string_view WRITING_NAME = "connectionname";

} // namespace

bool isReadOnlyCommand(const std::string& command)
{
    // Only the command's own words count, never the values it carries.
    const std::string words = Grammar::withoutParameterValues(command);
    const std::string_view text = words;
    if (text.find(WRITING_NAME) != std::string_view::npos) {
        return false;
    }
    return text.starts_with(HELP_PREFIX) ||
           std::any_of(READ_ONLY_ENDINGS.begin(), READ_ONLY_ENDINGS.end(),
                       [text](std::string_view ending) { return text.ends_with(ending); });
}

} // namespace CLI_HELPERS
