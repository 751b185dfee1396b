/*
 * Prints a tape drive either as one line or, when m_bDetail is set, as a name line followed by
 * labelled lines and the paths. showTapeDrive prints the headings first, then picks the address
 * style once and passes it on to printTapeDriveDetail, so both layouts name a drive by the same
 * kind of address. The text is put together from tables of pieces, and each piece gives an
 * attribute, the text before it, the text after it, a level and a width. m_sLastHeader is the
 * state that tells whether a new controller heading has just been printed.
 */
#include "cli/show/CShowOp.h"

#include "cli/facade/DeviceDisplayNameLookup.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/facade/UnreadInformationLines.h"
#include "cli/output/UnreadLines.h"
#include "cli/show/DriveViewNames.h"
#include "commands/TolkTraits.h"
#include "interface/StorageModNames.h"
#include "schema/OwningController.h"

namespace {

using namespace Facade::DeviceQueries;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Names = DriveViewNames;

// The level of the labelled lines in the detailed view. The name line above them is printed with
// level 1, so the labels sit below it.
constexpr unsigned LINE_LEVEL = 2;
constexpr const char LISTING_END[] = ")";

} // namespace

// One line after the array group heading, or a name line with the labelled lines and the
// paths; both after the controller heading, under which the tape drives the controller lists
// but could not identify are said.
void CShowOp::showTapeDrive(DevicePtr tapeDrive)
{
    // This has to be a copy taken before the call below, because that call may replace
    // m_sLastHeader and the comparison needs the old text.
    const std::string lastHeading = m_sLastHeader;
    printHeadingIfChanged(tapeDrive);
    // The unread lines belong to the controller, not to the drive. They follow a heading that has
    // just changed, so a second tape drive under the same heading does not repeat them.
    if (m_sLastHeader != lastHeading) {
        printUnreadLines(m_printer, Facade::ownUnreadLines(Schema::findOwningController(tapeDrive->GetParent()),
                                                           {PassThroughSpecialInquiryTrait::OPCODE}));
    }
    // The array group heading belongs to the brief listing; the detailed view goes straight on to
    // the name line.
    if (!m_bDetail) {
        m_printer.printPadded(arrayHeader(tapeDrive), 0);
    }
    const AddressStyle style = addressStyle(tapeDrive, true);
    if (m_bDetail) {
        printTapeDriveDetail(tapeDrive, style);
        return;
    }
    // With a bus shown as 1 and an id shown as 4, the pieces join to "tapedrive 1:4 (port 1:id 4",
    // padding aside. The parenthesis stays open for the status.
    if (style == AddressStyle::Scsi) {
        printAttributePieces(tapeDrive, {{Drive::ATTR_NAME_SCSI_BUS, "tapedrive ", ":", 1, 0},
                                         {Drive::ATTR_NAME_SCSI_ID, "", "", 0, 3},
                                         {Drive::ATTR_NAME_SCSI_BUS, " (port ", "", 0, 0},
                                         {Drive::ATTR_NAME_SCSI_ID, ":id ", "", 0, 5}});
    } else if (style == AddressStyle::Port) {
        printAttributePieces(tapeDrive, {{Drive::ATTR_NAME_PORT, "tapedrive ", ":", 1, 0},
                                         {Drive::ATTR_NAME_BOX, "", ":", 0, 0},
                                         {Drive::ATTR_NAME_BAY, "", "", 0, 0},
                                         {Drive::ATTR_NAME_PORT, " (port ", "", 0, 0},
                                         {Drive::ATTR_NAME_BOX, ":box ", "", 0, 6},
                                         {Drive::ATTR_NAME_BAY, ":bay ", "", 0, 6}});
    } else {
        // Any style other than Scsi and Port ends up here, and the port is left out: box 1 and bay
        // 5 give "tapedrive 1:5 (box 1:bay 5".
        printAttributePieces(tapeDrive, {{Drive::ATTR_NAME_BOX, "tapedrive ", ":", 1, 0},
                                         {Drive::ATTR_NAME_BAY, "", "", 0, 0},
                                         {Drive::ATTR_NAME_BOX, " (box ", "", 0, 0},
                                         {Drive::ATTR_NAME_BAY, ":bay ", "", 0, 6}});
    }
    // None of the pieces above ends the line, so the status lands on it too, and LISTING_END
    // closes the parenthesis they opened.
    printAttributeLine(tapeDrive, Drive::ATTR_NAME_STATUS, ", ", "", 0, 0);
    m_printer.printLine(LISTING_END);
}

void CShowOp::printTapeDriveDetail(const DevicePtr& tapeDrive, AddressStyle style)
{
    if (style == AddressStyle::Scsi) {
        printAttributePieces(tapeDrive, {{Drive::ATTR_NAME_SCSI_BUS, "tapedrive ", ":", 1, 0},
                                         {Drive::ATTR_NAME_SCSI_ID, "", "\n", 0, 0},
                                         {Drive::ATTR_NAME_SCSI_BUS, "SCSI Bus: ", "\n", LINE_LEVEL, 0},
                                         {Drive::ATTR_NAME_SCSI_ID, "SCSI ID: ", "\n", LINE_LEVEL, 0}});
    } else {
        // The two styles differ just in how the name starts. Neither table ends the line, because
        // the bay in the shared table below completes the name.
        if (style == AddressStyle::Port) {
            printAttributePieces(tapeDrive, {{Drive::ATTR_NAME_PORT, "tapedrive ", ":", 1, 0},
                                             {Drive::ATTR_NAME_BOX, "", ":", 0, 0}});
        } else {
            printAttributePieces(tapeDrive, {{Drive::ATTR_NAME_BOX, "tapedrive ", ":", 1, 0}});
        }
        // The bay must come first, as it finishes the name line: after "tapedrive 1I:1:" a bay of
        // 5 gives "tapedrive 1I:1:5". The port line is asked for in both styles, even where the
        // name leaves the port out.
        printAttributePieces(tapeDrive, {{Drive::ATTR_NAME_BAY, "", "\n", 0, 0},
                                         {Drive::ATTR_NAME_PORT, "Port: ", "\n", LINE_LEVEL, 0},
                                         {Drive::ATTR_NAME_BOX, "Box: ", "\n", LINE_LEVEL, 0},
                                         {Drive::ATTR_NAME_BAY, "Bay: ", "\n", LINE_LEVEL, 0}});
    }
    // These lines are the same for all styles. Status and device number go by the physical drive
    // names, the rest by the tape drive names.
    printAttributePieces(tapeDrive, {{Drive::ATTR_NAME_STATUS, "Status: ", "\n", LINE_LEVEL, 0},
                                     {Interface::StorageMod::TapeDrive::ATTR_NAME_SERIAL_NUMBER, "Serial Number: ", "\n", LINE_LEVEL, 0},
                                     {Drive::ATTR_NAME_DEVICE_NUMBER, "Device Number: ", "\n", LINE_LEVEL, 0},
                                     {Interface::StorageMod::TapeDrive::ATTR_NAME_REVISION_LEVEL, "Firmware Revision: ", "\n", LINE_LEVEL, 0},
                                     {Interface::StorageMod::TapeDrive::ATTR_NAME_VENDOR_ID, "Vendor ID: ", "\n", LINE_LEVEL, 0},
                                     {Interface::StorageMod::TapeDrive::ATTR_NAME_TARSEL_PRODUCT_ID, "Product ID: ", "\n", LINE_LEVEL, 0}});
    showMultiDomainPaths(tapeDrive);
}
