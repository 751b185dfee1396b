/*
 * Prints the parts of the detailed block that tie a logical drive to its host: preferred
 * controller slots, disk name and address, mount points, lock state, permitted initiators and
 * state messages. The data comes from the drive's attributes, its associated devices and its disk
 * extent children. Lists such as slots and mount points are first gathered into one string, so
 * that separators and the empty case are settled before anything is printed. The disk name line is
 * instead put together from several prints, where the last piece has to close it.
 */
#include "cli/show/LogicalDriveView.h"

#include "cli/facade/CMFacade.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/facade/UnreadInformationLines.h"
#include "common/CompoundAttributeValue.h"
#include "common/SizeConversion.h"
#include "core/AttributeValue.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;
namespace Extent = Interface::StorageMod::DiskExtent;

constexpr char NO_MOUNT_POINTS[] = "None";
constexpr char ADAPTER_ID_INDENT[] = "   ";

using StateList = Common::list<Core::AttributeValue, Common::DefaultAllocator>;

// The extent's mount points, each followed by the extent's size when it has one.
void appendMountPoints(const DevicePtr& extent, std::string& list)
{
    const bool sized = hasAttribute(extent, Extent::ATTR_NAME_DISK_EXTENT_SIZE);
    const std::string size =
        sized ? " " + toStd(Common::formatBlocks(
                          Common::convertToBlocks(Common::stringToDouble(valueOf(extent, Extent::ATTR_NAME_DISK_EXTENT_SIZE)),
                                                  Common::UNIT_BLOCKS, Common::SIZE_MODE_MB_UPPER),
                          Common::SIZE_MODE_MB_UPPER))
              : std::string();
    Common::CompoundAttributeValue mountPoints(valueOf(extent, Extent::ATTR_NAME_DISK_EXTENT_MOUNT_POINT), false);
    for (const Common::string& mountPoint : mountPoints) {
        // Testing the whole list rather than the position within this extent also puts the comma
        // between two extents.
        if (!list.empty()) {
            list += ", ";
        }
        list += toStd(mountPoint) + size;
    }
}

bool isMountedExtent(const DevicePtr& child)
{
    return isOfType(child, Extent::ATTR_VALUE_TYPE_DISK_EXTENT) && hasAttribute(child, Extent::ATTR_NAME_DISK_EXTENT_MOUNT_POINT);
}

} // namespace

void LogicalDriveView::printPreferredPath() const
{
    std::string slots;
    for (const DevicePtr& controller : associatedDevices(m_drive, Interface::StorageMod::ArrayController::ASSOCIATION_PREFERRED_PATH)) {
        // A controller without a slot is skipped before the separator is added, so no empty entry
        // appears between semicolons. Two usable controllers give a text such as "1;2", and with
        // none the line is left out.
        if (!hasAttribute(controller, Interface::StorageMod::ArrayController::ATTR_NAME_IO_SLOT)) {
            continue;
        }
        if (!slots.empty()) {
            slots += ";";
        }
        slots += CMFacade::toOneBased(textOf(controller, Interface::StorageMod::ArrayController::ATTR_NAME_IO_SLOT));
    }
    if (!slots.empty()) {
        printIndented("Preferred Controller Chassis Slot: " + slots);
    }
}

// The host address closes the line itself when the LUN, whose piece ends it, is missing. A drive
// whose disk is not known shows neither the disk nor its mount points.
void LogicalDriveView::printDiskName() const
{
    if (Facade::isDiskUnknown(m_drive)) {
        return;
    }
    // Without a disk ID there is no address to follow, so the name ends its own line here.
    if (textOf(m_drive, LogicalDrive::ATTR_NAME_VOLUME_DISK_ID).empty()) {
        printDetailLine(LogicalDrive::ATTR_NAME_DRIVE_ACCESS_NAME, "Disk Name: ");
        return;
    }
    // The blank suffix leaves the line open for the address pieces, which join to a form such as
    // "(Disk 0) (Bus: 0,Target: 1,Lun: 0)". Their order and suffixes depend on each other, because
    // one piece opens the parenthesis that a later one closes.
    printDetailLine(LogicalDrive::ATTR_NAME_DRIVE_ACCESS_NAME, "Disk Name: ", " ");
    const CShowOp& show = m_show;
    show.printAttributeLine(m_drive, LogicalDrive::ATTR_NAME_VOLUME_DISK_ID, "(Disk ", ") (", 0, 0);
    show.printAttributeLine(m_drive, LogicalDrive::ATTR_NAME_VOLUME_BUS_ID, "Bus: ", ",", 0, 0);
    show.printAttributeLine(m_drive, LogicalDrive::ATTR_NAME_VOLUME_TARGET_ID, "Target: ", ",", 0, 0);
    if (show.m_facade.getAttributeDisplayText(m_drive, LogicalDrive::ATTR_NAME_VOLUME_LUN_ID).empty()) {
        show.m_printer.printLine(")");
        return;
    }
    show.printAttributeLine(m_drive, LogicalDrive::ATTR_NAME_VOLUME_LUN_ID, "Lun: ", ")\n", 0, 0);
}

void LogicalDriveView::printMountPoints() const
{
    // A drive that does not offer extent discovery gets no line at all, which differs from "None":
    // that is printed when discovery is offered but no mounted extent is found.
    if (!m_drive->HasOperation(LogicalDrive::OPERATION_DISCOVER_DISK_EXTENTS) || Facade::isDiskUnknown(m_drive)) {
        return;
    }
    std::string mountPoints;
    for (auto child = m_drive->BeginChild(); child != m_drive->EndChild(); ++child) {
        if (isMountedExtent(*child)) {
            appendMountPoints(*child, mountPoints);
        }
    }
    printIndented("Mount Points: " + (mountPoints.empty() ? std::string(NO_MOUNT_POINTS) : mountPoints));
}

void LogicalDriveView::printLockAndAccess() const
{
    if (hasValue(m_drive, LogicalDrive::ATTR_NAME_DRIVE_IN_USE_BY_OS, LogicalDrive::ATTR_VALUE_DRIVE_IN_USE_BY_OS_TRUE)) {
        printIndented("OS Status: LOCKED");
    }
    const CLIPrinter& printer = m_show.m_printer;
    // The heading depends on the association alone, while an initiator without an ID is passed
    // over below it.
    if (m_drive->HasAssociation(LogicalDrive::ASSOCIATION_INITIATOR_WITH_ACCESS)) {
        printer.printPadded(m_detailIndent + "Unmasked AdapterId's\n", 0);
        for (const DevicePtr& initiator : associatedDevices(m_drive, LogicalDrive::ASSOCIATION_INITIATOR_WITH_ACCESS)) {
            if (hasAttribute(initiator, Interface::StorageMod::Initiator::ATTR_NAME_INITIATOR_ID)) {
                printer.printPadded(m_detailIndent + ADAPTER_ID_INDENT +
                                        textOf(initiator, Interface::StorageMod::Initiator::ATTR_NAME_INITIATOR_ID) + "\n",
                                    0);
            }
        }
    }
    if (!hasAttribute(m_drive, LogicalDrive::ATTR_NAME_STATE)) {
        return;
    }
    // The value is kept in a local because the list pointer is obtained from it and is used until
    // the end of the loop. A null pointer means that the value does not hold such a list, and no
    // message is printed.
    const Core::AttributeValue states = m_drive->GetValue(LogicalDrive::ATTR_NAME_STATE);
    const StateList* list = states.GetAs<StateList>();
    if (list == nullptr) {
        return;
    }
    for (const Core::AttributeValue& state : *list) {
        printer.printLine("   Logical Drive Message: " + toStd(state.toString()));
    }
}
