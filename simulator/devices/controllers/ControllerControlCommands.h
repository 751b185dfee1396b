#pragma once

#include <cstdint>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

namespace Simulator {

// The commands that steer a controller itself, kept in the machine file.
inline constexpr std::uint8_t FLUSH_DISABLE_CACHE_OPCODE = 0xC2;
inline constexpr std::uint8_t DISABLE_OTHER_CONTROLLER_OPCODE = 0x89;
inline constexpr std::uint8_t LOCK_MANAGEMENT_OPCODE = 0xD4;

// Flush/Disable Cache (written): a disable flag of 1 flushes and disables the cache (disable
// code 2, for the command); 0 flushes it and runs again a cache this command disabled.
// Refused by a controller without cache memory.
CommandOutcome flushDisableCache(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);
// Disable Other Controller: the active or primary controller of a redundant pair disables its
// partner; the pair then reports its redundancy failed, the partner missing. Refused by a
// controller outside a pair or on the standby side.
CommandOutcome disableOtherController(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);
// Lock Management (4 bytes read): address bit 31 alone releases, any other request takes a
// storage system's configuration lock. The answer codes: 1 granted or released, 8 already
// held by this host, 4 held by another host. Refused by a controller that is not a storage
// system.
CommandOutcome lockManagement(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
