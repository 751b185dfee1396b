#pragma once

#include "transport/CacheKeys.h"
#include "transport/CacheReadingPoints.h"
#include "transport/HandleTree.h"
#include "transport/IMHandle.h"

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

// What the command cache stores per information-manager handle: stored replies of
// controller, SCSI and information reads, the controller writes held in the virtual state,
// and the restore points of transactions. Byte blocks are held by value, so every copy of a
// record (a snapshot among them) owns its bytes: a reply patched in place by the emulation
// never changes a restore point.
namespace CacheMod {

// A controller command's stored reply. It answers only a request with the same transfer size.
struct _TOLK_READ_CACHE {
    std::string data;
    std::string sense;
    std::uint32_t transferSize = 0;
    std::uint8_t scsiStatus = 0;
    std::uint16_t commandStatus = 0;
};

// A controller write held in the virtual state, sent again with its transfer size on saving.
struct _TOLK_WRITE_CACHE {
    std::string data;
    std::uint32_t transferSize = 0;
};

struct _SCSI_READ_CACHE {
    std::string data;
    std::string sense;
    std::uint8_t scsiStatus = 0;
    std::uint16_t commandStatus = 0;
};

// No send path holds SCSI or information writes; their maps are still copied, saved,
// restored, counted and emptied with the rest of the state.
struct _SCSI_WRITE_CACHE {
    std::string data;
    std::string sense;
};

struct _IM_READ_CACHE {
    std::string data;
};

struct _IM_WRITE_CACHE {
    std::string data;
};

using ImReadCache = std::map<std::int32_t, _IM_READ_CACHE>;
using ImWriteCache = std::map<std::int32_t, _IM_WRITE_CACHE>;
using TolkReadCache = std::map<TolkCacheKey, _TOLK_READ_CACHE>;
using TolkWriteCache = std::map<TolkCacheKey, _TOLK_WRITE_CACHE>;
using ScsiReadCache = std::map<_SCSI_KEY, _SCSI_READ_CACHE>;
using ScsiWriteCache = std::map<_SCSI_KEY, _SCSI_WRITE_CACHE>;

// Saved copies of a cache, the most recent first.
template <class Cache>
using Snapshots = std::list<Cache>;

// The state of one handle.
struct _CACHE_STATE {
    bool cacheEnabled = false;
    bool inheritsParent = false;
    ImReadCache imReadCache;
    Snapshots<ImReadCache> imReadSnapshots;
    ImWriteCache imWriteCache;
    Snapshots<ImWriteCache> imWriteSnapshots;
    TolkReadCache tolkReadCache;
    // Its length is the transaction depth.
    Snapshots<TolkReadCache> tolkReadSnapshots;
    TolkWriteCache tolkWriteCache;
    Snapshots<TolkWriteCache> tolkWriteSnapshots;
    ScsiReadCache scsiReadCache;
    Snapshots<ScsiReadCache> scsiReadSnapshots;
    ScsiWriteCache scsiWriteCache;
    Snapshots<ScsiWriteCache> scsiWriteSnapshots;
    // The reading point in which the caches were last empty: when it is the point in force,
    // every entry was stored in it.
    std::uint64_t filledSince = cacheModReadingPoint();

    // Applies the action to each of the six caches with its snapshot list, in field order.
    template <class Action>
    void forEachCache(Action action)
    {
        action(imReadCache, imReadSnapshots);
        action(imWriteCache, imWriteSnapshots);
        action(tolkReadCache, tolkReadSnapshots);
        action(tolkWriteCache, tolkWriteSnapshots);
        action(scsiReadCache, scsiReadSnapshots);
        action(scsiWriteCache, scsiWriteSnapshots);
    }

    // Empties the six caches; the flags and the snapshots stay. What is stored from now on
    // belongs to the reading point in force.
    void clearCaches();
    // The number of entries of the six caches.
    std::size_t entryCount() const;
    // The number of held writes of any kind.
    std::size_t heldWriteCount() const;
};

using CacheStateMap = std::map<IMHandle, _CACHE_STATE>;

// The process-wide records of the cache, empty at start.
struct CacheStore {
    CacheStateMap states;
    HandleTree handleTree;
    // Handles of successful "HostArray" class opens with the rescan flag while the first
    // discovery is under way, in call order.
    std::vector<IMHandle> firstDiscoveryHandles;
    bool firstDiscoveryHasRun = false;
    // Object types (rescan flag removed) whose rescan has reached the library since the set
    // was last emptied.
    std::set<std::uint32_t> rescannedObjectTypes;
};

CacheStore& cacheStore();

// The handle's state, or null: nothing is inserted.
_CACHE_STATE* findCacheState(IMHandle handle);

// The handle's state, inserted with both flags off when it has none.
_CACHE_STATE& cacheStateOf(IMHandle handle);

} // namespace CacheMod
