/*
 * Prints error blocks and keeps the shell's error state in static members that the whole process
 * shares. An unsupported operation is first turned into a message and then goes through
 * reportError, which prints, counts and hands the code to recordError. A caller that has already
 * printed its own text calls recordError directly, so the count of reported errors stays as it
 * was.
 */
#include "cli/output/ErrorReporter.h"

#include <iostream>

#include "cli/lineeditor/TerminalText.h"
#include "cli/output/CLIStringMapper.h"
#include "cli/output/TextWrap.h"

namespace {

constexpr const char* ERROR_PREFIX = "Error: ";
constexpr const char* REASON_PREFIX = "Reason: ";
constexpr const char* UNSUPPORTED_OPERATION_MESSAGE =
    "This operation is not supported with the current configuration. Use the \"show\" command on "
    "devices to show additional details about the configuration.";
constexpr std::int32_t UNSUPPORTED_OPERATION_CODE = 1;

void writeLine(const std::string& text)
{
    std::cout << text << std::endl;
}

} // namespace

std::int32_t CError::m_nErrorCode = 0;
bool CError::m_shouldExitOnError = false;
bool CError::m_errorEncountered = false;
std::size_t CError::m_reportedErrors = 0;
// The shell's target services install their facade here when they are loaded.
const CError::UnavailableReasonSource* CError::m_Facade = nullptr;

std::int32_t CError::getErrorCode()
{
    return m_nErrorCode;
}

void CError::reportError(const std::string& message, const std::string& detail, std::int32_t code)
{
    // Messages quote arguments and device texts: no byte of them reaches the terminal raw.
    writeLine("");
    // Escaping comes before wrapping, so the width is measured on the characters that are really
    // printed.
    writeLine(wrapText(LineEditor::escapeForTerminal(message), ERROR_PREFIX, MESSAGE_WIDTH));
    writeLine(LineEditor::escapeForTerminal(detail));
    ++m_reportedErrors;
    recordError(code);
}

std::size_t CError::reportedErrors()
{
    return m_reportedErrors;
}

void CError::recordError(std::int32_t code)
{
    // The code is stored in either mode and replaces that of an earlier error; only the flag below
    // depends on exit-on-error.
    m_nErrorCode = code;
    if (m_shouldExitOnError) {
        m_errorEncountered = true;
    }
}

void CError::reportUnsupportedOperation(const Common::shared_ptr<Core::Device>& device, const std::string& operation)
{
    // With no facade installed the reason is empty, and the general message is printed alone.
    const Common::string reason = m_Facade ? m_Facade->unavailableReason(device, operation) : Common::string();
    std::string message = UNSUPPORTED_OPERATION_MESSAGE;
    if (!reason.empty()) {
        message += "\n";
        message += REASON_PREFIX;
        message += getMappedString(reason, Common::string()).view();
    }
    reportError(message, "", UNSUPPORTED_OPERATION_CODE);
}
