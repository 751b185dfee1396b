/*
 * Takes a logical drive out of a controller's description, together with what depends on its
 * number. The removal itself works on a description in memory and reports one of three results;
 * the command wraps it in writeThrough and turns that result into a refusal, a change or no
 * change. Both checks come before the first edit, so a refused removal leaves the description
 * untouched.
 */
#include "simulator/devices/controllers/LogicalDriveRemoval.h"

#include <algorithm>

#include "simulator/devices/WriteThrough.h"
#include "simulator/devices/controllers/ControllerRoleReplies.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/LogicalDriveLookup.h"
#include "simulator/machine/ModelLimits.h"

namespace Simulator {

namespace {

constexpr const char* DESTROYED = "destroyed";

// The drive still takes part in a caching pair: it is cached (its cache logical drive must
// go first), or it is a cache logical drive whose cache has not been destroyed.
bool inCachingPair(const ControllerDescription& controller, unsigned number)
{
    // The scan covers both roles. If drive 4 caches drive 1, then 1 is held whatever the cache's
    // state, while 4 is held only until its state is "destroyed".
    for (const LogicalDriveAt& at : logicalDrivesOf(controller)) {
        const CachingDescription& caching = at.drive->roles.caching;
        if (!caching.primary)
            continue;
        if (*caching.primary == number || (at.drive->number == number && caching.state != DESTROYED))
            return true;
    }
    return false;
}

void forgetPresentation(ControllerDescription& controller, unsigned number)
{
    // The number may be given to a new logical drive later, which would otherwise inherit the old
    // one's access.
    for (PresentedInitiatorDescription& initiator : controller.presentation.initiators) {
        auto& drives = initiator.logicalDrives;
        drives.erase(std::remove(drives.begin(), drives.end(), number), drives.end());
    }
}

} // namespace

Removal removeConfiguredLogicalDrive(ControllerDescription& controller, unsigned number)
{
    if (!logicalDriveNumbered(controller, number))
        return Removal::NotConfigured;
    if (inCachingPair(controller, number))
        return Removal::Refused;
    for (ArrayDescription& array : controller.arrays) {
        auto& drives = array.logicalDrives;
        drives.erase(std::remove_if(drives.begin(), drives.end(), [&](const LogicalDriveDescription& d) { return d.number == number; }),
                     drives.end());
    }
    // Runs after the drives are erased, since only then does an array that lost its last one show
    // as empty.
    auto& arrays = controller.arrays;
    arrays.erase(std::remove_if(arrays.begin(), arrays.end(), [](const ArrayDescription& a) { return a.logicalDrives.empty(); }),
                 arrays.end());
    forgetBootVolume(controller, number);
    forgetPresentation(controller, number);
    // The drives' write cache lives in the configuration: it goes with the last logical drive.
    if (!holdsLogicalDrives(controller))
        controller.tuning.driveWriteCache = false;
    return Removal::Removed;
}

CommandOutcome deleteLogicalDriveConfiguration(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    const auto change = [&](ControllerDescription& controller) {
        // Separates a number the controller cannot have from one that is merely unused: with a
        // limit of 32, unit 32 is refused, but an unused unit 5 completes with no change.
        if (command.unit >= limitsOf(controller).logicalDrives)
            return Write::refused;
        const Removal removal = removeConfiguredLogicalDrive(controller, command.unit);
        return removal == Removal::Refused ? Write::refused : changedIf(removal == Removal::Removed);
    };
    return writeThrough(store, path, change, dataTaken(command.length));
}

} // namespace Simulator
