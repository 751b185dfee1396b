#pragma once

#include <cstdint>

// One controller command of the legacy command set on its way to the controller: the command
// object fills the addressing and the data, the command's execute the time-out, sense buffer
// and cache flags, and the device the outcome.
struct TolkRequest {
    static constexpr std::uint32_t DIRECTION_FROM_CONTROLLER = 0;
    static constexpr std::uint32_t DIRECTION_TO_CONTROLLER = 1;
    static constexpr std::uint32_t DIRECTION_NONE = 2;

    std::uint32_t direction = DIRECTION_FROM_CONTROLLER;
    std::uint32_t timeout = 0; // seconds; 0 leaves it to the information manager
    std::uint8_t opcode = 0;
    std::uint32_t addressWord = 0;
    std::uint8_t unitByte = 0;  // low byte of the 16-bit unit field
    std::uint8_t indexByte = 0; // high byte of the 16-bit unit field
    std::uint8_t* dataBuffer = nullptr;
    std::uint32_t dataLength = 0;
    std::uint32_t lowLevelStatus = 0; // out: 0, or the transport's failure code
    std::uint16_t commandStatus = 0;  // out
    std::uint8_t scsiStatus = 0;      // out
    std::uint8_t* senseBuffer = nullptr;
    std::uint32_t senseLength = 0; // in: the sense buffer's size; out: the bytes returned
    std::uint32_t blockCount = 0;  // non-zero: blocks transferred, sent in place of the data length
    bool noCacheStore = false;
    bool bypassCacheLookup = false;
    bool cacheFlag4 = false;

    // The 16-bit unit field: logical-drive commands address the logical drive through it.
    void setUnitField(std::uint16_t unit)
    {
        unitByte = static_cast<std::uint8_t>(unit & 0xFF);
        indexByte = static_cast<std::uint8_t>(unit >> 8);
    }
};
