#include <cstdint>
#include <string>

#include "cli/facade/CMFacade.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/modify/ModifyDriveHandlers.h"
#include "cli/modify/ModifyDriveSupport.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "core/DeviceFinder.h"
#include "interface/ControllerReadNames.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"

namespace Modify {

namespace {

using namespace DriveSupport;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Volume = Interface::StorageMod::LogicalDrive;

constexpr const char* FAIL_OPERATION = Interface::DiagnosticMod::PhysicalDrive::OPERATION_WRITE_FAIL_PHYSICAL_DRIVE;
constexpr const char FAIL_WARNING[] =
    "This operation will disable the physical drive until the next reboot, until it is replaced or hot plugged; "
    "its failure LED shows amber meanwhile.";
constexpr const char NO_POWER_DOWN[] = " does not have power down capability.";
constexpr const char CACHE_ACTION[] = "action";
constexpr const char FLUSH_AND_DISABLE[] = "flushdisable";
constexpr const char FLUSH_AND_ENABLE[] = "flushenable";

// The controller's cache takes writes of the drive's array: the controller gives the cache a
// write share and one of the array's logical drives uses the accelerator.
bool cacheHoldsWrites(const DevicePtr& controller, const DevicePtr& driveArray)
{
    if (!Facade::DeviceQueries::hasAttribute(controller, Controller::ATTR_NAME_CACHE_RATIO) ||
        Facade::DeviceQueries::hasValue(controller, Controller::ATTR_NAME_CACHE_RATIO,
                                Common::string(Controller::ATTR_VALUE_CACHE_RATIO_100_0))) {
        return false;
    }
    for (const DevicePtr& logicalDrive : Facade::DeviceQueries::findBelow(
             driveArray,
             {{Interface::MAVEMod::Device::ATTR_NAME_TYPE, Common::string(Volume::ATTR_VALUE_TYPE_LOGICAL_DRIVE)}})) {
        if (Facade::DeviceQueries::hasValue(logicalDrive, Volume::ATTR_NAME_ARRAY_ACCELERATOR,
                                    Common::string(Volume::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED))) {
            return true;
        }
    }
    return false;
}

// The setcache action on the controller alone; the command's targets are put back after it.
void setControllerCache(ModifyRun& run, const DevicePtr& controller, const char* action)
{
    const TargetList saved = run.utils.m_targetDevices;
    run.utils.m_targetDevices = TargetList{TargetEntry{controller}};
    run.utils.m_parameters.emplace_back(CACHE_ACTION, action);
    run.cli.setCache();
    run.utils.m_targetDevices = saved;
}

// The cache this command disabled is enabled again even when a drive was refused meanwhile:
// the controller must not be left without its cache. The drive's error stays the command's
// outcome unless the enabling fails itself.
void giveCacheBack(ModifyRun& run, const DevicePtr& controller)
{
    const std::int32_t driveError = CError::m_nErrorCode;
    CError::m_nErrorCode = 0;
    setControllerCache(run, controller, FLUSH_AND_ENABLE);
    if (CError::m_nErrorCode == 0) {
        CError::m_nErrorCode = driveError;
    }
}

void failDrive(ModifyRun& run, const DevicePtr& drive)
{
    if (!drive->HasOperation(Common::string(FAIL_OPERATION))) {
        CError::reportError(CMFacade().getDeviceName(drive, 0) + NO_POWER_DOWN, "", MODIFY_ERROR_CODE);
        return;
    }
    performWithoutArguments(run, drive, FAIL_OPERATION);
}

} // namespace

void handleFailPhysicalDrive(ModifyRun& run)
{
    StorageUTILS& utils = run.utils;
    CLI_HELPERS::listContains(utils.m_parameters, "failpd");
    CLI_HELPERS::listContains(utils.m_parameters, "disablepd");
    utils.reportSyntaxErrorOnce(run.failed);
    utils.requireTargetType(run.failed, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                            Output::CommandRefusals::NOT_A_PHYSICAL_DRIVE);
    const DevicePtr first = firstTarget(run);
    const CMFacade facade;
    const DevicePtr controller = facade.getController(first);
    const DevicePtr driveArray = facade.getAssociatedArray(first);
    utils.requireForcedEnvironment(run.failed, run.forced, FAIL_WARNING);
    if (!controller || !driveArray || run.failed) {
        return;
    }
    // Writes waiting in the cache would be lost with the drive: the cache is flushed and
    // disabled once before the drives fail and given back once after the last one.
    const bool cacheInUse = cacheHoldsWrites(controller, driveArray);
    if (cacheInUse) {
        setControllerCache(run, controller, FLUSH_AND_DISABLE);
    }
    const bool cacheDisabled = cacheInUse && CError::m_nErrorCode == 0;
    for (const DevicePtr& drive : targetDevices(run)) {
        failDrive(run, drive);
    }
    if (cacheDisabled) {
        giveCacheBack(run, controller);
    }
}

} // namespace Modify
