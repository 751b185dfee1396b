/*
 * Builds the diagnostic record of a controller that is not an array controller from attributes it
 * already carries, as listed in one table.
 */
#include "diagnostics/collection/NonArrayControllerVisit.h"

#include "diagnostics/collection/AttributeInfoRecord.h"
#include "interface/StorageModNames.h"

namespace Diagnostics {

namespace {

namespace Plain = Interface::StorageMod::NonVantisController;
namespace Controller = Interface::StorageMod::ArrayController;

// Pairs the member name shown in the record with the attribute it is filled from. The PCI rows use
// the attribute names of array controllers.
constexpr AttributeInfoMember CONTROLLER_INFO_MEMBERS[] = {
    {"ControllerDescription", Plain::ATTR_NAME_CONTROLLER_DESCRIPTION},
    {"DeviceName", Plain::ATTR_NAME_CONTROLLER_DEVICE_NAME},
    {"PCIBus", Controller::ATTR_NAME_PCI_BUS},
    {"PCIDevice", Controller::ATTR_NAME_PCI_DEVICE},
    {"PCIFunction", Controller::ATTR_NAME_PCI_FUNCTION},
    {"PCISubsystemID", Controller::ATTR_NAME_SUBSYSTEM_ID},
};

} // namespace

void collectNonArrayController(const Schema::NonVantisController& controller, const DumpRecord& record)
{
    appendAttributeInfo(controller, record, "NON_VANTIS_CONTROLLER_INFO", CONTROLLER_INFO_MEMBERS);
}

} // namespace Diagnostics
