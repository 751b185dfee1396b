#pragma once

#include "commands/CommandSendSettings.h"
#include "commands/SCSIStatus.h"
#include "transport/SCSIDevice.h"
#include "transport/ScsiRequest.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The base of every SCSI command. A subclass builds the CDB and names the data buffer in its
// sendRequest; execute sends it once and records the outcome in the status part. The base
// never resends and converts nothing: a subclass converts its reply itself, after a good send.
class ScsiCommand : public SCSIStatus, public CommandSendSettings {
public:
    ScsiCommand() = default;
    ~ScsiCommand() override = default;


    // Sends the command and records the outcome of its last send. A null device is a failed
    // send with a clean status record.
    bool execute(SCSIDevice* device);
    // The bytes the reply of the last send brought, as the library counts them (the length asked
    // on the paths that do not count them); 0 when nothing was sent.
    std::uint32_t transferred() const { return m_transferred; }

protected:
    // Fills the CDB, direction and data of the request and sends it; true when every send
    // succeeded with SCSI status 0 and the reply was taken over.
    virtual bool sendRequest(SCSIDevice* device, ScsiRequest& request) = 0;

    // One send of the CDB with the given data; true when the device carried it and answered
    // with SCSI status 0. The sense buffer is offered whole again on every send, so a command
    // that sends several times through one request still receives the sense of each.
    static bool sendCommand(SCSIDevice* device, ScsiRequest& request, std::span<const std::uint8_t> cdb,
                            std::uint32_t direction, void* data, std::uint32_t dataLength);
    static bool sendCommand(SCSIDevice* device, ScsiRequest& request, std::span<const std::uint8_t> cdb,
                            std::uint32_t direction)
    {
        return sendCommand(device, request, cdb, direction, nullptr, 0);
    }

private:
    std::uint32_t m_transferred = 0;
};

// A zero-filled CDB of N bytes, kept in the frame of the sending function.
template <std::size_t N>
using Cdb = std::array<std::uint8_t, N>;
