/*
 * Starts a physical device rescan on controllers and sets the command limits of a caching logical
 * drive. Both handlers check the target type first and go on to performOperationOnTargets only
 * while run.failed is clear. The rescan sends no arguments; the limits go as name and value pairs.
 */
#include <string>

#include "cli/facade/DeviceQueries.h"
#include "cli/modify/ModifyControllerHandlers.h"
#include "cli/modify/ModifyDriveSupport.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "interface/CachingLogicalDriveNames.h"
#include "interface/ConfigModNames.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"

namespace Modify {

namespace {

using namespace DriveSupport;
namespace Volume = Interface::StorageMod::LogicalDrive;

constexpr const char* RESCAN_OPERATION =
    Interface::DiagnosticMod::PhysicalDrive::OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES;
constexpr const char* CACHING_LIMITS_OPERATION =
    Interface::ConfigMod::ArrayController::OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS;

} // namespace

// The parameter and anything after it stay unread.
void handlePhysicalDriveRescan(ModifyRun& run)
{
    run.utils.requireTargetType(run.failed, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                                Output::CommandRefusals::NOT_A_CONTROLLER);
    if (run.failed) {
        return;
    }
    run.utils.performOperationOnTargets(RESCAN_OPERATION, {});
}

// Only a caching logical drive has the limits; any other logical drive is passed over
// silently. Parameters other than the two limits stay unread.
void handleCachingLunLimits(ModifyRun& run)
{
    StorageUTILS& utils = run.utils;
    utils.requireTargetType(run.failed, Volume::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Output::CommandRefusals::NOT_A_LOGICAL_DRIVE);
    // Only the first target's drive type is examined, and it decides for the whole command.
    if (!Facade::DeviceQueries::hasValue(firstTarget(run), Volume::ATTR_NAME_LOGICAL_DRIVE_TYPE,
                                 Common::string(Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE))) {
        // The flag alone ends the run; no error is reported for a drive of another type.
        run.failed = true;
    }
    if (run.failed) {
        return;
    }
    const std::string read = CLI_HELPERS::takeParameterValue(utils.m_parameters, "maxlureadcmds", "");
    const std::string write = CLI_HELPERS::takeParameterValue(utils.m_parameters, "maxluwritecmds", "");
    // A limit that is empty is left out instead of being sent as an empty value. With
    // maxlureadcmds=8 alone the operation carries one pair; with neither limit it is still
    // performed, with no pairs.
    CMFacade::ParameterPairs pairs;
    if (!read.empty()) {
        pairs.emplace_back(Volume::ATTR_NAME_MAX_LU_READ_COMMANDS, read);
    }
    if (!write.empty()) {
        pairs.emplace_back(Volume::ATTR_NAME_MAX_LU_WRITE_COMMANDS, write);
    }
    utils.performOperationOnTargets(CACHING_LIMITS_OPERATION, pairs);
}

} // namespace Modify
