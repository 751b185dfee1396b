/*
 * Prints lines about information that could not be read, under the view it belongs to. The
 * functions differ in which reads they ask the facade for and at which indent they print; the
 * output itself goes through printUnreadLines.
 */
#include "cli/show/UnreadInformationView.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/facade/UnreadInformationLines.h"
#include "cli/facade/DeviceQueries.h"
#include "commands/TolkTraits.h"
#include "interface/StorageModNames.h"

void printUnreadInformation(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& device)
{
    printUnreadLines(printer, Facade::unreadInformationLines(device));
}

void printUnreadDevices(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& controller)
{
    const std::vector<std::string> lines = Facade::unreadDeviceListLines(controller);
    // The empty line is tied to there being something to say, so a complete read leaves no stray
    // gap.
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
    // The opcode filter keeps the drive's other failed reads out of this place.
    printUnreadLines(printer, Facade::ownUnreadLines(drive, {SenseDriveEraseProgressTrait::OPCODE}), indent);
}

void printUnreadArrayType(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& array)
{
    // A known type needs no explanation, and a null array has no drives to ask.
    if (!array || array->HasAttribute(Interface::StorageMod::Array::ATTR_NAME_ARRAY_TYPE)) {
        return;
    }
    std::vector<std::string> lines;
    for (auto child = array->BeginChild(); child != array->EndChild(); ++child) {
        if (!Facade::DeviceQueries::isOfType(*child, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
            continue;
        }
        for (const std::string& line : Facade::ownUnreadLines(
                 *child, {SenseLogicalDriveConfigurationTrait::OPCODE, SenseControllerCacheConfigStatusTrait::OPCODE})) {
            // Several drives can give the same line, so a repeat is dropped; the first occurrence
            // keeps its place in the order.
            if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
                lines.push_back(line);
            }
        }
    }
    printUnreadLines(printer, lines, UNREAD_FIELD_INDENT);
}
