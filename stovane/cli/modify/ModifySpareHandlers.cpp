/*
 * Manages an array's spare drives, their type and the controller's spare activation mode. The
 * parameter list is both the input and the channel to the session's add and remove routines, so
 * entries taken out for inspection are put back before such a routine is called. A change of type
 * first works out which spares stay, which may already remove shared ones, and then either adds
 * the listed spares or writes the type itself. Failures along the way are gathered in run.failed.
 */
#include <string>
#include <vector>

#include "cli/facade/CMFacade.h"
#include "cli/modify/ModifyArrayHandlers.h"
#include "cli/modify/ModifyArrayMessages.h"
#include "cli/modify/ModifyArrayRoutines.h"
#include "cli/modify/ModifyArraySupport.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "cli/target/ControllerWarnings.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/ShowViewNames.h"
#include "interface/StorageModNames.h"

// spares, sparetype and spareactivationmode.
namespace Modify {

namespace {

using ArraySupport::refuse;
using ArraySupport::textOf;
using DevicePtr = Common::shared_ptr<Core::Device>;
namespace Array = Interface::StorageMod::Array;
namespace Drive = Interface::StorageMod::PhysicalDrive;
constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
constexpr const char* SPARE_OPERATION = Interface::ConfigMod::Array::OPERATION_WRITE_MANAGE_SPARE_DRIVE;
constexpr const char DEFAULT_KEYWORD[] = "default";

// The devices linked to this one under the given association, in its own order. A device without
// the association gives an empty list, so callers cannot tell that from an association with no
// members.
std::vector<DevicePtr> associated(const DevicePtr& device, const char* name)
{
    std::vector<DevicePtr> devices;
    const Common::shared_ptr<Core::DeviceAssociation> association = device->GetAssociation(name);
    if (!association) {
        return devices;
    }
    for (auto entry = association->BeginDevice(); entry != association->EndDevice(); ++entry) {
        devices.push_back(*entry);
    }
    return devices;
}

// The spare's location for the remove command: port, box and bay joined by ":", a missing
// part left out with its colon.
std::string spareLocation(const DevicePtr& spare)
{
    std::string location;
    for (const char* part : {Drive::ATTR_NAME_PORT, Drive::ATTR_NAME_BOX, Drive::ATTR_NAME_BAY}) {
        if (!spare->HasAttribute(part)) {
            continue;
        }
        // The colon goes in front of a part only when something precedes it. Port 2, box 1 and bay
        // 7 give "2:1:7"; without a port the result is "1:7", with no leading colon.
        location += (location.empty() ? "" : ":") + textOf(spare, part);
    }
    return location;
}

// Arrays are compared by unique id and not by pointer. A spare serving only this array gives
// false; one serving this array and a second gives true, and so does one serving only the second.
bool servesAnotherArray(const std::vector<DevicePtr>& servedArrays, const std::string& arrayId)
{
    for (const DevicePtr& served : servedArrays) {
        if (textOf(served, UNIQUE_ID) != arrayId) {
            return true;
        }
    }
    return false;
}

// A dedicated spare that also serves another array leaves this one before it turns
// autoreplace; without forced each such spare is refused in turn. A removal that records an
// error ends the setting.
void removeSharedSpare(ModifyRun& run, const DevicePtr& spare)
{
    if (!run.forced) {
        CLI_HELPERS::confirmForcedEnvironment(ArrayText::SHARED_SPARE_QUESTION, run.utils.m_lineEditing);
        // Set whatever the confirmation call does, so the type is not written; the loop in
        // keptSpares still goes on to the next spare.
        run.failed = true;
        return;
    }
    // removeSpares finds the drive to remove through the parameter list, so the location is added
    // there first.
    run.utils.m_parameters.emplace_back(ArrayText::SPARES, spareLocation(spare));
    removeSpares(run.cli, false, run.forced);
    // The outcome is read from the recorded error code, as the call gives this function nothing
    // else to judge by.
    if (CError::getErrorCode() != 0) {
        run.failed = true;
    }
}

// The unique ids of the spares the array keeps under its new type.
std::vector<std::string> keptSpares(ModifyRun& run, const DevicePtr& array, const std::string& type)
{
    // Sharing matters only when a dedicated array is asked to become autoreplace. In the other
    // cases the spares are kept without looking at which arrays they serve.
    const bool examineSharing = array->HasAttributeAndIs(Array::ATTR_NAME_SPARE_REBUILD_MODE,
                                                         Array::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED) &&
                                type == ArrayText::AUTO_REPLACE;
    const std::string arrayId = textOf(array, UNIQUE_ID);
    std::vector<std::string> kept;
    // The list is a copy of the association's members, so removing a spare inside the loop does
    // not upset the iteration.
    for (const DevicePtr& spare : associated(array, Array::ASSOCIATION_SPARE_DRIVE)) {
        if (examineSharing) {
            const std::vector<DevicePtr> served = associated(spare, Drive::ASSOCIATION_SPARE_DRIVE);
            // A spare that reports no served array is neither removed nor kept.
            if (served.empty()) {
                continue;
            }
            if (servesAnotherArray(served, arrayId)) {
                // Once removed from this array the spare must not be named among the kept ones, or
                // the type write would list it again.
                removeSharedSpare(run, spare);
                continue;
            }
        }
        // After a failure the ids are no longer needed, since the caller drops them, but the loop
        // runs on so that later shared spares are handled too.
        if (!run.failed) {
            kept.push_back(textOf(spare, UNIQUE_ID));
        }
    }
    return kept;
}

// The new type goes as the option check resolved it, so that "current" and "default" name a
// type; a "default" the array has none for is left out, and the array keeps its own.
void setSpareType(ModifyRun& run, const DevicePtr& array, const std::string& resolvedType,
                  const std::vector<std::string>& kept)
{
    if (!array->HasOperation(SPARE_OPERATION)) {
        CError::reportUnsupportedOperation(array, SPARE_OPERATION);
        run.failed = true;
        return;
    }
    const CMFacade facade;
    const Common::shared_ptr<Core::DeviceOperation> operation = array->GetOperation(SPARE_OPERATION);
    // Still reading "default" here means the option check found no type behind the word, so no
    // type argument is set.
    if (resolvedType != DEFAULT_KEYWORD) {
        ArraySupport::setTextArgument(*operation, Core::DeviceOperation::ACTION_SET,
                                      Array::ATTR_NAME_SPARE_REBUILD_MODE, resolvedType);
    }
    // Each kept spare is an argument of its own under the same name, in the same operation as the
    // type. With two kept spares and a resolved type the operation carries three arguments.
    for (const std::string& id : kept) {
        ArraySupport::setTextArgument(*operation, Core::DeviceOperation::ACTION_SET, UNIQUE_ID, id);
    }
    facade.checkOperationReturn(array->PerformOperation(operation));
    // The operation is held through a shared pointer, so its arguments are cleared after the write
    // and do not linger for another holder.
    operation->ClearArguments();
}

// True as soon as the search downwards from the device finds one logical drive at any point; the
// drive itself is not needed.
bool hasLogicalDriveBelow(const DevicePtr& device)
{
    Core::DeviceFinder finder(device);
    finder.AddCriterion(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                        Core::AttributeValue(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)));
    return static_cast<bool>(finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN));
}

} // namespace

void handleSpares(ModifyRun& run)
{
    // The routines take the spares entry, read in place here, from the list themselves.
    if (run.utils.m_parameters.front().second == ArrayText::NO_SPARES) {
        removeSpares(run.cli, true, run.forced);
        return;
    }
    run.cli.addSpares(true, run.forced);
}

void handleSpareType(ModifyRun& run)
{
    CLI_HELPERS::ParameterList& parameters = run.utils.m_parameters;
    // Both values leave the list here, and the add path further down has to put them back.
    const std::string type = CLI_HELPERS::takeParameterValue(parameters, ArrayText::SPARE_TYPE, "");
    const std::string spareList = CLI_HELPERS::takeParameterValue(parameters, ArrayText::SPARES, "");
    const DevicePtr array = run.utils.m_targetDevices.front().device;
    const CMFacade facade;
    if (!facade.isDeviceType(array, Array::ATTR_VALUE_TYPE_ARRAY)) {
        refuse(run, Output::CommandRefusals::NOT_AN_ARRAY);
        return;
    }
    // The option check works on this pair, whose value is later read back as the resolved type,
    // while the variable type keeps the word as typed.
    CMFacade::ParameterPairs typePair{{Array::ATTR_NAME_SPARE_REBUILD_MODE, type}};
    if (!facade.processOperationOptions(array, SPARE_OPERATION, typePair)) {
        return;
    }
    // Checked even when a spare list was given. An association that exists but has no members
    // passes.
    if (!array->HasAssociation(Array::ASSOCIATION_SPARE_DRIVE)) {
        refuse(run, Output::CommandRefusals::NO_SPARES_FOUND + facade.getDeviceName(array, 0));
        return;
    }
    // Not a mere lookup: with forced it may already remove shared spares. It therefore comes after
    // the type and option checks, and before both ways of setting the type.
    const std::vector<std::string> kept = keptSpares(run, array, type);
    if (run.failed) {
        return;
    }
    if (!spareList.empty()) {
        // addSpares reads the type and the drives from the parameter list, so both are restored.
        // The kept ids are not used on this path.
        parameters.emplace_back(ArrayText::SPARE_TYPE, type);
        parameters.emplace_back(ArrayText::SPARES, spareList);
        run.cli.addSpares(true, run.forced);
        return;
    }
    setSpareType(run, array, typePair.front().second, kept);
}

void handleSpareActivationMode(ModifyRun& run)
{
    // Read without taking it out, so the entry is still in the list when modifyOptionParameter is
    // called with its name.
    const std::string value = run.utils.m_parameters.front().second;
    const DevicePtr target = run.utils.m_targetDevices.front().device;
    // Answered before the logical drive check, so the options can be listed for a target that has
    // no logical drives.
    if (value == ArrayText::QUERY) {
        run.cli.printSpareActivationModeOptions(target);
        return;
    }
    if (!hasLogicalDriveBelow(target)) {
        refuse(run, ArrayText::NO_LOGICAL_DRIVES);
        return;
    }
    // The two modes raise different questions. Any other value passes unasked and is left to
    // modifyOptionParameter.
    if (value == ArrayText::PREDICTIVE_MODE) {
        run.utils.requireForcedEnvironment(run.failed, run.forced, ArrayText::PREDICTIVE_QUESTION);
    }
    if (value == ArrayText::FAILURE_MODE) {
        run.utils.requireForcedEnvironment(run.failed, run.forced, ArrayText::FAILURE_QUESTION);
    }
    if (run.failed) {
        return;
    }
    run.utils.modifyOptionParameter(ArrayText::SPARE_ACTIVATION_MODE,
                                    Interface::StorageMod::ArrayController::ATTR_NAME_SPARE_MODE,
                                    Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_SPARE_MODE,
                                    Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                                    Output::CommandRefusals::NOT_A_CONTROLLER);
}

} // namespace Modify
