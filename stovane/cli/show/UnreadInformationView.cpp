#include "cli/show/UnreadInformationView.h"

#include <string>
#include <vector>

#include "cli/facade/UnreadInformationLines.h"
#include "cli/output/ErrorReporter.h"

namespace {

constexpr char INDENT[] = "   ";
constexpr char DEVICE_FIELD_INDENT[] = "      ";
constexpr std::int32_t UNREAD_INFORMATION_CODE = 1;

} // namespace

void printUnreadLines(const CLIPrinter& printer, const std::vector<std::string>& lines, const std::string& indent)
{
    for (const std::string& line : lines) {
        printer.printLine(indent + line);
    }
    if (!lines.empty()) {
        CError::recordError(UNREAD_INFORMATION_CODE);
    }
}

void printUnreadInformation(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& device)
{
    printUnreadLines(printer, Facade::unreadInformationLines(device), INDENT);
}

void printUnreadDevices(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& controller)
{
    const std::vector<std::string> lines = Facade::unreadDeviceListLines(controller);
    if (!lines.empty()) {
        printer.printLine("");
    }
    printUnreadLines(printer, lines, INDENT);
}

void printUnreadOwnInformation(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& device)
{
    printUnreadLines(printer, Facade::ownUnreadLines(device), DEVICE_FIELD_INDENT);
}
