#pragma once

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/machine/MachineDescription.h"

// The parts of the emulated controller's replies that show its roles (ControllerRoles.h): its
// place in a redundant pair, the chassis and world-wide names of its storage system, and its
// boot volumes.
namespace Simulator {

void describeRedundancy(REDUNDANT_CONTROLLER_PARAMETERS& reply, const ControllerDescription& controller);
void describeSubsystemNames(SUBSYSTEM_PARAMETERS& reply, const ControllerDescription& controller);
void describeBootVolumes(CONTROLLER_PARAMETERS& reply, const ControllerDescription& controller);
// The storage system's name (sHardwareName) and the host-bus-adapter mode bits (bNVRAMFlags).
void describeNameAndMode(CONTROLLER_PARAMETERS& reply, const ControllerDescription& controller);

// A deleted logical drive is no longer a boot volume.
void forgetBootVolume(ControllerDescription& controller, unsigned number);

} // namespace Simulator
