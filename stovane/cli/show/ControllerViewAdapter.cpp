/*
 * Prints the adapter, pairing, temperature and boot lines of a controller's detailed view. Some of
 * these facts sit on other devices: an association leads to the host bus adapter, the direct
 * children carry the cabling state, and a search below the controller finds the paired one. The
 * NVRAM note in the middle of the adapter lines depends on the message that printControllerStatus
 * stores, so the status section has to run first.
 */
#include "cli/show/ControllerView.h"

#include "cli/facade/DeviceQueries.h"
#include "cli/show/DriveViewSupport.h"
#include "core/DeviceAssociation.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/ShowViewNames.h"
#include "interface/StorageModNames.h"

namespace {

using DriveViewSupport::keyLabel;
using DriveViewSupport::mappedText;
using namespace Facade::DeviceQueries;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace Paired = Interface::StorageMod::PairedController;

constexpr char ACTIVATE_ON_FAILURE[] = "Activate on drive failure";
constexpr char ACTIVATE_ON_PREDICTIVE_FAILURE[] = "Activate on drive predictive failure";
constexpr char CABLING_WARNING_KEY[] = "STR_WARN_NOT_RECOMMENDED_REDUNDANT_CABLING";

// A temperature kept among the controller's private attributes, with the unit after its label.
struct Temperature {
    const char* name;
    const char* unit;
};

// The name serves twice in printTemperatures, as the private attribute to read and as the key of
// the label text. The unit brings its own spacing and colon, so nothing is added between label and
// value.
constexpr Temperature TEMPERATURES[] = {
    {Controller::ATTR_NAME_CONTROLLER_TEMPERATURE, " (C): "},
    {Controller::ATTR_NAME_CACHE_MODULE_TEMPERATURE, " (C): "},
    {Controller::ATTR_NAME_SUPERCAP_TEMPERATURE, "  (C): "},
};

// An enclosure attached straight to the controller whose cabling gives no redundancy.
bool hasNotRecommendedCabling(const DevicePtr& child)
{
    return isOfType(child, Enclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) &&
           hasValue(child, Enclosure::ATTR_NAME_MULTI_DOMAIN_STATUS, Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED);
}

} // namespace

void ControllerView::printControllerAdapterAndPairing() const
{
    // The slot is read from the adapter device, while the port below it is read from the
    // controller. Without an associated adapter the slot line is left out and the port line is
    // still attempted.
    const DevicePtr adapter = firstAssociated(m_controller, Controller::ASSOCIATION_INTERCONNECT_PATH);
    if (adapter) {
        printLineOf(adapter, Controller::ATTR_NAME_SLOT, "Host Bus Adapter Slot: ");
    }
    printLineOf(m_controller, Controller::ATTR_NAME_HBA_PORT, "Host Bus Adapter Port: ");
    printLineOf(m_controller, Controller::ATTR_NAME_NCQ_SUPPORTED, "SATA NCQ Supported: ");
    // The walk covers direct children and does not stop at the first match, so two badly cabled
    // enclosures print the warning twice.
    for (auto child = m_controller->BeginChild(); child != m_controller->EndChild(); ++child) {
        if (hasNotRecommendedCabling(*child)) {
            m_show.m_printer.printPadded("   ", 0);
            m_show.m_printer.printLine(mappedText(CABLING_WARNING_KEY));
        }
    }
    printControllerNvramNote();
    const DevicePtr paired =
        findFirstBelow(m_controller, {{Interface::MAVEMod::Device::ATTR_NAME_TYPE, Paired::ATTR_VALUE_TYPE_PAIRED_CONTROLLER}});
    if (paired) {
        printLineOf(paired, Paired::ATTR_NAME_PAIRING_STATUS, "Controller Pairing Status: ");
        printLineOf(paired, Paired::ATTR_NAME_PAIRED_CONTROLLER_SERIAL_NUMBER, "Paired Controller Serial Number: ");
    }
    if (m_controller->HasPrivateAttributeAndIs(Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED,
                                               Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE)) {
        // Support for the choice opens the line, and this second flag picks its wording. Anything
        // but a match with the enabled value reads as activation on drive failure.
        const bool predictive = m_controller->HasPrivateAttributeAndIs(Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                                                       Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
        printIndented(keyLabel(Controller::ATTR_NAME_SPARE_MODE) +
                      (predictive ? ACTIVATE_ON_PREDICTIVE_FAILURE : ACTIVATE_ON_FAILURE));
    }
    printTemperatures();
}

void ControllerView::printTemperatures() const
{
    for (const Temperature& temperature : TEMPERATURES) {
        if (m_controller->HasPrivateAttribute(temperature.name)) {
            printIndented(mappedText(temperature.name) + temperature.unit +
                          toStd(m_controller->GetPrivateValue(temperature.name).toString()));
        }
    }
}

void ControllerView::printControllerBoot() const
{
    // Outside embedded mode the whole section is silent, including the boot controller line.
    if (!CLIPrinter::isEmbeddedMode()) {
        return;
    }
    printLineOf(m_controller, Controller::ATTR_NAME_IS_BOOT_CONTROLLER, "Boot Controller: ");
    m_show.showBootVolumes(m_controller, Controller::ATTR_NAME_BOOT_VOLUME_PRIMARY);
    m_show.showBootVolumes(m_controller, Controller::ATTR_NAME_BOOT_VOLUME_SECONDARY);
}
