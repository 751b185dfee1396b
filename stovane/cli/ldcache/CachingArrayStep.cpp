#include "cli/ldcache/CachingArrayStep.h"

#include <iostream>
#include <string>

#include "cli/facade/DeviceQueries.h"
#include "cli/ldcache/CachingVolumeMessages.h"
#include "cli/output/CLIStringMapper.h"
#include "cli/output/ErrorReporter.h"
#include "core/AttributeValue.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using OperationPtr = Common::shared_ptr<Core::DeviceOperation>;
using Facade::DeviceQueries::textOf;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace StorageArray = Interface::StorageMod::Array;
namespace Result = Interface::MAVEMod::OperationReturn;

constexpr const char* CREATE_CACHING_ARRAY = Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_CACHING_ARRAY;
constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
constexpr const char DRIVES_HEADER[] = "\n\"drives\" Available options are:\n";
constexpr const char DRIVE_TYPE_HEADER[] = "\n\"drivetype\" Available options are:\n";
constexpr const char INDENT[] = "   ";

void fail(CachingVolumeRun& run, const std::string& message)
{
    CError::reportError(message, "", CachingVolumeMessages::ERROR_CODE);
    run.failed = true;
}

void makeCachingArrayTarget(CachingVolumeRun& run, const DevicePtr& array)
{
    run.cachingArray = array;
    run.targetIsArray = true;
}

// The controller no longer offers the creation: its caching array is taken when the drives
// are exactly that array's drives. The facade names the array of the drives it accepted even
// when they are not all of it, and then says why; the reason is not shown.
void adoptExistingCachingArray(CachingVolumeRun& run, const CMFacade::DeviceList& drives)
{
    std::string reason;
    const DevicePtr array = run.facade.validateArrayDrives(drives, reason);
    if (!array || !reason.empty()) {
        fail(run, CachingVolumeMessages::INVALID_DRIVES_GIVEN);
        return;
    }
    if (textOf(array, StorageArray::ATTR_NAME_ARRAY_NUMBER) !=
        textOf(run.existingCachingArray, StorageArray::ATTR_NAME_ARRAY_NUMBER)) {
        fail(run, CachingVolumeMessages::CACHE_ARRAY_EXISTS);
        return;
    }
    makeCachingArrayTarget(run, run.existingCachingArray);
}

// The two answers list the drive types the description offers (narrowed by drivetype) and,
// for "drives", the drives of each type.
void answerQueries(CachingVolumeRun& run, const DevicePtr& controller, const CapabilityPtr& driveTypes)
{
    std::string drivesText = DRIVES_HEADER;
    std::string driveTypeText = DRIVE_TYPE_HEADER;
    const std::string wanted = run.facade.mapParameterValue(Drive::ATTR_NAME_INTERFACE, run.driveType);
    if (driveTypes) {
        for (auto type = driveTypes->BeginCapability(); type != driveTypes->EndCapability(); ++type) {
            const Common::string interface = (*type)->GetValueFor(Drive::ATTR_NAME_INTERFACE);
            if (!wanted.empty() && wanted != "?" && wanted != interface.c_str()) {
                continue;
            }
            const std::string display(getMappedString(interface, Common::string()).c_str());
            drivesText += "\n" + display + "\n";
            driveTypeText += INDENT + display + "\n";
            for (auto group = (*type)->BeginCapability(); group != (*type)->EndCapability(); ++group) {
                drivesText += run.facade.formatDriveList(controller, *group);
            }
        }
    }
    if (run.drives == "?") {
        std::cout << drivesText << std::endl;
        run.failed = true;
    }
    if (run.driveType == "?") {
        std::cout << driveTypeText << std::endl;
        run.failed = true;
    }
}

// One interface argument, from the first drive, then one identifier per drive; a drive of
// another interface stops the list.
bool setDriveArguments(CachingVolumeRun& run, const OperationPtr& operation, const CMFacade::DeviceList& drives)
{
    const std::string interface = textOf(*drives.begin(), Drive::ATTR_NAME_INTERFACE);
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::Attribute(Drive::ATTR_NAME_INTERFACE, Core::AttributeValue(Common::string(interface.c_str())))));
    for (const DevicePtr& drive : drives) {
        if (textOf(drive, Drive::ATTR_NAME_INTERFACE) != interface) {
            fail(run, "Could not add drive " + run.facade.getPhysicalDriveName(drive, 0) + " due to drive mixing.");
            return false;
        }
        operation->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::Attribute(UNIQUE_ID, Core::AttributeValue(Common::string(textOf(drive, UNIQUE_ID).c_str())))));
    }
    return true;
}

// The new caching array, once the drives still resolve; a creation that left none is
// reported as not completed.
void takeNewCachingArray(CachingVolumeRun& run, const DevicePtr& controller)
{
    std::string message;
    bool allUnassigned = false;
    bool wildcardUnassigned = false;
    run.facade.parseDriveList(controller, message, run.drives, "", allUnassigned, wildcardUnassigned);
    if (!message.empty()) {
        fail(run, message);
        return;
    }
    const DevicePtr array = Facade::DeviceQueries::findFirstBelow(
        controller, {{Interface::MAVEMod::Device::ATTR_NAME_TYPE, Common::string(StorageArray::ATTR_VALUE_TYPE_ARRAY)},
                     {StorageArray::ATTR_NAME_ARRAY_TYPE, Common::string(StorageArray::ATTR_VALUE_ARRAY_TYPE_CACHE)}});
    if (!array) {
        run.facade.checkOperationReturn(Core::OperationReturn(Result::ATTR_VALUE_STATUS_FAILURE));
        run.failed = true;
        return;
    }
    makeCachingArrayTarget(run, array);
}

} // namespace

void runCachingArrayStep(CachingVolumeRun& run, const CMFacade::DeviceList& drives)
{
    const DevicePtr controller = run.target;
    if (!controller->HasOperation(CREATE_CACHING_ARRAY)) {
        if (!run.existingCachingArray) {
            CError::reportUnsupportedOperation(controller, CREATE_CACHING_ARRAY);
            return;
        }
        adoptExistingCachingArray(run, drives);
        return;
    }
    const OperationPtr operation = controller->GetOperation(CREATE_CACHING_ARRAY);
    const CapabilityPtr description = operation->GetCapability(controller);
    const CapabilityPtr driveTypes = description ? Core::CapabilityFinder(description).Find() : CapabilityPtr();
    answerQueries(run, controller, driveTypes);
    if (run.failed) {
        return;
    }
    if (drives.empty()) {
        fail(run, CachingVolumeMessages::NO_DRIVES_GIVEN);
        return;
    }
    if (!run.facade.findCapabilityByUniqueId(controller, operation, textOf(*drives.begin(), UNIQUE_ID))) {
        fail(run, "Invalid drive specified: " + run.facade.getPhysicalDriveName(*drives.begin(), 0));
        return;
    }
    if (!setDriveArguments(run, operation, drives)) {
        return;
    }
    const Core::OperationReturn result = controller->PerformOperation(operation);
    if (!result.IsSuccess()) {
        run.facade.checkOperationReturn(result);
        run.failed = true;
        return;
    }
    takeNewCachingArray(run, controller);
}
