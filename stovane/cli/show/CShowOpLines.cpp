#include "cli/show/CShowOp.h"

#include "cli/facade/DeviceDisplayNameLookup.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/facade/UnreadInformationLines.h"
#include "cli/output/UnreadLines.h"
#include "interface/StorageModNames.h"

namespace {

constexpr const char INDENT_UNIT[] = "   ";

// A storage system's arrays, and with them its logical drives and the roles of its drives, are
// found through the controller that its redundancy settings name active.
bool isFoundThroughTheActiveController(const CShowOp::DevicePtr& device)
{
    namespace StorageMod = Interface::StorageMod;
    using Facade::DeviceQueries::isOfType;
    return isOfType(device, StorageMod::Array::ATTR_VALUE_TYPE_ARRAY) ||
           isOfType(device, StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE) ||
           isOfType(device, StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
}

} // namespace

void CShowOp::printAttributeLine(DevicePtr device, const std::string& name, const std::string& label,
                                 const std::string& suffix, unsigned level, unsigned width) const
{
    printTextPiece(m_facade.getAttributeDisplayText(device, name), label, suffix, level, width);
}

// Once per member of a compound text: the indentation, the label, the member and the suffix,
// filled to the width; nothing for the empty text.
void CShowOp::printTextPiece(const std::string& text, const std::string& label, const std::string& suffix,
                             unsigned level, unsigned width) const
{
    std::string prefix;
    for (unsigned unit = 0; unit < level; ++unit) {
        prefix += INDENT_UNIT;
    }
    m_printer.printMultiLine(text, prefix + label, suffix, static_cast<int>(width), defaultHelper);
}

// The configuration tree prints no headings and so remembers none.
std::string CShowOp::headerIfChanged(const std::string& heading)
{
    if (heading.empty() || heading == m_sLastHeader || m_bConfigTree) {
        return std::string();
    }
    m_sLastHeader = heading;
    return heading + "\n";
}

void CShowOp::printHeadingIfChanged(const DevicePtr& device)
{
    const std::string heading = headerIfChanged(Facade::DeviceQueries::toStd(getDeviceDisplayName(device)));
    if (heading.empty())
        return;
    m_printer.printPadded(heading, 0);
    printUnreadLines(m_printer, Facade::controllerNameUnreadLines(device));
    printUnreadLines(m_printer, Facade::cacheStatusUnreadLines(device));
    if (isFoundThroughTheActiveController(device))
        printUnreadLines(m_printer, Facade::unreadConfigurationLines(device));
}

void CShowOp::printAttributePieces(const DevicePtr& device, std::initializer_list<AttributePiece> pieces) const
{
    for (const AttributePiece& piece : pieces) {
        printAttributeLine(device, piece.name, piece.label, piece.suffix, piece.level, piece.width);
    }
}

// Box and bay on the first drive at or below the device (the drive itself) name it by its
// location, with the port in front when it has one; otherwise its SCSI bus and ID name it.
CShowOp::AddressStyle CShowOp::addressStyle(const DevicePtr& drive, bool tapeDrive) const
{
    DevicePtr located = drive;
    if (!m_facade.getPhysicalDrives(located, tapeDrive)) {
        return AddressStyle::Scsi;
    }
    return drive->HasAttribute(Interface::StorageMod::PhysicalDrive::ATTR_NAME_PORT) ? AddressStyle::Port
                                                                                     : AddressStyle::Box;
}
