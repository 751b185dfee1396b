#pragma once

#include <cstdint>

namespace Kelvat {

// The channel record and its key belong to the channel interface; the table only carries
// pointers to them.
struct TrsCiChannel;
struct TrsCiChannelKey;

// The six entry points of the channel interface, bound at start; every channel operation
// of the program goes through this table.
struct ChannelFunctions {
    // The message of a channel status code; never empty.
    const char* (*TrsCiStatusText)(std::uint32_t status) = nullptr;
    // Opens a channel into `*handle`; returns a channel status (0 on success).
    std::uint32_t (*TrsCiCreate)(TrsCiChannelKey* key, TrsCiChannel** handle, std::uint32_t sendCount,
                                 std::uint32_t sendSize, std::uint32_t receiveCount, std::uint32_t receiveSize,
                                 std::uint32_t option, const std::uint32_t* callerWord) = nullptr;
    // Chooses the board's device nodes; 0 when a layout was found, 2 when none.
    std::uint32_t (*TrsCiFindDeviceNode)(std::uint32_t instance) = nullptr;
    // Sends one whole message; returns the bytes handed over and leaves the channel status in `*status`.
    std::uint32_t (*TrsCiSend)(TrsCiChannel* channel, const void* message, std::uint32_t length,
                               std::uint32_t* status, std::uint32_t wait) = nullptr;
    // Receives one whole message of at most `capacity` bytes; returns the bytes received and
    // leaves the channel status in `*status`. Without a time-out it makes one attempt.
    std::uint32_t (*TrsCiRecv)(TrsCiChannel* channel, void* buffer, std::uint32_t capacity, std::uint32_t* status,
                               const std::int32_t* timeoutMilliseconds) = nullptr;
    // Closes the channel; 0, also for an empty handle.
    std::uint32_t (*TrsCiClose)(TrsCiChannel* channel) = nullptr;
};

static_assert(sizeof(ChannelFunctions) == 6 * sizeof(void (*)()), "ChannelFunctions holds exactly six entry points");

} // namespace Kelvat
