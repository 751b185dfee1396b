#pragma once

#include "commands/TolkTransfer.h"
#include "core/Device.h"

namespace Operations {

// Publishes the current read/write split of the cache (ATTR_NAME_CACHE_RATIO) and keeps the
// default split as a private attribute, on an array controller or a storage system. A reply
// whose sizes cannot give a split (no total, a part above the total, an unusable shift)
// shows the default split.
void publishCacheRatio(Core::Device& device, const CommandBuffer& identify, const CommandBuffer& cache);

} // namespace Operations
