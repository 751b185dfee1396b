#include "transport/CacheStore.h"

namespace CacheMod {

void _CACHE_STATE::clearCaches()
{
    forEachCache([](auto& cache, auto&) { cache.clear(); });
    filledSince = cacheModReadingPoint();
}

std::size_t _CACHE_STATE::entryCount() const
{
    return imReadCache.size() + imWriteCache.size() + tolkReadCache.size() + tolkWriteCache.size() +
           scsiReadCache.size() + scsiWriteCache.size();
}

std::size_t _CACHE_STATE::heldWriteCount() const
{
    return imWriteCache.size() + tolkWriteCache.size() + scsiWriteCache.size();
}

CacheStore& cacheStore()
{
    static CacheStore store;
    return store;
}

_CACHE_STATE* findCacheState(IMHandle handle)
{
    CacheStateMap& states = cacheStore().states;
    const auto found = states.find(handle);
    return found != states.end() ? &found->second : nullptr;
}

_CACHE_STATE& cacheStateOf(IMHandle handle)
{
    return cacheStore().states[handle];
}

} // namespace CacheMod
