#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "simulator/machine/ModelLimits.h"

namespace Simulator {

// What a drive map or per-drive table of a reply is indexed by. A controller whose limit of
// that kind is above the direct place's count keeps the map in an extended area instead,
// which a location field in the reply names.
enum class MapIndex { physicalDrive, logicalDrive };

inline constexpr unsigned DIRECT_PHYSICAL_DRIVES = 128;
inline constexpr unsigned DIRECT_LOGICAL_DRIVES = 32;
inline constexpr std::uint32_t NO_PLACE = UINT32_MAX;

// Where a reply carries one map: a legacy place of 32 entries, a direct place and the location
// field of the extended area (NO_PLACE where the layout has none), with the bytes of one entry
// (0: one bit per drive) in the first two places and in the extended area.
struct MapPlaces {
    MapIndex index;
    unsigned entry;
    unsigned extendedEntry;
    std::uint32_t legacy;
    std::uint32_t legacySize;
    std::uint32_t direct;
    std::uint32_t directSize;
    std::uint32_t locationField;
    unsigned locationWidth;
};

// A bit map of the three places; of the direct and extended places only; of the extended area
// only. Offsets and sizes in bytes.
constexpr MapPlaces bitMap3(MapIndex index, std::uint32_t legacy, std::uint32_t direct, std::uint32_t field)
{
    return {index, 0, 0, legacy, 4, direct, 16, field, 2};
}
constexpr MapPlaces map2(MapIndex index, unsigned entry, unsigned extendedEntry, std::uint32_t direct,
                         std::uint32_t directSize, std::uint32_t field, unsigned width)
{
    return {index, entry, extendedEntry, NO_PLACE, 0, direct, directSize, field, width};
}
constexpr MapPlaces map1(MapIndex index, unsigned extendedEntry, std::uint32_t field, unsigned width)
{
    return {index, 0, extendedEntry, NO_PLACE, 0, NO_PLACE, 0, field, width};
}

// Where a payload the program wrote holds a map: on a controller whose limit of the map's kind
// passes the direct place (or for a map with no direct place), the extended area the location
// field names, with an entry for every drive up to the limit; else the direct place. None when
// the location field names no area or the area runs past the payload's end.
struct PayloadMap {
    std::uint32_t offset;
    unsigned count; // the entries the place holds
    bool extended;
};
std::optional<PayloadMap> mapInPayload(const std::uint8_t* data, std::uint32_t length, const MapPlaces& map,
                                       const ModelLimits& limits);

// A reply of a fixed structure with the extended areas its controller's limits call for, laid
// one after the other from the structure's trailing reserved bytes on and growing the reply
// past the structure where they need more room. Each area holds an entry for every drive up to
// the limit, so that the reply has the same length for every drive it is asked about.
class ExtendedReply {
public:
    template <class Fixed>
    ExtendedReply(const Fixed& fixed, const ModelLimits& limits, std::uint32_t freeFrom)
        : m_bytes(reinterpret_cast<const char*>(&fixed), sizeof fixed)
        , m_limits(limits)
        , m_free(freeFrom)
    {
    }

    // Lays the map's extended area when the controller's limit passes its direct place (always
    // for a map that has no direct place) and writes its offset into the location field.
    void add(const MapPlaces& map);
    // Sets drive n in every place of the map that holds it.
    void setBit(const MapPlaces& map, unsigned n);
    // Puts the entry of drive n into every place of the map that holds it, each place's entry
    // taking the value's low bytes.
    void setEntry(const MapPlaces& map, unsigned n, std::uint64_t value);
    // Where the map's extended area starts; NO_PLACE when it has none.
    std::uint32_t areaOf(const MapPlaces& map) const;

    // The reply with its length written into the 32-bit field at `totalLengthField`.
    const std::string& finish(std::uint32_t totalLengthField);

private:
    void put(std::uint32_t offset, unsigned width, std::uint64_t value);

    std::string m_bytes;
    ModelLimits m_limits;
    std::uint32_t m_free;
    std::map<std::uint32_t, std::uint32_t> m_areas; // location field -> area
};

} // namespace Simulator
