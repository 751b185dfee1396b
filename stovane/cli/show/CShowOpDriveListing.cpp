#include "cli/show/CShowOp.h"

#include "cli/facade/DeviceQueries.h"
#include "cli/show/DriveViewNames.h"
#include "cli/show/UnreadInformationView.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Names = DriveViewNames;

constexpr const char NAME_PREFIX[] = "      physicaldrive ";
constexpr const char UNKNOWN_SIZE[] = ", ??? GB";
constexpr const char SPARE[] = ", spare";
constexpr const char ACTIVE_SPARE[] = ", active spare";
constexpr const char TRANSIENT[] = ", transient";
constexpr const char LISTING_END[] = ")";
// What is said under the line stands at the indent of a drive's detail lines.
constexpr const char UNDER_THE_LINE[] = "         ";

} // namespace

// One line: the drive's name, its address spelled out in brackets, then its interface, size,
// status and roles.
void CShowOp::printDriveListingLine(const DevicePtr& drive) const
{
    const AddressStyle style = addressStyle(drive, false);
    if (style == AddressStyle::Scsi) {
        printAttributePieces(drive, {{Drive::ATTR_NAME_SCSI_BUS, "   physicaldrive ", ":", 1, 0},
                                     {Drive::ATTR_NAME_SCSI_ID, "", "", 0, 3},
                                     {Drive::ATTR_NAME_SCSI_BUS, " (port ", "", 0, 0},
                                     {Drive::ATTR_NAME_SCSI_ID, ":id ", "", 0, 6}});
    } else {
        m_printer.printPadded(NAME_PREFIX, 0);
        printAttributePieces(drive, {{Drive::ATTR_NAME_PORT, "", ":", 0, 0},
                                     {Drive::ATTR_NAME_BOX, "", ":", 0, 0},
                                     {Drive::ATTR_NAME_BAY, "", "", 0, 0}});
    }
    if (style == AddressStyle::Port) {
        printAttributePieces(drive, {{Drive::ATTR_NAME_PORT, " (port ", "", 0, 0},
                                     {Drive::ATTR_NAME_BOX, ":box ", "", 0, 6},
                                     {Drive::ATTR_NAME_BAY, ":bay ", "", 0, 6}});
    } else if (style == AddressStyle::Box) {
        printAttributePieces(drive, {{Drive::ATTR_NAME_BOX, " (box ", "", 0, 0}, {Drive::ATTR_NAME_BAY, ":bay ", "", 0, 6}});
    }
    printAttributeLine(drive, Drive::ATTR_NAME_INTERFACE, ", ", "", 0, 0);
    if (hasAttribute(drive, Drive::ATTR_NAME_TOTAL_BLOCKS)) {
        printAttributeLine(drive, Drive::ATTR_NAME_TOTAL_BLOCKS, ", ", "", 0, 0);
    } else {
        m_printer.printPadded(UNKNOWN_SIZE, 0);
    }
    printAttributeLine(drive, Drive::ATTR_NAME_STATUS, ", ", "", 0, 0);
    if (drive->HasAssociation(Drive::ASSOCIATION_SPARE_DRIVE)) {
        const bool active = hasValue(drive, Interface::StorageMod::PhysicalDrive::ATTR_NAME_IS_ACTIVE_SPARE, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_IS_ACTIVE_SPARE_TRUE);
        m_printer.printPadded(active ? ACTIVE_SPARE : SPARE, 0);
    }
    if (drive->HasAssociation(Drive::ASSOCIATION_TRANSIENT_DATA_DRIVE)) {
        m_printer.printPadded(TRANSIENT, 0);
    }
    m_printer.printLine(LISTING_END);
    printUnreadEraseProgress(m_printer, drive, UNDER_THE_LINE);
}
