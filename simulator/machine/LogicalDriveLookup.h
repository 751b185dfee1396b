#pragma once

#include <optional>
#include <vector>

#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// A logical drive with the array that holds it.
struct LogicalDriveAt {
    const ArrayDescription* array;
    const LogicalDriveDescription* drive;
};

// The logical drives of a controller in number order.
std::vector<LogicalDriveAt> logicalDrivesOf(const ControllerDescription& controller);
bool holdsLogicalDrives(const ControllerDescription& controller);
std::optional<LogicalDriveAt> logicalDriveNumbered(const ControllerDescription& controller, unsigned number);
// The same for changing it.
LogicalDriveDescription* logicalDriveToChange(ControllerDescription& controller, unsigned number);
// The logical drive of a remote controller behind `host`; nullopt when the remote controller
// or the drive is gone.
std::optional<LogicalDriveAt> remoteLogicalDrive(const ControllerDescription& host, const RemoteVolume& volume);

} // namespace Simulator
