/*
 * Turns the presentation parameters of a modify command into calls on a CSSPOp object that is
 * given std::cout for its output. Each handler takes its values out of the shared parameter list,
 * runs checks that share run.failed, and changes devices only while that flag is clear. The ssp
 * and mask handlers go through all targets, while the host handler works on a single controller
 * and leaves the choice of action to runHostAction.
 */
#include <iostream>
#include <string>

#include "cli/facade/CMFacade.h"
#include "cli/modify/CSSPOp.h"
#include "cli/modify/CSSPOpText.h"
#include "cli/modify/ModifyArrayHandlers.h"
#include "cli/modify/ModifyArrayMessages.h"
#include "cli/modify/ModifyArraySupport.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "interface/StorageModNames.h"

// ssp, mask/unmask and adapterid/connectionname/hostmode: the selective storage presentation
// settings, carried out by CSSPOp.
namespace Modify {

namespace {

using ArraySupport::refuse;
using DevicePtr = Common::shared_ptr<Core::Device>;
constexpr const char* CONTROLLER_TYPE = Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;

// A controller's SSP switch is its storage system's.
DevicePtr sspStateDevice(const DevicePtr& target)
{
    // The switch is set on the parent, so two target controllers under one storage system set it
    // twice, to the same value. A target of another type is used as it stands.
    if (CMFacade().isDeviceType(target, CONTROLLER_TYPE)) {
        return target->GetParent();
    }
    return target;
}

// Tells a parameter typed with an empty value from one that is absent, which takeParameterValue
// with an empty default cannot do. It must therefore run before the parameter is taken out of the
// list. The first entry of that name decides.
bool hasEmptyValue(const CLI_HELPERS::ParameterList& parameters, const std::string& name)
{
    for (const auto& [entryName, value] : parameters) {
        if (entryName == name) {
            return value.empty();
        }
    }
    return false;
}

// The host action chosen from the values given (not empty), with the connection name's
// present-and-empty form counting for the removal of the name.
void runHostAction(ModifyRun& run, const std::string& id, const std::string& name, bool nameRemoved,
                   const std::string& mode)
{
    // The mask and unmask texts are empty because only the host setters are called on this object.
    CSSPOp presentation("", "", &std::cout);
    const DevicePtr controller = run.utils.m_targetDevices.front().device;
    const bool idGiven = !id.empty();
    const bool nameGiven = !name.empty();
    const bool modeGiven = !mode.empty();
    // With both specifiers the adapter id wins, unless the two are of equal length.
    if (idGiven && modeGiven && !(nameGiven && id.size() == name.size())) {
        presentation.setHostMode(controller, id, mode);
        return;
    }
    // All three values get this far only when the two specifiers are equally long, for example 16
    // characters each; then length cannot decide between them and the command is refused. With 16
    // and 8 characters the branch above has already used the id.
    if (idGiven && nameGiven && modeGiven) {
        refuse(run, ArrayText::SEE_HELP);
        return;
    }
    // No adapter id can be present here, since an id with a mode has ended in one of the branches
    // above. The name itself now specifies the host.
    if (nameGiven && modeGiven) {
        presentation.setHostMode(controller, name, mode);
        return;
    }
    // The mode is empty whenever this branch is taken. For a removal the name is empty too, and
    // that empty text is what setConnectionName receives.
    if (idGiven && (nameGiven || nameRemoved)) {
        presentation.setConnectionName(controller, id, name);
        return;
    }
    // What remains is incomplete, such as an id alone, a mode alone or a name without an id.
    refuse(run, ArrayText::SEE_HELP);
}

} // namespace

void handleSelectivePresentation(ModifyRun& run)
{
    StorageUTILS& utils = run.utils;
    const std::string value = CLI_HELPERS::takeParameterValue(utils.m_parameters, ArrayText::SSP, "");
    if (value.empty()) {
        refuse(run, ArrayText::SSP_SYNTAX_ERROR);
    }
    utils.requireOneOf(run.failed, value, ArrayText::ON, ArrayText::OFF, "", "");
    utils.reportSyntaxErrorOnce(run.failed);
    const bool enable = value == ArrayText::ON;
    if (enable) {
        // Only switching on needs the confirmation; switching off goes straight to the write once
        // the value and syntax checks pass.
        utils.requireForcedEnvironment(run.failed, run.forced, ArrayText::SSP_ON_QUESTION);
    }
    if (run.failed) {
        return;
    }
    CSSPOp presentation("", "", &std::cout);
    for (const TargetEntry& entry : utils.m_targetDevices) {
        presentation.setSSPState(sspStateDevice(entry.device), enable);
    }
}

void handleMask(ModifyRun& run)
{
    StorageUTILS& utils = run.utils;
    const std::string mask = CLI_HELPERS::takeParameterValue(utils.m_parameters, ArrayText::MASK, "");
    const std::string unmask = CLI_HELPERS::takeParameterValue(utils.m_parameters, ArrayText::UNMASK, "");
    utils.reportSyntaxErrorOnce(run.failed);
    // One object carries both texts through the keyword checks and then serves as the pattern for
    // the copies made below.
    CSSPOp presentation(mask, unmask, &std::cout);
    const CMFacade facade;
    // The controller of the first target stands for all targets in both keyword checks, so the
    // handler needs at least one target on entry.
    const bool maskKeywords =
        presentation.checkKeywordConflicts(mask, facade.getController(utils.m_targetDevices.front().device), true);
    const bool unmaskKeywords =
        presentation.checkKeywordConflicts(unmask, facade.getController(utils.m_targetDevices.front().device), true);
    // A given mask needs confirmation unless it is SSPText::NONE and its keyword check answered
    // true. An unmask is the reverse: it needs confirmation only when it is SSPText::NONE and its
    // check answered true. With both texts given, either one is enough to ask.
    const bool withdraws =
        (!mask.empty() && (!maskKeywords || mask != SSPText::NONE)) || (unmaskKeywords && unmask == SSPText::NONE);
    if (withdraws) {
        utils.requireForcedEnvironment(run.failed, run.forced, ArrayText::ACCESS_WITHDRAWN_QUESTION);
    }
    if (run.failed) {
        return;
    }
    // Each drive is handled on its own: a refusal or failure on one leaves its message and
    // the next drive is still changed.
    for (const TargetEntry& entry : utils.m_targetDevices) {
        // Each device gets a fresh copy, so whatever one call changes in the object does not carry
        // over to the next device.
        CSSPOp copy(presentation);
        copy(entry.device);
    }
}

void handleHostParameters(ModifyRun& run)
{
    StorageUTILS& utils = run.utils;
    CLI_HELPERS::ParameterList& parameters = utils.m_parameters;
    // Must come before the next line, which removes the entry and would make an empty name look
    // like an absent one.
    bool nameRemoved = hasEmptyValue(parameters, ArrayText::CONNECTION_NAME);
    std::string name = CLI_HELPERS::takeParameterValue(parameters, ArrayText::CONNECTION_NAME, "");
    const std::string id = CLI_HELPERS::takeParameterValue(parameters, ArrayText::ADAPTER_ID, "");
    const std::string mode = CLI_HELPERS::takeParameterValue(parameters, ArrayText::HOST_MODE, "");
    // The unknown-name word is another way to ask for removal: it is turned into the same state as
    // an empty value, so with an adapter id runHostAction calls setConnectionName with an empty
    // name.
    if (name == ArrayText::UNKNOWN_NAME) {
        name.clear();
        nameRemoved = true;
    }
    // runHostAction reads only the front target, so further targets would be ignored without this
    // refusal.
    if (utils.m_targetDevices.size() > 1) {
        refuse(run, Output::CommandRefusals::ONE_CONTROLLER_ONLY);
    }
    utils.requireTargetType(run.failed, CONTROLLER_TYPE, Output::CommandRefusals::NOT_A_CONTROLLER);
    utils.reportSyntaxErrorOnce(run.failed);
    if (run.failed) {
        return;
    }
    runHostAction(run, id, name, nameRemoved, mode);
}

} // namespace Modify
