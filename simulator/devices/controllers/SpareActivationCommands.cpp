#include "simulator/devices/controllers/SpareActivationCommands.h"

#include <cstddef>

#include "commands/ControllerLayouts.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/SpareActivationField.h"

namespace Simulator {

namespace {

constexpr std::size_t DRIVE_CONFIGURATION_FLAGS = offsetof(CONTROLLER_PARAMETERS, bDriveConfigurationFlags);
constexpr std::uint8_t PREDICTIVE_SPARE_REBUILD = 0x80;

} // namespace

CommandOutcome setSpareActivation(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    if (command.length < sizeof(CONTROLLER_PARAMETERS))
        return invalidCommand();
    const bool predictive = (command.data[DRIVE_CONFIGURATION_FLAGS] & PREDICTIVE_SPARE_REBUILD) != 0;
    const ControllerDescription* current = controllerAt(store.machine(), path);
    if (current == nullptr || (predictive && !current->health.has("predictiveSpareRebuild")))
        return invalidCommand();
    if (predictiveSpareActivation(*current) == predictive)
        return writeOutcome(true, true, command.length);
    bool accepted = false;
    const bool stored = store.update([&](Machine& machine) {
        ControllerDescription* controller = controllerAt(machine, path);
        accepted = controller != nullptr;
        if (accepted)
            controller->spareActivation = predictive ? SPARES_ON_PREDICTIVE_FAILURE : SPARES_ON_FAILURE;
        return accepted;
    });
    return writeOutcome(stored, accepted, command.length);
}

} // namespace Simulator
