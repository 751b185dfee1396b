/*
 * Prints a short status for one device, in a form chosen by the device's type. perform looks the
 * type up in a table of member functions, lets sayUnreadCacheStatusOnce print its line first and
 * then calls the matching printer; a device of no listed type gets an error instead. Two static
 * lists of device pointers keep spares and unread cache lines from being repeated within a
 * command, and the constructor empties them.
 */
#include "cli/show/CStatusOp.h"

#include <algorithm>

#include "cli/facade/DeviceDisplayNameLookup.h"
#include "cli/facade/UnreadInformationLines.h"
#include "cli/output/CLIStringMapper.h"
#include "cli/output/ErrorReporter.h"
#include "cli/show/LogicalDriveStatusText.h"
#include "cli/show/UnreadInformationView.h"
#include "core/DeviceFinder.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/PresentationModNames.h"
#include "interface/StorageModNames.h"
#include "schema/OwningController.h"

namespace {

namespace StorageMod = Interface::StorageMod;
namespace Controller = Interface::StorageMod::ArrayController;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;

constexpr char CANNOT_SHOW_STATUS[] = "Cannot show status for this device.";
constexpr int CANNOT_SHOW_STATUS_CODE = 1;
constexpr char INDENT[] = "   ";

// The stored value as it is, with no mapping to display text; displayValueOf below does the
// mapping.
std::string rawText(const CStatusOp::DevicePtr& device, const char* name)
{
    return device->GetValueFor(name).c_str();
}

std::string displayValueOf(const CStatusOp::DevicePtr& device, const char* name)
{
    return getDisplayValue(name, device->GetValueFor(name), Common::string()).c_str();
}

} // namespace

std::vector<const Core::Device*> CStatusOp::m_sPrintedSparesList;
std::vector<const Core::Device*> CStatusOp::m_sUnreadCacheSaidList;

CStatusOp::CStatusOp(std::ostream* stream) : CPerformOp(stream)
{
    // The lists are static and outlive the object. If they were not emptied, a spare printed by an
    // earlier command would be missing from this one, and a new device at a reused address would
    // pass for an old one. Copying a CStatusOp does not run this body, so a copy keeps the current
    // lists.
    m_sPrintedSparesList.clear();
    m_sUnreadCacheSaidList.clear();
}

bool CStatusOp::perform(DevicePtr device, Common::shared_ptr<Core::DeviceOperation>&)
{
    using Printer = void (CStatusOp::*)(const DevicePtr&) const;
    // Pointers to member functions with one signature, so a new device type needs a new row and a
    // printer of that form.
    static const std::pair<const char*, Printer> PRINTERS[] = {
        {StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, &CStatusOp::showPhysicalDriveStatus},
        {LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, &CStatusOp::showLogicalDriveStatus},
        {StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, &CStatusOp::showArrayStatus},
        {Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, &CStatusOp::showControllerStatus},
        {StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, &CStatusOp::showStorageEnclosureStatus},
    };
    for (const auto& [type, printer] : PRINTERS) {
        if (m_facade.isDeviceType(device, type)) {
            // This comes before the printer so that the line about the controller stands above the
            // device's own status.
            sayUnreadCacheStatusOnce(device);
            (this->*printer)(device);
            return false;
        }
    }
    // No row matched. The result is false here as well, so the return value does not tell this
    // case from a printed status.
    CError::reportError(CANNOT_SHOW_STATUS, "", CANNOT_SHOW_STATUS_CODE);
    return false;
}

// The controller's own status block says every read of it that gave nothing.
void CStatusOp::sayUnreadCacheStatusOnce(const DevicePtr& device) const
{
    const DevicePtr controller = Schema::findArrayController(device);
    // There are three reasons to stay silent: no controller was found, the device is the
    // controller itself, or its line has already been said.
    if (!controller || controller == device ||
        std::find(m_sUnreadCacheSaidList.begin(), m_sUnreadCacheSaidList.end(), controller.get()) !=
            m_sUnreadCacheSaidList.end()) {
        return;
    }
    const std::vector<std::string> unread = Facade::cacheStatusUnreadLines(controller);
    // A controller with nothing unread is not remembered, so it is asked again for the next
    // device; the list holds those whose lines were printed.
    if (unread.empty()) {
        return;
    }
    m_sUnreadCacheSaidList.push_back(controller.get());
    printUnreadLines(m_printer, unread);
}

void CStatusOp::printStatusLine(const DevicePtr& device, const char* name, const char* label) const
{
    // With the label "Cache Status: " and the display text "OK" the line reads "   Cache Status:
    // OK".
    m_printer.printMultiLine(displayValueOf(device, name), INDENT + std::string(label), "\n", 0);
}

void CStatusOp::showControllerStatus(const DevicePtr& controller) const
{
    m_printer.print(getDeviceDisplayName(controller).c_str());
    m_printer.print("\n");
    printStatusLine(controller, Controller::ATTR_NAME_STATUS, "Controller Status: ");
    // The controller status above is printed without a check, while the cache and battery lines
    // depend on the controller having the attribute.
    if (controller->HasAttribute(Controller::ATTR_NAME_CACHE_STATUS)) {
        printStatusLine(controller, Controller::ATTR_NAME_CACHE_STATUS, "Cache Status: ");
    }
    if (controller->HasAttribute(Controller::ATTR_NAME_BATTERY_STATUS)) {
        printStatusLine(controller, Controller::ATTR_NAME_BATTERY_STATUS, "Battery/Capacitor Status: ");
    }
    // The pairing status is an attribute of a paired controller device below this one, not of the
    // controller, so that device has to be found first. The first match is used, and without a
    // match the line is left out.
    Core::DeviceFinder finder(controller);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                        Core::AttributeValue(StorageMod::PairedController::ATTR_VALUE_TYPE_PAIRED_CONTROLLER)));
    const DevicePtr paired = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    if (paired) {
        printStatusLine(paired, StorageMod::PairedController::ATTR_NAME_PAIRING_STATUS, "Controller Pairing Status: ");
    }
    printUnreadInformation(m_printer, controller);
    // An empty line closes the block, after any unread information, and separates it from the next
    // device.
    m_printer.printLine("");
}

void CStatusOp::showArrayStatus(const DevicePtr& array) const
{
    // An array labelled A whose status text is "OK" gives "   array A: OK".
    m_printer.printLine("   array " + rawText(array, Interface::PresentationMod::Array::ATTR_NAME_ARRAY_LABEL) + ": " +
                        m_facade.getAttributeDisplayText(array, StorageMod::Array::ATTR_NAME_STATUS));
}

void CStatusOp::showLogicalDriveStatus(const DevicePtr& logicalDrive) const
{
    // With the display texts "1", "500 GB" and "RAID 5" the head reads "   logicaldrive 1 (500 GB,
    // RAID 5):", and the status text follows after a space.
    const std::string head = "   logicaldrive " + displayValueOf(logicalDrive, LogicalDrive::ATTR_NAME_DRIVE_NUMBER) +
                             " (" + displayValueOf(logicalDrive, LogicalDrive::ATTR_NAME_USEABLE_BLOCKS) + ", " +
                             displayValueOf(logicalDrive, LogicalDrive::ATTR_NAME_RAID) + "):";
    m_printer.printLine(head + " " + logicalDriveStatusText(logicalDrive, true));
    printUnreadEraseProgress(m_printer, logicalDrive, UNREAD_FIELD_INDENT);
}
