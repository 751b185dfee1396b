#pragma once

#include "commands/CommandSendSettings.h"
#include "commands/SCSIStatus.h"
#include "transport/TOLKDevice.h"
#include "transport/TolkRequest.h"

#include <cstdint>

// The base of every controller command of the legacy command set. execute sends the command
// through a controller's TOLKDevice face, resends while the controller reports a transient
// condition, converts the payload around the sends and leaves the outcome in the status part.
class TolkCommand : public SCSIStatus, public CommandSendSettings {
public:
    static constexpr std::uint8_t DEFAULT_RETRY_COUNT = 60;
    static constexpr std::uint32_t RETRY_PAUSE_MILLISECONDS = 2000;

    TolkCommand() = default;

    // 0 sends the command once whatever the controller answers.
    void setRetryCount(const std::uint8_t& count) { m_retryCount = count; }

    // Sends the command; true when the controller carried it out. A null device fails.
    bool execute(TOLKDevice* device);

protected:
    // Converts a payload to controller layout; called once before the first send.
    virtual void marshalPayload() {}
    // Fills the opcode, addressing and data of the request and hands it to the device.
    virtual bool sendRequest(TOLKDevice& device, TolkRequest& request) = 0;
    // Converts a reply to host layout; called once after the last send, whatever its outcome.
    virtual void unmarshalPayload() {}

private:
    void sendWithRetries(TOLKDevice& device, TolkRequest& request, bool& sendResult);

    std::uint8_t m_retryCount = DEFAULT_RETRY_COUNT;
};
