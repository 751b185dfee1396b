/*
 * Decodes both boot places of a parameters record before it touches the controller, so one unknown
 * identifier leaves both roles as they were. choiceAt turns each place into an empty choice, a
 * local drive number or a remote volume, and applyBootVolumes then stores the two results
 * together.
 */
#include "simulator/devices/controllers/BootVolumeWrites.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"

namespace Simulator {

namespace {

constexpr std::size_t IDENTIFIER_SIZE = sizeof(CONTROLLER_PARAMETERS::sPrimaryBootLUN);
constexpr std::size_t PRIMARY_AT = offsetof(CONTROLLER_PARAMETERS, sPrimaryBootLUN);
constexpr std::size_t SECONDARY_AT = offsetof(CONTROLLER_PARAMETERS, sSecondaryBootLUN);

// What one place of the record asks for: no boot volume, one of the controller's logical
// drives by number, or a logical drive of one of its remote controllers.
struct BootChoice {
    bool valid = true;
    std::optional<unsigned> number;
    std::optional<RemoteVolume> remote;
};

BootChoice choiceAt(const ControllerDescription& controller, const std::uint8_t* record, std::size_t at)
{
    // Built with an explicit length, so zero bytes inside the identifier take part in the
    // comparison instead of ending it.
    const std::string identifier(reinterpret_cast<const char*>(record + at), IDENTIFIER_SIZE);
    if (std::all_of(identifier.begin(), identifier.end(), [](char byte) { return byte == 0; }))
        return {};
    for (const LogicalDriveAt& drive : logicalDrivesOf(controller)) {
        if (logicalDriveIdentifier(controller, *drive.drive) == identifier)
            return {true, drive.drive->number, std::nullopt};
    }
    // Reached only when no local logical drive matches.
    if (const std::optional<RemoteVolume> remote = remoteVolumeIdentified(controller, identifier))
        return {true, std::nullopt, remote};
    return {false, std::nullopt, std::nullopt};
}

} // namespace

bool applyBootVolumes(ControllerDescription& controller, const std::uint8_t* record)
{
    const BootChoice primary = choiceAt(controller, record, PRIMARY_AT);
    const BootChoice secondary = choiceAt(controller, record, SECONDARY_AT);
    if (!primary.valid || !secondary.valid)
        return false;
    // A choice holds a number or a remote volume, not both, so writing both fields clears the
    // older kind: moving the primary from drive 2 to a remote volume empties primaryBootVolume.
    controller.roles.primaryBootVolume = primary.number;
    controller.roles.secondaryBootVolume = secondary.number;
    controller.roles.primaryRemoteBootVolume = primary.remote;
    controller.roles.secondaryRemoteBootVolume = secondary.remote;
    return true;
}

} // namespace Simulator
