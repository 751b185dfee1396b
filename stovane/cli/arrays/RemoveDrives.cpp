#include <cstdint>
#include <string>
#include <vector>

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
constexpr const char* SHRINK_OPERATION = ConfigArray::OPERATION_WRITE_SHRINK_ARRAY;
constexpr const char* SHRINK_TYPE = ConfigArray::ATTR_NAME_SHRINK_TYPE;
constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
constexpr const char* ATTRIBUTE_NAME = Interface::MAVEMod::Capability::ATTR_NAME_ATTRIBUTE_NAME;

// The kind of shrink that a modifyparitygroups value asks for; "?" for the query, empty for
// a value that is none of the four words.
std::string shrinkTypeFor(const std::string& value)
{
    if (value == Text::YES) {
        return ConfigArray::ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS;
    }
    if (value == Text::NO || value == Text::DEFAULT) {
        return ConfigArray::ATTR_VALUE_SHRINK_TYPE_ORIGINAL;
    }
    return value == Text::QUERY ? value : "";
}

// What the drive entries left on the operation.
struct AcceptedDrives {
    std::vector<std::string> entries;
    std::uint16_t count = 0;
    bool rejected = false;
};

void acceptDrives(Core::DeviceOperation& operation, const CapabilityPtr& driveCapability, const DevicePtr& root,
                  const std::string& drives, AcceptedDrives& accepted)
{
    for (const std::string& entry : Facade::splitAtEvery(drives, ',')) {
        const DevicePtr drive = resolveDriveEntry(root, entry);
        if (!drive || !findChild(driveCapability, UNIQUE_ID, textOf(drive, UNIQUE_ID))) {
            accepted.rejected = true;
            continue;
        }
        accepted.entries.push_back(entry);
        setTextArgument(operation, UNIQUE_ID, textOf(drive, UNIQUE_ID));
        ++accepted.count;
    }
}

// The choice of the kind of shrink; the drive capability of the chosen kind, or empty after
// a query, an unknown value or a kind the array is not offered.
CapabilityPtr chooseShrinkType(StorageCLI& session, Core::DeviceOperation& operation, const DevicePtr& array,
                               const std::string& shrinkType, bool& rejected)
{
    const CMFacade facade;
    const CapabilityPtr typeCapability = findChild(operation.GetCapability(array), ATTRIBUTE_NAME, SHRINK_TYPE);
    const CapabilityPtr chosen = facade.getOptionValue(typeCapability, SHRINK_TYPE, shrinkType);
    const bool query = shrinkType == Text::QUERY;
    if (shrinkType.empty() || (typeCapability && query)) {
        session.m_printer.printLine(facade.getAvailableOptions(typeCapability, SHRINK_TYPE), 0);
    }
    if (shrinkType.empty() || !typeCapability || query || !chosen) {
        rejected = true;
        return CapabilityPtr();
    }
    setTextArgument(operation, SHRINK_TYPE, shrinkType);
    return findChild(chosen, ATTRIBUTE_NAME, UNIQUE_ID);
}

// Whether the shrink may go on past the spare test.
bool spareTestAllows(StorageCLI& session, const DevicePtr& array, const DevicePtr& root,
                     const AcceptedDrives& accepted, bool forced)
{
    if (forced || !hasTooSmallSpare(array, root, accepted.entries)) {
        return true;
    }
    return CLI_HELPERS::confirmForcedEnvironment(Text::SMALL_SPARE_QUESTION, session.m_lineEditing);
}

} // namespace

void removeDrives(StorageCLI& session, bool forced)
{
    StorageUTILS& utils = *session.m_utils;
    const std::string parityGroups =
        CLI_HELPERS::takeParameterValue(utils.m_parameters, Text::MODIFY_PARITY_GROUPS, Text::DEFAULT);
    std::string drives = CLI_HELPERS::takeParameterValue(utils.m_parameters, Text::DRIVES, "");
    bool failed = utils.reportSyntaxError();
    drives = parsePhysicalDriveList(drives);
    if (CError::getErrorCode() != 0) {
        return;
    }
    const CMFacade facade;
    const DevicePtr target = firstTarget(session);
    if (!target || !facade.isDeviceType(target, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY)) {
        reportFailure(Output::CommandRefusals::NOT_AN_ARRAY);
        failed = true;
    }
    if (failed) {
        return;
    }
    const DevicePtr array = facade.getAssociatedArray(target);
    const DevicePtr root = driveSearchRoot(array);
    if (drives.empty()) {
        reportFailure(Text::REMOVE_USAGE);
        return;
    }
    if (!array->HasOperation(SHRINK_OPERATION)) {
        CError::reportUnsupportedOperation(array, SHRINK_OPERATION);
        return;
    }
    const OperationPtr operation = array->GetOperation(SHRINK_OPERATION);
    AcceptedDrives accepted;
    const CapabilityPtr driveCapability =
        chooseShrinkType(session, *operation, array, shrinkTypeFor(parityGroups), accepted.rejected);
    if (driveCapability) {
        acceptDrives(*operation, driveCapability, root, drives, accepted);
    }
    if (accepted.rejected || !driveCapability) {
        reportFailure(Text::DRIVES_NOT_REMOVED);
    }
    failed = !driveCapability || !checkShrinkDriveCount(driveCapability, accepted.count);
    if (!failed && !spareTestAllows(session, array, root, accepted, forced)) {
        failed = true;
    }
    if (failed) {
        operation->ClearArguments();
        return;
    }
    facade.checkOperationReturn(array->PerformOperation(operation));
}

} // namespace Arrays
