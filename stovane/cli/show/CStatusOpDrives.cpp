/*
 * Prints the status of physical drives and storage enclosures for the status command. A drive's
 * line is put together from an address head, a size, a spare role and the status; the head leaves
 * a parenthesis open that showPhysicalDriveStatus closes. takeSpareRole decides whether the line
 * is printed at all, using the shared list of spares already shown. An enclosure's line is a name
 * chosen by enclosureName, followed by those of port, box and status that it has.
 */
#include "cli/show/CStatusOp.h"

#include <algorithm>

#include "cli/show/DriveViewSupport.h"
#include "cli/show/UnreadInformationView.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/PresentationModNames.h"
#include "interface/StorageModNames.h"

namespace {

using DriveViewSupport::mappedText;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;

// Stands in for the size when the drive has no block count. It starts with a comma, as the real
// size text does, so the line is joined the same way in both cases.
constexpr char UNKNOWN_SIZE[] = ", ??? GB";
constexpr char SPARE[] = ", spare";
constexpr char ACTIVE_SPARE[] = ", active spare";
// A marketing name that names no enclosure in particular.
constexpr char GENERIC_ENCLOSURE_NAME[] = "Storage Enclosure";
constexpr char DRIVE_CAGE[] = "Drive Cage ";

std::string rawText(const CStatusOp::DevicePtr& device, const char* name)
{
    return device->GetValueFor(name).c_str();
}

// "physicaldrive 1I:1:3 (port 1I:box 1:bay 3", without the port where the drive has none.
std::string boxBayHead(const CStatusOp::DevicePtr& drive)
{
    std::string port;
    // A port that is missing and a port with the unknown value are treated alike: both leave the
    // text empty.
    if (drive->HasAttribute(Drive::ATTR_NAME_PORT) && !drive->HasAttributeAndIs(Drive::ATTR_NAME_PORT, Drive::ATTR_VALUE_PORT_UNKNOWN)) {
        port = rawText(drive, Drive::ATTR_NAME_PORT) + ":";
    }
    // The colon is already part of port, so the same text serves twice: "1I:" gives "1I:1:3" in
    // the name and "port 1I:box 1:bay 3" in the parenthesis. Without a port the head becomes
    // "physicaldrive 1:3 (box 1:bay 3".
    const std::string spelledPort = port.empty() ? std::string() : "port " + port;
    const std::string box = rawText(drive, Drive::ATTR_NAME_BOX);
    const std::string bay = rawText(drive, Drive::ATTR_NAME_BAY);
    return "   physicaldrive " + port + box + ":" + bay + " (" + spelledPort + "box " + box + ":bay " + bay;
}

// "physicaldrive 1:5 (port 1:id 5": the bus counted from 1, the id as it is.
std::string scsiHead(const CStatusOp::DevicePtr& drive)
{
    const std::string bus = CMFacade::toOneBased(rawText(drive, Drive::ATTR_NAME_SCSI_BUS));
    const std::string id = rawText(drive, Drive::ATTR_NAME_SCSI_ID);
    return "   physicaldrive " + bus + ":" + id + " (port " + bus + ":id " + id;
}

std::string sizeText(const CStatusOp::DevicePtr& drive)
{
    if (!drive->HasAttribute(Drive::ATTR_NAME_TOTAL_BLOCKS)) {
        return UNKNOWN_SIZE;
    }
    // The block count is turned into display text, with the drive type passed along as context.
    return ", " + std::string(getDisplayValue(Drive::ATTR_NAME_TOTAL_BLOCKS, drive->GetValueFor(Drive::ATTR_NAME_TOTAL_BLOCKS),
                                              Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
                                  .c_str());
}

// The internal cage's or the enclosure's name: its marketing name, unless that is the
// generic one, then its product id, then the kind of enclosure.
std::string enclosureName(const CStatusOp::DevicePtr& enclosure)
{
    // Starts with the kind of enclosure, which stays in place unless one of the names below
    // replaces it.
    std::string name = enclosure->HasAttributeAndIs(Enclosure::ATTR_NAME_LOCATION, Enclosure::ATTR_VALUE_LOCATION_INTERNAL)
                           ? mappedText(Enclosure::ATTR_VALUE_LOCATION_INTERNAL) + " " + DRIVE_CAGE
                           : mappedText(Enclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
    const char* marketingName = Interface::PresentationMod::StorageEnclosure::ATTR_NAME_MARKETING_NAME;
    std::string marketed;
    if (enclosure->HasAttribute(marketingName)) {
        marketed = rawText(enclosure, marketingName);
        // Clearing the generic name lets the product id step in below, while name still holds the
        // kind of enclosure in case there is no product id.
        if (marketed == GENERIC_ENCLOSURE_NAME) {
            marketed.clear();
        } else {
            name = marketed;
        }
    }
    // An empty marketing name takes this way too, not just a missing or a generic one.
    if (marketed.empty() && enclosure->HasAttribute(Enclosure::ATTR_NAME_PRODUCT_ID)) {
        name = rawText(enclosure, Enclosure::ATTR_NAME_PRODUCT_ID);
    }
    return name;
}

} // namespace

// Works out the role and at the same time records the spare, so a second call for the same spare
// returns false. A drive that is no spare returns true with an empty role and is not recorded, so
// it is printed as often as it is asked for.
bool CStatusOp::takeSpareRole(const DevicePtr& drive, std::string& role)
{
    role.clear();
    if (!drive->HasAssociation(Drive::ASSOCIATION_SPARE_DRIVE)) {
        return true;
    }
    // The role is set before the list is searched, so it is filled in even when the result is
    // false.
    role = drive->HasAttributeAndIs(Drive::ATTR_NAME_IS_ACTIVE_SPARE, Drive::ATTR_VALUE_IS_ACTIVE_SPARE_TRUE) ? ACTIVE_SPARE
                                                                                                              : SPARE;
    const Core::Device* identity = drive.get();
    if (std::find(m_sPrintedSparesList.begin(), m_sPrintedSparesList.end(), identity) != m_sPrintedSparesList.end()) {
        return false;
    }
    m_sPrintedSparesList.push_back(identity);
    return true;
}

void CStatusOp::showPhysicalDriveStatus(const DevicePtr& drive) const
{
    // The query gets its own pointer, so whatever it does to its argument leaves the drive printed
    // below unchanged. Its result chooses between the box and bay head and the SCSI head.
    DevicePtr first = drive;
    const bool boxAndBay = m_facade.getPhysicalDrives(first, false);
    std::string role;
    // This stands before any output: a spare that was already shown gets neither its line nor its
    // erase progress again.
    if (!takeSpareRole(drive, role)) {
        return;
    }
    m_printer.printLine((boxAndBay ? boxBayHead(drive) : scsiHead(drive)) + sizeText(drive) + role + "): " +
                        m_facade.getAttributeDisplayText(drive, Drive::ATTR_NAME_STATUS));
    printUnreadEraseProgress(m_printer, drive, UNREAD_FIELD_INDENT);
}

void CStatusOp::showStorageEnclosureStatus(const DevicePtr& enclosure) const
{
    // The name is printed without ending the line; the tail below completes it.
    m_printer.printPadded("   " + enclosureName(enclosure), 0);
    std::string tail;
    // Port 1I, box 1 and a status shown as "OK" give " at Port 1I: Box 1: OK". Each part brings
    // its own spaces and colon, so a missing one leaves no gap.
    if (enclosure->HasAttribute(Enclosure::ATTR_NAME_PORT)) {
        tail += " at Port " + rawText(enclosure, Enclosure::ATTR_NAME_PORT) + ":";
    }
    if (enclosure->HasAttribute(Enclosure::ATTR_NAME_BOX)) {
        tail += " Box " + rawText(enclosure, Enclosure::ATTR_NAME_BOX) + ": ";
    }
    const bool hasStatus = enclosure->HasAttribute(Enclosure::ATTR_NAME_STATUS);
    if (hasStatus) {
        tail += mappedText(rawText(enclosure, Enclosure::ATTR_NAME_STATUS).c_str());
    }
    // Printed even when the tail is empty, because it also ends the line that the name started.
    m_printer.printLine(tail);
    printUnreadOwnInformation(m_printer, enclosure);
    // The closing empty line goes with the status, so an enclosure without one is followed
    // directly by the next output.
    if (hasStatus) {
        m_printer.printLine("");
    }
}
