#include "cli/output/CommandRefusals.h"
#include "cli/session/StorageCLI.h"

#include <iostream>

#include "cli/grammar/KeywordSets.h"
#include "cli/output/ErrorReporter.h"
#include "core/Device.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

namespace StorageMod = Interface::StorageMod;
using DevicePtr = Common::shared_ptr<Core::Device>;
using ShellServices::ShowOptions;
constexpr const char CONFIG_TARGET_MUST_BE_CONTROLLER[] =
    "The target must be a controller when using the \"config\" parameter.";

// The kinds of device shown under a controller by "show config", in the order they are
// gathered.
constexpr const char* CONFIG_DEVICE_TYPES[] = {
    StorageMod::Array::ATTR_VALUE_TYPE_ARRAY,
    StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
    StorageMod::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME,
    StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
    StorageMod::Expander::ATTR_VALUE_TYPE_EXPANDER,
    StorageMod::SEP::ATTR_VALUE_TYPE_SEP,
};

bool hasType(const DevicePtr& device, const char* type)
{
    return device && device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, type);
}

bool isShownController(const DevicePtr& device)
{
    return hasType(device, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ||
           hasType(device, StorageMod::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER);
}

// A device without a type passes: only a typed device that is no (failed) array
// controller is refused.
bool isConfigController(const DevicePtr& device)
{
    if (device && !device->HasAttribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE)) {
        return true;
    }
    return hasType(device, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ||
           hasType(device, StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER);
}

// The devices of a controller in an external storage system are gathered from its storage
// system, which holds its arrays and drives.
DevicePtr configRoot(const DevicePtr& device)
{
    DevicePtr parent = device->GetParent();
    return hasType(parent, StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM) ? parent : device;
}

void clearSortKeyCache()
{
    const auto clear = ShellServices::services().clearSortKeyCache;
    if (clear == nullptr) {
        ShellServices::reportMissing("clearSortKeyCache");
        return;
    }
    clear();
}

// The show printer; none, reported, when it is not installed.
std::unique_ptr<ShellServices::ShowOperation> makeShowOperation(const ShowOptions& options)
{
    const auto make = ShellServices::services().makeShowOperation;
    if (make == nullptr) {
        ShellServices::reportMissing("makeShowOperation");
        return nullptr;
    }
    return make(options, &std::cout);
}

std::unique_ptr<ShellServices::DeviceOperation> makeStatusOperation()
{
    const auto make = ShellServices::services().makeStatusOperation;
    if (make == nullptr) {
        ShellServices::reportMissing("makeStatusOperation");
        return nullptr;
    }
    return make(&std::cout);
}

// A blank line, the operation applied to every target entry in order, a blank line.
void applyToTargets(StorageCLI& session, ShellServices::DeviceOperation* operation)
{
    session.m_printer.printLine("");
    if (operation != nullptr) {
        for (TargetEntry& entry : session.m_utils->m_targetDevices) {
            operation->applyToEntry(entry);
        }
    }
    session.m_printer.printLine("");
}

void apply(ShellServices::DeviceOperation* operation, const DevicePtr& device)
{
    if (operation != nullptr) {
        (*operation)(device);
    }
}

void showStatus(StorageCLI& session)
{
    StorageUTILS& utils = *session.m_utils;
    CLI_HELPERS::takeParameterValue(utils.m_parameters, "status", "");
    if (utils.reportSyntaxError()) {
        return;
    }
    const auto operation = makeStatusOperation();
    applyToTargets(session, operation.get());
}

// A show of "all" controllers gives the selective-presentation view without detail.
void showSelectivePresentation(StorageCLI& session)
{
    StorageUTILS& utils = *session.m_utils;
    CLI_HELPERS::takeParameterValue(utils.m_parameters, "ssp", "");
    if (utils.reportSyntaxError()) {
        return;
    }
    ShowOptions options;
    options.detail = !CLI_HELPERS::hasAllKeyword(utils.m_commandText);
    options.ssp = true;
    const auto operation = makeShowOperation(options);
    applyToTargets(session, operation.get());
}

void showConfigForm(StorageCLI& session)
{
    StorageUTILS& utils = *session.m_utils;
    CLI_HELPERS::takeFlag(utils.m_parameters, "config");
    const bool detail = !utils.m_parameters.empty() && utils.m_parameters.front().first == "detail";
    if (detail) {
        utils.m_parameters.erase(utils.m_parameters.begin());
    }
    if (utils.reportSyntaxError()) {
        return;
    }
    session.showConfig(detail);
}

// Named devices are always shown in detail; "all" devices in summary unless "detail" is
// given. "show detail config" is "show config detail". Any other word left over is a
// syntax error, as in every other form.
void showPlain(StorageCLI& session)
{
    StorageUTILS& utils = *session.m_utils;
    const bool detail = CLI_HELPERS::takeFlag(utils.m_parameters, "detail");
    if (!utils.m_parameters.empty() && utils.m_parameters.front().first == "config") {
        utils.m_parameters.erase(utils.m_parameters.begin());
        if (!utils.reportSyntaxError()) {
            session.showConfig(detail);
        }
        return;
    }
    if (utils.reportSyntaxError()) {
        return;
    }
    ShowOptions options;
    options.detail = CLI_HELPERS::hasAllKeyword(utils.m_commandText) ? detail : true;
    options.physicalView = session.m_physicalView;
    const auto operation = makeShowOperation(options);
    clearSortKeyCache();
    utils.sortTargets(utils.m_targetDevices, session.m_physicalView);
    applyToTargets(session, operation.get());
}

// One controller's block of "show config": the controller, then the devices behind it (or
// behind its storage system) in logical display order. The devices are gathered, and those the
// re-enumeration does not discover found, before the controller is shown, so that its lines say
// what of them could not be read.
void showConfigBlock(StorageCLI& session, TargetEntry& entry, bool detail)
{
    StorageUTILS& utils = *session.m_utils;
    // A controller that cannot be read whole is not shown; the target reports it when the
    // command is done.
    if (!session.m_target->rereadController(entry)) {
        return;
    }
    DevicePtr device = configRoot(entry.device);
    DeviceHandleList gathered;
    for (const char* type : CONFIG_DEVICE_TYPES) {
        utils.prepareShowConfig(device, type, gathered);
    }
    ShowOptions options;
    options.detail = detail;
    options.config = true;
    options.physicalView = session.m_physicalView;
    options.predictiveSpareNote = true;
    const auto operation = makeShowOperation(options);
    session.m_printer.printLine("");
    apply(operation.get(), entry.device);
    session.m_printer.printLine("");
    utils.sortDevices(gathered, false);
    clearSortKeyCache();
    for (const DevicePtr& shown : gathered) {
        apply(operation.get(), shown);
    }
    session.m_printer.printLine("");
}

} // namespace

void StorageCLI::show()
{
    StorageUTILS& utils = *m_utils;
    utils.sortTargets(utils.m_targetDevices, m_physicalView);
    const std::string form = utils.m_parameters.empty() ? std::string() : utils.m_parameters.front().first;
    if (form == "status") {
        showStatus(*this);
    } else if (form == "ssp") {
        showSelectivePresentation(*this);
    } else if (form == "config") {
        showConfigForm(*this);
    } else if (form == "ssdinfo") {
        CLI_HELPERS::takeFlag(utils.m_parameters, "ssdinfo");
        showSSDInfo();
    } else {
        showPlain(*this);
    }
}

void StorageCLI::showSSDInfo()
{
    StorageUTILS& utils = *m_utils;
    const bool detail = CLI_HELPERS::takeFlag(utils.m_parameters, "detail");
    const bool summary = CLI_HELPERS::takeFlag(utils.m_parameters, "summary");
    const bool conflicting = detail && summary;
    if (conflicting) {
        CError::reportError(Output::CommandRefusals::INVALID_PARAMETERS, "", 1);
    }
    if (utils.reportSyntaxError() || conflicting) {
        return;
    }
    for (const TargetEntry& entry : utils.m_targetDevices) {
        if (!isShownController(entry.device)) {
            CError::reportError(Output::CommandRefusals::NOT_A_CONTROLLER, "", 1);
            return;
        }
    }
    utils.sortTargets(utils.m_targetDevices, m_physicalView);
    ShowOptions options;
    options.detail = detail;
    options.ssdInfo = true;
    options.summary = summary;
    const auto operation = makeShowOperation(options);
    applyToTargets(*this, operation.get());
    if (summary && operation) {
        operation->showSSDInfoSummary();
    }
}

void StorageCLI::showConfig(bool detail)
{
    StorageUTILS& utils = *m_utils;
    bool reported = false;
    utils.reportSyntaxErrorOnce(reported);
    if (reported || utils.m_targetDevices.empty()) {
        return;
    }
    if (!isConfigController(utils.m_targetDevices.front().device)) {
        CError::reportError(CONFIG_TARGET_MUST_BE_CONTROLLER, "", 1);
        return;
    }
    if (CError::getErrorCode() != 0) {
        return;
    }
    // A block whose output says which reads it could not take records the exit code for them
    // and the next controllers are still shown; a block that reports an error ends the form.
    const std::size_t reports = CError::reportedErrors();
    for (TargetEntry& entry : utils.m_targetDevices) {
        if (CError::reportedErrors() != reports) {
            return;
        }
        showConfigBlock(*this, entry, detail);
    }
}
