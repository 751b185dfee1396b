/*
 * Finds logical drives by walking a controller's arrays and the logical drives inside each. The
 * results are pointers into the description passed in, so they hold only while it lives and its
 * lists stay as they are. The search by number also serves the changing and the remote variants.
 */
#include "simulator/machine/LogicalDriveLookup.h"

#include <algorithm>

namespace Simulator {

std::vector<LogicalDriveAt> logicalDrivesOf(const ControllerDescription& controller)
{
    std::vector<LogicalDriveAt> drives;
    for (const ArrayDescription& array : controller.arrays) {
        for (const LogicalDriveDescription& drive : array.logicalDrives)
            drives.push_back({&array, &drive});
    }
    // Numbers can alternate between arrays, say 1 and 3 in one and 2 in the next, so the whole
    // list is sorted.
    std::sort(drives.begin(), drives.end(),
              [](const LogicalDriveAt& a, const LogicalDriveAt& b) { return a.drive->number < b.drive->number; });
    return drives;
}

bool holdsLogicalDrives(const ControllerDescription& controller)
{
    return std::any_of(controller.arrays.begin(), controller.arrays.end(),
                       [](const ArrayDescription& array) { return !array.logicalDrives.empty(); });
}

// A controller numbers each of its logical drives once, so the first drive found is the one.
std::optional<LogicalDriveAt> logicalDriveNumbered(const ControllerDescription& controller, unsigned number)
{
    for (const ArrayDescription& array : controller.arrays) {
        for (const LogicalDriveDescription& drive : array.logicalDrives) {
            if (drive.number == number)
                return LogicalDriveAt{&array, &drive};
        }
    }
    return std::nullopt;
}

LogicalDriveDescription* logicalDriveToChange(ControllerDescription& controller, unsigned number)
{
    const std::optional<LogicalDriveAt> at = logicalDriveNumbered(controller, number);
    // The controller came in changeable; only the lookup's result added the const taken off here.
    return at ? const_cast<LogicalDriveDescription*>(at->drive) : nullptr;
}

std::optional<LogicalDriveAt> remoteLogicalDrive(const ControllerDescription& host, const RemoteVolume& volume)
{
    if (volume.controller >= host.remoteControllers.size())
        return std::nullopt;
    return logicalDriveNumbered(host.remoteControllers[volume.controller], volume.logicalDrive);
}

} // namespace Simulator
