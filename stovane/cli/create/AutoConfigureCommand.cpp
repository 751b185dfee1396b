#include "cli/create/AutoConfigureCommand.h"

#include <cstdint>
#include <limits>
#include <string>

#include "cli/create/AutoConfigurePrerequisites.h"
#include "cli/create/CreateCommand.h"
#include "cli/create/CreateNames.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "cli/target/ShellServices.h"

namespace {

using namespace CreateNames;
using Facade::DeviceQueries::DevicePtr;

constexpr const char RAID_PARAMETER[] = "raid";
constexpr const char DRIVES_PARAMETER[] = "drives";
constexpr const char NEEDS_CONTROLLER[] =
    "The autoconfig command needs a controller target, for example \"controller slot=1 autoconfig\".";
constexpr std::int32_t AUTOCONFIG_ERROR_CODE = 1;
constexpr std::size_t ANY_COUNT = std::numeric_limits<std::size_t>::max();

// The levels the configuration makes, each with the drive counts it takes: striping from one
// drive, mirroring of exactly two, distributed parity from three. A count gets the last level
// that takes it, the one with the most redundancy.
struct RaidLevel {
    const char* keyword;
    std::size_t fewest;
    std::size_t most;
};
constexpr RaidLevel RAID_LEVELS[] = {{"0", 1, ANY_COUNT}, {"1", 2, 2}, {"5", 3, ANY_COUNT}};

std::string levelFor(std::size_t count)
{
    std::string chosen;
    for (const RaidLevel& level : RAID_LEVELS) {
        if (count >= level.fewest && count <= level.most) {
            chosen = level.keyword;
        }
    }
    return chosen;
}

// The create handler gets the controller as its one target and, in place of the command's
// parameters, every unassigned drive (those the checks looked at) and the level their count
// takes.
void configure(StorageUTILS& utils, const TargetEntry& controller)
{
    const Facade::DeviceQueries::DeviceList drives = autoConfigurationDrives(controller.device);
    if (drives.empty()) {
        return;
    }
    utils.m_parameters = {{DRIVES_PARAMETER, ALL_UNASSIGNED}, {RAID_PARAMETER, levelFor(drives.size())}};
    utils.m_targetDevices = {controller};
    createLogicalDrive(utils);
}

// "controller all" also names failed controllers and those of other families, which have
// nothing to configure.
TargetList controllersAmong(const StorageUTILS& utils)
{
    TargetList controllers;
    for (const TargetEntry& entry : utils.m_targetDevices) {
        if (utils.m_facade.isDeviceType(entry.device, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
            controllers.push_back(entry);
        }
    }
    return controllers;
}

} // namespace

void autoConfigure(StorageCLI& session)
{
    StorageUTILS& utils = *session.m_utils;
    // "forced" is taken and dropped, so that it never reaches the create handler: the command
    // runs as a bare "autoconfig". Every other word stays, a syntax error.
    CLI_HELPERS::listContains(utils.m_parameters, CLI_HELPERS::FORCED_FLAG);
    if (utils.reportSyntaxError()) {
        return;
    }
    // A bare "autoconfig" resolves no target; the devices of an earlier command of the
    // session are still listed then and must not be configured unasked.
    if (session.m_targetWords.empty() || utils.m_targetDevices.empty()) {
        CError::reportError(NEEDS_CONTROLLER, "", AUTOCONFIG_ERROR_CODE);
        return;
    }
    const TargetList targets = utils.m_targetDevices;
    const TargetList controllers = controllersAmong(utils);
    if (controllers.empty()) {
        CError::reportError(Output::CommandRefusals::NOT_A_CONTROLLER, "", AUTOCONFIG_ERROR_CODE);
        return;
    }
    // Once one controller has failed the others are left alone.
    for (std::size_t index = 0; index < controllers.size() && CError::m_nErrorCode == 0; ++index) {
        configure(utils, controllers[index]);
    }
    utils.m_targetDevices = targets;
}

void installAutoConfigureCommand() { ShellServices::services().autoConfigure = autoConfigure; }
