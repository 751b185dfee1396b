#include "cli/ldcache/CachingVolumeCommand.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "cli/facade/DeviceQueries.h"
#include "cli/facade/PhysicalDriveList.h"
#include "cli/ldcache/CachingArrayStep.h"
#include "cli/ldcache/CachingLunStep.h"
#include "cli/ldcache/CachingVolumeMessages.h"
#include "cli/ldcache/CachingVolumeRun.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/ErrorReporter.h"
#include "cli/target/ControllerWarnings.h"
#include "cli/target/ShellServices.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Facade::DeviceQueries::textOf;
namespace StorageMod = Interface::StorageMod;

constexpr const char QUERY[] = "?";
using CLI_HELPERS::FORCED_FLAG;
constexpr const char NOT_CONTROLLER_OR_ARRAY[] = "The specified target must either be a controller or an array.";
constexpr const char DRIVES_ON_ARRAY[] =
    "If you target an array when creating a logical drive, you cannot specify any physical drive parameters. This "
    "is because the logical drive will be created using the physical drives contained in the array.";
constexpr const char DATA_LOSS_QUESTION[] =
    "Any previously existing data on the logical drive may not be valid or recoverable. Continue? (y/n) ";
constexpr const char NO_DRIVES_ON_CONTROLLER[] =
    "If no drives are specified, you must specify the Cache Array as the target";

void fail(CachingVolumeRun& run, const std::string& message)
{
    CError::reportError(message, "", CachingVolumeMessages::ERROR_CODE);
    run.failed = true;
}

bool allDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

void takeParameters(CachingVolumeRun& run)
{
    CLI_HELPERS::ParameterList& parameters = run.utils.m_parameters;
    run.forced = CLI_HELPERS::listContains(parameters, FORCED_FLAG);
    run.size = CLI_HELPERS::takeParameterValue(parameters, "size", "default");
    run.drives = CLI_HELPERS::takeParameterValue(parameters, "drives", "");
    run.driveType = CLI_HELPERS::takeParameterValue(parameters, "drivetype", "");
    run.dataLogicalDrive = CLI_HELPERS::takeParameterValue(parameters, "datald", "");
    run.raid = CLI_HELPERS::takeParameterValue(parameters, "raid", "default");
    run.maxReadCommands = CLI_HELPERS::takeParameterValue(parameters, "maxlureadcmds", "0");
    run.maxWriteCommands = CLI_HELPERS::takeParameterValue(parameters, "maxluwritecmds", "0");
}

// The checks of the values' form that need no device.
void checkSyntax(CachingVolumeRun& run)
{
    const std::string& dataLd = run.dataLogicalDrive;
    if (!dataLd.empty() && dataLd != QUERY && !allDigits(dataLd)) {
        fail(run, std::string(CachingVolumeMessages::INVALID_PARAMETERS) + "\"datald=" + dataLd + "\"");
    }
    if (run.drives != QUERY) {
        run.drives = parsePhysicalDriveList(run.drives);
    }
}

bool isController(const CachingVolumeRun& run)
{
    return run.facade.isDeviceType(run.target, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
}

bool isArray(const CachingVolumeRun& run)
{
    return run.facade.isDeviceType(run.target, StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
}

// The target's kind, the drives against it, the consent where the controller warns.
void checkTarget(CachingVolumeRun& run)
{
    if (!run.failed && (!run.target || (!isController(run) && !isArray(run)))) {
        fail(run, NOT_CONTROLLER_OR_ARRAY);
    }
    const bool drivesGiven = !run.drives.empty();
    run.targetIsArray = run.target && isArray(run);
    if (run.failed) {
        return;
    }
    if (drivesGiven && run.targetIsArray) {
        fail(run, DRIVES_ON_ARRAY);
        return;
    }
    // The target's access check has shown the warnings already.
    if (Target::hasControllerConfigurationWarnings(run.target) && !run.forced) {
        run.utils.requireForcedEnvironment(run.failed, false, DATA_LOSS_QUESTION);
    }
}

void checkDriveType(CachingVolumeRun& run)
{
    if (run.driveType.empty() || run.driveType == QUERY) {
        return;
    }
    if (run.facade.mapParameterValue(StorageMod::PhysicalDrive::ATTR_NAME_INTERFACE, run.driveType) == run.driveType) {
        fail(run, std::string(CachingVolumeMessages::INVALID_PARAMETERS) + run.driveType);
    }
}

DevicePtr findExistingCachingArray(const CachingVolumeRun& run)
{
    return Facade::DeviceQueries::findFirstBelow(
        run.facade.getController(run.target),
        {{Interface::MAVEMod::Device::ATTR_NAME_TYPE, Common::string(StorageMod::Array::ATTR_VALUE_TYPE_ARRAY)},
         {StorageMod::Array::ATTR_NAME_ARRAY_TYPE, Common::string(StorageMod::Array::ATTR_VALUE_ARRAY_TYPE_CACHE)}});
}

// The controller as it is now, then the drives named on it.
void makeCachingArray(CachingVolumeRun& run)
{
    Core::Device::ReenumeratePredicate predicate;
    run.target->Reenumerate(predicate);
    run.target->Refresh();
    CMFacade::DeviceList drives;
    if (run.drives != QUERY) {
        std::string message;
        bool allUnassigned = false;
        bool wildcardUnassigned = false;
        drives = run.facade.parseDriveList(run.target, message, run.drives, "", allUnassigned, wildcardUnassigned);
        if (!message.empty()) {
            fail(run, message);
            return;
        }
    }
    runCachingArrayStep(run, drives);
}

// One caching array per controller: a targeted array must be it.
void checkOneCachingArray(CachingVolumeRun& run)
{
    namespace Device = Interface::MAVEMod::Device;
    if (run.existingCachingArray &&
        textOf(run.cachingArray, Device::ATTR_NAME_UNIQUE_ID) != textOf(run.existingCachingArray, Device::ATTR_NAME_UNIQUE_ID)) {
        fail(run, CachingVolumeMessages::CACHE_ARRAY_EXISTS);
    }
}

bool runCommand(CachingVolumeRun& run)
{
    takeParameters(run);
    checkSyntax(run);
    if (CError::m_nErrorCode != 0) {
        return false;
    }
    run.utils.reportSyntaxErrorOnce(run.failed);
    checkTarget(run);
    checkDriveType(run);
    const bool drivesGiven = !run.drives.empty();
    if (!run.targetIsArray && !drivesGiven) {
        fail(run, NO_DRIVES_ON_CONTROLLER);
    }
    if (run.targetIsArray) {
        run.cachingArray = run.target;
    }
    if (run.target && run.facade.getController(run.target)) {
        run.existingCachingArray = findExistingCachingArray(run);
    }
    if (run.failed) {
        return false;
    }
    if (drivesGiven) {
        makeCachingArray(run);
        if (run.failed) {
            return false;
        }
    }
    if (!run.targetIsArray) {
        return true;
    }
    checkOneCachingArray(run);
    if (run.failed) {
        return false;
    }
    runCachingLunStep(run);
    return !run.failed;
}

} // namespace

bool createCachingLogicalDrive(StorageUTILS& utils)
{
    CachingVolumeRun state(utils);
    if (!utils.m_targetDevices.empty()) {
        state.target = utils.m_targetDevices.front().device;
    }
    return runCommand(state);
}

void installCachingVolumeCommand() { ShellServices::services().createCachingLogicalDrive = createCachingLogicalDrive; }
