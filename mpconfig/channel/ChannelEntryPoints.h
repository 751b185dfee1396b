#pragma once

#include <cstdint>

#include "mpconfig/ChannelFunctions.h"

// The entry points of the channel interface that bind_channel_functions places in the table.
namespace Kelvat {

const char* TrsCiStatusText(std::uint32_t status);
std::uint32_t TrsCiCreate(TrsCiChannelKey* key, TrsCiChannel** handle, std::uint32_t sendCount,
                          std::uint32_t sendSize, std::uint32_t receiveCount, std::uint32_t receiveSize,
                          std::uint32_t option, const std::uint32_t* callerWord);
std::uint32_t TrsCiFindDeviceNode(std::uint32_t instance);
std::uint32_t TrsCiSend(TrsCiChannel* channel, const void* message, std::uint32_t length, std::uint32_t* status,
                        std::uint32_t wait);
std::uint32_t TrsCiRecv(TrsCiChannel* channel, void* buffer, std::uint32_t capacity, std::uint32_t* status,
                        const std::int32_t* timeoutMilliseconds);
std::uint32_t TrsCiClose(TrsCiChannel* channel);

} // namespace Kelvat
