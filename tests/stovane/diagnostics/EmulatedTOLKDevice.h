#pragma once

#include "tests/simulator/ControllerCommands.h"
#include "transport/TOLKDevice.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

inline constexpr std::uint32_t EMULATED_TRANSPORT_FAILURE = 0x80000001;

// A controller's command interface that hands each request to the emulated controller behind
// the passthrough node of the simulated machine in force, the way the block driver carries a
// legacy controller command; its limits are the test's to set.
class EmulatedTOLKDevice : public TOLKDevice {
public:
    std::uint8_t getControllerLocation() override { return 0; }
    std::uint16_t getMaxLogicalDrives() override { return logicalDriveLimit; }
    std::uint16_t getMaxPhysicalDrives() override { return physicalDriveLimit; }

    bool sendRequest(TolkRequest& request) override
    {
        const bool toController = request.direction == TolkRequest::DIRECTION_TO_CONTROLLER;
        const auto unit = static_cast<std::uint16_t>(request.unitByte | request.indexByte << 8);
        std::vector<std::uint8_t> data(request.dataBuffer, request.dataBuffer + request.dataLength);
        const Passthrough sent = sendPassthrough(legacyCdb(request.opcode, toController, unit, request.addressWord,
                                                           static_cast<std::uint16_t>(request.dataLength)),
                                                 std::move(data), toController, nullptr, node.c_str());
        if (sent.result < 0) {
            request.lowLevelStatus = EMULATED_TRANSPORT_FAILURE;
            return false;
        }
        if (!toController && !sent.data.empty()) {
            std::copy(sent.data.begin(), sent.data.end(), request.dataBuffer);
        }
        request.commandStatus = sent.commandStatus();
        request.scsiStatus = sent.scsiStatus();
        request.senseLength = 0;
        return request.scsiStatus == 0;
    }

    std::uint32_t getTransferSize(const std::uint8_t& opcode) override { return transferSizes[opcode]; }
    void setTransferSize(const std::uint8_t& opcode, const std::uint32_t& size) override
    {
        transferSizes[opcode] = size;
    }

    std::string node;
    std::uint16_t logicalDriveLimit = 32;
    std::uint16_t physicalDriveLimit = 128;
    std::map<std::uint8_t, std::uint32_t> transferSizes;
};

} // namespace TestSupport
