#include "simulator/devices/controllers/BootVolumeWrites.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "commands/ControllerLayouts.h"

namespace Simulator {

namespace {

constexpr std::size_t PARAMETERS_SIZE = sizeof(CONTROLLER_PARAMETERS);
constexpr std::size_t IDENTIFIER_SIZE = sizeof(CONTROLLER_PARAMETERS::sPrimaryBootLUN);
constexpr std::size_t PRIMARY_AT = offsetof(CONTROLLER_PARAMETERS, sPrimaryBootLUN);
constexpr std::size_t SECONDARY_AT = offsetof(CONTROLLER_PARAMETERS, sSecondaryBootLUN);

// What one place of the record asks for: no boot volume, or a logical drive by number.
struct BootChoice {
    bool valid = true;
    std::optional<unsigned> number;
};

BootChoice choiceAt(const ControllerDescription& controller, const std::uint8_t* record, std::size_t at)
{
    const std::string identifier(reinterpret_cast<const char*>(record + at), IDENTIFIER_SIZE);
    if (std::all_of(identifier.begin(), identifier.end(), [](char byte) { return byte == 0; }))
        return {};
    for (const LogicalDriveAt& drive : logicalDrivesOf(controller)) {
        if (logicalDriveIdentifier(controller, *drive.drive) == identifier)
            return {true, drive.drive->number};
    }
    return {false, std::nullopt};
}

} // namespace

CommandOutcome setControllerParameters(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    if (command.length < PARAMETERS_SIZE)
        return invalidCommand();
    bool accepted = false;
    const bool stored = store.update([&](Machine& machine) {
        ControllerDescription* controller = controllerAt(machine, path);
        if (controller == nullptr)
            return false;
        const BootChoice primary = choiceAt(*controller, command.data, PRIMARY_AT);
        const BootChoice secondary = choiceAt(*controller, command.data, SECONDARY_AT);
        accepted = primary.valid && secondary.valid;
        if (accepted) {
            controller->roles.primaryBootVolume = primary.number;
            controller->roles.secondaryBootVolume = secondary.number;
        }
        return accepted;
    });
    return writeOutcome(stored, accepted, command.length);
}

} // namespace Simulator
