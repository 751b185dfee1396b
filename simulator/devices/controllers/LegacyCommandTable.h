#pragma once

#include <cstdint>
#include <span>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineStore.h"

namespace Simulator {

// Which way a legacy command's data goes: the read (from the controller) and the write (to
// it) of one opcode may be different commands, and a few commands are the same either way.
enum class LegacyDirection { read, write, either };

// What a legacy command's handler works on: the store and the controller's path, to change
// the machine, and the controller as the machine holds it when the command came, to answer
// from.
struct LegacyCall {
    MachineStore& store;
    const ControllerPath& path;
    const ControllerDescription& controller;
    const LegacyCommand& command;
};

// One command of the legacy command set and its handler.
struct LegacyRoute {
    std::uint8_t opcode;
    LegacyDirection direction;
    CommandOutcome (*handler)(const LegacyCall& call);
};

// Every command the emulated controller takes, one route each.
std::span<const LegacyRoute> legacyRoutes();

// The route of a command; none for an opcode, or a direction of one, that nothing takes.
const LegacyRoute* legacyRouteOf(std::uint8_t opcode, bool toController);

} // namespace Simulator
