/*
 * Works out where a drive map or per-drive table lies, both in a payload to be read and in a reply
 * being built. Both directions decide through isExtended, so an extended area is looked for under
 * the same condition that makes a reply lay one. A reply starts as a copy of its fixed structure;
 * add places the areas, setBit and setEntry fill them, and finish stamps the length. A map has to
 * be added before its entries are set, since until then areaOf knows no area for it.
 */
#include "simulator/devices/controllers/ExtendedReply.h"

namespace Simulator {

namespace {

// Areas start on this boundary, so that their entries are aligned.
constexpr std::uint32_t AREA_ALIGNMENT = 16;

std::uint32_t entriesIn(std::uint32_t size, unsigned entry)
{
    // Entry size 0 means one bit per drive: 16 bytes hold 128 entries, or 4 entries of 4 bytes.
    return entry == 0 ? size * 8 : size / entry;
}

std::uint32_t bytesFor(unsigned count, unsigned entry)
{
    // Bits round up to whole bytes, so 33 drives take 5.
    return entry == 0 ? (count + 7) / 8 : count * entry;
}

unsigned limitOf(const MapPlaces& map, const ModelLimits& limits)
{
    return map.index == MapIndex::physicalDrive ? limits.physicalDrives : limits.logicalDrives;
}

// Whether the map lies in an extended area on a controller of these limits.
bool isExtended(const MapPlaces& map, const ModelLimits& limits)
{
    const unsigned threshold = map.index == MapIndex::physicalDrive ? DIRECT_PHYSICAL_DRIVES : DIRECT_LOGICAL_DRIVES;
    // The comparison is strict: a limit of 128 physical drives still uses the direct place, 129
    // does not.
    return map.direct == NO_PLACE || limitOf(map, limits) > threshold;
}

} // namespace

std::optional<PayloadMap> mapInPayload(const std::uint8_t* data, std::uint32_t length, const MapPlaces& map,
                                       const ModelLimits& limits)
{
    if (!isExtended(map, limits))
        return PayloadMap{map.direct, entriesIn(map.directSize, map.entry), false};
    // The little-endian location is gathered in 64 bits, so that the sum with the area's size
    // below does not wrap for a large 32-bit location.
    std::uint64_t area = 0;
    for (unsigned i = 0; i < map.locationWidth; ++i)
        area |= std::uint64_t{data[map.locationField + i]} << (8 * i);
    const unsigned count = limitOf(map, limits);
    if (area == 0 || area + bytesFor(count, map.extendedEntry) > length)
        return std::nullopt;
    return PayloadMap{static_cast<std::uint32_t>(area), count, true};
}


void ExtendedReply::put(std::uint32_t offset, unsigned width, std::uint64_t value)
{
    for (unsigned i = 0; i < width; ++i)
        m_bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

void ExtendedReply::add(const MapPlaces& map)
{
    if (!isExtended(map, m_limits))
        return;
    // Rounds up to the boundary: 100 becomes 112, and 112 stays.
    const std::uint32_t start = (m_free + AREA_ALIGNMENT - 1) / AREA_ALIGNMENT * AREA_ALIGNMENT;
    m_free = start + bytesFor(limitOf(map, m_limits), map.extendedEntry);
    // An area that fits in the structure's reserved bytes leaves the length as it is.
    if (m_bytes.size() < m_free)
        m_bytes.resize(m_free, '\0');
    put(map.locationField, map.locationWidth, start);
    m_areas[map.locationField] = start;
}

std::uint32_t ExtendedReply::areaOf(const MapPlaces& map) const
{
    const auto found = m_areas.find(map.locationField);
    return found == m_areas.end() ? NO_PLACE : found->second;
}

void ExtendedReply::setBit(const MapPlaces& map, unsigned n)
{
    const auto set = [&](std::uint32_t place, std::uint32_t count) {
        // Drive 40 is past a 4-byte legacy place and is skipped there, but lands in byte 5, bit 0
        // of the direct one.
        if (place != NO_PLACE && n < count)
            m_bytes[place + n / 8] = static_cast<char>(m_bytes[place + n / 8] | 1 << (n % 8));
    };
    set(map.legacy, entriesIn(map.legacySize, 0));
    set(map.direct, entriesIn(map.directSize, 0));
    set(areaOf(map), limitOf(map, m_limits));
}

void ExtendedReply::setEntry(const MapPlaces& map, unsigned n, std::uint64_t value)
{
    const auto set = [&](std::uint32_t place, std::uint32_t count, unsigned entry) {
        if (place != NO_PLACE && n < count)
            put(place + n * entry, entry, value);
    };
    set(map.legacy, entriesIn(map.legacySize, map.entry), map.entry);
    set(map.direct, entriesIn(map.directSize, map.entry), map.entry);
    set(areaOf(map), limitOf(map, m_limits), map.extendedEntry);
}

const std::string& ExtendedReply::finish(std::uint32_t totalLengthField)
{
    put(totalLengthField, 4, m_bytes.size());
    return m_bytes;
}

} // namespace Simulator
