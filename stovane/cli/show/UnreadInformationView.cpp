#include "cli/show/UnreadInformationView.h"

#include <string>
#include <vector>

#include "cli/facade/UnreadInformationLines.h"

namespace {

constexpr char DEVICE_FIELD_INDENT[] = "      ";

} // namespace

void printUnreadInformation(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& device)
{
    printUnreadLines(printer, Facade::unreadInformationLines(device));
}

void printUnreadDevices(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& controller)
{
    const std::vector<std::string> lines = Facade::unreadDeviceListLines(controller);
    if (!lines.empty()) {
        printer.printLine("");
    }
    printUnreadLines(printer, lines);
}

void printUnreadOwnInformation(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& device)
{
    printUnreadLines(printer, Facade::ownUnreadLines(device), DEVICE_FIELD_INDENT);
}
