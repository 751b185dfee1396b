#include "commands/DriveMap.h"

#include "commands/PayloadByteOrder.h"
#include "transport/TOLKDevice.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

bool inside(std::uint64_t offset, std::uint64_t bytes, std::uint32_t size)
{
    return offset + bytes <= size;
}

std::uint32_t readLocationField(const std::uint8_t* field, std::uint8_t width)
{
    if (width == 1)
        return field[0];
    if (width == 2) {
        std::uint16_t value;
        std::memcpy(&value, field, sizeof value);
        return hostToLittleEndian16(value);
    }
    std::uint32_t value;
    std::memcpy(&value, field, sizeof value);
    return hostToLittleEndian32(value);
}

std::uint8_t locationFieldBytes(std::uint8_t width)
{
    return width >= 4 ? 4 : width;
}

// The bytes of a plain map for a controller limit: the short form's size up to its threshold,
// else one bit per drive.
std::uint32_t plainByteCount(std::uint16_t limit, std::uint16_t threshold, std::uint32_t shortBytes)
{
    return limit <= threshold ? shortBytes : (std::uint32_t{limit} + 7) / 8;
}

constexpr std::uint32_t LEGACY_PHYSICAL_MAP_BYTES = 16;
constexpr std::uint32_t LEGACY_LOGICAL_MAP_BYTES = 4;

} // namespace

std::uint32_t DriveMap::getMaxDrives() const
{
    return m_entrySize == 0 ? m_size * 8 : m_size / m_entrySize;
}

void DriveMap::allocate()
{
    m_bits.assign(m_size, 0);
}

void DriveMap::sizePlain(std::uint32_t byteCount)
{
    unbind();
    m_size = byteCount;
    allocate();
}

void DriveMap::unbind()
{
    m_offset = 0;
    m_size = 0;
    m_offsetFieldWidth = 0;
    m_entrySize = 0;
    m_unbound = true;
    m_loadFailed = false;
}

void DriveMap::bind(std::uint32_t location, std::uint32_t byteCount, std::uint8_t locationFieldWidth,
                    std::uint8_t entrySize)
{
    m_offset = location;
    m_size = byteCount;
    m_offsetFieldWidth = locationFieldWidth;
    m_entrySize = entrySize;
    m_unbound = false;
}

bool DriveMap::bitPosition(std::uint32_t drive, std::uint32_t& byte, std::uint8_t& mask) const
{
    byte = drive >> 3;
    mask = static_cast<std::uint8_t>(1u << (drive & 7));
    return m_entrySize == 0 && drive < getMaxDrives() && byte < m_bits.size();
}

bool DriveMap::isDriveSet(std::uint32_t drive) const
{
    std::uint32_t byte;
    std::uint8_t mask;
    return bitPosition(drive, byte, mask) && (m_bits[byte] & mask) != 0;
}

bool DriveMap::setDrive(std::uint32_t drive)
{
    std::uint32_t byte;
    std::uint8_t mask;
    if (!bitPosition(drive, byte, mask))
        return false;
    m_bits[byte] |= mask;
    return true;
}

bool DriveMap::clearDrive(std::uint32_t drive)
{
    std::uint32_t byte;
    std::uint8_t mask;
    if (!bitPosition(drive, byte, mask))
        return false;
    m_bits[byte] &= static_cast<std::uint8_t>(~mask);
    return true;
}

std::uint32_t DriveMap::count() const
{
    if (m_entrySize != 0)
        return 0;
    const auto limit = static_cast<std::uint32_t>(std::min<std::uint64_t>(getMaxDrives(), std::uint64_t{m_bits.size()} * 8));
    std::uint32_t drives = 0;
    for (std::uint32_t byte = 0; byte < limit / 8; ++byte)
        drives += static_cast<std::uint32_t>(std::popcount(m_bits[byte]));
    for (std::uint32_t drive = limit / 8 * 8; drive < limit; ++drive)
        drives += isDriveSet(drive) ? 1 : 0;
    return drives;
}

void DriveMap::addDrivesOf(const DriveMap& source)
{
    if (m_entrySize != 0 || source.m_entrySize != 0)
        return;
    const std::uint32_t limit = std::min(getMaxDrives(), source.getMaxDrives());
    const std::size_t whole = std::min({std::size_t{limit / 8}, m_bits.size(), source.m_bits.size()});
    for (std::size_t byte = 0; byte < whole; ++byte)
        m_bits[byte] |= source.m_bits[byte];
    for (auto drive = static_cast<std::uint32_t>(whole * 8); drive < limit; ++drive) {
        if (source.isDriveSet(drive))
            setDrive(drive);
    }
}

bool DriveMap::getEntry(std::uint32_t drive, std::uint64_t& value) const
{
    value = 0;
    if (m_entrySize == 0 || drive >= getMaxDrives() || !inside(std::uint64_t{drive} * m_entrySize, m_entrySize, m_bits.size()))
        return false;
    const std::uint8_t* entry = m_bits.data() + std::size_t{drive} * m_entrySize;
    for (std::uint8_t i = 0; i < m_entrySize; ++i)
        value |= std::uint64_t{entry[i]} << (8 * i);
    return true;
}

bool DriveMap::setEntry(std::uint32_t drive, std::uint64_t value)
{
    if (m_entrySize == 0 || drive >= getMaxDrives() || !inside(std::uint64_t{drive} * m_entrySize, m_entrySize, m_bits.size()))
        return false;
    std::uint8_t* entry = m_bits.data() + std::size_t{drive} * m_entrySize;
    for (std::uint8_t i = 0; i < m_entrySize; ++i)
        entry[i] = static_cast<std::uint8_t>(value >> (8 * i));
    return true;
}

bool DriveMap::resolvePlace(const std::uint8_t* payload, std::uint32_t payloadSize, std::uint32_t location,
                            std::uint8_t locationFieldWidth, std::uint32_t byteCount, std::uint32_t& offset)
{
    offset = location;
    if (locationFieldWidth != 0) {
        if (!inside(location, locationFieldBytes(locationFieldWidth), payloadSize))
            return false;
        offset = readLocationField(payload + location, locationFieldWidth);
        if (offset == 0)
            return false;
    }
    return inside(offset, byteCount, payloadSize);
}

bool DriveMap::resolve(const std::uint8_t* payload, std::uint32_t payloadSize, std::uint32_t& offset) const
{
    return resolvePlace(payload, payloadSize, m_offset, m_offsetFieldWidth, m_size, offset);
}

bool DriveMap::load(const std::uint8_t* payload, std::uint32_t payloadSize)
{
    allocate();
    m_loadFailed = false;
    if (m_unbound)
        return true;
    std::uint32_t offset;
    if (!resolve(payload, payloadSize, offset)) {
        m_loadFailed = true;
        return false;
    }
    if (m_size != 0)
        std::memcpy(m_bits.data(), payload + offset, m_size);
    return true;
}

bool DriveMap::canStore(const std::uint8_t* payload, std::uint32_t payloadSize) const
{
    std::uint32_t offset;
    return m_unbound || (m_bits.size() == m_size && resolve(payload, payloadSize, offset));
}

bool DriveMap::store(std::uint8_t* payload, std::uint32_t payloadSize) const
{
    if (m_unbound)
        return true;
    std::uint32_t offset;
    if (m_bits.size() != m_size || !resolve(payload, payloadSize, offset))
        return false;
    if (m_size != 0)
        std::memcpy(payload + offset, m_bits.data(), m_size);
    return true;
}

PhysicalDriveMap::PhysicalDriveMap(TOLKDevice& controller)
{
    sizePlain(plainByteCount(controller.getMaxPhysicalDrives(), TOLKDevice::PHYSICAL_DRIVE_THRESHOLD,
                             LEGACY_PHYSICAL_MAP_BYTES));
}

LogicalDriveMap::LogicalDriveMap(TOLKDevice& controller)
{
    sizePlain(plainByteCount(controller.getMaxLogicalDrives(), TOLKDevice::LOGICAL_DRIVE_THRESHOLD,
                             LEGACY_LOGICAL_MAP_BYTES));
}
