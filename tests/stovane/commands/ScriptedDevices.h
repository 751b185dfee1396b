#pragma once

#include "transport/IMDevice.h"
#include "transport/SCSIDevice.h"
#include "transport/TOLKDevice.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace TestSupport {

// One prepared answer of a scripted device.
struct ScriptedReply {
    // Non-zero: the transport fails; only this reaches the request and the send returns false.
    std::uint32_t lowLevelStatus = 0;
    std::uint16_t commandStatus = 0;
    std::uint8_t scsiStatus = 0;
    // Copied into the request's sense buffer; the returned sense length is its size.
    std::vector<std::uint8_t> sense;
    // Copied into the data buffer (at most the data length) of a read.
    std::vector<std::uint8_t> data;
    // Overrides the send result, which is otherwise "carried and SCSI status 0".
    std::optional<bool> result;

    // CHECK CONDITION with fixed-format sense data of the given key, ASC and ASCQ.
    static ScriptedReply checkCondition(std::uint8_t senseKey, std::uint8_t asc, std::uint8_t ascq = 0)
    {
        ScriptedReply reply;
        reply.scsiStatus = 2;
        reply.sense.assign(18, 0);
        reply.sense[0] = 0x70;
        reply.sense[2] = senseKey;
        reply.sense[12] = asc;
        reply.sense[13] = ascq;
        return reply;
    }

    static ScriptedReply withData(std::vector<std::uint8_t> bytes)
    {
        ScriptedReply reply;
        reply.data = std::move(bytes);
        return reply;
    }

    // The same reply with the command status, such as the data underrun (2) of a reply the
    // device ended early.
    ScriptedReply withCommandStatus(std::uint16_t status) const
    {
        ScriptedReply reply = *this;
        reply.commandStatus = status;
        return reply;
    }

    static ScriptedReply transportFailure(std::uint32_t status)
    {
        ScriptedReply reply;
        reply.lowLevelStatus = status;
        return reply;
    }
};

// The answers of a scripted device, in order; the last one repeats once the script runs out
// (an empty script answers good status and no data).
class ReplyScript {
public:
    void add(ScriptedReply reply) { m_replies.push_back(std::move(reply)); }

    const ScriptedReply& next()
    {
        static const ScriptedReply good;
        if (m_replies.empty())
            return good;
        const ScriptedReply& reply = m_replies[std::min(m_next, m_replies.size() - 1)];
        ++m_next;
        return reply;
    }

private:
    std::vector<ScriptedReply> m_replies;
    std::size_t m_next = 0;
};

// Answers a request from the reply: statuses, sense bytes and read data.
template <class Request>
bool answerRequest(const ScriptedReply& reply, Request& request, bool readsData)
{
    if (reply.lowLevelStatus != 0) {
        request.lowLevelStatus = reply.lowLevelStatus;
        return reply.result.value_or(false);
    }
    request.commandStatus = reply.commandStatus;
    request.scsiStatus = reply.scsiStatus;
    if constexpr (requires { request.senseBuffer; }) {
        const std::uint32_t senseBytes =
            std::min<std::uint32_t>(static_cast<std::uint32_t>(reply.sense.size()), request.senseLength);
        if (senseBytes != 0)
            std::memcpy(request.senseBuffer, reply.sense.data(), senseBytes);
        request.senseLength = senseBytes;
    }
    if (readsData && request.dataBuffer != nullptr) {
        const std::size_t bytes = std::min<std::size_t>(reply.data.size(), request.dataLength);
        if (bytes != 0)
            std::memcpy(request.dataBuffer, reply.data.data(), bytes);
    }
    return reply.result.value_or(reply.scsiStatus == 0);
}

// The bytes of the data buffer at send time (what a write carries, or what a read offered).
template <class Request>
std::vector<std::uint8_t> bufferBytes(const Request& request)
{
    if (request.dataBuffer == nullptr)
        return {};
    return std::vector<std::uint8_t>(request.dataBuffer, request.dataBuffer + request.dataLength);
}

// A controller that records every controller command sent to it and answers from a script.
// Its transfer-size memory works as a real controller's does.
class ScriptedTOLKDevice : public TOLKDevice {
public:
    struct Sent {
        TolkRequest request; // as it arrived; its pointers are only valid during the send
        std::vector<std::uint8_t> data;
    };

    std::uint8_t getControllerLocation() override { return addressByte; }
    std::uint16_t getMaxLogicalDrives() override { return logicalDriveLimit; }
    std::uint16_t getMaxPhysicalDrives() override { return physicalDriveLimit; }

    bool sendRequest(TolkRequest& request) override
    {
        sent.push_back({request, bufferBytes(request)});
        return answerRequest(script.next(), request, request.direction == TolkRequest::DIRECTION_FROM_CONTROLLER);
    }

    std::uint32_t getTransferSize(const std::uint8_t& opcode) override
    {
        auto found = transferSizes.find(opcode);
        return found == transferSizes.end() ? 0 : found->second;
    }
    void setTransferSize(const std::uint8_t& opcode, const std::uint32_t& size) override { transferSizes[opcode] = size; }

    std::uint8_t addressByte = 0;
    std::uint16_t logicalDriveLimit = 32;
    std::uint16_t physicalDriveLimit = 128;
    ReplyScript script;
    std::vector<Sent> sent;
    std::map<std::uint8_t, std::uint32_t> transferSizes;
};

// A SCSI device that records every command sent to it and answers from a script.
class ScriptedSCSIDevice : public SCSIDevice {
public:
    struct Sent {
        ScsiRequest request; // as it arrived; its pointers are only valid during the send
        std::vector<std::uint8_t> cdb;
        std::vector<std::uint8_t> data;
    };

    bool sendRequest(ScsiRequest& request) override
    {
        std::vector<std::uint8_t> cdb;
        if (request.cdb != nullptr)
            cdb.assign(request.cdb, request.cdb + request.cdbLength);
        sent.push_back({request, std::move(cdb), bufferBytes(request)});
        const bool readsData = request.direction == ScsiRequest::DIRECTION_FROM_DEVICE ||
                               request.direction == ScsiRequest::DIRECTION_FROM_DEVICE_ALTERNATE;
        return answerRequest(script.next(), request, readsData);
    }
    std::uint32_t getMaxTransferLength() override { return maxTransferLength; }
    bool rescan() override
    {
        ++rescans;
        return rescanResult;
    }

    std::uint32_t maxTransferLength = 0;
    bool rescanResult = true;
    int rescans = 0;
    ReplyScript script;
    std::vector<Sent> sent;
};

// A drive behind the information manager that records every request and answers from a script.
class ScriptedIMDevice : public IMDevice {
public:
    struct Sent {
        IMRequest request; // as it arrived; its pointers are only valid during the send
        std::vector<std::uint8_t> data;
    };

    bool sendRequest(IMRequest& request) override
    {
        sent.push_back({request, bufferBytes(request)});
        return answerRequest(script.next(), request, request.direction == IMRequest::DIRECTION_FROM_DEVICE);
    }

    ReplyScript script;
    std::vector<Sent> sent;
};

} // namespace TestSupport
