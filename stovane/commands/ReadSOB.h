#pragma once

#include "commands/ScsiCommand.h"

#include <cstdint>
#include <memory>

// Reads the serial output buffer of an array controller: a first read of 1024 bytes gives the
// total length (bytes 8-11), then the buffer is read whole, again and again while its total
// length keeps changing, until two reads agree. A buffer that carries the marker A5 A5 5A 5A
// in bytes 4-7 has its 32-bit words turned into host order; one without is kept as received.
class ReadSOB : public ScsiCommand {
public:
    static constexpr std::uint32_t FIRST_READ_LENGTH = 1024;
    // A total length must hold its own field and fit the 24-bit allocation length.
    static constexpr std::uint32_t MIN_TOTAL_LENGTH = 12;
    static constexpr std::uint32_t MAX_TOTAL_LENGTH = 0xFFFFFF;
    // Reads of the whole buffer before a length that never settles counts as a failure.
    static constexpr int MAX_WHOLE_READS = 8;

    ReadSOB() = default;

    // The reply of the last good send, owned by the command; null before one and after a
    // failed one. Its length is in bytes 8-11.
    std::uint8_t* getData() const { return m_data.get(); }
    // The size in bytes of that reply; 0 when there is none.
    std::uint32_t getLength() const { return m_data ? m_length : 0; }
    // Hands the reply over to the caller; the command then holds none.
    std::unique_ptr<std::uint8_t[]> takeData() { return std::move(m_data); }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    // One READ BUFFER of the given length into the zero-filled buffer.
    static bool readBuffer(SCSIDevice* device, ScsiRequest& request, std::uint8_t* buffer, std::uint32_t length);

    std::unique_ptr<std::uint8_t[]> m_data;
    std::uint32_t m_length = 0;
};
