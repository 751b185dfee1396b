/*
 * Shows an enclosure processor or an expander, as one line or as a block of detail. Both forms
 * begin with the same heading and name, and both take the port and box from reachedThrough, which
 * picks the attribute to read. The detail form also performs read operations on the device where
 * they are offered, and prints what they concern after they have run. Either form ends with the
 * information that could not be read.
 */
#include "cli/show/CShowOp.h"

#include "cli/facade/DeviceDisplayNameLookup.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/show/DriveViewNames.h"
#include "cli/show/DriveViewSupport.h"
#include "cli/show/UnreadInformationView.h"
#include "interface/ConfigModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
using namespace DriveViewSupport;
namespace SEP = Interface::StorageMod::SEP;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Names = DriveViewNames;

// The fields of these devices stand one level further out than those of a physical drive, whose
// detail lines use level 3.
constexpr unsigned LINE_LEVEL = 2;
constexpr const char NAME_INDENT[] = "   ";
constexpr const char EXPANDER_NAME[] = "Expander";
constexpr const char WWID_OPEN[] = " (WWID: ";
constexpr const char ONE_LINE_END[] = ")";

// The component versions of an enclosure processor, in the order they are shown.
constexpr const char* VERSION_ATTRIBUTES[] = {
    SEP::ATTR_NAME_SEP_VERSION,
    SEP::ATTR_NAME_BPM_VERSION,
    SEP::ATTR_NAME_FCM_VERSION,
    SEP::ATTR_NAME_HMM_VERSION,
    SEP::ATTR_NAME_7_SEGMENT_LED_DISPLAY_VERSION,
    SEP::ATTR_NAME_DOVRIC_VERSION,
    SEP::ATTR_NAME_POWER_SUPPLY_VERSION,
    SEP::ATTR_NAME_DRIVE_BAY_VERSION,
    SEP::ATTR_NAME_DRIVE_BAY_CONNECTOR_VERSION,
    SEP::ATTR_NAME_ENCLOSURE_VERSION,
    SEP::ATTR_NAME_FAN_MODULE_1_VERSION,
    SEP::ATTR_NAME_FAN_MODULE_2_VERSION,
    SEP::ATTR_NAME_PORT_A_ENCLOSURE_LINK_MODULE_VERSION,
    SEP::ATTR_NAME_PORT_A1_SAS_EXTERNAL_CONNECTOR_VERSION,
    SEP::ATTR_NAME_PORT_A2_SAS_EXTERNAL_CONNECTOR_VERSION,
    SEP::ATTR_NAME_PORT_A_SAS_EXPANDER_VERSION,
    SEP::ATTR_NAME_PORT_A_ALPHANUMERIC_DISPLAY_VERSION,
    SEP::ATTR_NAME_PORT_A_TEMPERATURE_SENSOR_VERSION,
    SEP::ATTR_NAME_PORT_B_ENCLOSURE_LINK_MODULE_VERSION,
    SEP::ATTR_NAME_PORT_B1_SAS_EXTERNAL_CONNECTOR_VERSION,
    SEP::ATTR_NAME_PORT_B2_SAS_EXTERNAL_CONNECTOR_VERSION,
    SEP::ATTR_NAME_PORT_B_SAS_EXPANDER_VERSION,
    SEP::ATTR_NAME_PORT_B_ALPHANUMERIC_DISPLAY_VERSION,
    SEP::ATTR_NAME_PORT_B_TEMPERATURE_SENSOR_VERSION,
    SEP::ATTR_NAME_MIDPLANE_LOGIC_VERSION,
    SEP::ATTR_NAME_LED_CONTROL_PSOC_VERSION,
    SEP::ATTR_NAME_MIDPLANE_TEMPERATURE_SENSOR_VERSION,
    SEP::ATTR_NAME_POWER_CONVERTER_BOX_VERSION,
};

// The port or box through which the device is reached: the active path's when the device
// has both, none when it lacks the plain one.
const char* reachedThrough(const DevicePtr& device, const char* plain, const char* activePath)
{
    // The result is the name of an attribute, not its value, and null tells the caller to leave
    // the line out. A device that has the active path's attribute but not the plain one therefore
    // shows nothing.
    if (!hasAttribute(device, plain)) {
        return nullptr;
    }
    return hasAttribute(device, activePath) ? activePath : plain;
}

} // namespace

void CShowOp::showSEPOrExpander(DevicePtr device)
{
    printHeadingIfChanged(device);
    m_printer.printLine("");
    const std::string name = m_facade.getDeviceName(device, 0);
    // The name is left open with a trailing blank, because both forms complete the line with the
    // device number.
    m_printer.printPadded(NAME_INDENT + name + " ", 0);
    const char* port = reachedThrough(device, SEP::ATTR_NAME_PORT, SEP::ATTR_NAME_ACTIVE_PATH_PORT);
    const char* box = reachedThrough(device, Drive::ATTR_NAME_BOX, SEP::ATTR_NAME_ACTIVE_PATH_BOX);
    if (!m_bDetail) {
        // Number 250, WWID 500A, port 1I and box 1 give "250 (WWID: 500A, Port: 1I, Box: 1)" after
        // the name. The bracket opened here is closed by ONE_LINE_END, whichever of the port and
        // box are present.
        m_printer.printPadded(textOf(device, SEP::ATTR_NAME_DEVICE_NUMBER) + WWID_OPEN, 0);
        printAttributeLine(device, SEP::ATTR_NAME_WWID, "", "", 0, 0);
        if (port != nullptr) {
            printAttributeLine(device, port, ", Port: ", "", 0, 0);
        }
        if (box != nullptr) {
            printAttributeLine(device, box, ", Box: ", "", 0, 0);
        }
        m_printer.printLine(ONE_LINE_END);
        printUnreadOwnInformation(m_printer, device);
        return;
    }
    m_printer.printLine(textOf(device, SEP::ATTR_NAME_DEVICE_NUMBER));
    printAttributePieces(device, {{SEP::ATTR_NAME_DEVICE_NUMBER, "Device Number: ", "\n", LINE_LEVEL, 0},
                                  {Drive::ATTR_NAME_STATUS, "Status: ", "\n", LINE_LEVEL, 0},
                                  {SEP::ATTR_NAME_FIRMWARE_REVISION, "Firmware Version: ", "\n", LINE_LEVEL, 0}});
    // The comparison is with the display name from the facade, so it depends on that exact text; a
    // device named "Expander" gets no hardware revision line.
    if (name != EXPANDER_NAME) {
        printAttributeLine(device, Names::ATTR_NAME_ASIC_REVISION, "Hardware Revision: ", "\n", LINE_LEVEL, 0);
    }
    printAttributeLine(device, SEP::ATTR_NAME_WWID, "WWID: ", "\n", LINE_LEVEL, 0);
    if (port != nullptr) {
        printAttributeLine(device, port, "Port: ", "\n", LINE_LEVEL, 0);
    }
    if (box != nullptr) {
        printAttributeLine(device, box, "Box: ", "\n", LINE_LEVEL, 0);
    }
    printKeyLabelledLines(device, {SEP::ATTR_NAME_VENDOR_ID, SEP::ATTR_NAME_PRODUCT_ID});
    // The operation must run before the two modes are printed, and they are left out when
    // performIfOffered returns false.
    if (performIfOffered(device, Interface::ConfigMod::SEP::OPERATION_READ_SEP_CONFIGURATION_MODE)) {
        printKeyLabelledLines(device, {SEP::ATTR_NAME_CURRENT_CONFIGURATION_MODE, SEP::ATTR_NAME_NVRAM_CONFIGURATION_MODE});
    }
    // The versions are printed one at a time, so their order on the screen is the order of the
    // table; a new component needs only an entry there.
    for (const char* version : VERSION_ATTRIBUTES) {
        printKeyLabelledLines(device, {version});
    }
    if (performIfOffered(device, Interface::ConfigMod::SEP::OPERATION_READ_SEP_ZONING)) {
        // The device is enumerated again after the zoning read and before its attribute is
        // printed, so the line shows the state after the operation. A predicate with its default
        // settings is used.
        Core::Device::ReenumeratePredicate everything;
        device->Reenumerate(everything);
        printKeyLabelledLines(device, {Names::ATTR_NAME_ENABLE_SEP_ZONING});
    }
    printUnreadOwnInformation(m_printer, device);
}

// Detail lines labelled with the display text of the attribute's own name.
void CShowOp::printKeyLabelledLines(const DevicePtr& device, std::initializer_list<const char*> names) const
{
    // The same name serves to find the value and to look up the label, so an attribute printed
    // this way needs a display text for its key.
    for (const char* name : names) {
        printAttributeLine(device, name, keyLabel(name), "\n", LINE_LEVEL, 0);
    }
}
