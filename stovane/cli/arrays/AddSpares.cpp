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
#include "interface/ShowViewNames.h"
#include "interface/StorageModNames.h"

namespace Arrays {

namespace {

namespace StorageArray = Interface::StorageMod::Array;
namespace Drive = Interface::StorageMod::PhysicalDrive;
constexpr const char* SPARE_OPERATION = Interface::ConfigMod::Array::OPERATION_WRITE_MANAGE_SPARE_DRIVE;
constexpr const char* SPARE_MODE_OPERATION = Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_SPARE_MODE;
constexpr const char* SPARE_MODE = Interface::StorageMod::ArrayController::ATTR_NAME_SPARE_MODE;
constexpr const char* REBUILD_MODE = StorageArray::ATTR_NAME_SPARE_REBUILD_MODE;
constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;

struct SpareRequest {
    std::string spares;
    std::string activationMode;
    std::string spareType;
};

bool isArrayOrLogicalDrive(const DevicePtr& device)
{
    const CMFacade facade;
    return facade.isDeviceType(device, StorageArray::ATTR_VALUE_TYPE_ARRAY) ||
           facade.isDeviceType(device, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
}

bool hasFailedSpare(const DevicePtr& array)
{
    for (const DevicePtr& spare : associatedDevices(array, StorageArray::ASSOCIATION_SPARE_DRIVE)) {
        if (textOf(spare, Drive::ATTR_NAME_STATUS) == Drive::ATTR_VALUE_STATUS_FAILED) {
            return true;
        }
    }
    return false;
}

// The confirmations that only "forced" passes: failed spares leave the array, and the
// predictive or failure activation modes change how every array rebuilds.
bool confirmed(StorageCLI& session, const DevicePtr& array, const SpareRequest& request, bool forced)
{
    if (forced) {
        return true;
    }
    const char* question = nullptr;
    if (hasFailedSpare(array)) {
        question = Text::FAILED_SPARES_QUESTION;
    } else if (request.activationMode == Text::PREDICTIVE_MODE) {
        question = Text::PREDICTIVE_QUESTION;
    } else if (request.activationMode == Text::FAILURE_MODE) {
        question = Text::FAILURE_QUESTION;
    }
    return question == nullptr || CLI_HELPERS::confirmForcedEnvironment(question, session.m_lineEditing);
}

// Sets the activation mode on the array's controller, once the spares are in place.
void setActivationMode(const DevicePtr& array, const std::string& mode)
{
    const DevicePtr controller = array->GetParent();
    if (!controller->HasOperation(SPARE_MODE_OPERATION)) {
        CError::reportUnsupportedOperation(controller, SPARE_MODE_OPERATION);
        return;
    }
    const CMFacade facade;
    const OperationPtr operation = controller->GetOperation(SPARE_MODE_OPERATION);
    setTextArgument(*operation, SPARE_MODE, facade.mapParameterValue(SPARE_MODE, mode));
    facade.checkOperationReturn(controller->PerformOperation(operation));
}

void assignSpares(StorageCLI& session, const DevicePtr& array, const SpareRequest& request, bool fromModify,
                  bool forced)
{
    const CMFacade facade;
    if (request.spareType != Text::DEDICATED && request.spareType != Text::AUTO_REPLACE) {
        reportFailure(facade.invalidOptionMessage(array, REBUILD_MODE, request.spareType) + Text::FULL_STOP);
        return;
    }
    if (!array->HasOperation(SPARE_OPERATION)) {
        CError::reportUnsupportedOperation(array, SPARE_OPERATION);
        return;
    }
    std::string message;
    const DeviceVector spares = parseDrives(array->GetParent(), request.spares, message);
    if (!message.empty()) {
        reportFailure(message);
        return;
    }
    if (spares.empty()) {
        reportFailure(Text::INVALID_DRIVES + request.spares);
        return;
    }
    if (!confirmed(session, array, request, forced)) {
        return;
    }
    const std::string rebuildMode = facade.mapParameterValue(REBUILD_MODE, request.spareType);
    const OperationPtr operation = array->GetOperation(SPARE_OPERATION);
    setTextArgument(*operation, REBUILD_MODE, rebuildMode);
    if (!fromModify && textOf(array, REBUILD_MODE) == rebuildMode) {
        for (const DevicePtr& present : associatedDevices(array, StorageArray::ASSOCIATION_SPARE_DRIVE)) {
            setTextArgument(*operation, UNIQUE_ID, textOf(present, UNIQUE_ID));
        }
    }
    for (const DevicePtr& spare : spares) {
        setTextArgument(*operation, UNIQUE_ID, textOf(spare, UNIQUE_ID));
    }
    const Core::OperationReturn result = array->PerformOperation(operation);
    facade.checkOperationReturn(result);
    if (result.IsSuccess() && !request.activationMode.empty()) {
        setActivationMode(array, request.activationMode);
    }
}

} // namespace

void addSpares(StorageCLI& session, bool fromModify, bool forced)
{
    StorageUTILS& utils = *session.m_utils;
    SpareRequest request;
    request.spares = CLI_HELPERS::takeParameterValue(utils.m_parameters, Text::SPARES, "");
    request.activationMode = CLI_HELPERS::takeParameterValue(utils.m_parameters, Text::SPARE_ACTIVATION_MODE, "");
    request.spareType = CLI_HELPERS::takeParameterValue(utils.m_parameters, Text::SPARE_TYPE, Text::DEDICATED);
    bool failed = false;
    utils.reportSyntaxErrorOnce(failed);
    if (failed) {
        return;
    }
    const DevicePtr target = firstTarget(session);
    if (!target || !isArrayOrLogicalDrive(target)) {
        reportFailure(Output::CommandRefusals::NOT_AN_ARRAY_OR_LOGICAL_DRIVE);
        return;
    }
    request.spares = parsePhysicalDriveList(request.spares);
    if (CError::getErrorCode() != 0) {
        return;
    }
    if (request.spares.empty()) {
        reportFailure(Text::NO_SPARE_LIST);
        return;
    }
    assignSpares(session, CMFacade().getAssociatedArray(target), request, fromModify, forced);
}

} // namespace Arrays
