#include "cli/show/UnreadInformationView.h"

#include <string>
#include <vector>

#include "cli/facade/UnreadInformationLines.h"
#include "cli/output/ErrorReporter.h"

namespace {

constexpr char INDENT[] = "   ";
constexpr char DEVICE_FIELD_INDENT[] = "      ";
constexpr std::int32_t UNREAD_INFORMATION_CODE = 1;

void printLines(const CLIPrinter& printer, const std::vector<std::string>& lines, const char* indent = INDENT)
{
    for (const std::string& line : lines) {
        printer.printLine(indent + line);
    }
    if (!lines.empty()) {
        CError::recordError(UNREAD_INFORMATION_CODE);
    }
}

} // namespace

void printUnreadInformation(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& device)
{
    printLines(printer, Facade::unreadInformationLines(device));
}

void printUnreadDevices(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& controller)
{
    const std::vector<std::string> lines = Facade::unreadDeviceListLines(controller);
    if (!lines.empty()) {
        printer.printLine("");
    }
    printLines(printer, lines);
}

void printUnreadOwnInformation(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& device)
{
    printLines(printer, Facade::ownUnreadLines(device), DEVICE_FIELD_INDENT);
}
