#include "cli/arrays/HealCommand.h"

#include <cstdint>
#include <string>

#include "cli/facade/CMFacade.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "cli/target/ControllerWarnings.h"
#include "cli/target/ShellServices.h"
#include "common/YUDCommon.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

using CLI_HELPERS::FORCED_FLAG;
constexpr const char DRIVES_PARAMETER[] = "drives";
constexpr const char QUERY[] = "?";
// What the forced consent stands for; the refusal does not show it.
constexpr const char HEAL_WARNING[] =
    "Healing the array replaces its failed drives and rebuilds its logical drives onto the new drives. Continue? (y/n) ";
constexpr std::int32_t HEAL_ERROR_CODE = 1;

// The drives the array's heal offers as its default, those it would take unasked; none when
// the array does not offer the heal (the option check then says why).
void defaultDrives(const DevicePtr& array, CMFacade::ParameterPairs& options)
{
    namespace Cap = Interface::MAVEMod::Capability;
    const char* name = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
    const Common::string operationName(Interface::ConfigMod::Array::OPERATION_WRITE_HEAL_ARRAY);
    if (!array->HasOperation(operationName)) {
        return;
    }
    const Common::shared_ptr<Core::Capability> root = array->GetOperation(operationName)->GetCapability(array);
    for (auto drives = root->BeginCapability(); drives != root->EndCapability(); ++drives) {
        if (!(*drives)->HasAttributeAndIs(Cap::ATTR_NAME_ATTRIBUTE_NAME, name)) {
            continue;
        }
        for (auto drive = (*drives)->BeginCapability(); drive != (*drives)->EndCapability(); ++drive) {
            if ((*drive)->HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE)) {
                options.emplace_back(name, (*drive)->GetValueFor(name).c_str());
            }
        }
    }
}

// One drive option per named drive, by unique id; "?" goes to the operation's option check
// as it is, and without a list the array's default drives are taken.
bool driveOptions(const CMFacade& facade, const DevicePtr& array, const std::string& drives, CMFacade::ParameterPairs& options)
{
    const char* name = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
    if (drives.empty()) {
        defaultDrives(array, options);
        return true;
    }
    if (drives == QUERY) {
        options.emplace_back(name, drives);
        return true;
    }
    std::string message;
    bool allUnassigned = false;
    bool wildcardUnassigned = false;
    const CMFacade::DeviceList found = facade.parseDriveList(array->GetParent(), message, drives, "", allUnassigned, wildcardUnassigned);
    if (!message.empty()) {
        CError::reportError(message, "", HEAL_ERROR_CODE);
        return false;
    }
    for (const DevicePtr& drive : found) {
        options.emplace_back(name, drive->GetValueFor(name).c_str());
    }
    return true;
}

// A heal lays the array out on new drives: the controller is enumerated again so that the
// next command sees the array's drives and logical drives as they are now.
void reenumerate(const DevicePtr& array)
{
    ApplicationReenumeratePredicate predicate(Common::YUDCommon::sm_SEPDefaultDiscoveryDisabled);
    DevicePtr controller = FindTopLevelControllers(array);
    ReenumerateDevice(controller, false, predicate);
}

}  // namespace

void healArray(StorageCLI& session)
{
    StorageUTILS& utils = *session.m_utils;
    const bool forced = CLI_HELPERS::listContains(utils.m_parameters, FORCED_FLAG);
    const std::string drives = CLI_HELPERS::takeParameterValue(utils.m_parameters, DRIVES_PARAMETER, "");
    bool failed = false;
    utils.reportSyntaxErrorOnce(failed);
    utils.requireTargetType(failed, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, Output::CommandRefusals::NOT_AN_ARRAY);
    if (failed) {
        return;
    }
    // A "?" asks for the drives and changes nothing, so it needs no consent.
    if (drives != QUERY) {
        for (const TargetEntry& entry : utils.m_targetDevices) {
            CLI_HELPERS::warnControllerConfiguration(entry.device->GetParent());
        }
        utils.requireForcedEnvironment(failed, forced, HEAL_WARNING);
    }
    if (failed) {
        return;
    }
    // Each array names drives of its own controller, so each runs alone with its own options.
    const TargetList targets = utils.m_targetDevices;
    const CMFacade facade;
    for (const TargetEntry& entry : targets) {
        CMFacade::ParameterPairs options;
        if (!driveOptions(facade, entry.device, drives, options)) {
            break;
        }
        utils.m_targetDevices = {entry};
        utils.performOperationOnTargets(Interface::ConfigMod::Array::OPERATION_WRITE_HEAL_ARRAY, options);
        if (CError::m_nErrorCode != 0) {
            break;
        }
        reenumerate(entry.device);
    }
    utils.m_targetDevices = targets;
}

void installHealCommand() { ShellServices::services().heal = healArray; }
