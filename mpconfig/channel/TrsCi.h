#pragma once

#include <cstdint>

#include "mpconfig/channel/ChannelStatus.h"
#include "mpconfig/channel/TrsCiChannel.h"

namespace Kelvat {

// The channel interface to the Vyk board's host driver. Every call reaches the machine through
// the host seam. Results are channel status codes (ChannelStatus.h) unless said otherwise.

// Chooses the layout of the board's device nodes; `instance` has no effect. 0, or 2 when
// neither node directory exists.
std::uint32_t TrsCiFindDeviceNode(std::uint32_t instance);

// Opens a channel into `*handle` (none on failure). `key`, when given, receives the key;
// `callerWord`, when given, is copied into the record.
std::uint32_t TrsCiCreate(TrsCiChannelKey* key, TrsCiChannel** handle, std::uint32_t sendCount,
                          std::uint32_t sendSize, std::uint32_t recvCount, std::uint32_t recvSize,
                          std::uint32_t option, const std::uint32_t* callerWord);

// Opens a further handle on an existing channel named by `key`.
std::uint32_t TrsCiOpen(const TrsCiChannelKey* key, TrsCiChannel** handle);

// Sends one message; returns the bytes handed over and stores the status.
std::uint32_t TrsCiSend(TrsCiChannel* channel, const void* message, std::uint32_t length,
                        std::uint32_t* status, std::uint32_t wait);

// Receives one message of at most `capacity` bytes; waits up to `*timeoutMs` when given.
// Returns the bytes received and stores the status.
std::uint32_t TrsCiRecv(TrsCiChannel* channel, void* buffer, std::uint32_t capacity,
                        std::uint32_t* status, const std::int32_t* timeoutMs);

// Issues the control request with `argument`; returns the last request's result.
int TrsCiControl(TrsCiChannel* channel, std::uint32_t argument, std::uint32_t unused,
                 std::uint32_t* status, const std::int32_t* timeoutMs);

// Closes the channel; 0, also for no channel.
std::uint32_t TrsCiClose(TrsCiChannel* channel);

} // namespace Kelvat
