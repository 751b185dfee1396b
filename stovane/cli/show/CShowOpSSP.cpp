/*
 * Shows the initiators of a storage system and, while selective presentation is enabled, which
 * logical drives are presented to them. showSSP checks the device, prints the fields of each
 * complete initiator and hands its id to showSSPMasking. That method compares the id with the
 * access list of each logical drive. Problems are reported through CError with one shared code.
 */
#include "cli/show/CShowOp.h"

#include "cli/facade/DeviceQueries.h"
#include "cli/output/CLIStringMapper.h"
#include "cli/output/ErrorReporter.h"
#include "cli/show/DriveViewNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace StorageMod = Interface::StorageMod;
namespace Initiator = Interface::StorageMod::Initiator;
namespace Names = DriveViewNames;
using Interface::MAVEMod::Device::ATTR_NAME_TYPE;

constexpr std::int32_t SSP_ERROR_CODE = 1;
constexpr const char NO_SSP_INFORMATION[] = "There is no ssp information available for this device.";
constexpr const char INCOMPLETE_INITIATOR[] =
    "This operation is not supported with the current configuration. Use the \"show\" command on devices to show "
    "additional details about the configuration.";
constexpr const char ADAPTER_ID_LABEL[] = "   Adapter ID:        ";
constexpr const char CONNECTION_NAME_LABEL[] = "      connectionname: ";
constexpr const char UNKNOWN_CONNECTION_NAME[] = "Unknown";
constexpr const char LOCATION_LABEL[] = "      Location:       ";
constexpr const char STATUS_LABEL[] = "      Status:         ";
constexpr const char HOST_MODE_LABEL[] = "      Host Mode:      ";
constexpr const char VOLUME_INDENT[] = "      ";
constexpr const char UNMASKED[] = " is unmasked";
constexpr const char MASKED[] = " is masked";

// An initiator is shown only when it has its id, connection name, location and status.
bool isComplete(const DevicePtr& initiator)
{
    // The status counts as required here although it is a general device attribute; the host mode
    // does not, and its line is simply left out when absent.
    for (const char* name : {Initiator::ATTR_NAME_INITIATOR_ID, Initiator::ATTR_NAME_CONNECTION_NAME,
                             Initiator::ATTR_NAME_LOCATION, Names::ATTR_NAME_STATUS}) {
        if (!hasAttribute(initiator, name)) {
            return false;
        }
    }
    return true;
}

// Location and status are passed through the display mapping, which takes the attribute name along
// with the raw value.
std::string displayText(const DevicePtr& device, const char* name)
{
    return toStd(getDisplayValue(name, valueOf(device, name), Common::string()));
}

// Presented to the initiator when one device of the drive's access list carries its id.
bool isUnmasked(const DevicePtr& logicalDrive, const Common::string& initiatorId)
{
    // The match is by id, not by device identity. With ids A and B on the list, initiator B is
    // unmasked and C is masked; an empty list masks the drive for everyone.
    for (const DevicePtr& allowed :
         associatedDevices(logicalDrive, StorageMod::LogicalDrive::ASSOCIATION_INITIATOR_WITH_ACCESS)) {
        if (hasValue(allowed, Initiator::ATTR_NAME_INITIATOR_ID, initiatorId)) {
            return true;
        }
    }
    return false;
}

} // namespace

void CShowOp::showSSP(DevicePtr device)
{
    const CMFacade::DeviceList initiators = m_facade.getInitiators(device);
    // A device of another type and a storage system without initiators get the same message, and
    // nothing has been printed for the device by then.
    if (!isOfType(device, StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM) || initiators.empty()) {
        CError::reportError(NO_SSP_INFORMATION, "", SSP_ERROR_CODE);
        return;
    }
    m_printer.printLine(m_facade.getDeviceName(device, 0));
    for (const DevicePtr& initiator : initiators) {
        if (!isComplete(initiator)) {
            CError::reportError(INCOMPLETE_INITIATOR, "", SSP_ERROR_CODE);
            // One incomplete initiator does not end the listing: it is reported, and the loop goes
            // on with the next, so several of them give several reports.
            continue;
        }
        const std::string connectionName = textOf(initiator, Initiator::ATTR_NAME_CONNECTION_NAME);
        m_printer.printLine("");
        m_printer.printLine(ADAPTER_ID_LABEL + textOf(initiator, Initiator::ATTR_NAME_INITIATOR_ID));
        // A connection name that is present but empty reads "Unknown". An initiator without the
        // attribute does not get this far, because isComplete has turned it away.
        m_printer.printLine(CONNECTION_NAME_LABEL + (connectionName.empty() ? UNKNOWN_CONNECTION_NAME : connectionName));
        m_printer.printLine(LOCATION_LABEL + displayText(initiator, Initiator::ATTR_NAME_LOCATION));
        m_printer.printLine(STATUS_LABEL + displayText(initiator, Names::ATTR_NAME_STATUS));
        if (hasAttribute(initiator, Initiator::ATTR_NAME_HOST_MODE)) {
            m_printer.printLine(HOST_MODE_LABEL + textOf(initiator, Initiator::ATTR_NAME_HOST_MODE));
        }
        // The raw id is passed on and not the printed text, since it is compared with attribute
        // values.
        showSSPMasking(device, valueOf(initiator, Initiator::ATTR_NAME_INITIATOR_ID));
    }
}

// While selective presentation is on, every logical drive of the storage system is masked
// or unmasked for the initiator.
void CShowOp::showSSPMasking(const DevicePtr& storageSystem, const Common::string& initiatorId) const
{
    const DeviceList logicalDrives =
        findBelow(storageSystem, {{ATTR_NAME_TYPE, StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE}});
    // The state is read from the device that the facade returns for this storage system, while the
    // logical drives are searched below the device passed in. In any state but enabled no masking
    // lines appear, so their absence does not mean that a drive is masked.
    if (!hasValue(m_facade.getStorageSystem(storageSystem), Interface::StorageMod::StorageSystem::ATTR_NAME_SSP_STATE, Interface::StorageMod::StorageSystem::ATTR_VALUE_SSP_STATE_ENABLED)) {
        return;
    }
    for (const DevicePtr& logicalDrive : logicalDrives) {
        m_printer.printPadded(VOLUME_INDENT + m_facade.getDeviceName(logicalDrive, 0), 0);
        // The name was printed without a line break, so this completes the line, for example a
        // name followed by " is masked".
        m_printer.printLine(isUnmasked(logicalDrive, initiatorId) ? UNMASKED : MASKED);
    }
}
