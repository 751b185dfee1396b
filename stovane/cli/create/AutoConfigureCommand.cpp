#include "cli/create/AutoConfigureCommand.h"

#include <cstdint>
#include <limits>
#include <string>

#include "cli/create/AutoConfigurePrerequisites.h"
#include "cli/create/CreateCommand.h"
#include "cli/create/CreateNames.h"
#include "cli/facade/CMFacade.h"
#include "cli/options/ParameterList.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "cli/target/ShellServices.h"

namespace {

using namespace CreateNames;
using Facade::DeviceQueries::DevicePtr;

constexpr const char FORCED_FLAG[] = "forced";
constexpr const char RAID_PARAMETER[] = "raid";
constexpr const char DRIVES_PARAMETER[] = "drives";
constexpr const char DEFAULT_MARK[] = " (default value)";
constexpr const char NEEDS_CONTROLLER[] =
    "The autoconfig command needs a controller target, for example \"controller slot=1 autoconfig\".";
constexpr std::int32_t AUTOCONFIG_ERROR_CODE = 1;
constexpr std::size_t ANY_COUNT = std::numeric_limits<std::size_t>::max();

// The levels the configuration makes, each with the drive counts it takes: striping from one
// drive, mirroring of exactly two, distributed parity from three. Unasked, a count gets the
// last level that takes it, the one with the most redundancy.
struct RaidLevel {
    const char* keyword;
    std::size_t fewest;
    std::size_t most;
};
constexpr RaidLevel RAID_LEVELS[] = {{"0", 1, ANY_COUNT}, {"1", 2, 2}, {"5", 3, ANY_COUNT}};

bool takes(const RaidLevel& level, std::size_t count) { return count >= level.fewest && count <= level.most; }

std::string levelFor(std::size_t count)
{
    std::string chosen;
    for (const RaidLevel& level : RAID_LEVELS) {
        if (takes(level, count)) {
            chosen = level.keyword;
        }
    }
    return chosen;
}

// The levels the count takes, the unasked choice marked.
std::string levelListing(std::size_t count)
{
    const std::string chosen = levelFor(count);
    std::string listing = OPTIONS_HEADING;
    for (const RaidLevel& level : RAID_LEVELS) {
        if (takes(level, count)) {
            listing += OPTION_INDENT + std::string(level.keyword) + (level.keyword == chosen ? DEFAULT_MARK : "");
        }
    }
    return listing + "\n";
}

// The level for the controller's drives: the one asked for when their count takes it, the
// count's own without one; empty after answering a query or refusing the level asked for.
std::string raidLevel(StorageUTILS& utils, const DevicePtr& controller, const std::string& asked, std::size_t count)
{
    if (asked == DEFAULT_VALUE) {
        return levelFor(count);
    }
    if (asked == QUERY) {
        utils.m_printer.printLine(levelListing(count), 0);
        return std::string();
    }
    for (const RaidLevel& level : RAID_LEVELS) {
        if (asked == level.keyword && takes(level, count)) {
            return asked;
        }
    }
    CError::reportError(CMFacade().invalidOptionMessage(controller, Volume::ATTR_NAME_RAID, asked),
                        levelListing(count), AUTOCONFIG_ERROR_CODE);
    return std::string();
}

// The create handler gets the controller as its one target and, in place of the command's
// parameters, every unassigned drive (those the checks looked at) and the level.
void configure(StorageUTILS& utils, const TargetEntry& controller, const std::string& asked)
{
    const Facade::DeviceQueries::DeviceList drives = autoConfigurationDrives(controller.device);
    if (drives.empty()) {
        return;
    }
    const std::string raid = raidLevel(utils, controller.device, asked, drives.size());
    if (raid.empty()) {
        return;
    }
    utils.m_parameters = {{DRIVES_PARAMETER, ALL_UNASSIGNED}, {RAID_PARAMETER, raid}};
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
    const std::string raid = CLI_HELPERS::takeParameterValue(utils.m_parameters, RAID_PARAMETER, DEFAULT_VALUE);
    CLI_HELPERS::takeFlag(utils.m_parameters, FORCED_FLAG);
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
    // A query changes nothing; the first controller answers it. Once one controller has
    // failed the others are left alone.
    const std::size_t count = raid == QUERY ? 1 : controllers.size();
    for (std::size_t index = 0; index < count && CError::m_nErrorCode == 0; ++index) {
        configure(utils, controllers[index], raid);
    }
    utils.m_targetDevices = targets;
}

void installAutoConfigureCommand() { ShellServices::services().autoConfigure = autoConfigure; }
