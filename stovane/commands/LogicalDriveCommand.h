#pragma once

#include "commands/TolkCommand.h"
#include "commands/TolkTransfer.h"

#include <cstdint>

// A controller command of trait T addressed to one logical drive: the logical-drive number
// goes into the 16-bit unit field, the block number (block reads and writes) into the
// address word.
template <class T>
class LogicalDriveCommand : public TolkCommand {
public:
    using Trait = T;

    // The buffer size logical-drive commands are made with.
    static constexpr std::uint32_t DEFAULT_BUFFER_SIZE = 512;
    // The request's unit field holds 16 bits: a larger number names no logical drive.
    static constexpr std::uint32_t MAX_LOGICAL_DRIVE_NUMBER = 0xFFFF;

    void setBlockNumber(std::uint32_t block) { m_blockNumber = block; }
    void setLogicalDriveNumber(std::uint32_t number) { m_logicalDriveNumber = number; }
    void setBlockCount(std::uint32_t count) { m_blockCount = count; }

    CommandBuffer& buffer() { return m_buffer; }
    std::uint8_t* data() { return m_buffer.data(); }
    std::uint32_t size() const { return static_cast<std::uint32_t>(m_buffer.size()); }

protected:
    LogicalDriveCommand(std::uint32_t direction, std::uint32_t bufferSize)
        : m_buffer(bufferSize, 0)
        , m_direction(direction)
    {
    }

    // A number the unit field cannot hold is refused without a send, so that the command
    // never reaches the logical drive whose number is its low 16 bits.
    bool sendRequest(TOLKDevice& device, TolkRequest& request) override
    {
        if (m_logicalDriveNumber > MAX_LOGICAL_DRIVE_NUMBER)
            return false;
        request.opcode = T::OPCODE;
        request.addressWord = m_blockNumber;
        request.setUnitField(static_cast<std::uint16_t>(m_logicalDriveNumber));
        request.blockCount = m_blockCount;
        request.direction = m_direction;
        request.dataBuffer = nullptr;
        request.dataLength = 0;
        if (m_direction == TolkRequest::DIRECTION_FROM_CONTROLLER)
            return sendSenseRequest(device, request, m_buffer,
                                    {T::OPCODE, T::DEFAULT_SIZE, T::HAS_SIZE_FIELD, T::SIZE_FIELD,
                                     isBigController(device), true});
        if (m_direction == TolkRequest::DIRECTION_TO_CONTROLLER)
            attachBuffer(request, m_buffer);
        return device.sendRequest(request);
    }

    void convert(bool toController) { T::convertPayload(m_buffer.data(), size(), toController); }

private:
    static bool isBigController(TOLKDevice& device)
    {
        return device.getMaxLogicalDrives() > TOLKDevice::LOGICAL_DRIVE_THRESHOLD ||
               device.getMaxPhysicalDrives() > TOLKDevice::PHYSICAL_DRIVE_THRESHOLD;
    }

    std::uint32_t m_blockNumber = 0;
    std::uint32_t m_logicalDriveNumber = 0;
    std::uint32_t m_blockCount = 0;
    CommandBuffer m_buffer;
    std::uint32_t m_direction;
};

template <class T>
class SenseLogicalDriveCommand : public LogicalDriveCommand<T> {
public:
    explicit SenseLogicalDriveCommand(std::uint32_t bufferSize = LogicalDriveCommand<T>::DEFAULT_BUFFER_SIZE)
        : LogicalDriveCommand<T>(TolkRequest::DIRECTION_FROM_CONTROLLER, bufferSize)
    {
    }

protected:
    void unmarshalPayload() override { this->convert(false); }
};

template <class T>
class SetLogicalDriveCommand : public LogicalDriveCommand<T> {
public:
    explicit SetLogicalDriveCommand(std::uint32_t bufferSize = LogicalDriveCommand<T>::DEFAULT_BUFFER_SIZE)
        : LogicalDriveCommand<T>(TolkRequest::DIRECTION_TO_CONTROLLER, bufferSize)
    {
    }

protected:
    void marshalPayload() override { this->convert(true); }
};

template <class T>
class NoTransferLogicalDriveCommand : public LogicalDriveCommand<T> {
public:
    NoTransferLogicalDriveCommand()
        : LogicalDriveCommand<T>(TolkRequest::DIRECTION_NONE, 0)
    {
    }

protected:
    void marshalPayload() override {}
};
