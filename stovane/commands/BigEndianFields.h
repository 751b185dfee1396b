#pragma once

#include <cstdint>

// Big-endian fields of CDBs and SCSI replies, read and written byte by byte so that the code
// is right on any host and never reads unaligned words.

inline void storeBigEndian16(std::uint8_t* destination, std::uint16_t value)
{
    destination[0] = static_cast<std::uint8_t>(value >> 8);
    destination[1] = static_cast<std::uint8_t>(value);
}

// The low 24 bits of the value, as in the length and offset fields of the buffer commands.
inline void storeBigEndian24(std::uint8_t* destination, std::uint32_t value)
{
    destination[0] = static_cast<std::uint8_t>(value >> 16);
    destination[1] = static_cast<std::uint8_t>(value >> 8);
    destination[2] = static_cast<std::uint8_t>(value);
}

inline void storeBigEndian32(std::uint8_t* destination, std::uint32_t value)
{
    storeBigEndian16(destination, static_cast<std::uint16_t>(value >> 16));
    storeBigEndian16(destination + 2, static_cast<std::uint16_t>(value));
}

inline void storeBigEndian64(std::uint8_t* destination, std::uint64_t value)
{
    storeBigEndian32(destination, static_cast<std::uint32_t>(value >> 32));
    storeBigEndian32(destination + 4, static_cast<std::uint32_t>(value));
}

inline std::uint16_t loadBigEndian16(const std::uint8_t* source)
{
    return static_cast<std::uint16_t>((source[0] << 8) | source[1]);
}

inline std::uint32_t loadBigEndian32(const std::uint8_t* source)
{
    return (static_cast<std::uint32_t>(loadBigEndian16(source)) << 16) | loadBigEndian16(source + 2);
}

inline std::uint64_t loadBigEndian64(const std::uint8_t* source)
{
    return (static_cast<std::uint64_t>(loadBigEndian32(source)) << 32) | loadBigEndian32(source + 4);
}

// In-place conversion of a big-endian reply field into host order (and back: the same swap).
void bigEndianToHost16(std::uint8_t* field);
void bigEndianToHost32(std::uint8_t* field);
void bigEndianToHost64(std::uint8_t* field);
// In-place conversion of a host-order field into wire order.
void hostToBigEndian16(std::uint8_t* field);
