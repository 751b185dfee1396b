#pragma once

#include <cstdint>

// One SCSI command on its way to a device: the command fills the CDB and the data, the
// command's execute the time-out, sense buffer and cache flags, and the device the outcome.
struct ScsiRequest {
    static constexpr std::uint32_t DIRECTION_FROM_DEVICE = 0;
    // The second pair of direction codes, passed on only to devices that support it.
    static constexpr std::uint32_t DIRECTION_FROM_DEVICE_ALTERNATE = 1;
    static constexpr std::uint32_t DIRECTION_TO_DEVICE = 2;
    static constexpr std::uint32_t DIRECTION_TO_DEVICE_ALTERNATE = 3;
    static constexpr std::uint32_t DIRECTION_NONE = 4;

    std::uint32_t direction = DIRECTION_FROM_DEVICE;
    std::uint32_t timeout = 0; // seconds; 0 leaves it to the information manager
    const std::uint8_t* cdb = nullptr;
    std::uint8_t cdbLength = 0; // 6, 10 or 16
    std::uint8_t* dataBuffer = nullptr;
    std::uint32_t dataLength = 0;
    std::uint32_t transferred = 0;    // out: the bytes the reply brought, as the library counts them
    std::uint32_t lowLevelStatus = 0; // out: 0, or the transport's failure code
    std::uint16_t commandStatus = 0;  // out
    std::uint8_t scsiStatus = 0;      // out
    std::uint8_t* senseBuffer = nullptr;
    std::uint32_t senseLength = 0; // in: the sense buffer's size; out: the bytes returned
    bool noCacheStore = false;
    bool bypassCacheLookup = false;
    bool cacheFlag4 = false;
};
