#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/arrays/ArrayDriveRun.h"
#include "cli/facade/CMFacade.h"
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
namespace Drive = Interface::StorageMod::PhysicalDrive;
constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;

// The confirmations and checks before the operation; false when the change goes no further.
bool passesChecks(ArrayDriveRun& run)
{
    if (run.driveList.empty()) {
        reportFailure(Text::NO_DRIVE_LIST);
        return false;
    }
    if (!run.sparesGiven) {
        const bool movingWithSpares = !run.forced && !run.replaceMode &&
                                      run.array->HasAssociation(Interface::StorageMod::Array::ASSOCIATION_SPARE_DRIVE);
        if (movingWithSpares &&
            !CLI_HELPERS::confirmForcedEnvironment(Text::KEEP_SPARES_QUESTION, run.session.m_lineEditing)) {
            return false;
        }
        run.utils.reportSyntaxErrorOnce(run.failed);
    }
    if (!run.failed && !run.forced && !run.replaceMode &&
        run.utils.hasMixedDriveSizes(CMFacade().getController(run.target), run.driveList) &&
        !CLI_HELPERS::confirmForcedEnvironment(Text::SAME_SIZE_QUESTION, run.session.m_lineEditing)) {
        run.failed = true;
    }
    run.utils.requireTargetType(run.failed, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, Output::CommandRefusals::NOT_AN_ARRAY);
    return !run.failed && CError::getErrorCode() == 0;
}

// Whether the drives given are exactly the array's present drives.
bool changesNothing(const ArrayDriveRun& run, const std::vector<std::string>& argumentIds)
{
    if (run.currentIds.empty() || run.currentIds.size() != argumentIds.size()) {
        return false;
    }
    return std::all_of(run.currentIds.begin(), run.currentIds.end(), [&argumentIds](const std::string& id) {
        return std::find(argumentIds.begin(), argumentIds.end(), id) != argumentIds.end();
    });
}

// A replacement drive that is not offered: the drive, the offered ones and a fresh device
// tree.
void refuseReplacementDrive(ArrayDriveRun& run, Core::DeviceOperation& operation, const DevicePtr& drive)
{
    operation.ClearArguments();
    run.session.m_printer.printLine(Text::INVALID_DRIVE + driveLocation(drive) + "\n", 0);
    run.session.m_printer.printLine(run.optionText, 0);
    run.session.rescan();
}

// Sets a drive argument for each requested drive that is a candidate; false when the call
// ends here.
bool setDriveArguments(ArrayDriveRun& run, Core::DeviceOperation& operation, const DeviceVector& candidates,
                       std::vector<std::string>& argumentIds)
{
    for (const DevicePtr& drive : run.requested) {
        const std::string id = textOf(drive, UNIQUE_ID);
        const bool candidate = std::any_of(candidates.begin(), candidates.end(),
                                           [&id](const DevicePtr& other) { return textOf(other, UNIQUE_ID) == id; });
        if (!candidate && run.replaceMode) {
            refuseReplacementDrive(run, operation, drive);
            return false;
        }
        if (!candidate) {
            continue;
        }
        setTextArgument(operation, UNIQUE_ID, id);
        if (run.replaceMode && argumentIds.empty()) {
            setTextArgument(operation, Drive::ATTR_NAME_INTERFACE, textOf(drive, Drive::ATTR_NAME_INTERFACE));
        }
        argumentIds.push_back(id);
    }
    return true;
}

void perform(ArrayDriveRun& run, const DevicePtr& operatingArray, const OperationPtr& operation)
{
    if (operatingArray->PerformOperation(operation).IsSuccess()) {
        addSparesAfterChange(run);
        return;
    }
    if (!run.replaceMode) {
        reenterInReplaceMode(run);
        return;
    }
    reportFailure(Text::INVALID_DRIVES + run.typedDriveList);
    run.session.rescan();
}

} // namespace

void executeDriveChange(ArrayDriveRun& run)
{
    if (!passesChecks(run)) {
        return;
    }
    const DevicePtr operatingArray = CMFacade().getAssociatedArray(run.target);
    if (!operatingArray->HasOperation(run.operationName)) {
        if (!run.replaceMode) {
            reenterInReplaceMode(run);
            return;
        }
        CError::reportUnsupportedOperation(operatingArray, run.operationName);
        return;
    }
    const OperationPtr operation = operatingArray->GetOperation(run.operationName);
    const bool wrongCount = run.replaceMode && run.requested.size() != run.requiredCount;
    if (wrongCount) {
        reportFailure(Text::DRIVE_COUNT_PREFIX + std::to_string(static_cast<std::int32_t>(run.requiredCount)) +
                      Text::DRIVE_COUNT_SUFFIX);
    }
    std::string message;
    const DeviceVector candidates = run.candidateList.empty()
                                        ? DeviceVector()
                                        : parseDrives(operatingArray->GetParent(), run.candidateList, message);
    if (run.requested.empty() || wrongCount) {
        reportFailure(Text::INVALID_DRIVES + run.typedDriveList);
        return;
    }
    std::vector<std::string> argumentIds;
    if (!setDriveArguments(run, *operation, candidates, argumentIds)) {
        return;
    }
    if (changesNothing(run, argumentIds)) {
        operation->ClearArguments();
        run.session.m_printer.printLine(Text::NO_CHANGES, 0);
        return;
    }
    if (run.replaceMode) {
        setTextArgument(*operation, ConfigArray::ATTR_NAME_REPLACE_TYPE, ConfigArray::ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY);
    }
    perform(run, operatingArray, operation);
}

} // namespace Arrays
