#pragma once

#include "commands/ScsiCommand.h"

#include <cstdint>

// Capacity and block reads. The buffers belong to the caller.

// READ CAPACITY(10) into an 8-byte buffer, left as { last logical block address u32, block
// length u32 } in host order after a good reply.
class SCSIReadCapacity10 : public ScsiCommand {
public:
    static constexpr std::uint32_t DATA_LENGTH = 8;

    SCSIReadCapacity10(std::uint32_t blockAddress, void* reply) : m_blockAddress(blockAddress), m_reply(reply) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    std::uint32_t m_blockAddress;
    void* m_reply;
};

// READ CAPACITY(16) into a 32-byte buffer, left as { last logical block address u64, block
// length u32, the other 20 reply bytes unchanged } after a good reply.
class SCSIReadCapacity16 : public ScsiCommand {
public:
    static constexpr std::uint32_t DATA_LENGTH = 32;

    SCSIReadCapacity16(std::uint64_t blockAddress, void* reply) : m_blockAddress(blockAddress), m_reply(reply) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    std::uint64_t m_blockAddress;
    void* m_reply;
};

// READ(10) of the whole 512-byte blocks of the byte count (the block count is 16 bits wide);
// the full byte count is offered for the transfer.
class SCSIRead10 : public ScsiCommand {
public:
    SCSIRead10(std::uint32_t blockAddress, void* data, std::uint32_t byteCount)
        : m_blockAddress(blockAddress), m_data(data), m_byteCount(byteCount)
    {
    }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    std::uint32_t m_blockAddress;
    void* m_data;
    std::uint32_t m_byteCount;
};

// READ(16), otherwise as READ(10) with a 32-bit block count.
class SCSIRead16 : public ScsiCommand {
public:
    SCSIRead16(std::uint64_t blockAddress, void* data, std::uint32_t byteCount)
        : m_blockAddress(blockAddress), m_data(data), m_byteCount(byteCount)
    {
    }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    std::uint64_t m_blockAddress;
    void* m_data;
    std::uint32_t m_byteCount;
};
