/*
 * Prints the lines about failed reads and records the exit code through CError without counting a
 * reported error.
 */
#include "cli/output/UnreadLines.h"

#include <cstdint>

#include "cli/output/ErrorReporter.h"

namespace {

constexpr std::int32_t UNREAD_INFORMATION_CODE = 1;

} // namespace

void printUnreadLines(const CLIPrinter& printer, const std::vector<std::string>& lines, const std::string& indent)
{
    for (const std::string& line : lines) {
        printer.printLine(indent + line);
    }
    // An empty list leaves the stored error code alone, so an earlier code is kept.
    if (!lines.empty()) {
        CError::recordError(UNREAD_INFORMATION_CODE);
    }
}

void printUnreadUnderName(const CLIPrinter& printer, const std::string& name, const std::vector<std::string>& lines)
{
    printer.printLine("");
    printer.printLine(name);
    printUnreadLines(printer, lines);
    printer.printLine("");
}
