#include "simulator/devices/controllers/CachingReplies.h"

#include <optional>

#include "simulator/devices/controllers/ControllerView.h"

namespace Simulator {

namespace {

constexpr std::uint8_t CACHE_LOGICAL_DRIVE = 0x01;
constexpr std::uint8_t CACHED_LOGICAL_DRIVE = 0x02;
// The configuration record's logical-drive property of a cache volume.
constexpr std::uint8_t CACHE_VOLUME_PROPERTY = 0x04;

struct Code {
    const char* name;
    std::uint8_t code;
};

constexpr Code ALGORITHMS[] = {{"hashing", 1}, {"oneline", 2}, {"regional", 3}, {"simple", 4}};
constexpr Code WRITE_POLICIES[] = {{"readonly", 1}, {"writethrough", 2}, {"writebacksafe", 3}, {"writebackunsafe", 4}};
constexpr Code STATES[] = {{"good", 0x01},    {"limited", 0x02},   {"cache offline", 0x04}, {"primary offline", 0x08},
                           {"destroyed", 0x10}, {"flushing", 0x20}, {"configuring", 0x40}};

template <std::size_t N>
std::uint8_t codeOf(const Code (&codes)[N], const std::string& name)
{
    for (const Code& entry : codes) {
        if (name == entry.name)
            return entry.code;
    }
    return 0;
}

// One caching pair: the cache logical drive and the number of the one it caches.
struct CachePair {
    const LogicalDriveDescription* cache;
    unsigned primary;
};

std::optional<CachePair> pairOf(const ControllerDescription& controller, unsigned logicalDrive)
{
    for (const LogicalDriveAt& at : logicalDrivesOf(controller)) {
        const std::optional<unsigned> primary = at.drive->roles.caching.primary;
        if (primary && (at.drive->number == logicalDrive || *primary == logicalDrive))
            return CachePair{at.drive, *primary};
    }
    return std::nullopt;
}

} // namespace

void describeCaching(LOGICAL_DRIVE_CONFIG& reply, const ControllerDescription& controller, const LogicalDriveDescription& drive)
{
    const std::optional<CachePair> pair = pairOf(controller, drive.number);
    if (!pair)
        return;
    const CachingDescription& caching = pair->cache->roles.caching;
    const bool isCache = pair->cache == &drive;
    reply.bLUCacheBits = isCache ? CACHE_LOGICAL_DRIVE : CACHED_LOGICAL_DRIVE;
    reply.wLUCacheOtherUnitNumber = static_cast<std::uint16_t>(isCache ? pair->primary : pair->cache->number);
    reply.bLUCacheState = codeOf(STATES, caching.state);
    reply.bLUCacheCachingAlgorithm = codeOf(ALGORITHMS, caching.algorithm);
    reply.bLUCacheWritePolicy = codeOf(WRITE_POLICIES, caching.writePolicy);
    reply.dwCacheLineSizeBlocks = caching.lineSize;
    if (isCache) {
        reply.bLUCacheNumberOfPrimaryUnits = 1;
        reply.bLogicalDriveProperty |= CACHE_VOLUME_PROPERTY;
    }
}

bool describeCacheStatistics(LU_CACHE_STATS& reply, const ControllerDescription& controller, unsigned logicalDrive)
{
    const std::optional<CachePair> pair = pairOf(controller, logicalDrive);
    if (!pair)
        return false;
    const CachingDescription& caching = pair->cache->roles.caching;
    const CacheStatisticsDescription& counters = caching.statistics;
    reply.bCacheState = codeOf(STATES, caching.state);
    reply.qwReadCacheHits = counters.readHits;
    reply.qwReadCacheMissDoLoad = counters.readMisses;
    reply.qwReadCacheMissTotal = counters.readMisses;
    reply.qwWriteCacheHits = counters.writeHits;
    reply.qwWriteCacheMissDoLoad = counters.writeMisses;
    reply.qwWriteCacheMissTotal = counters.writeMisses;
    return true;
}

} // namespace Simulator
