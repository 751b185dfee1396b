#include "cli/show/CShowOp.h"

#include "cli/facade/DeviceDisplayNameLookup.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/facade/UnreadInformationLines.h"
#include "cli/output/UnreadLines.h"
#include "cli/output/CLIStringMapper.h"
#include "cli/show/DriveViewNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Names = DriveViewNames;

constexpr unsigned LINE_LEVEL = 3;
constexpr const char NAME_LABEL[] = "         Non Vantis ";
// The name of a drive whose interface could not be read.
constexpr const char UNTYPED_NAME[] = "         Non Vantis";
constexpr const char UNKNOWN_SIZE[] = ", ??? GB";
// What could not be read of the drive is said at the indent of its fields.
constexpr const char UNREAD_INDENT[] = "         ";

// The non-array controller above the drive names it; a drive outside one takes the name of
// whatever holds it.
Common::string controllerHeading(const DevicePtr& drive)
{
    for (DevicePtr current = drive; current; current = current->GetParent()) {
        if (isOfType(current, Interface::StorageMod::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER)) {
            return getDeviceDisplayName(current);
        }
    }
    return getDeviceDisplayName(drive);
}

// The drive's capacity with its unit, as for the drives of array controllers; empty without a
// block count.
std::string sizeText(const DevicePtr& drive)
{
    const Common::string blocks = valueOf(drive, Drive::ATTR_NAME_TOTAL_BLOCKS);
    if (blocks.empty()) {
        return std::string();
    }
    return toStd(getDisplayValue(Drive::ATTR_NAME_TOTAL_BLOCKS, blocks, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE).trim());
}

} // namespace

void CShowOp::showNonVantisPhysicalDrive(DevicePtr drive)
{
    if (!m_bSSDInfo) {
        m_printer.printPadded(headerIfChanged(toStd(controllerHeading(drive))), 0);
    }
    const std::vector<std::string> unread = Facade::ownUnreadLines(drive);
    const bool typed = hasAttribute(drive, Drive::ATTR_NAME_INTERFACE);
    if (typed) {
        printAttributeLine(drive, Drive::ATTR_NAME_INTERFACE, NAME_LABEL, "", 0, 0);
    } else {
        m_printer.printPadded(UNTYPED_NAME, 0);
    }
    // The listing's line ends where a field could not be read: a drive of an unread interface
    // shows no size after it.
    if (!m_bDetail) {
        const bool sized = hasAttribute(drive, Drive::ATTR_NAME_TOTAL_BLOCKS);
        if (sized && (typed || unread.empty())) {
            printTextPiece(sizeText(drive), ", ", "", 0, 0);
        } else if (!sized && unread.empty()) {
            m_printer.printPadded(UNKNOWN_SIZE, 0);
        }
        m_printer.printLine("");
        printUnreadLines(m_printer, unread, UNREAD_INDENT);
        return;
    }
    m_printer.printLine("");
    printUnreadLines(m_printer, unread, UNREAD_INDENT);
    printTextPiece(sizeText(drive), "Size: ", "\n", LINE_LEVEL, 0);
    printAttributePieces(drive, {{Interface::StorageMod::PhysicalDrive::ATTR_NAME_FIRMWARE_REVISION, "Firmware Revision: ", "\n", LINE_LEVEL, 0},
                                 {Interface::StorageMod::PhysicalDrive::ATTR_NAME_SERIAL_NUMBER, "Serial Number: ", "\n", LINE_LEVEL, 0},
                                 {Interface::StorageMod::PhysicalDrive::ATTR_NAME_DRIVE_MODEL, "Model: ", "\n", LINE_LEVEL, 0}});
    showSSDWearStatus(drive);
    m_printer.printLine("");
}
