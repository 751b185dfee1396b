/*
 * Changes the geometry of logical drives: one handler migrates RAID level, parity groups and strip
 * size, the other extends the size. Both take their parameters, check syntax and target type, and
 * require the first target to have the OK status. The values then go as text to the operation
 * runner, which works on the run's whole target list.
 */
#include <string>

#include "cli/facade/DeviceQueries.h"
#include "cli/modify/ModifyDriveHandlers.h"
#include "cli/modify/ModifyDriveSupport.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "interface/ConfigModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"

namespace Modify {

namespace {

using namespace DriveSupport;
namespace Volume = Interface::StorageMod::LogicalDrive;

constexpr const char* MIGRATE_OPERATION = Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE;
constexpr const char* EXTEND_OPERATION = Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_EXTEND_LOGICAL_DRIVE;
constexpr const char STATE_PREVENTS_OPERATION[] =
    "The logical drive is in a state which prevents this operation from completing. Use the \"show\" command for more "
    "information.";
constexpr const char STRIPESIZE_DEPRECATED[] = "Warning: stripesize is deprecated. Use stripsize instead.";
constexpr const char EXTEND_WARNING[] =
    "Some operating systems do not support the extension of a logical drive and may lose access to its data.";
constexpr const char QUERY[] = "?";

// Reports, and answers false, when the first target is not in a state that allows a
// change of its geometry.
bool firstTargetIsOk(const ModifyRun& run)
{
    // Only the first target is examined, even when the run has several. The failed flag is left
    // alone, so callers must act on the returned value.
    if (Facade::DeviceQueries::hasValue(firstTarget(run), Volume::ATTR_NAME_STATUS,
                                Common::string(Volume::ATTR_VALUE_STATUS_OK))) {
        return true;
    }
    CError::reportError(STATE_PREVENTS_OPERATION, "", MODIFY_ERROR_CODE);
    return false;
}

} // namespace

void handleLogicalDriveMigration(ModifyRun& run)
{
    StorageUTILS& utils = run.utils;
    const std::string raid = CLI_HELPERS::takeParameterValue(utils.m_parameters, "raid", "current");
    const std::string parityGroups =
        CLI_HELPERS::takeParameterValue(utils.m_parameters, "numberparitygroups", "default");
    // The old spelling is tried first and wins. If both are typed, stripsize is not taken and is
    // still on the list when the syntax check runs.
    std::string stripSize = CLI_HELPERS::takeParameterValue(utils.m_parameters, "stripesize", "");
    if (!stripSize.empty()) {
        utils.m_printer.printLine(STRIPESIZE_DEPRECATED);
    } else {
        stripSize = CLI_HELPERS::takeParameterValue(utils.m_parameters, "stripsize", "default");
    }
    utils.reportSyntaxErrorOnce(run.failed);
    utils.requireTargetType(run.failed, Volume::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Output::CommandRefusals::NOT_A_LOGICAL_DRIVE);
    // The state is tested before the flag, so that its error is reported even when an earlier
    // check has already failed. Swapping the two would hide that message.
    if (!firstTargetIsOk(run) || run.failed) {
        return;
    }
    utils.performOperationOnTargets(MIGRATE_OPERATION, {{Volume::ATTR_NAME_RAID, raid},
                                                        {Volume::ATTR_NAME_PARITY_GROUP_COUNT, parityGroups},
                                                        {Volume::ATTR_NAME_STRIPE_SIZE, stripSize}});
}

// Sends the size exactly as typed, without parsing it here. A missing size goes out as an empty
// string.
void handleLogicalDriveSize(ModifyRun& run)
{
    StorageUTILS& utils = run.utils;
    const std::string size = CLI_HELPERS::takeParameterValue(utils.m_parameters, "size", "");
    utils.reportSyntaxErrorOnce(run.failed);
    utils.requireTargetType(run.failed, Volume::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Output::CommandRefusals::NOT_A_LOGICAL_DRIVE);
    if (!firstTargetIsOk(run) || run.failed) {
        return;
    }
    // A query changes nothing and needs no consent.
    if (size != QUERY) {
        // Comes after the other checks, so consent is sought only for a request that has passed
        // them. A refusal is seen through the failed flag.
        utils.requireForcedEnvironment(run.failed, run.forced, EXTEND_WARNING);
        if (run.failed) {
            return;
        }
    }
    // For a query the "?" itself travels as the size value, through the same operation as a real
    // extension.
    utils.performOperationOnTargets(EXTEND_OPERATION, {{Volume::ATTR_NAME_USEABLE_BLOCKS, size}});
}

} // namespace Modify
