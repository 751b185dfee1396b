/*
 * Resolves the addressed controller, compares its pause flag with the state the opcode asks for,
 * and goes to the store's update only when the two differ.
 */
#include "simulator/devices/controllers/BackgroundActivityCommands.h"

#include "simulator/devices/ScsiTarget.h"

namespace Simulator {

CommandOutcome setBackgroundActivity(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    const ControllerDescription* controller = controllerAt(store.machine(), path);
    if (controller == nullptr || command.length != 0)
        return invalidCommand();
    // Every opcode other than 0x98 counts as a resume here.
    const bool paused = command.opcode == PAUSE_BACKGROUND_ACTIVITY;
    if (controller->backgroundActivityPaused == paused)
        return CommandOutcome{};
    bool accepted = false;
    const bool stored = store.update([&](Machine& machine) {
        // The path is resolved again because the update hands over its own Machine to change.
        ControllerDescription* target = controllerAt(machine, path);
        accepted = target != nullptr;
        if (accepted)
            target->backgroundActivityPaused = paused;
        return accepted;
    });
    return writeOutcome(stored, accepted, 0);
}

} // namespace Simulator
