#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// One command to a drive reached only through the information manager (drives on plain host
// adapters); the 16-byte command block carries the ATA command code and its registers.
struct IMRequest {
    static constexpr std::uint32_t DIRECTION_FROM_DEVICE = 0;
    static constexpr std::uint32_t DIRECTION_TO_DEVICE = 1;
    static constexpr std::uint32_t DIRECTION_NONE = 2;

    static constexpr std::size_t COMMAND_BLOCK_SIZE = 16;

    std::uint32_t direction = DIRECTION_FROM_DEVICE;
    std::uint32_t timeout = 0; // seconds; 0 leaves it to the information manager
    std::array<std::uint8_t, COMMAND_BLOCK_SIZE> commandBlock{};
    std::uint8_t* dataBuffer = nullptr;
    std::uint32_t dataLength = 0;
    std::uint32_t transferred = 0;    // out: the bytes the reply brought, as the library counts them
    std::uint32_t lowLevelStatus = 0; // out: 0, or the transport's failure code
    std::uint16_t commandStatus = 0;  // out
    std::uint8_t scsiStatus = 0;      // out
    std::uint32_t resultWord = 0;     // out, passed back by the information manager
    bool noCacheStore = false;
    bool bypassCacheLookup = false;
    bool cacheFlag4 = false;
};
