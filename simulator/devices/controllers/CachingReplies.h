#pragma once

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/machine/MachineDescription.h"

// How the emulated controller reports its solid-state caching pairs: the cache logical
// drive and the logical drive it caches each name the other in their configuration record,
// and both answer the statistics of the cache.
namespace Simulator {

void describeCaching(LOGICAL_DRIVE_CONFIG& reply, const ControllerDescription& controller, const LogicalDriveDescription& drive);
// The memory the controller has for solid-state caching and what each algorithm needs of it.
void describeCacheMemory(LU_CACHE_RAM_INFO& reply, const ControllerDescription& controller);
// The algorithm and write policy of a cache by their codes in the creation record; false for a
// code the controller has no name for.
bool takeCacheCodes(CachingDescription& caching, std::uint8_t algorithm, std::uint8_t writePolicy);
// The statistics of the pair the logical drive belongs to; false when it belongs to none.
bool describeCacheStatistics(LU_CACHE_STATS& reply, const ControllerDescription& controller, unsigned logicalDrive);

} // namespace Simulator
