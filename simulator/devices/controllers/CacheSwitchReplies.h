#pragma once

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/machine/MachineDescription.h"

// The cache switches a controller reports and takes in its cache configuration record: the
// no-battery write cache (where its firmware has the switch) and waiting for cache room (where
// it has the tuning options).
namespace Simulator {

// Identify Controller: the firmware has the no-battery write cache switch.
void describeCacheSwitchSupport(IDENTIFY_CONTROLLER& reply, const ControllerDescription& controller);
// The cache configuration record: the no-battery write cache on.
void describeCacheSwitches(CACHE_CONFIG_STATUS& reply, const ControllerDescription& controller);
// A cache configuration record written to the controller (0xC0): the switches its firmware has.
void takeCacheSwitches(ControllerDescription& controller, const CACHE_CONFIG_STATUS& record);

} // namespace Simulator
