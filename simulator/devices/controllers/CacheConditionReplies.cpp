/*
 * Derives the cache flags and disable code of a status reply from the controller's cache
 * description; with a cache size of zero the reply keeps what the caller put in it.
 */
#include "simulator/devices/controllers/CacheConditionReplies.h"

namespace Simulator {

namespace {

// Bits of dwCacheFlags.
constexpr std::uint32_t RUNNING = 1U << 0;
constexpr std::uint32_t TEMPORARILY_DISABLED = 1U << 1;
constexpr std::uint32_t PERMANENTLY_DISABLED = 1U << 2;
constexpr std::uint32_t FLASH_INSTALLED = 1U << 16;
constexpr std::uint32_t FLASH_DETACHED = 1U << 17;

} // namespace

void describeCacheCondition(CACHE_CONFIG_STATUS& reply, const ControllerDescription& controller)
{
    const CacheDescription& cache = controller.cache;
    if (cache.sizeMiB == 0)
        return;
    // The state bit is assigned, so it must precede the flash bits OR-ed in below: temporarily
    // disabled with a detached module gives 0x2 | 0x20000 = 0x20002.
    if (cache.disableCode) {
        reply.dwCacheFlags = cache.permanentlyDisabled ? PERMANENTLY_DISABLED : TEMPORARILY_DISABLED;
        reply.wCacheDisableCode = static_cast<std::uint16_t>(*cache.disableCode);
    } else {
        reply.dwCacheFlags = RUNNING;
    }
    // A flash-backed cache has its flash memory installed unless the module is detached.
    if (cache.flashDetached)
        reply.dwCacheFlags |= FLASH_DETACHED;
    else if (controller.health.has("flashBackedCache"))
        reply.dwCacheFlags |= FLASH_INSTALLED;
}

} // namespace Simulator
