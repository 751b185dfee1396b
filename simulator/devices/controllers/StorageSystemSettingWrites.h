#pragma once

#include <cstdint>
#include <functional>

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

namespace Simulator {

inline constexpr std::uint8_t SET_REDUNDANT_PARAMETERS = 0x81;

// The controller, and with it the other controllers of its storage system (the controllers of
// driver "fibre" of one chassis serial number), each of which keeps its own copy of the
// storage system's configuration.
void forEachOfStorageSystem(Machine& machine, ControllerDescription& controller,
                            const std::function<void(ControllerDescription&)>& change);

// The storage system's settings of a controller parameters record (Set Controller Parameters,
// 0x63): the controller keeps the name of its storage system (sHardwareName, up to its first
// zero byte; every controller of the storage system takes it) and runs as a host bus adapter
// while both mode bits of bNVRAMFlags are set. False, and the machine unchanged: a name with a
// byte outside printable ASCII, one mode bit without the other, host-bus-adapter mode on a
// controller that does not support it.
bool applyBoxNameAndHbaMode(Machine& machine, ControllerDescription& controller, const CONTROLLER_PARAMETERS& record);

// Set Redundant Parameters (0x81): with the active-active flags in force (bit 7 of
// bSlotControlFlags), a pair in asymmetric active-active mode takes its submode from bit 0 of
// wMoreSlotControlFlags (set: explicit) and the preferred paths of its logical drives from the
// preferred LUN-ownership map, on both controllers of the storage system. Refused,
// the machine unchanged: a record shorter than the redundant parameters, a controller outside
// a redundant pair.
CommandOutcome setRedundantParameters(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
