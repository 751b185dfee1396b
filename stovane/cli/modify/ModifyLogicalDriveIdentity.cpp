/*
 * Changes how a logical drive is known, by its label or its number, and also re-enables logical
 * drives and refreshes those of an array. The handlers first check parameters, target type or
 * consent, then hand the work to the shared utilities or perform the operation on the device.
 * Renumbering is the strictest: it works on a single target and checks the number against the
 * limit of its controller.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/facade/CMFacade.h"
#include "cli/modify/ModifyDriveHandlers.h"
#include "cli/modify/ModifyDriveSupport.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "common/NumberParsing.h"
#include "core/AttributeValue.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DiagnosticModNames.h"
#include "interface/StorageModNames.h"

namespace Modify {

namespace {

using namespace DriveSupport;
namespace Volume = Interface::StorageMod::LogicalDrive;

constexpr const char LABEL_PARAMETER[] = "logicaldrivelabel";
constexpr const char NUMBER_PARAMETER[] = "number";
constexpr const char* REORDER_OPERATION = Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_REORDER_LOGICAL_DRIVE;
constexpr const char* REFRESH_OPERATION = Interface::DiagnosticMod::Array::OPERATION_WRITE_REFRESH_LOGICAL_DRIVES;
// The logical drives a controller holds when it does not say.
constexpr const char DEFAULT_LOGICAL_DRIVE_LIMIT[] = "32";
// The limit is appended as text, giving for example "Value must be between 1 and 32".
constexpr const char NUMBER_OUT_OF_RANGE[] = "Value must be between 1 and ";
constexpr const char REENABLE_WARNING[] =
    "Data that was on the logical drive may not be valid or recoverable after it is re-enabled.";

// A number as the shell reads it: an unsigned long, compared as signed, so that a value past
// 32 bits does not wrap into the range.
long signedNumber(const std::string& text)
{
    // With a 64-bit long, 4294967297 keeps its value and fails the limit test instead of turning
    // into 1. A parsed 18446744073709551615 becomes -1 and fails the lower bound.
    return static_cast<long>(Common::toNumber<unsigned long>(Common::string(std::string_view(text))));
}

// Returned as text because it serves twice: signedNumber turns it into the upper bound, and the
// error message shows it as it is. A null controller gets the default limit.
std::string logicalDriveLimit(const DevicePtr& controller)
{
    const char* limitName = Interface::StorageMod::ArrayController::ATTR_NAME_MAX_LOGICAL_VOLUMES;
    if (!controller || !controller->HasPrivateAttribute(limitName)) {
        return DEFAULT_LOGICAL_DRIVE_LIMIT;
    }
    return std::string(controller->GetPrivateValue(limitName).toString().view());
}

} // namespace

// Gives the same label to each target. A missing value arrives as an empty label, which is passed
// on as well.
void handleLogicalDriveLabel(ModifyRun& run)
{
    StorageUTILS& utils = run.utils;
    const std::string label = CLI_HELPERS::takeParameterValue(utils.m_parameters, LABEL_PARAMETER, "");
    utils.reportSyntaxErrorOnce(run.failed);
    utils.requireTargetType(run.failed, Volume::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Output::CommandRefusals::NOT_A_LOGICAL_DRIVE);
    if (run.failed) {
        return;
    }
    for (const DevicePtr& device : targetDevices(run)) {
        utils.modifyLogicalDriveLabel(device, label);
    }
}

// Reports the first problem it meets and stops, in this order: leftover parameters, number out of
// range, more than one target, operation not supported.
void handleLogicalDriveNumber(ModifyRun& run)
{
    StorageUTILS& utils = run.utils;
    const DevicePtr first = firstTarget(run);
    const DevicePtr controller = CMFacade().getController(first);
    const long number = signedNumber(CLI_HELPERS::takeParameterValue(utils.m_parameters, NUMBER_PARAMETER, ""));
    const std::string limitText = logicalDriveLimit(controller);
    // The number has been taken off the list by now, so whatever remains is a parameter this
    // handler does not know; the first such name is quoted.
    if (!utils.m_parameters.empty()) {
        CError::reportError("Syntax error at \"" + utils.m_parameters.front().first + "\"", "", MODIFY_ERROR_CODE);
        return;
    }
    // Both ends are allowed: with a limit of 32, the numbers 1 and 32 pass while 0 and 33 are
    // refused.
    if (number < 1 || number > signedNumber(limitText)) {
        CError::reportError(NUMBER_OUT_OF_RANGE + limitText, "", MODIFY_ERROR_CODE);
        return;
    }
    if (utils.m_targetDevices.size() > 1) {
        CError::reportError(Output::CommandRefusals::ONE_DEVICE_ONLY, "", MODIFY_ERROR_CODE);
        return;
    }
    if (!first->HasOperation(Common::string(REORDER_OPERATION))) {
        CError::reportUnsupportedOperation(first, REORDER_OPERATION);
        return;
    }
    // Typed from 1, sent from 0.
    const Common::shared_ptr<Core::DeviceOperation> operation = first->GetOperation(Common::string(REORDER_OPERATION));
    // A typed 1 goes out as "0" and a typed 32 as "31"; the range test above keeps the result from
    // going below zero.
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::Attribute(Volume::ATTR_NAME_DRIVE_NUMBER, Core::AttributeValue(std::to_string(number - 1).c_str()))));
    utils.m_facade.checkOperationReturn(first->PerformOperation(operation));
}

// One consent covers all targets and is asked before the first is changed, so a refusal leaves
// every one of them untouched.
void handleReenable(ModifyRun& run)
{
    if (!confirmStep(run, REENABLE_WARNING)) {
        return;
    }
    for (const DevicePtr& device : targetDevices(run)) {
        run.utils.reenableLogicalDrive(device);
    }
}

void handleLogicalDriveRefresh(ModifyRun& run)
{
    // The targets have to be arrays here, unlike for the label, since the refresh is an operation
    // of the array that holds the logical drives.
    run.utils.requireTargetType(run.failed, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, Output::CommandRefusals::NOT_AN_ARRAY);
    if (run.failed) {
        return;
    }
    run.utils.performOperationOnTargets(REFRESH_OPERATION, {});
}

} // namespace Modify
