#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's fields of a cache's condition inside the controller's `cache` object: a
// cache the controller disabled and a cache module whose flash memory is detached. Written
// back only when the cache is not running normally.
namespace Simulator {

void readCacheCondition(JsonFields& cache, CacheDescription& description);
class JsonTextWriter;
void writeCacheCondition(JsonTextWriter& out, const CacheDescription& description);

} // namespace Simulator
