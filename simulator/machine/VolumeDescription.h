#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulator/machine/SplitMirrorDescription.h"

// What a logical drive plays beyond holding data, as the machine file describes it: the
// parity groups it is striped over, its part in the controller's solid-state caching, and the
// host ports a storage system presents it to.
namespace Simulator {

// The counters the controller keeps for a solid-state cache.
struct CacheStatisticsDescription {
    std::uint64_t readHits = 0;
    std::uint64_t readMisses = 0;
    std::uint64_t writeHits = 0;
    std::uint64_t writeMisses = 0;
    bool operator==(const CacheStatisticsDescription&) const = default;
};

// A cache logical drive on solid-state drives and the logical drive it caches: described
// on the cache logical drive.
struct CachingDescription {
    std::optional<unsigned> primary; // the number of the logical drive it caches; none: not a cache
    std::string algorithm = "hashing";        // "hashing", "oneline", "regional", "simple"
    std::string writePolicy = "writethrough"; // "readonly", "writethrough", "writebacksafe", "writebackunsafe"
    unsigned lineSize = 64;                   // blocks
    std::string state = "good"; // "good", "limited", "cache offline", "primary offline", "destroyed", "flushing", "configuring"
    CacheStatisticsDescription statistics;
    bool operator==(const CachingDescription&) const = default;
};

// Where a logical drive lies on the drives of its array: the block on each drive where its
// data starts (none: right after the logical drive before it) and its alignment, 512 bytes
// times two to the exponent (0: none kept).
struct VolumePlacementDescription {
    std::optional<std::uint64_t> dataOffset;
    unsigned alignmentExponent = 0;
    bool operator==(const VolumePlacementDescription&) const = default;
};

struct VolumeRoleDescription {
    // RAID 50 and 60: the parity groups, each of the same number of drives; 0 for the other
    // levels.
    unsigned parityGroups = 0;
    CachingDescription caching;
    // Set once the logical drive took part in a split.
    std::optional<SplitMirrorDescription> splitMirror;
    bool operator==(const VolumeRoleDescription&) const = default;
};

// One host port in a storage system's access list: the port name it logs in with, the
// connection name the storage system keeps for it, and the logical drives it may reach.
struct PresentedInitiatorDescription {
    std::uint64_t portWwn = 0;
    std::string connectionName;  // empty: none kept
    std::string hostMode;        // one of the storage system's host modes; empty: none set
    unsigned lunOffset = 0;      // the host's LUN offset, in its host attributes
    bool allLogicalDrives = false;
    std::vector<unsigned> logicalDrives; // by number, when not all
    bool operator==(const PresentedInitiatorDescription&) const = default;
};

// An initiator that the storage system keeps only a connection name for.
struct NamedInitiatorDescription {
    std::uint64_t portWwn = 0;
    std::string connectionName;
    bool operator==(const NamedInitiatorDescription&) const = default;
};

// Selective presentation of a storage system: on when it has an access list, which it then
// reports to management requests that carry its management access code only (without one
// when it has none).
struct PresentationDescription {
    bool selective = false;
    std::string accessCode; // at most 8 characters; empty: none set
    std::vector<PresentedInitiatorDescription> initiators;
    // The server-name table's entries for initiators outside the access list, in table order.
    std::vector<NamedInitiatorDescription> namedInitiators;
    bool operator==(const PresentationDescription&) const = default;
};

} // namespace Simulator
