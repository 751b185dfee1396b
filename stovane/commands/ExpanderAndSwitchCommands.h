#pragma once

#include "commands/ScsiCommand.h"

#include <array>
#include <cstdint>

// Vendor buffers of SAS expanders and storage-system switches. The reply buffers belong to the
// caller.

// Buffer 0xD0 of an expander, 24 bytes; the revision word (bytes 20-23) is in host order after
// a good reply.
class ReadExpanderAsicRevision : public ScsiCommand {
public:
    static constexpr std::uint32_t DATA_LENGTH = 24;

    explicit ReadExpanderAsicRevision(void* reply) : m_reply(static_cast<std::uint8_t*>(reply)) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    std::uint8_t* m_reply;
};

// The 352-byte switch configuration record; its 16-bit fields at bytes 2-3 and 16-17 are in
// host order after a good reply.
class ReadSwitchConfiguration : public ScsiCommand {
public:
    static constexpr std::uint32_t DATA_LENGTH = 352;

    explicit ReadSwitchConfiguration(void* reply) : m_reply(static_cast<std::uint8_t*>(reply)) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    std::uint8_t* m_reply;
};

// Writes a switch configuration record (copied at construction; its two 16-bit fields go in
// wire order, the other bytes as stored), then waits for the switch to become ready again;
// the wait's outcome is not reported. The stored record stays in host order, so the object
// may be sent again.
class WriteSwitchConfiguration : public ScsiCommand {
public:
    static constexpr std::uint32_t DATA_LENGTH = 352;
    static constexpr std::uint32_t MAX_POLLS = 120;
    static constexpr std::uint32_t PAUSE_MILLISECONDS = 2000;

    explicit WriteSwitchConfiguration(const void* record);

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    std::array<std::uint8_t, DATA_LENGTH> m_record;
};
