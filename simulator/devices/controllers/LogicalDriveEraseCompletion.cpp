#include "simulator/devices/controllers/LogicalDriveEraseCompletion.h"

#include <vector>

#include "simulator/devices/controllers/DriveEraseCommands.h"
#include "simulator/devices/controllers/LogicalDriveRemoval.h"
#include "simulator/machine/SimulationClock.h"

namespace Simulator {

namespace {

constexpr const char* COMPLETED = "completed";

std::vector<unsigned> erasedLogicalDrives(const ControllerDescription& controller, std::uint64_t now)
{
    std::vector<unsigned> erased;
    for (const ArrayDescription& array : controller.arrays) {
        for (const LogicalDriveDescription& drive : array.logicalDrives) {
            if (drive.health.erase.present() && eraseAt(drive.health.erase, now).state == COMPLETED)
                erased.push_back(drive.number);
        }
    }
    return erased;
}

} // namespace

bool deleteErasedLogicalDrives(ControllerDescription& controller, std::uint64_t now)
{
    bool deleted = false;
    for (unsigned number : erasedLogicalDrives(controller, now))
        deleted = removeConfiguredLogicalDrive(controller, number) == Removal::Removed || deleted;
    return deleted;
}

void settleLogicalDriveErases(MachineStore& store, const ControllerPath& path)
{
    const std::uint64_t now = simulationClock().nowSeconds();
    const ControllerDescription* current = controllerAt(store.machine(), path);
    if (current == nullptr || erasedLogicalDrives(*current, now).empty())
        return;
    store.update([&](Machine& machine) {
        ControllerDescription* controller = controllerAt(machine, path);
        return controller != nullptr && deleteErasedLogicalDrives(*controller, now);
    });
}

} // namespace Simulator
