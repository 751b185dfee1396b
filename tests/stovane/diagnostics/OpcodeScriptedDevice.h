#pragma once

#include "tests/stovane/commands/ScriptedDevices.h"

#include <cstdint>
#include <map>

namespace TestSupport {

// A controller that answers each opcode with its own scripted reply (good status and no data
// for an opcode without one) and records every request, as ScriptedTOLKDevice does.
class OpcodeScriptedDevice : public ScriptedTOLKDevice {
public:
    bool sendRequest(TolkRequest& request) override
    {
        sent.push_back({request, bufferBytes(request)});
        const auto found = replies.find(request.opcode);
        static const ScriptedReply good;
        return answerRequest(found == replies.end() ? good : found->second, request,
                             request.direction == TolkRequest::DIRECTION_FROM_CONTROLLER);
    }

    // The requests of one opcode, in the order sent.
    std::vector<const Sent*> sentWith(std::uint8_t opcode) const
    {
        std::vector<const Sent*> found;
        for (const Sent& request : sent) {
            if (request.request.opcode == opcode) {
                found.push_back(&request);
            }
        }
        return found;
    }

    std::map<std::uint8_t, ScriptedReply> replies;
};

} // namespace TestSupport
