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
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/SpareDriveNames.h"
#include "interface/StorageModNames.h"

namespace Arrays {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;
constexpr const char* SPARE_OPERATION = Interface::ConfigMod::Array::OPERATION_WRITE_MANAGE_SPARE_DRIVE;
constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;

enum class Outcome { NEXT_TARGET, END_COMMAND };

bool isArrayOrLogicalDrive(const DevicePtr& device)
{
    const CMFacade facade;
    return facade.isDeviceType(device, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE) ||
           facade.isDeviceType(device, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
}

bool hasFailedSpare(const DeviceVector& spares)
{
    for (const DevicePtr& spare : spares) {
        if (textOf(spare, Drive::ATTR_NAME_STATUS) == Drive::ATTR_VALUE_STATUS_FAILED) {
            return true;
        }
    }
    return false;
}

bool isNamedIn(const DevicePtr& drive, const DeviceVector& drives)
{
    const std::string number = textOf(drive, Drive::ATTR_NAME_DEVICE_NUMBER);
    for (const DevicePtr& other : drives) {
        if (textOf(other, Drive::ATTR_NAME_DEVICE_NUMBER) == number) {
            return true;
        }
    }
    return false;
}

// The spares that the entries name; false after an entry that names no spare of the array
// (each such entry reported), unless it came from a range.
bool selectSpares(const DevicePtr& array, const std::string& spares, const DeviceVector& spareList,
                  DeviceVector& removal)
{
    const DevicePtr root = driveSearchRoot(array);
    bool selected = true;
    for (const std::string& entry : Facade::splitAtEvery(spares, ',')) {
        if (entry.empty()) {
            continue;
        }
        const DevicePtr drive = resolveDriveEntry(root, entry);
        if (drive && isNamedIn(drive, spareList)) {
            removal.push_back(drive);
            continue;
        }
        const std::vector<std::string> parts = CLI_HELPERS::tokenize(entry, true, ':');
        if (parts.size() > 1 && parts.back().find('*') != std::string::npos) {
            continue;
        }
        reportFailure(Text::NOT_A_SPARE + entry);
        selected = false;
    }
    return selected;
}

Outcome removeSparesOfTarget(StorageCLI& session, const DevicePtr& target, std::string& spares, bool allSpares,
                             bool forced)
{
    const CMFacade facade;
    const DevicePtr array = facade.getAssociatedArray(target);
    if (!array->HasOperation(SPARE_OPERATION)) {
        CError::reportUnsupportedOperation(array, SPARE_OPERATION);
        return Outcome::NEXT_TARGET;
    }
    const DeviceVector spareList = associatedDevices(array, Interface::StorageMod::Array::ASSOCIATION_SPARE_DRIVE);
    if (spareList.empty()) {
        reportFailure(Output::CommandRefusals::NO_SPARES_FOUND + facade.getDeviceName(array, 0));
    }
    spares = parsePhysicalDriveList(spares);
    if (CError::getErrorCode() != 0) {
        return Outcome::END_COMMAND;
    }
    const bool removeAll = allSpares || spares == Text::ALL;
    DeviceVector removal = spareList;
    if (!removeAll) {
        removal.clear();
        if (!selectSpares(array, spares, spareList, removal)) {
            return Outcome::END_COMMAND;
        }
    }
    if (hasFailedSpare(spareList) && !forced) {
        CLI_HELPERS::confirmForcedEnvironment(Text::FAILED_SPARES_QUESTION, session.m_lineEditing);
        return Outcome::END_COMMAND;
    }
    const OperationPtr operation = array->GetOperation(SPARE_OPERATION);
    bool keepsSpares = false;
    for (const DevicePtr& spare : spareList) {
        if (!removeAll && !isNamedIn(spare, removal)) {
            setTextArgument(*operation, UNIQUE_ID, textOf(spare, UNIQUE_ID));
            keepsSpares = true;
        }
    }
    // The operation takes an empty set only when it is asked for outright.
    if (!keepsSpares) {
        setTextArgument(*operation, Interface::ConfigMod::Array::ATTR_NAME_REMOVE_ALL_SPARES,
                        Interface::ConfigMod::Array::ATTR_VALUE_REMOVE_ALL_SPARES_TRUE);
    }
    facade.checkOperationReturn(array->PerformOperation(operation));
    return Outcome::NEXT_TARGET;
}

} // namespace

void remove(StorageCLI& session, bool allSpares, bool forced)
{
    StorageUTILS& utils = *session.m_utils;
    const bool forcedMark = forced || CLI_HELPERS::listContains(utils.m_parameters, CLI_HELPERS::FORCED_FLAG);
    const CLI_HELPERS::WordList& words = session.m_commandWords;
    if (words.size() > 1 && words[1].find(Text::DRIVES) != std::string::npos) {
        removeDrives(session, forcedMark);
        return;
    }
    std::string spares = CLI_HELPERS::takeParameterValue(utils.m_parameters, Text::SPARES, "");
    bool syntaxError = utils.reportSyntaxError();
    if (spares.empty()) {
        reportFailure(Text::REMOVE_USAGE);
        syntaxError = true;
    }
    if (utils.m_targetDevices.empty() || !isArrayOrLogicalDrive(utils.m_targetDevices.front().device)) {
        reportFailure(Output::CommandRefusals::NOT_AN_ARRAY_OR_LOGICAL_DRIVE);
        return;
    }
    if (syntaxError) {
        return;
    }
    for (const TargetEntry& target : utils.m_targetDevices) {
        if (removeSparesOfTarget(session, target.device, spares, allSpares, forcedMark) == Outcome::END_COMMAND) {
            return;
        }
    }
}

} // namespace Arrays
