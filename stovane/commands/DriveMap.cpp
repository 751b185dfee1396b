#include "commands/DriveMap.h"

#include "commands/PayloadByteOrder.h"

#include <algorithm>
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
        return convertLittleEndian16(value);
    }
    std::uint32_t value;
    std::memcpy(&value, field, sizeof value);
    return convertLittleEndian32(value);
}

std::uint8_t locationFieldBytes(std::uint8_t width)
{
    return width >= 4 ? 4 : width;
}

} // namespace

std::uint32_t DriveMap::getMaxDrives() const
{
    return m_entrySize == 0 ? m_byteCount * 8 : m_byteCount / m_entrySize;
}

void DriveMap::allocate()
{
    m_buffer.assign(m_byteCount, 0);
}

void DriveMap::bind(std::uint32_t location, std::uint32_t byteCount, std::uint8_t locationFieldWidth,
                    std::uint8_t entrySize)
{
    m_location = location;
    m_byteCount = byteCount;
    m_locationFieldWidth = locationFieldWidth;
    m_entrySize = entrySize;
    m_unbound = false;
}

bool DriveMap::bitPosition(std::uint32_t drive, std::uint32_t& byte, std::uint8_t& mask) const
{
    byte = drive >> 3;
    mask = static_cast<std::uint8_t>(1u << (drive & 7));
    return m_entrySize == 0 && drive < getMaxDrives() && byte < m_buffer.size();
}

bool DriveMap::isDriveSet(std::uint32_t drive) const
{
    std::uint32_t byte;
    std::uint8_t mask;
    return bitPosition(drive, byte, mask) && (m_buffer[byte] & mask) != 0;
}

bool DriveMap::setDrive(std::uint32_t drive)
{
    std::uint32_t byte;
    std::uint8_t mask;
    if (!bitPosition(drive, byte, mask))
        return false;
    m_buffer[byte] |= mask;
    return true;
}

bool DriveMap::clearDrive(std::uint32_t drive)
{
    std::uint32_t byte;
    std::uint8_t mask;
    if (!bitPosition(drive, byte, mask))
        return false;
    m_buffer[byte] &= static_cast<std::uint8_t>(~mask);
    return true;
}

void DriveMap::addDrivesOf(const DriveMap& source)
{
    if (m_entrySize != 0 || source.m_entrySize != 0)
        return;
    const std::uint32_t limit = std::min(getMaxDrives(), source.getMaxDrives());
    const std::size_t whole = std::min({std::size_t{limit / 8}, m_buffer.size(), source.m_buffer.size()});
    for (std::size_t byte = 0; byte < whole; ++byte)
        m_buffer[byte] |= source.m_buffer[byte];
    for (auto drive = static_cast<std::uint32_t>(whole * 8); drive < limit; ++drive) {
        if (source.isDriveSet(drive))
            setDrive(drive);
    }
}

bool DriveMap::getEntry(std::uint32_t drive, std::uint64_t& value) const
{
    value = 0;
    if (m_entrySize == 0 || drive >= getMaxDrives() || !inside(std::uint64_t{drive} * m_entrySize, m_entrySize, m_buffer.size()))
        return false;
    const std::uint8_t* entry = m_buffer.data() + std::size_t{drive} * m_entrySize;
    for (std::uint8_t i = 0; i < m_entrySize; ++i)
        value |= std::uint64_t{entry[i]} << (8 * i);
    return true;
}

bool DriveMap::setEntry(std::uint32_t drive, std::uint64_t value)
{
    if (m_entrySize == 0 || drive >= getMaxDrives() || !inside(std::uint64_t{drive} * m_entrySize, m_entrySize, m_buffer.size()))
        return false;
    std::uint8_t* entry = m_buffer.data() + std::size_t{drive} * m_entrySize;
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
    return resolvePlace(payload, payloadSize, m_location, m_locationFieldWidth, m_byteCount, offset);
}

bool DriveMap::load(const std::uint8_t* payload, std::uint32_t payloadSize)
{
    allocate();
    if (m_unbound)
        return true;
    std::uint32_t offset;
    if (!resolve(payload, payloadSize, offset))
        return false;
    if (m_byteCount != 0)
        std::memcpy(m_buffer.data(), payload + offset, m_byteCount);
    return true;
}

bool DriveMap::store(std::uint8_t* payload, std::uint32_t payloadSize) const
{
    if (m_unbound)
        return true;
    std::uint32_t offset;
    if (m_buffer.size() != m_byteCount || !resolve(payload, payloadSize, offset))
        return false;
    if (m_byteCount != 0)
        std::memcpy(payload + offset, m_buffer.data(), m_byteCount);
    return true;
}
