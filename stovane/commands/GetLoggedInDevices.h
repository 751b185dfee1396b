#pragma once

#include "commands/TolkCommand.h"
#include "commands/TolkTransfer.h"

#include <cstdint>

// Reads the devices logged in to the controller: an 8-byte header whose first four bytes
// (big-endian) count the 16-byte entries that follow. The header is read first, then the
// whole list.
class GetLoggedInDevices : public TolkCommand {
public:
    static constexpr std::uint8_t OPCODE = 0xD8;
    static constexpr std::uint32_t HEADER_SIZE = 8;
    static constexpr std::uint32_t ENTRY_SIZE = 16;
    // The most entries a reply is believed to announce.
    static constexpr std::uint32_t MAX_ENTRIES = (MAX_TOLK_TRANSFER_SIZE - HEADER_SIZE) / ENTRY_SIZE;

    GetLoggedInDevices();

    void setAddressWord(std::uint32_t word) { m_addressWord = word; }
    CommandBuffer& buffer() { return m_buffer; }
    std::uint8_t* data() { return m_buffer.data(); }
    std::uint32_t size() const { return static_cast<std::uint32_t>(m_buffer.size()); }

protected:
    bool sendRequest(TOLKDevice& device, TolkRequest& request) override;

private:
    std::uint32_t m_addressWord = 0;
    CommandBuffer m_buffer;
};
