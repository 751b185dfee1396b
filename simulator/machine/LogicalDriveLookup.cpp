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
    std::sort(drives.begin(), drives.end(),
              [](const LogicalDriveAt& a, const LogicalDriveAt& b) { return a.drive->number < b.drive->number; });
    return drives;
}

std::optional<LogicalDriveAt> logicalDriveNumbered(const ControllerDescription& controller, unsigned number)
{
    for (const LogicalDriveAt& at : logicalDrivesOf(controller)) {
        if (at.drive->number == number)
            return at;
    }
    return std::nullopt;
}

LogicalDriveDescription* logicalDriveToChange(ControllerDescription& controller, unsigned number)
{
    for (ArrayDescription& array : controller.arrays) {
        for (LogicalDriveDescription& drive : array.logicalDrives) {
            if (drive.number == number)
                return &drive;
        }
    }
    return nullptr;
}

std::optional<LogicalDriveAt> remoteLogicalDrive(const ControllerDescription& host, const RemoteVolume& volume)
{
    if (volume.controller >= host.remoteControllers.size())
        return std::nullopt;
    return logicalDriveNumbered(host.remoteControllers[volume.controller], volume.logicalDrive);
}

} // namespace Simulator
