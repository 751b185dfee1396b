/*
 * Translates solid-state caching between the machine description and the controller's records. The
 * description keeps names for algorithms, policies and states, and the tables below map them to
 * codes in both directions. A pair is stored only on its cache logical drive, which holds the
 * number of the primary, so the replies for either drive first go through pairOf to find that one
 * record. Taking codes from a creation record uses the same tables in reverse.
 */
#include "simulator/devices/controllers/CachingReplies.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "simulator/devices/controllers/ControllerView.h"

namespace Simulator {

namespace {

constexpr std::uint8_t CACHE_LOGICAL_DRIVE = 0x01;
constexpr std::uint8_t CACHED_LOGICAL_DRIVE = 0x02;
// The configuration record's logical-drive property of a cache volume.
constexpr std::uint8_t CACHE_VOLUME_PROPERTY = 0x04;

// One table row. Each table lists a name and a code once, so lookups in the two directions undo
// each other.
struct Code {
    const char* name;
    std::uint8_t code;
};

constexpr Code ALGORITHMS[] = {{"hashing", 1}, {"oneline", 2}, {"regional", 3}, {"simple", 4}};
constexpr Code WRITE_POLICIES[] = {{"readonly", 1}, {"writethrough", 2}, {"writebacksafe", 3}, {"writebackunsafe", 4}};
constexpr Code STATES[] = {{"good", 0x01},    {"limited", 0x02},   {"cache offline", 0x04}, {"primary offline", 0x08},
                           {"destroyed", 0x10}, {"flushing", 0x20}, {"configuring", 0x40}};

// Gives 0 for a name the table lacks; no table uses 0 as a code, so it cannot be confused with a
// known entry.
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

// Most controllers pair no drives: they are answered without putting the drives in order.
std::optional<CachePair> pairOf(const ControllerDescription& controller, unsigned logicalDrive)
{
    // Matches a drive that has a primary when the number asked for is either side of the pair.
    // With cache drive 3 and primary 1, asking for 1 or for 3 both find drive 3.
    const auto pairs = [&](const LogicalDriveDescription& drive) {
        const std::optional<unsigned> primary = drive.roles.caching.primary;
        return primary && (drive.number == logicalDrive || *primary == logicalDrive);
    };
    const bool anyPairs = std::any_of(controller.arrays.begin(), controller.arrays.end(), [&](const ArrayDescription& array) {
        return std::any_of(array.logicalDrives.begin(), array.logicalDrives.end(), pairs);
    });
    if (!anyPairs)
        return std::nullopt;
    // The first match in the order of logicalDrivesOf is the answer, should a drive take part in
    // several pairs.
    for (const LogicalDriveAt& at : logicalDrivesOf(controller)) {
        if (pairs(*at.drive))
            return CachePair{at.drive, *at.drive->roles.caching.primary};
    }
    return std::nullopt;
}

// The reverse of codeOf. An unknown code gives a null pointer, which callers must test before
// making a string of it.
template <std::size_t N>
const char* nameOf(const Code (&codes)[N], std::uint8_t code)
{
    for (const Code& entry : codes) {
        if (code == entry.code)
            return entry.name;
    }
    return nullptr;
}

} // namespace

void describeCacheMemory(LU_CACHE_RAM_INFO& reply, const ControllerDescription& controller)
{
    // Every algorithm keeps 64 bytes per cache line behind a 1 KiB header; a cache volume
    // line stands for up to 2^20 blocks and a cached volume for up to 2^24 blocks per line.
    // A controller with solid-state caching gives an eighth of its cache memory to them.
    constexpr std::uint8_t BYTES_PER_LINE = 64;
    constexpr std::uint16_t HEADER_BYTES = 1024;
    constexpr std::uint8_t CACHE_VOLUME_SIZE_BITS = 20;
    constexpr std::uint8_t DATA_VOLUME_SIZE_BITS = 24;
    constexpr std::uint64_t CACHING_SHARE = 8;
    constexpr std::uint16_t HEADER_LENGTH = 9;
    constexpr std::uint16_t RECORD_LENGTH = 7;
    // The records are written by byte offset from the first algorithm's field, so the reply layout
    // must have room there for each row of ALGORITHMS, 7 bytes apiece.
    auto* records = reinterpret_cast<std::uint8_t*>(&reply) + offsetof(LU_CACHE_RAM_INFO, bAlgo0Type);
    std::uint16_t length = HEADER_LENGTH;
    for (const Code& algorithm : ALGORITHMS) {
        // The length counts the header too, so it is taken off to place a record: the second
        // starts at 16 - 9 = 7 bytes past the first.
        std::uint8_t* record = records + (length - HEADER_LENGTH);
        record[0] = algorithm.code;
        record[1] = BYTES_PER_LINE;
        // Copied bytewise because 7-byte records leave this two-byte field on odd addresses in
        // some of them.
        std::memcpy(record + 2, &HEADER_BYTES, sizeof HEADER_BYTES);
        record[4] = 1;
        record[5] = CACHE_VOLUME_SIZE_BITS;
        record[6] = DATA_VOLUME_SIZE_BITS;
        length += RECORD_LENGTH;
    }
    // Four algorithms make 9 + 4 * 7 = 37 bytes. It is set before the feature test, so the
    // algorithm list is valid even for a controller without solid-state caching.
    reply.wValidDataLength = length;
    if (!controller.health.has("ssdCaching"))
        return;
    // Widened to 64 bits before multiplying, as 4096 MiB is already 2^32 bytes. A cache of 1024
    // MiB gives 134217728 bytes, and a share too big for the reply's field is capped at
    // UINT32_MAX.
    const std::uint64_t available = std::uint64_t{controller.cache.sizeMiB} * 1024 * 1024 / CACHING_SHARE;
    reply.dwMemoryAvailableForLUCacheBytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(available, UINT32_MAX));
    std::uint32_t used = 0;
    for (const LogicalDriveAt& at : logicalDrivesOf(controller)) {
        // Only cache volumes carry a primary, so each pair is charged one header; the lines
        // themselves are not counted.
        if (at.drive->roles.caching.primary)
            used += HEADER_BYTES;
    }
    reply.dwMemoryUsedForLUCacheBytes = used;
}

bool takeCacheCodes(CachingDescription& caching, std::uint8_t algorithm, std::uint8_t writePolicy)
{
    const char* algorithmName = nameOf(ALGORITHMS, algorithm);
    const char* policyName = nameOf(WRITE_POLICIES, writePolicy);
    // Both codes are checked before either is stored, so a refused record leaves the description
    // as it was.
    if (algorithmName == nullptr || policyName == nullptr)
        return false;
    caching.algorithm = algorithmName;
    caching.writePolicy = policyName;
    return true;
}

void describeCaching(LOGICAL_DRIVE_CONFIG& reply, const ControllerDescription& controller, const LogicalDriveDescription& drive)
{
    const std::optional<CachePair> pair = pairOf(controller, drive.number);
    if (!pair)
        return;
    const CachingDescription& caching = pair->cache->roles.caching;
    // Compares addresses, not numbers: the drive passed in must be the object inside this
    // controller's arrays, since a copy would be reported as the cached side.
    const bool isCache = pair->cache == &drive;
    reply.bLUCacheBits = isCache ? CACHE_LOGICAL_DRIVE : CACHED_LOGICAL_DRIVE;
    // Each side names the other: with cache drive 3 and primary 1, drive 3 reports 1 and drive 1
    // reports 3.
    reply.wLUCacheOtherUnitNumber = static_cast<std::uint16_t>(isCache ? pair->primary : pair->cache->number);
    reply.bLUCacheState = codeOf(STATES, caching.state);
    reply.bLUCacheCachingAlgorithm = codeOf(ALGORITHMS, caching.algorithm);
    reply.bLUCacheWritePolicy = codeOf(WRITE_POLICIES, caching.writePolicy);
    reply.dwCacheLineSizeBlocks = caching.lineSize;
    // The count and the property bit belong to the cache volume alone; state, algorithm, policy
    // and line size above are the same on both sides.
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
    // The description keeps one miss counter for each direction, so the loading misses and the
    // total are reported equal.
    reply.qwReadCacheMissDoLoad = counters.readMisses;
    reply.qwReadCacheMissTotal = counters.readMisses;
    reply.qwWriteCacheHits = counters.writeHits;
    reply.qwWriteCacheMissDoLoad = counters.writeMisses;
    reply.qwWriteCacheMissTotal = counters.writeMisses;
    return true;
}

} // namespace Simulator
