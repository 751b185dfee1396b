/*
 * Prints an array controller for the show command, in a brief or a detailed form.
 * CShowOp::showArrayController either hands over to the SSD information or builds a ControllerView
 * for this one call and picks the form by m_bDetail. The view prints through the printer and the
 * attribute functions of the show operation it was given. The brief form leaves out a standby
 * controller in a slot and keeps the name and serial numbers together; the detailed form runs
 * through a fixed series of sections, notes first. Both end with the information that could not be
 * read.
 */
#include "cli/show/ControllerView.h"

#include <cstdint>

#include "cli/facade/DeviceDisplayNameLookup.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/output/CLIStringMapper.h"
#include "cli/output/TextWrap.h"
#include "cli/show/UnreadInformationView.h"
#include "common/NumberParsing.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Box = Interface::StorageMod::StorageSystem;

constexpr char INDENT[] = "   ";
// The text ends with its own line break, so printing it with printLine leaves an empty line after
// it.
constexpr char PREDICTIVE_SPARE_NOTE[] =
    "Note: Predictive Spare Activation Mode is enabled, physical drives that are in predictive failure state will "
    "not be available for use as data or spare drives.\n";
constexpr char CACHE_LOGICAL_DRIVE_NOTE[] =
    "QV VantisCache is currently enabled on this controller and certain operations are not available until QV "
    "VantisCache is disabled. These operations include, but are not limited to expansion, migration, creation, and "
    "heal array. To disable QV VantisCache, delete the QV VantisCache array on the controller.";

// A note that stands on one line, whatever its length, when its attribute has the value.
struct SingleLineNote {
    const char* name;
    const char* value;
    const char* text;
};

// The rows are independent and are checked in this order, so a controller can show several of
// these notes.
constexpr SingleLineNote SINGLE_LINE_NOTES[] = {
    {Controller::ATTR_NAME_FLASH_MEMORY_DETACHED, Controller::ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE,
     "Cache Module flash memory is not installed. Unsupported Configuration: Cache Module functionality is limited. "
     "Action: Install the flash memory to remove these limitations."},
    {Controller::ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR, Controller::ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE,
     "Array Controller read cache was configured for this controller, but the system was unable to allocate the "
     "requested system memory. The read cache memory is set to 0MB."},
    {Controller::ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT, Controller::ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE,
     "Configuration is disabled on this controller because encryption is currently turned off."},
};

constexpr ControllerView::AttributeLabel BRIEF_LOCATION_LINES[] = {
    {Controller::ATTR_NAME_CABINET, "   Cabinet: "},       {Controller::ATTR_NAME_CELL, "   Cell: "},
    {Controller::ATTR_NAME_IO_CABINET, "   IO Cabinet: "}, {Controller::ATTR_NAME_IO_BAY, "   IO Bay: "},
    {Controller::ATTR_NAME_IO_CHASSIS, "   IO Chassis: "},
};

constexpr int NAME_WIDTH = 40;
constexpr unsigned SERIAL_NUMBER_WIDTH = 18;
constexpr unsigned CHASSIS_SERIAL_NUMBER_WIDTH = 22;
constexpr unsigned NODE_NAME_WIDTH = 18;

// Both conditions are needed: the controller must support the predictive mode and have it enabled.
// They are looked up as private attributes, unlike the other checks here.
bool predictiveSpareActivationEnabled(const DevicePtr& controller)
{
    return controller->HasPrivateAttributeAndIs(Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED,
                                                Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE) &&
           controller->HasPrivateAttributeAndIs(Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                                Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
}

bool usesCacheLogicalDrives(const DevicePtr& controller)
{
    if (!hasAttribute(controller, Controller::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT)) {
        return false;
    }
    // The result of the parse is not looked at, so the count needs a defined starting value.
    // Anything other than 0 means that the cache logical drives are in use.
    std::uint32_t count = 0;
    Common::parseNumber<std::uint32_t>(count, valueOf(controller, Controller::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT));
    return count != 0;
}

// A controller in a chassis slot that stands by for its partner: the brief listing leaves it
// out. The search covers the controller's siblings and itself (itself alone without a parent).
bool isStandbyInSlot(const DevicePtr& controller)
{
    // Only a standby controller can be left out: the others skip the search.
    if (!hasValue(controller, Controller::ATTR_NAME_REDUNDANT_STATE, Controller::ATTR_VALUE_REDUNDANT_STATE_STANDBY)) {
        return false;
    }
    const DevicePtr start = controller->HasParent() ? controller->GetParent() : controller;
    const DeviceList controllers =
        findBelow(start, {{Interface::MAVEMod::Device::ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER}});
    for (const DevicePtr& found : controllers) {
        // Both controllers must have a slot before the values are compared, so two missing slots
        // do not count as equal. It follows that a controller without a slot is not left out of
        // the listing, even on standby.
        if (hasAttribute(found, Controller::ATTR_NAME_IO_SLOT) && hasAttribute(controller, Controller::ATTR_NAME_IO_SLOT) &&
            valueOf(found, Controller::ATTR_NAME_IO_SLOT) == valueOf(controller, Controller::ATTR_NAME_IO_SLOT)) {
            return true;
        }
    }
    return false;
}

} // namespace

void CShowOp::showArrayController(DevicePtr controller)
{
    // SSD information takes the place of the normal views, so m_bDetail has no effect in this
    // case. The summary form goes without the controller's name line.
    if (m_bSSDInfo) {
        if (!m_bSSDInfoSummary) {
            m_printer.printLine(toStd(getDeviceDisplayName(controller)));
        }
        showSSDInfo(controller);
        return;
    }
    // The pointer is moved into the view, so controller must not be used after this line.
    ControllerView view(*this, std::move(controller));
    if (m_bDetail) {
        view.showDetail();
    } else {
        view.showBrief();
    }
}

// The NVRAM message starts as "OK", so that text stands for as long as nothing replaces it.
ControllerView::ControllerView(CShowOp& show, DevicePtr controller)
    : m_show(show), m_controller(std::move(controller)), m_nvramStatusMessage("OK")
{
}

void ControllerView::showBrief()
{
    // Checked before anything is printed, so a controller that is left out does not leave part of
    // a line behind.
    if (isStandbyInSlot(m_controller)) {
        return;
    }
    const CLIPrinter& printer = m_show.m_printer;
    // The name is padded to a common width, which lets the serial numbers of several controllers
    // start in the same column. The line is still open here and is ended by one of the two
    // branches below.
    printer.printPadded(toStd(getDeviceDisplayName(m_controller)), NAME_WIDTH);
    // The note appears in the brief form when the configuration is being shown. Its two leading
    // line breaks end the open name line and leave an empty one before the note.
    if (m_show.m_bShowConfig && predictiveSpareActivationEnabled(m_controller)) {
        printer.printLine(std::string("\n\n") + PREDICTIVE_SPARE_NOTE);
    }
    // The controller serial number decides about the whole parenthesis: without it the chassis
    // serial number and the node name are not printed either, and the line is just ended.
    if (textOf(m_controller, Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER).empty()) {
        printer.printLine("");
    } else {
        // With all three values the parts join to "  (sn: X, csn: Y, wwn: Z)", padding aside. The
        // commas belong to the labels of the second and third part, so the first one has none.
        printer.printPadded("  (", 0);
        m_show.printAttributeLine(m_controller, Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "sn: ", "", 0,
                                  SERIAL_NUMBER_WIDTH);
        m_show.printAttributeLine(m_controller, Box::ATTR_NAME_CHASSIS_SERIAL_NUMBER, ", csn: ", "", 0,
                                  CHASSIS_SERIAL_NUMBER_WIDTH);
        m_show.printAttributeLine(m_controller, Box::ATTR_NAME_NODE_NAME, ", wwn: ", "", 0, NODE_NAME_WIDTH);
        printer.printLine(")");
    }
    printLines(BRIEF_LOCATION_LINES);
    printUnreadInformation(printer, m_controller);
}

// The order of the calls is the order of the sections on the screen, so moving a call moves its
// lines.
void ControllerView::showDetail()
{
    m_show.m_printer.printLine(toStd(getDeviceDisplayName(m_controller)));
    printNotes();
    printControllerIdentity();
    printControllerStatus();
    printControllerRevisions();
    printControllerScanSettings();
    printControllerTuning();
    printControllerCache();
    printControllerBackupPower(m_storageSystemControllers);
    printControllerAdapterAndPairing();
    printControllerBoot();
    printUnreadInformation(m_show.m_printer, m_controller);
}

void ControllerView::printNotes() const
{
    const CLIPrinter& printer = m_show.m_printer;
    // Unlike in the brief form, this note does not depend on m_bShowConfig. One leading line break
    // is enough, because the name line has already been ended.
    if (predictiveSpareActivationEnabled(m_controller)) {
        printer.printLine(std::string("\n") + PREDICTIVE_SPARE_NOTE);
    }
    // The hint needs both values: a controller that does not support the write cache gets no
    // advice to add one.
    if (hasValue(m_controller, Controller::ATTR_NAME_QUOLVE_CACHE_SUPPORTED, Controller::ATTR_VALUE_QUOLVE_CACHE_SUPPORTED_TRUE) &&
        hasValue(m_controller, Controller::ATTR_NAME_QUOLVE_CACHE_INSTALLED, Controller::ATTR_VALUE_QUOLVE_CACHE_INSTALLED_FALSE)) {
        printer.printLine("This controller supports optional write cache but none was detected. Adding write cache "
                          "will improve performance and enable the creation of RAID 5 volumes.");
    }
    for (const SingleLineNote& note : SINGLE_LINE_NOTES) {
        if (hasValue(m_controller, note.name, note.value)) {
            printer.printLine(note.text);
        }
    }
    if (usesCacheLogicalDrives(m_controller)) {
        // This note is wrapped to MESSAGE_WIDTH, while the notes above stay on one line. The line
        // breaks around it are added by hand, which leaves an empty line on either side.
        printer.printPadded("\n" + wrapText(CACHE_LOGICAL_DRIVE_NOTE, "", MESSAGE_WIDTH) + "\n\n", 0);
    }
}

void ControllerView::printLine(const AttributeLabel& line) const { printLineOf(m_controller, line.name, line.label); }

// Prints one attribute on a line of its own at level 1. The device is a parameter so that a
// section can also print attributes of a device other than m_controller; printLine above covers
// the usual case.
void ControllerView::printLineOf(const DevicePtr& device, const char* name, const char* label) const
{
    m_show.printAttributeLine(device, name, label, "\n", 1, 0);
}

// For text that is already put together and is not an attribute's value, so the indentation is
// added here instead of through a level.
void ControllerView::printIndented(const std::string& text) const { m_show.m_printer.printLine(INDENT + text); }
