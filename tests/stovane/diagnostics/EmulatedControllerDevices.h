#pragma once

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineStore.h"
#include "support/TempDirectory.h"
#include "transport/SCSIDevice.h"
#include "transport/TOLKDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace TestSupport {

// A machine file in a scratch folder and the emulated array controllers over it, reached in
// this process without the host's driver nodes.
class EmulatedMachine {
public:
    explicit EmulatedMachine(const std::string& machineJson)
        : m_folder("emulated"), m_store(m_folder.file("machine.json"))
    {
        std::ofstream(m_folder.file("machine.json")) << machineJson;
        std::string message;
        EXPECT_TRUE(m_store.load(message)) << message;
    }

    Simulator::MachineStore& store() { return m_store; }

private:
    TempDirectory m_folder;
    Simulator::MachineStore m_store;
};

// Carries one request to the controller as its driver would and fills in the outcome: the
// command status, the SCSI status and the sense bytes. True when the controller answered with
// SCSI status 0.
template <class Request>
bool carryToController(Simulator::MachineStore& store, unsigned index, Simulator::ControllerRequest& sent,
                       Request& request)
{
    Simulator::MachineStore::CheckOnce scope(store);
    Simulator::ArrayControllerEmulator emulator(store, index);
    bool timedOut = false;
    const Simulator::CommandOutcome outcome = emulator.execute(sent, timedOut);
    if (timedOut) {
        request.lowLevelStatus = 0x80000005;
        return false;
    }
    request.commandStatus = outcome.commandStatus;
    request.scsiStatus = outcome.scsiStatus;
    const std::uint32_t senseBytes = std::min<std::uint32_t>(static_cast<std::uint32_t>(outcome.sense.size()), request.senseLength);
    if (senseBytes != 0)
        std::memcpy(request.senseBuffer, outcome.sense.data(), senseBytes);
    request.senseLength = senseBytes;
    return outcome.scsiStatus == 0;
}

// The legacy-command face of the emulated controller at that index: a controller command is
// CDB 0x26 (from the controller) or 0x27 (to it) with the opcode in byte 6, the unit in bytes
// 1 and 9, the address in bytes 2-5 and the transfer length in bytes 7-8.
class EmulatedTOLKDevice : public TOLKDevice {
public:
    EmulatedTOLKDevice(Simulator::MachineStore& store, unsigned index) : m_store(store), m_index(index) {}

    std::uint8_t getControllerLocation() override { return 0; }
    std::uint16_t getMaxLogicalDrives() override { return 32; }
    std::uint16_t getMaxPhysicalDrives() override { return 128; }

    bool sendRequest(TolkRequest& request) override
    {
        const bool toController = request.direction == TolkRequest::DIRECTION_TO_CONTROLLER;
        const std::uint32_t address = request.addressWord;
        const auto length = static_cast<std::uint16_t>(request.dataLength);
        std::uint8_t cdb[10] = {static_cast<std::uint8_t>(toController ? 0x27 : 0x26), request.unitByte,
                                static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16),
                                static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address),
                                request.opcode, static_cast<std::uint8_t>(length >> 8),
                                static_cast<std::uint8_t>(length), request.indexByte};
        Simulator::ControllerRequest sent;
        sent.cdb = cdb;
        sent.cdbLength = sizeof cdb;
        sent.data = request.dataBuffer;
        sent.length = request.dataLength;
        sent.toDevice = toController;
        ++sends;
        return carryToController(m_store, m_index, sent, request);
    }

    std::uint32_t getTransferSize(const std::uint8_t& opcode) override
    {
        const auto found = m_sizes.find(opcode);
        return found == m_sizes.end() ? 0 : found->second;
    }
    void setTransferSize(const std::uint8_t& opcode, const std::uint32_t& size) override { m_sizes[opcode] = size; }

    int sends = 0;

private:
    Simulator::MachineStore& m_store;
    unsigned m_index;
    std::map<std::uint8_t, std::uint32_t> m_sizes;
};

// The SCSI face of one device behind the emulated controller, by its 8-byte LUN address (all
// zeros: the controller itself).
class EmulatedSCSIDevice : public SCSIDevice {
public:
    EmulatedSCSIDevice(Simulator::MachineStore& store, unsigned index, const std::uint8_t (&lun)[8])
        : m_store(store), m_index(index)
    {
        std::memcpy(m_lun, lun, sizeof m_lun);
    }

    bool sendRequest(ScsiRequest& request) override
    {
        Simulator::ControllerRequest sent;
        std::memcpy(sent.lun, m_lun, sizeof m_lun);
        sent.cdb = request.cdb;
        sent.cdbLength = request.cdbLength;
        sent.data = request.dataBuffer;
        sent.length = request.dataLength;
        sent.toDevice = request.direction == ScsiRequest::DIRECTION_TO_DEVICE;
        sent.legacyMarker = false;
        return carryToController(m_store, m_index, sent, request);
    }
    std::uint32_t getMaxTransferLength() override { return 0; }
    bool rescan() override { return true; }

private:
    Simulator::MachineStore& m_store;
    unsigned m_index;
    std::uint8_t m_lun[8];
};

// The LUN address of the physical drive at that place in its controller's list (under 16).
inline void physicalDriveLun(std::uint8_t (&lun)[8], unsigned index)
{
    std::memset(lun, 0, sizeof lun);
    lun[3] = 0xC0;
    lun[6] = static_cast<std::uint8_t>(index);
    lun[7] = 1;
}

} // namespace TestSupport
