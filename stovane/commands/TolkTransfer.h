#pragma once

#include "transport/TOLKDevice.h"
#include "transport/TolkRequest.h"

#include <cstdint>
#include <vector>

// The data buffer of a controller command: owned by the command, zero-filled when made or
// grown.
using CommandBuffer = std::vector<std::uint8_t>;

// How a sense command learns the real size of its reply on a device.
struct TransferSizing {
    std::uint8_t opcode;
    std::uint32_t defaultSize;
    bool hasSizeField;
    std::uint32_t sizeField;
    // The probe is made at all (logical-drive commands probe only on big controllers).
    bool probeAllowed;
    // The command is sent again after a probe even when its buffer was already big enough.
    bool resendAfterProbe;
};

// The largest reply size a controller's dwTotalStructureLength is believed up to.
inline constexpr std::uint32_t MAX_TOLK_TRANSFER_SIZE = 65536;

// Sends a request that reads data into the buffer. On the first use of the opcode on the
// device it remembers the default size and, where the reply names its real size, probes the
// device once to learn it; the buffer grows (zero-filled) to the remembered size. A reported
// size below the default or above MAX_TOLK_TRANSFER_SIZE is not believed. The buffer is
// cleared before every send.
bool sendSenseRequest(TOLKDevice& device, TolkRequest& request, CommandBuffer& buffer, const TransferSizing& sizing);

// Points the request at the whole buffer (null and 0 for an empty one).
void attachBuffer(TolkRequest& request, CommandBuffer& buffer);
