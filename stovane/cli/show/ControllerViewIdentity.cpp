/*
 * Prints the identity and status sections of a controller's detailed view, and the NVRAM note that
 * appears among the adapter lines. The later sections lean on printControllerStatus: it sets the
 * NVRAM message, the list of controllers in the storage system and the logical-drive flag. Before
 * it runs these hold an empty text, an empty list and false, so a dependent section called too
 * early would print wrong or missing lines.
 */
#include "cli/show/ControllerView.h"

#include "cli/facade/DeviceQueries.h"
#include "cli/show/DriveViewSupport.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/ShowViewNames.h"
#include "interface/StorageModNames.h"

namespace {

using DriveViewSupport::keyLabel;
using namespace Facade::DeviceQueries;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Box = Interface::StorageMod::StorageSystem;

// Stands for "no NVRAM message" in m_nvramStatusMessage and is compared by its text. It is not
// printed, and no row of NVRAM_MESSAGES may use the same text.
constexpr char OK_MESSAGE[] = "OK";
constexpr char ENABLED[] = "Enabled";
constexpr char DISABLED[] = "Disabled";

// The row order is the output order. Some names come from the storage system's set, but the values
// are all asked of the controller.
constexpr ControllerView::AttributeLabel IDENTITY_LINES[] = {
    {Controller::ATTR_NAME_BUS_TYPE, "Bus Interface: "},
    {Controller::ATTR_NAME_CABINET, "Cabinet: "},
    {Controller::ATTR_NAME_CELL, "Cell: "},
    {Controller::ATTR_NAME_IO_CABINET, "IO Cabinet: "},
    {Controller::ATTR_NAME_IO_BAY, "IO Bay: "},
    {Controller::ATTR_NAME_IO_CHASSIS, "IO Chassis: "},
    {Box::ATTR_NAME_NODE_NAME, "WWN: "},
    {Controller::ATTR_NAME_SLOT, "Slot: "},
    {Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "Serial Number: "},
    {Box::ATTR_NAME_CHASSIS_SERIAL_NUMBER, "Chassis Serial Number: "},
    {Controller::ATTR_NAME_CONTROLLER_CACHE_SERIAL_NUMBER, "Cache Serial Number: "},
    {Box::ATTR_NAME_BOX_NAME, "Chassis Name: "},
};

constexpr ControllerView::AttributeLabel REDUNDANCY_LINES[] = {
    {Controller::ATTR_NAME_REDUNDANT_STATE, "Redundancy State: "},
    {Controller::ATTR_NAME_REDUNDANCY_STATUS, "Redundancy Status: "},
    {Box::ATTR_NAME_REDUNDANCY_MODE, "Redundancy Mode: "},
    {Box::ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE, "Preferred Path Mode: "},
};

// A RAID 6 (VLQ) line: "Disabled" for the one value that switches it off, else "Enabled".
struct VlqLine {
    const char* name;
    const char* offValue;
    const char* label;
};

// One value switches a line to "Disabled", so the enabler reads "Enabled" for any present status
// other than failed. An absent attribute gives no line at all.
constexpr VlqLine VLQ_LINES[] = {
    {Controller::ATTR_NAME_IS_VLQ_SUPPORTED, Controller::ATTR_VALUE_IS_VLQ_SUPPORTED_FALSE, "RAID 6 (VLQ) Status: "},
    {Controller::ATTR_NAME_VLQ_ENABLER_STATUS, Controller::ATTR_VALUE_VLQ_ENABLER_STATUS_FAILED,
     "RAID 6 (VLQ) Enabler Status: "},
};

// The NVRAM checksum states that call for a message, with their messages.
struct NvramMessage {
    const char* state;
    const char* message;
};

// A state without a row here counts as OK, so a new checksum state stays silent until it gets one.
constexpr NvramMessage NVRAM_MESSAGES[] = {
    {Controller::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_NO_BOARD_ID,
     "Board ID could not be read (Read-Only Table failed checksum test). Unrecoverable error."},
    {Controller::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP,
     "Bootstrap NVRAM image failed checksum test, but a backup image was found and successfully restored. A system "
     "restart is needed."},
    {Controller::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED,
     "Bootstrap NVRAM image failed checksum test and could not be restored. This error may or may not be "
     "recoverable. A firmware update might be able to correct the error."},
};

std::string nvramMessage(const DevicePtr& controller)
{
    if (!hasAttribute(controller, Controller::ATTR_NAME_NVRAM_CHECKSUM_STATUS)) {
        return OK_MESSAGE;
    }
    const Common::string state = valueOf(controller, Controller::ATTR_NAME_NVRAM_CHECKSUM_STATUS);
    for (const NvramMessage& row : NVRAM_MESSAGES) {
        if (state == row.state) {
            return row.message;
        }
    }
    return OK_MESSAGE;
}

} // namespace

void ControllerView::printControllerIdentity() const
{
    printLines(IDENTITY_LINES);
    for (const VlqLine& line : VLQ_LINES) {
        if (hasAttribute(m_controller, line.name)) {
            // The std::string around the chosen word is needed: label and word are both plain
            // character pointers, which cannot be added.
            printIndented(line.label + std::string(hasValue(m_controller, line.name, line.offValue) ? DISABLED : ENABLED));
        }
    }
    printLineOf(m_controller, Box::ATTR_NAME_SSP_STATE, "SSP State: ");
}

void ControllerView::printControllerStatus()
{
    // Reset first so that a second call does not keep an earlier message. When the controller
    // already reports a status that is not OK, the checksum is not consulted, and the line below
    // shows that status instead of pointing to the NVRAM.
    m_nvramStatusMessage = OK_MESSAGE;
    if (!hasValue(m_controller, Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_NOT_OK)) {
        m_nvramStatusMessage = nvramMessage(m_controller);
    }
    // The status section gives just the hint; the full message follows among the adapter lines
    // through printControllerNvramNote. With a failed checksum and an otherwise good status, the
    // hint replaces the good status.
    if (m_nvramStatusMessage != OK_MESSAGE) {
        printIndented("Controller Status: Check the NVRAM status");
    } else if (hasAttribute(m_controller, Controller::ATTR_NAME_STATUS)) {
        // The controller's own status alone: a storage system's is no controller's.
        printLineOf(m_controller, Controller::ATTR_NAME_STATUS, "Controller Status: ");
    }
    printLines(REDUNDANCY_LINES);
    if (hasAttribute(m_controller, Controller::ATTR_NAME_IO_SLOT)) {
        printIndented("Chassis Slot: " + m_show.m_facade.getAttributeDisplayText(m_controller, Controller::ATTR_NAME_IO_SLOT));
    }
    printOtherControllers();
    // A missing count is taken as no logical drives. This flag opens lines in the cache, scan and
    // tuning sections, so it must be set before they run.
    m_hasLogicalDrives = hasAttribute(m_controller, Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT) &&
                         valueOf(m_controller, Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT) != "0";
}

void ControllerView::printOtherControllers()
{
    // Stored ahead of the slot test below, because the list is also needed for the backup-power
    // blocks when this controller has no chassis slot and the method returns early.
    m_storageSystemControllers =
        findBelow(storageSystemOrSelf(m_controller),
                  {{Interface::MAVEMod::Device::ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER}});
    if (!hasAttribute(m_controller, Controller::ATTR_NAME_IO_SLOT)) {
        return;
    }
    const Common::string slot = valueOf(m_controller, Controller::ATTR_NAME_IO_SLOT);
    const CLIPrinter& printer = m_show.m_printer;
    for (const DevicePtr& other : m_storageSystemControllers) {
        // The slot tells the controllers apart, so an entry with this controller's own slot is
        // skipped. Viewed from slot 1 in a system with slots 1 and 2, one redundant controller is
        // listed, the one in slot 2. A controller without a slot cannot be placed and is skipped
        // too.
        if (!hasAttribute(other, Controller::ATTR_NAME_IO_SLOT) || valueOf(other, Controller::ATTR_NAME_IO_SLOT) == slot) {
            continue;
        }
        printer.printLine("   Redundant Controller: ");
        // The pieces from here on share one output line: the serial number and WWN are given an
        // empty ending, and the empty printLine closes the line.
        printer.printPadded("      ", 0);
        printer.printPadded("   Chassis Slot: " + m_show.m_facade.getAttributeDisplayText(other, Controller::ATTR_NAME_IO_SLOT), 0);
        m_show.printAttributeLine(other, Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, ", sn: ", "", 0, 0);
        m_show.printAttributeLine(other, Box::ATTR_NAME_NODE_NAME, ", wwn: ", "", 0, 0);
        printer.printLine("");
    }
}

void ControllerView::printControllerNvramNote() const
{
    // Both tests are needed. The message is also OK when the status section skipped the checksum,
    // and then the note must stay away although the attribute exists.
    if (!hasAttribute(m_controller, Controller::ATTR_NAME_NVRAM_CHECKSUM_STATUS) || m_nvramStatusMessage == OK_MESSAGE) {
        return;
    }
    printIndented(keyLabel(Controller::ATTR_NAME_NVRAM_CHECKSUM_STATUS) +
                  m_nvramStatusMessage);
}
