/*
 * Shows one physical drive, either as a single listing line or as a block of detail.
 * showPhysicalDrive prints the headings first and then picks the form by m_bDetail. The detail
 * runs from the name and address through the common fields to erase progress, wear status, phys
 * and authentication, and closes with a blank line. The headings depend on state the object keeps
 * between calls, such as the last enclosure and the blank-line flags, so the order in which drives
 * are shown affects what is printed.
 */
#include "cli/show/CShowOp.h"

#include "cli/facade/DeviceDisplayNameLookup.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/show/DriveViewNames.h"
#include "cli/show/DriveViewSupport.h"
#include "cli/show/UnreadInformationView.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
using namespace DriveViewSupport;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Names = DriveViewNames;

constexpr unsigned NAME_LEVEL = 2;
constexpr unsigned LINE_LEVEL = 3;
// Lines put together by hand carry these nine blanks themselves, to stand with the lines that are
// printed at LINE_LEVEL.
constexpr const char LINE_INDENT[] = "         ";
constexpr const char UNASSIGNED_GROUP[] = "unassigned";
constexpr const char PHYSICAL_VIEW_UNASSIGNED[] = "\n\n   Unassigned\n";
constexpr const char UNKNOWN_SIZE_LINE[] = "Size: ??? GB\n";

} // namespace

void CShowOp::showPhysicalDrive(DevicePtr drive, bool printArrayHeading)
{
    printDriveHeadings(drive, printArrayHeading);
    if (!m_bDetail) {
        printDriveListingLine(drive);
        return;
    }
    printDriveDetail(drive);
}

// The controller heading, the blank line that opens a group of the configuration tree, the
// array group and, in the physical view, the enclosure. The array group is taken in every
// case, so that the remembered group follows the drives shown.
void CShowOp::printDriveHeadings(const DevicePtr& drive, bool printArrayHeading)
{
    // In the solid-state drive report the drives are already listed controller by controller, so
    // no controller heading is printed here.
    if (!m_bSSDInfo) {
        printHeadingIfChanged(drive);
    }
    // The flag keeps the blank line from being repeated before the next drive of the same group.
    // Clearing the array flag in the same step lets the array side open its own group again later.
    if (m_bConfigTree && !m_bPhysicalDriveBlankLineDone) {
        m_printer.printLine("");
        m_bPhysicalDriveBlankLineDone = true;
        m_bArrayBlankLineDone = false;
    }
    const std::string groupHeading = arrayHeader(drive);
    if (printArrayHeading) {
        m_printer.printPadded(groupHeading, 0);
    }
    if (!m_bPhysicalView) {
        return;
    }
    // The test looks at the heading text that arrayHeader returned, not at whether it was printed,
    // so an unassigned drive takes this branch with printArrayHeading false as well.
    if (groupHeading.find(UNASSIGNED_GROUP) != std::string::npos) {
        // The remembered enclosure has to be cleared before enclosureHeaderIfChanged runs, so that
        // the enclosure is named afresh under the unassigned title even if it was the last one
        // shown.
        m_sLastEnclosure.clear();
        m_printer.printPadded(PHYSICAL_VIEW_UNASSIGNED + enclosureHeaderIfChanged(drive), 0);
        return;
    }
    m_printer.printPadded(enclosureHeaderIfChanged(drive), 0);
}

void CShowOp::printDriveDetail(const DevicePtr& drive)
{
    printDriveAddressLines(drive, addressStyle(drive, false));
    printDriveCommonLines(drive);
    printUnreadEraseProgress(m_printer, drive, LINE_INDENT);
    showSSDWearStatus(drive);
    printDrivePhyLines(drive);
    printDriveAuthenticationLines(drive);
    m_printer.printLine("");
}

// The name line (bus:id, port:box:bay or box:bay) and the lines of the address; a drive
// named by its location also shows its paths and where it is attached.
void CShowOp::printDriveAddressLines(const DevicePtr& drive, AddressStyle style)
{
    // Bus 1 and id 4 give the name line "physicaldrive 1:4", built from the first two pieces, and
    // then a labelled line for each number. Such a drive returns here, without paths or a location
    // hint.
    if (style == AddressStyle::Scsi) {
        printAttributePieces(drive, {{Drive::ATTR_NAME_SCSI_BUS, "physicaldrive ", ":", NAME_LEVEL, 0},
                                     {Drive::ATTR_NAME_SCSI_ID, "", "\n", 0, 0},
                                     {Drive::ATTR_NAME_SCSI_BUS, "SCSI Bus: ", "\n", LINE_LEVEL, 0},
                                     {Drive::ATTR_NAME_SCSI_ID, "SCSI ID: ", "\n", LINE_LEVEL, 0}});
        return;
    }
    // The name is built up over several calls: port 1I, box 1 and bay 3 give "physicaldrive
    // 1I:1:3", and without the port style "physicaldrive 1:3". The line stays open until the bay
    // piece below ends it, so nothing may be printed in between.
    if (style == AddressStyle::Port) {
        printAttributePieces(drive, {{Drive::ATTR_NAME_PORT, "physicaldrive ", ":", NAME_LEVEL, 0},
                                     {Drive::ATTR_NAME_BOX, "", ":", 0, 0}});
    } else {
        printAttributePieces(drive, {{Drive::ATTR_NAME_BOX, "physicaldrive ", ":", NAME_LEVEL, 0}});
    }
    printAttributePieces(drive, {{Drive::ATTR_NAME_BAY, "", "\n", 0, 0},
                                 {Drive::ATTR_NAME_PORT, "Port: ", "\n", LINE_LEVEL, 0},
                                 {Drive::ATTR_NAME_BOX, "Box: ", "\n", LINE_LEVEL, 0},
                                 {Drive::ATTR_NAME_BAY, "Bay: ", "\n", LINE_LEVEL, 0}});
    showMultiDomainPaths(drive);
    // The value for no hint suppresses the line, so that a drive without a hint does not show an
    // empty statement about it.
    if (!hasValue(drive, Names::ATTR_NAME_LOCATION_HINT, Names::ATTR_VALUE_LOCATION_HINT_NONE)) {
        printAttributeLine(drive, Names::ATTR_NAME_LOCATION_HINT, "Location Hint: ", "\n", LINE_LEVEL, 0);
    }
}

void CShowOp::printDriveCommonLines(const DevicePtr& drive) const
{
    // A drive that has this attribute shows its mapped text in the place of the ordinary status.
    // The failure check that follows still reads the ordinary status, so a failure reason can
    // appear below either text.
    if (hasAttribute(drive, Names::ATTR_NAME_Zoq_SUPPORT)) {
        const std::string support = mappedText(valueOf(drive, Names::ATTR_NAME_Zoq_SUPPORT));
        m_printer.printLine(LINE_INDENT + ("Status: " + support));
    } else {
        printAttributeLine(drive, Drive::ATTR_NAME_STATUS, "Status: ", "\n", LINE_LEVEL, 0);
    }
    if (hasValue(drive, Drive::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_FAILED)) {
        printAttributeLine(drive, Drive::ATTR_NAME_LAST_FAILURE_REASON, keyLabel(Drive::ATTR_NAME_LAST_FAILURE_REASON), "\n",
                           LINE_LEVEL, 0);
    }
    printAttributePieces(drive, {{Drive::ATTR_NAME_DRIVE_TYPE, "Drive Type: ", " Drive\n", LINE_LEVEL, 0},
                                 {Drive::ATTR_NAME_INTERFACE, "Interface Type: ", "\n", LINE_LEVEL, 0},
                                 {Names::ATTR_NAME_TRANSFER_MODE, "Transfer Mode: ", "\n", LINE_LEVEL, 0}});
    // The size line is kept even without a block count, with question marks in place of the
    // number. That text brings its own line break, which is why it goes through printPadded and
    // not printLine.
    if (hasAttribute(drive, Drive::ATTR_NAME_TOTAL_BLOCKS)) {
        printAttributeLine(drive, Drive::ATTR_NAME_TOTAL_BLOCKS, "Size: ", "\n", LINE_LEVEL, 0);
    } else {
        m_printer.printPadded(LINE_INDENT + std::string(UNKNOWN_SIZE_LINE), 0);
    }
    printAttributePieces(drive, {{Names::ATTR_NAME_TRANSFER_RATE, "Transfer Speed: ", "\n", LINE_LEVEL, 0},
                                 {Names::ATTR_NAME_ROTATIONAL_SPEED, "Rotational Speed: ", "\n", LINE_LEVEL, 0},
                                 {Interface::StorageMod::PhysicalDrive::ATTR_NAME_FIRMWARE_REVISION, "Firmware Revision: ", "\n", LINE_LEVEL, 0},
                                 {Interface::StorageMod::PhysicalDrive::ATTR_NAME_SERIAL_NUMBER, "Serial Number: ", "\n", LINE_LEVEL, 0},
                                 {Interface::StorageMod::PhysicalDrive::ATTR_NAME_DRIVE_MODEL, "Model: ", "\n", LINE_LEVEL, 0},
                                 {Names::ATTR_NAME_NCQ_CAPABLE, "SATA NCQ Capable: ", "\n", LINE_LEVEL, 0},
                                 {Names::ATTR_NAME_NCQ_ENABLED, "SATA NCQ Enabled: ", "\n", LINE_LEVEL, 0},
                                 {Names::ATTR_NAME_ERASE_PATTERN, "Erase Pattern: ", "\n", LINE_LEVEL, 0},
                                 {Drive::ATTR_NAME_ERASE_PERCENT_COMPLETE, "Erase Percent Complete: ", "\n", LINE_LEVEL, 0},
                                 {Names::ATTR_NAME_CURRENT_TEMPERATURE, "Current Temperature (C): ", "\n", LINE_LEVEL, 0},
                                 {Names::ATTR_NAME_MAXIMUM_TEMPERATURE, "Maximum Temperature (C): ", "\n", LINE_LEVEL, 0}});
}
