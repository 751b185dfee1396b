#include <string>

#include "cli/arrays/ArrayCommandTexts.h"
#include "cli/arrays/ArrayCommands.h"
#include "cli/facade/CMFacade.h"
#include "cli/facade/PhysicalDriveList.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "cli/target/ControllerWarnings.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace Arrays {

namespace {

namespace ConfigArray = Interface::ConfigMod::Array;
constexpr const char* EXPAND_OPERATION = ConfigArray::OPERATION_WRITE_EXPAND_ARRAY;
constexpr const char* EXPAND_TYPE = ConfigArray::ATTR_NAME_EXPAND_TYPE;
constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
constexpr const char* ATTRIBUTE_NAME = Interface::MAVEMod::Capability::ATTR_NAME_ATTRIBUTE_NAME;

bool isArrayOrLogicalDrive(const DevicePtr& device)
{
    const CMFacade facade;
    return facade.isDeviceType(device, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY) ||
           facade.isDeviceType(device, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
}

// The kind of expansion that a modifyparitygroups value asks for; "?" for the query, empty
// for a value that is none of the four words.
std::string expandTypeFor(const std::string& value)
{
    if (value == Text::YES) {
        return ConfigArray::ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS;
    }
    if (value == Text::NO || value == Text::DEFAULT) {
        return ConfigArray::ATTR_VALUE_EXPAND_TYPE_ORIGINAL;
    }
    return value == Text::QUERY ? value : "";
}

// The kind of expansion, once the operation offers it for the array; a query lists the kinds
// and an unknown or unoffered one is refused, both ending the command. The kind's choice in
// the capability tree is kept in chosen.
bool chooseExpandType(StorageCLI& session, Core::DeviceOperation& operation, const DevicePtr& array,
                      const std::string& value, CapabilityPtr& chosen)
{
    const CMFacade facade;
    const std::string expandType = expandTypeFor(value);
    const CapabilityPtr types = findChild(operation.GetCapability(array), ATTRIBUTE_NAME, EXPAND_TYPE);
    if (expandType == Text::QUERY) {
        session.m_printer.printLine(facade.getAvailableOptions(types, EXPAND_TYPE), 0);
        return false;
    }
    if (expandType.empty() || (types && !facade.getOptionValue(types, EXPAND_TYPE, expandType))) {
        reportFailure(facade.invalidOptionMessage(array, EXPAND_TYPE, value) + Text::FULL_STOP);
        return false;
    }
    chosen = findChild(types, EXPAND_TYPE, expandType);
    setTextArgument(operation, EXPAND_TYPE, expandType);
    return true;
}

// Whether the expansion kind's choices take the drive; a kind that lists no drives leaves the
// check to the operation. A drive of another type or size than the array's is not offered.
bool offersDrive(const CapabilityPtr& kind, const DevicePtr& drive)
{
    const CapabilityPtr drives = findChild(kind, ATTRIBUTE_NAME, UNIQUE_ID);
    return !drives || findChild(drives, UNIQUE_ID, textOf(drive, UNIQUE_ID));
}

// The target test of add drives=: a single array or logical drive.
bool checkTargets(const StorageUTILS& utils)
{
    if (utils.m_targetDevices.size() > 1) {
        reportFailure(Text::ONE_ARRAY_ONLY);
        return false;
    }
    if (utils.m_targetDevices.empty() || !isArrayOrLogicalDrive(utils.m_targetDevices.front().device)) {
        reportFailure(Output::CommandRefusals::NOT_AN_ARRAY_OR_LOGICAL_DRIVE);
        return false;
    }
    return true;
}

void expand(StorageCLI& session, const std::string& drives, const std::string& parityGroups, bool forced)
{
    const CMFacade facade;
    const DevicePtr array = facade.getAssociatedArray(firstTarget(session));
    if (drives.empty()) {
        reportFailure(Text::NO_DRIVE_LIST);
        return;
    }
    if (!array->HasOperation(EXPAND_OPERATION)) {
        CError::reportUnsupportedOperation(array, EXPAND_OPERATION);
        return;
    }
    std::string message;
    const DeviceVector added = parseDrives(array->GetParent(), drives, message);
    if (!message.empty()) {
        reportFailure(message);
        return;
    }
    if (added.empty()) {
        reportFailure(Text::INVALID_DRIVES + drives);
        return;
    }
    if (!forced && session.m_utils->hasMixedDriveSizes(array->GetParent(), drives)) {
        CLI_HELPERS::confirmForcedEnvironment(Text::SAME_SIZE_QUESTION, session.m_lineEditing);
        return;
    }
    const OperationPtr operation = array->GetOperation(EXPAND_OPERATION);
    CapabilityPtr kind;
    if (!chooseExpandType(session, *operation, array, parityGroups, kind)) {
        operation->ClearArguments();
        return;
    }
    for (const DevicePtr& drive : added) {
        if (!offersDrive(kind, drive)) {
            operation->ClearArguments();
            reportFailure(Text::INVALID_DRIVES + driveLocation(drive));
            return;
        }
        setTextArgument(*operation, UNIQUE_ID, textOf(drive, UNIQUE_ID));
    }
    facade.checkOperationReturn(array->PerformOperation(operation));
}

} // namespace

void add(StorageCLI& session)
{
    StorageUTILS& utils = *session.m_utils;
    const bool forced = CLI_HELPERS::listContains(utils.m_parameters, CLI_HELPERS::FORCED_FLAG);
    const CLI_HELPERS::WordList& words = session.m_commandWords;
    if (words.size() > 1 && words[1].find(Text::SPARES) != std::string::npos) {
        addSpares(session, false, forced);
        return;
    }
    const std::string parityGroups =
        CLI_HELPERS::takeParameterValue(utils.m_parameters, Text::MODIFY_PARITY_GROUPS, Text::DEFAULT);
    const std::string typed = CLI_HELPERS::takeParameterValue(utils.m_parameters, Text::DRIVES, "");
    if (utils.reportSyntaxError()) {
        return;
    }
    const std::string drives = parsePhysicalDriveList(typed);
    if (CError::getErrorCode() != 0 || !checkTargets(utils)) {
        return;
    }
    expand(session, drives, parityGroups, forced);
}

} // namespace Arrays
