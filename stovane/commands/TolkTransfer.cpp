#include "commands/TolkTransfer.h"

#include "commands/PayloadByteOrder.h"

#include <algorithm>
#include <cstring>

namespace {

// The reply's own size, when the probe's reply holds one that can be believed.
std::uint32_t reportedSize(const CommandBuffer& buffer, const TransferSizing& sizing, std::uint32_t current)
{
    std::uint32_t reported = 0;
    if (std::uint64_t{sizing.sizeField} + sizeof reported > buffer.size())
        return current;
    std::memcpy(&reported, buffer.data() + sizing.sizeField, sizeof reported);
    reported = hostToLittleEndian32(reported);
    if (reported < sizing.defaultSize || reported > MAX_TOLK_TRANSFER_SIZE)
        return current;
    return reported;
}

// Sends the request into the whole buffer, cleared first, so that bytes a short reply does
// not reach hold nothing of an earlier send.
bool sendIntoClearedBuffer(TOLKDevice& device, TolkRequest& request, CommandBuffer& buffer)
{
    std::fill(buffer.begin(), buffer.end(), 0);
    attachBuffer(request, buffer);
    return device.sendRequest(request);
}

} // namespace

void attachBuffer(TolkRequest& request, CommandBuffer& buffer)
{
    request.dataBuffer = buffer.empty() ? nullptr : buffer.data();
    request.dataLength = static_cast<std::uint32_t>(buffer.size());
}

bool sendSenseRequest(TOLKDevice& device, TolkRequest& request, CommandBuffer& buffer, const TransferSizing& sizing)
{
    bool probed = false;
    bool probeResult = false;
    std::uint32_t size = device.getTransferSize(sizing.opcode);
    if (size == 0) {
        size = sizing.defaultSize;
        device.setTransferSize(sizing.opcode, size);
        if (sizing.probeAllowed && sizing.hasSizeField) {
            probeResult = sendIntoClearedBuffer(device, request, buffer);
            probed = true;
            if (probeResult)
                size = reportedSize(buffer, sizing, size);
            device.setTransferSize(sizing.opcode, size);
        }
    }
    const bool grown = buffer.size() < size;
    if (grown)
        buffer.resize(size);
    if (probed && !grown && !sizing.resendAfterProbe)
        return probeResult;
    return sendIntoClearedBuffer(device, request, buffer);
}
