#include "commands/BigEndianFields.h"

#include <cstring>

void bigEndianToHost16(std::uint8_t* field)
{
    const std::uint16_t value = loadBigEndian16(field);
    std::memcpy(field, &value, sizeof value);
}

void bigEndianToHost32(std::uint8_t* field)
{
    const std::uint32_t value = loadBigEndian32(field);
    std::memcpy(field, &value, sizeof value);
}

void bigEndianToHost64(std::uint8_t* field)
{
    const std::uint64_t value = loadBigEndian64(field);
    std::memcpy(field, &value, sizeof value);
}

void hostToBigEndian16(std::uint8_t* field)
{
    std::uint16_t value;
    std::memcpy(&value, field, sizeof value);
    storeBigEndian16(field, value);
}
