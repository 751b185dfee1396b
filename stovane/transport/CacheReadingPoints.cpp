#include "transport/CacheReadingPoints.h"

#include "transport/CacheSettings.h"
#include "transport/CacheStore.h"
#include "transport/TransportLock.h"

namespace CacheMod {

namespace {

std::uint64_t& currentPoint()
{
    static std::uint64_t point = 0;
    return point;
}

// The device and its inheriting descendants stored everything they hold in the point in force,
// and hold no SCSI reply: a re-enumeration reads those again, since a reply stored for one
// allocation length answers a shorter read of the next discovery as an overrun.
bool holdsFreshReplies(IMHandle handle)
{
    const _CACHE_STATE* state = findCacheState(handle);
    if (state != nullptr && (state->filledSince != currentPoint() || !state->scsiReadCache.empty()))
        return false;
    bool fresh = true;
    cacheStore().handleTree.forEachChild(handle, [&fresh](IMHandle child) {
        if (fresh && cacheStateOf(child).inheritsParent)
            fresh = holdsFreshReplies(child);
    });
    return fresh;
}

} // namespace

void cacheModStartReadingPoint()
{
    const TransportLock lock;
    ++currentPoint();
}

void cacheModNoteChangeSent()
{
    const TransportLock lock;
    if (currentPoint() != 0)
        ++currentPoint();
}

std::uint64_t cacheModReadingPoint()
{
    const TransportLock lock;
    return currentPoint();
}

std::uint8_t cacheModContentsBeforeReenumerate(IMHandle handle)
{
    const TransportLock lock;
    if (currentPoint() != 0 && holdsFreshReplies(handle))
        return ContentsCode::ASK;
    return ContentsCode::CLEAR_WITH_INHERITORS;
}

} // namespace CacheMod
