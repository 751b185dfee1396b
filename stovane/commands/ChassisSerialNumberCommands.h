#pragma once

#include "commands/ScsiCommand.h"

#include <array>
#include <cstdint>
#include <span>

// The chassis serial number record of a storage enclosure, 32 bytes in the enclosure
// processor's memory.

class ReadChassisSerialNumber : public ScsiCommand {
public:
    static constexpr std::uint32_t DATA_LENGTH = 32;
    // The serial number: text from byte 2, zero bytes after it to the end of its field.
    static constexpr std::size_t SERIAL_OFFSET = 2;
    static constexpr std::size_t SERIAL_LENGTH = 24;

    explicit ReadChassisSerialNumber(void* reply) : m_reply(reply) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    void* m_reply;
};

// Writes the record (copied at construction, sent as stored), then waits for the enclosure
// processor to become ready again; the wait's outcome is not reported.
class WriteChassisSerialNumber : public ScsiCommand {
public:
    static constexpr std::uint32_t DATA_LENGTH = 32;
    static constexpr std::uint32_t MAX_POLLS = 59;
    static constexpr std::uint32_t PAUSE_MILLISECONDS = 500;

    explicit WriteChassisSerialNumber(std::span<const std::uint32_t, 8> record);

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    std::array<std::uint32_t, 8> m_record;
};
