#include <array>
#include <iterator>
#include <string>
#include <utility>

#include "cli/arrays/ArrayCommands.h"
#include "cli/arrays/ArrayDriveRun.h"
#include "cli/facade/CMFacade.h"
#include "cli/facade/PhysicalDriveList.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace Arrays {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;
constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;

// The drivetype keywords and the interface each stands for.
constexpr std::array<std::pair<const char*, const char*>, 7> DRIVE_TYPES{{
    {"parallelscsi", Drive::ATTR_VALUE_INTERFACE_PARALLEL},
    {"sas", Drive::ATTR_VALUE_INTERFACE_SAS},
    {"saslogical", Drive::ATTR_VALUE_INTERFACE_SAS_LOGICAL},
    {"sata", Drive::ATTR_VALUE_INTERFACE_SATA},
    {"satalogical", Drive::ATTR_VALUE_INTERFACE_SATA_LOGICAL},
    {"ss_sas", Drive::ATTR_VALUE_INTERFACE_SAS_SSD},
    {"ss_sata", Drive::ATTR_VALUE_INTERFACE_SATA_SSD},
}};

// The pairs a called handler reads are appended after everything still in the list.
void append(ArrayDriveRun& run, const char* name, const std::string& value)
{
    run.utils.m_parameters.emplace_back(name, value);
}

bool isDataDriveOf(const DevicePtr& drive, const DevicePtr& array)
{
    const DeviceVector arrays = associatedDevices(drive, Drive::ASSOCIATION_DATA_DRIVE);
    return !arrays.empty() && textOf(arrays.front(), UNIQUE_ID) == textOf(array, UNIQUE_ID);
}

void readParameters(ArrayDriveRun& run)
{
    CLI_HELPERS::ParameterList& parameters = run.utils.m_parameters;
    run.sparesGiven = parameters.size() >= 2 && parameters[1].first == Text::SPARES;
    if (run.sparesGiven) {
        run.sparesValue = parameters[1].second;
    }
    run.typedDriveList = CLI_HELPERS::takeParameterValue(parameters, Text::DRIVES, "");
    run.driveTypeText = CLI_HELPERS::takeParameterValue(parameters, Text::DRIVE_TYPE, "");
    if (!run.driveTypeText.empty() && !isDriveTypeKeyword(run.driveTypeText) && run.driveTypeText != Text::QUERY) {
        run.session.m_printer.printLine(Text::INVALID_DRIVE_TYPE, 0);
        run.driveTypeText = Text::QUERY;
    }
    run.driveTypeKey = run.driveTypeText.empty() ? Interface::MAVEMod::Capability::ATTR_NAME_DEFAULT_VALUE
                                                 : run.driveTypeText;
    run.parityGroups = CLI_HELPERS::takeParameterValue(parameters, Text::MODIFY_PARITY_GROUPS, Text::DEFAULT);
}

void findCurrentDrives(ArrayDriveRun& run)
{
    const CMFacade facade;
    run.array = facade.getAssociatedArray(run.target);
    run.controller = run.array->GetParent();
    run.controllerDrives = physicalDrivesBelow(run.controller);
    const bool typed = !run.driveTypeText.empty() && run.driveTypeText != Text::QUERY;
    const std::string wanted = facade.mapParameterValue(Drive::ATTR_NAME_INTERFACE, run.driveTypeText);
    for (const DevicePtr& drive : run.controllerDrives) {
        if (!isDataDriveOf(drive, run.array)) {
            continue;
        }
        run.currentDrives.push_back(drive);
        run.currentIds.push_back(textOf(drive, UNIQUE_ID));
        if (typed && textOf(drive, Drive::ATTR_NAME_INTERFACE) != wanted) {
            run.typeMatch = false;
        }
    }
}

// Whether the drive count alone decided the change: a shrink or an expansion was handed on.
bool handOverBySize(ArrayDriveRun& run)
{
    if (run.driveList.empty() || run.requested.empty() || run.driveList == Text::QUERY) {
        return false;
    }
    if (run.requested.size() < run.currentIds.size()) {
        if (run.driveTypeText == Text::QUERY) {
            return false;
        }
        shrinkArray(run);
        return true;
    }
    if (run.requested.size() > run.currentIds.size() && run.driveTypeText != Text::QUERY) {
        expandArray(run);
        return true;
    }
    return false;
}

bool namesSameDrive(const DevicePtr& drive, const DeviceVector& drives)
{
    const CMFacade facade;
    const std::string name = facade.getDeviceName(drive, 0);
    for (const DevicePtr& other : drives) {
        if (facade.getDeviceName(other, 0) == name) {
            return true;
        }
    }
    return false;
}

// The locations of the drives that the other list does not name, joined by ",".
std::string locationsMissingFrom(const DeviceVector& drives, const DeviceVector& others)
{
    std::string locations;
    for (const DevicePtr& drive : drives) {
        if (namesSameDrive(drive, others)) {
            continue;
        }
        locations += (locations.empty() ? "" : ",") + driveLocation(drive);
    }
    return locations;
}

// A replacement runs as a re-entered call, which found the typed "spares" pair and the copy
// appended for it; the spare handler takes one of them, so the copy goes first and is not
// reported as a parameter left over.
void dropAppendedSpares(ArrayDriveRun& run)
{
    CLI_HELPERS::ParameterList& parameters = run.utils.m_parameters;
    for (auto entry = parameters.rbegin(); entry != parameters.rend(); ++entry) {
        if (entry->first == Text::SPARES) {
            parameters.erase(std::next(entry).base());
            return;
        }
    }
}

} // namespace

std::string driveTypeKeyword(const std::string& interfaceValue)
{
    for (const auto& [keyword, value] : DRIVE_TYPES) {
        if (interfaceValue == value) {
            return keyword;
        }
    }
    return "";
}

bool isDriveTypeKeyword(const std::string& keyword)
{
    for (const auto& [name, value] : DRIVE_TYPES) {
        if (keyword == name) {
            return true;
        }
    }
    return false;
}

void reenterInReplaceMode(ArrayDriveRun& run)
{
    if (run.sparesGiven) {
        append(run, Text::SPARES, run.sparesValue);
    }
    append(run, Text::DRIVES, run.driveList);
    append(run, Text::DRIVE_TYPE, run.driveTypeText);
    modifyArrayDrives(run.session, true, run.forced);
}

void shrinkArray(ArrayDriveRun& run)
{
    append(run, Text::DRIVES, locationsMissingFrom(run.currentDrives, run.requested));
    append(run, Text::MODIFY_PARITY_GROUPS, run.parityGroups);
    removeDrives(run.session, run.forced);
}

void expandArray(ArrayDriveRun& run)
{
    append(run, Text::DRIVES, locationsMissingFrom(run.requested, run.currentDrives));
    append(run, Text::MODIFY_PARITY_GROUPS, run.parityGroups);
    add(run.session);
}

void addSparesAfterChange(ArrayDriveRun& run)
{
    if (!run.sparesGiven || run.sparesValue == Text::NONE) {
        return;
    }
    if (run.replaceMode) {
        dropAppendedSpares(run);
    }
    addSpares(run.session, true, run.forced);
}

void modifyArrayDrives(StorageCLI& session, bool replaceMode, bool forced)
{
    ArrayDriveRun run(session, *session.m_utils, replaceMode, forced,
                      replaceMode ? Interface::ConfigMod::Array::OPERATION_WRITE_REPLACE_ARRAY
                                  : Interface::ConfigMod::Array::OPERATION_WRITE_MOVE_ARRAY);
    run.target = firstTarget(session);
    if (!run.target) {
        return;
    }
    readParameters(run);
    findCurrentDrives(run);
    run.driveList = parsePhysicalDriveList(run.typedDriveList);
    if (CError::getErrorCode() != 0) {
        return;
    }
    std::string message;
    run.requested = parseDrives(run.controller, run.driveList, message);
    if (!message.empty() && !run.driveList.empty() && run.driveList != Text::QUERY) {
        run.failed = true;
        reportFailure(message);
    }
    if (handOverBySize(run)) {
        return;
    }
    if (!replaceMode && run.array->HasOperation(run.operationName) && run.typeMatch) {
        collectMoveCandidates(run);
    }
    if (replaceMode && !collectReplaceCandidates(run)) {
        return;
    }
    if (run.isQuery()) {
        answerQuery(run);
        return;
    }
    executeDriveChange(run);
}

} // namespace Arrays
