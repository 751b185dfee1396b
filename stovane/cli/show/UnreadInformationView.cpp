#include "cli/show/UnreadInformationView.h"

#include <string>
#include <vector>

#include "cli/facade/UnreadInformationLines.h"
#include "commands/TolkTraits.h"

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
    printUnreadLines(printer, Facade::ownUnreadLines(device), UNREAD_FIELD_INDENT);
}

void printUnreadEraseProgress(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& drive, const std::string& indent)
{
    printUnreadLines(printer, Facade::ownUnreadLines(drive, {SenseDriveEraseProgressTrait::OPCODE}), indent);
}
