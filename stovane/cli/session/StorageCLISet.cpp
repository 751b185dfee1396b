/*
 * Changes a session setting named by the first parameter. The value is looked up in that setting's
 * table, whose row gives both the bool to store and the line that confirms it, so accepting
 * another spelling takes only another row.
 */
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"

namespace {

constexpr const char* SET_SYNTAX_ERROR = "Syntax error. Use \"help set\" to see supported settings.";
constexpr std::int32_t SET_ERROR_CODE = 1;

constexpr const char* VIEW = "view";
constexpr const char* EXIT_ON_ERROR = "exitonerror";

struct SettingValue {
    const char* word;
    bool setting;
    const char* answer;
};

// The values each setting takes, with the line that confirms them.
constexpr SettingValue VIEW_VALUES[] = {
    {"physical", true, "   view=physical"},
    {"p", true, "   view=physical"},
    {"logical", false, "   view=logical"},
    {"l", false, "   view=logical"},
};
constexpr SettingValue EXIT_ON_ERROR_VALUES[] = {
    {"enable", true, "   exitonerror=enabled"},
    {"disable", false, "   exitonerror=disabled"},
};

void reportSetSyntaxError()
{
    CError::reportError(SET_SYNTAX_ERROR, "", SET_ERROR_CODE);
}

// Stores the value's setting and prints its confirmation; an unknown value is a syntax
// error and leaves the setting alone.
template <std::size_t N>
void applySetting(const std::string& value, const SettingValue (&values)[N], bool& setting, const CLIPrinter& printer)
{
    // The match is exact and the first hit ends the search. With VIEW_VALUES, "l" reaches the
    // fourth row, stores false in m_physicalView and prints "   view=logical".
    for (const SettingValue& known : values) {
        if (value == known.word) {
            setting = known.setting;
            printer.printLine(known.answer);
            return;
        }
    }
    reportSetSyntaxError();
}

} // namespace

void StorageCLI::set()
{
    CLI_HELPERS::ParameterList& parameters = m_utils->m_parameters;
    // Must come before front(), which is undefined on an empty list.
    if (parameters.empty()) {
        reportSetSyntaxError();
        return;
    }
    const std::string name = parameters.front().first;
    if (name == VIEW) {
        const std::string value = CLI_HELPERS::takeParameterValue(parameters, VIEW, "");
        m_printer.printLine("");
        applySetting(value, VIEW_VALUES, m_physicalView, m_printer);
        m_printer.printLine("");
        return;
    }
    if (name == EXIT_ON_ERROR) {
        const std::string value = CLI_HELPERS::takeParameterValue(parameters, EXIT_ON_ERROR, "");
        m_printer.printLine("");
        applySetting(value, EXIT_ON_ERROR_VALUES, m_exitOnError, m_printer);
        // CError holds its own static copy of the flag, so it has to follow the session's. After a
        // rejected value m_exitOnError is unchanged, and this stores the earlier setting again.
        CError::m_shouldExitOnError = m_exitOnError;
        m_printer.printLine("");
    }
}
