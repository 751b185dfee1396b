#pragma once

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/machine/MachineDescription.h"

// The parts of the emulated controller's replies that show its remaining settings
// (ControllerSettings.h): the controller parameters' transfer, slamming, path selection, drive
// write cache and password fields, and the cache record's NVRAM load status.
namespace Simulator {

void describeSettings(CONTROLLER_PARAMETERS& reply, const ControllerDescription& controller);
void describeSettings(CACHE_CONFIG_STATUS& reply, const ControllerDescription& controller);

} // namespace Simulator
