#pragma once

#include <cstdint>
#include <vector>

class TOLKDevice;

// One map indexed by drive number, held in a buffer of its own: one bit per drive, or one
// little-endian entry of 1, 2, 4 or 8 bytes per drive. It remembers where in its payload
// it was taken from: at the location itself, or, for an extended map, at the offset held in
// a location field of 1, 2 or 4 bytes (width 8 reads 4 bytes too).
class DriveMap {
public:
    DriveMap() = default;
    DriveMap(const DriveMap&) = default;
    DriveMap& operator=(const DriveMap&) = default;
    virtual ~DriveMap() = default;

    // Bit maps: byte count x 8; arrays: byte count / entry size.
    virtual std::uint32_t getMaxDrives() const;

    // Replaces the buffer by a zero-filled one of byte-count bytes.
    void allocate();

    // Bit access; a drive at or beyond getMaxDrives is never in the set and cannot be added.
    bool isDriveSet(std::uint32_t drive) const;
    bool setDrive(std::uint32_t drive);
    bool clearDrive(std::uint32_t drive);
    // The number of drives in the set (a bit map's set bits below getMaxDrives; 0 for arrays).
    std::uint32_t count() const;
    // Adds every drive set in the source bit map to this one, a byte at a time: the same as
    // setDrive for each drive below both maps' getMaxDrives that the source holds.
    void addDrivesOf(const DriveMap& source);

    // Array access; entries at or beyond getMaxDrives are refused.
    bool getEntry(std::uint32_t drive, std::uint64_t& value) const;
    bool setEntry(std::uint32_t drive, std::uint64_t value);

    bool isUnbound() const { return m_unbound; }
    std::uint32_t getLocation() const { return m_offset; }
    std::uint32_t getByteCount() const { return m_size; }
    std::uint8_t getLocationFieldWidth() const { return m_offsetFieldWidth; }
    // 0 for a bit map.
    std::uint8_t getEntrySize() const { return m_entrySize; }
    const std::vector<std::uint8_t>& bytes() const { return m_bits; }

    // Where the map lies in the payload; false when the place, or its location field, is not
    // inside the payload, or the location field holds 0.
    bool resolve(const std::uint8_t* payload, std::uint32_t payloadSize, std::uint32_t& offset) const;
    // The same for any place: `byteCount` bytes at `location`, or at the offset held in the
    // location field of `locationFieldWidth` bytes there.
    static bool resolvePlace(const std::uint8_t* payload, std::uint32_t payloadSize, std::uint32_t location,
                             std::uint8_t locationFieldWidth, std::uint32_t byteCount, std::uint32_t& offset);
    // Copies the map out of the payload (zero-filled where it cannot be resolved).
    bool load(const std::uint8_t* payload, std::uint32_t payloadSize);
    // True after a load that could not find the map inside its payload: its location field
    // or the map lay outside the bytes received, or the location field held 0.
    bool loadFailed() const { return m_loadFailed; }
    // Whether store would write the map: an unbound map stores nothing and always can; a bound
    // one needs a buffer of its byte count and a place inside the payload.
    bool canStore(const std::uint8_t* payload, std::uint32_t payloadSize) const;
    // Copies the map into the payload; nothing is written where it cannot be resolved.
    bool store(std::uint8_t* payload, std::uint32_t payloadSize) const;

protected:
    void bind(std::uint32_t location, std::uint32_t byteCount, std::uint8_t locationFieldWidth,
              std::uint8_t entrySize);
    // A bit map of the byte count bound nowhere, every bit clear.
    void sizePlain(std::uint32_t byteCount);
    // Forgets where the map was bound, keeping its bytes.
    void unbind();

private:
    bool bitPosition(std::uint32_t drive, std::uint32_t& byte, std::uint8_t& mask) const;

    std::vector<std::uint8_t> m_bits;
    std::uint32_t m_offset = 0;
    std::uint32_t m_size = 0;
    bool m_unbound = true;
    bool m_loadFailed = false;
    std::uint8_t m_offsetFieldWidth = 0;
    std::uint8_t m_entrySize = 0;
};

// A map indexed by physical-drive number (a drive's 16-bit device number).
class PhysicalDriveMap : public DriveMap {
public:
    PhysicalDriveMap() = default;
    // A bit map for every physical drive the controller may hold: 16 bytes up to 128 drives,
    // else one bit per drive rounded up to whole bytes; every bit clear.
    explicit PhysicalDriveMap(TOLKDevice& controller);
    explicit PhysicalDriveMap(const DriveMap& map)
        : DriveMap(map)
    {
    }
};

// A map indexed by logical-drive number.
class LogicalDriveMap : public DriveMap {
public:
    LogicalDriveMap() = default;
    // A bit map for every logical drive the controller may hold: 4 bytes up to 32 drives,
    // else one bit per drive rounded up to whole bytes; every bit clear.
    explicit LogicalDriveMap(TOLKDevice& controller);
    explicit LogicalDriveMap(const DriveMap& map)
        : DriveMap(map)
    {
    }
};
