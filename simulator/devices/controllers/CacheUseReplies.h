#pragma once

#include <cstdint>

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/devices/controllers/ExtendedReply.h"
#include "simulator/machine/MachineDescription.h"

// Which logical drives the controller's cache serves, as the cache configuration record
// carries it: a map with a bit set for each logical drive the cache does not serve, and a flag
// that stands for every logical drive when none is served.
namespace Simulator {

void describeCacheUseFlag(CACHE_CONFIG_STATUS& reply, const ControllerDescription& controller);
void describeCacheUseMap(ExtendedReply& reply, const ControllerDescription& controller);
// Takes the flag and map of a cache configuration record written to the controller; false when
// the map's extended area lies outside the record.
bool takeCacheUse(ControllerDescription& controller, const std::uint8_t* record, std::uint32_t length);

} // namespace Simulator
