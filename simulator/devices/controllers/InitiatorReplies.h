#pragma once

#include <cstdint>
#include <vector>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"

namespace Simulator {

// The port names of the host's Fibre Channel ports that are logged in to the controller at
// `index`: every online adapter port with an online remote port leading to it, in the order
// of the machine file.
std::vector<std::uint64_t> loggedInPorts(const Machine& machine, unsigned index);

// The storage system's reads of the initiators that reach a controller: Read Server Names
// (the connection names of its access list; an empty table for a remote controller behind a
// host) and Get Logged-In Devices (the logged-in ports, for every selector; none for a remote
// controller behind a host).
inline constexpr std::uint8_t READ_SERVER_NAMES_OPCODE = 0xD7;
inline constexpr std::uint8_t GET_LOGGED_IN_DEVICES_OPCODE = 0xD8;
CommandOutcome readServerNames(const Machine& machine, const ControllerPath& path, const LegacyCommand& command);
CommandOutcome loggedInDevices(const Machine& machine, const ControllerPath& path, const LegacyCommand& command);

// ACCESS CONTROL IN to the controller: REPORT ACL answers the storage system's access list.
// With selective presentation off the list is empty and any access code is taken; with it on
// only a command that carries the storage system's management access code (none: eight zero
// bytes) gets the list. REPORT HOST MODES and REPORT HOST ATTRIBUTES answer the host modes and the
// initiators' modes under the same rule. Another service action, or a command block too short
// to hold its allocation length, is refused.
CommandOutcome answerAccessControlIn(const ControllerDescription& controller, const ScsiCommand& command);

} // namespace Simulator
