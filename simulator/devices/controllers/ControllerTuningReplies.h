#pragma once

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "simulator/machine/MachineDescription.h"

// The parts of the emulated controller's replies that show its tuning (ControllerTuning.h):
// the options it reports it supports in its identify data and its cache record, and their
// settings in the controller parameters, the cache record and the monitoring status.
namespace Simulator {

void describeTuningSupport(IDENTIFY_CONTROLLER& reply, const ControllerDescription& controller);
void describeTuning(CONTROLLER_PARAMETERS& reply, const ControllerDescription& controller);
void describeTuning(CACHE_CONFIG_STATUS& reply, const ControllerDescription& controller);
void describeTuning(MNP_STATUS& reply, const ControllerDescription& controller);

} // namespace Simulator
