#pragma once

#include <cstdint>

namespace Kelvat {

// The status every channel operation reports; 0 is success.
enum TrsCiStatus : std::uint32_t {
    TrsCiSuccess = 0,
    TrsCiDriverNotLoaded = 1,
    TrsCiDeviceNotFound = 2,
    TrsCiNoMemory = 3,
    TrsCiBadObject = 4,
    TrsCiDescriptorCountUnsupported = 5,
    TrsCiDescriptorSizeUnsupported = 6,
    TrsCiSendFifoFull = 20,
    TrsCiRecvFifoEmpty = 21,
    TrsCiMessageTooLarge = 22,
    TrsCiKeyRequired = 26,
    TrsCiPollingOnly = 33,
    TrsCiChannelReset = 38,
    TrsCiInvalidParameter = 39,
};

// Codes 0 to 39 have a message each; every other code shares the default text.
inline constexpr std::uint32_t trsCiStatusCount = 40;

// The constant message of a status code; never empty.
const char* TrsCiStatusText(std::uint32_t status);

} // namespace Kelvat
