#pragma once

#include "commands/PayloadByteOrder.h"
#include "commands/TolkCommand.h"
#include "commands/TolkTransfer.h"

#include <cstdint>

// A controller command of trait T addressed to the controller, or to a physical drive through
// its address word. The direction is fixed by the subclass.
template <class T>
class ControllerCommand : public TolkCommand {
public:
    using Trait = T;

    void setAddressWord(std::uint32_t word) { m_addressWord = word; }
    std::uint32_t getAddressWord() const { return m_addressWord; }
    void setIndexByte(std::uint8_t index) { m_indexByte = index; }
    void setBlockCount(std::uint32_t count) { m_blockCount = count; }

    CommandBuffer& buffer() { return m_buffer; }
    std::uint8_t* data() { return m_buffer.data(); }
    std::uint32_t size() const { return static_cast<std::uint32_t>(m_buffer.size()); }

protected:
    ControllerCommand(std::uint32_t direction, std::uint32_t bufferSize)
        : m_buffer(bufferSize, 0)
        , m_direction(direction)
    {
    }

    // The unit byte of the request: 0, or 1 for the SSD-cache commands.
    virtual std::uint8_t unitByte() const { return 0; }
    // Called before the request is set up.
    virtual void prepareAddress(TOLKDevice&) {}

    bool sendRequest(TOLKDevice& device, TolkRequest& request) override
    {
        prepareAddress(device);
        request.opcode = T::OPCODE;
        request.addressWord = m_addressWord;
        request.indexByte = m_indexByte;
        request.unitByte = unitByte();
        request.blockCount = m_blockCount;
        request.direction = m_direction;
        request.dataBuffer = nullptr;
        request.dataLength = 0;
        if (m_direction == TolkRequest::DIRECTION_FROM_CONTROLLER)
            return sendSenseRequest(device, request, m_buffer,
                                    {T::OPCODE, T::DEFAULT_SIZE, T::HAS_SIZE_FIELD, T::SIZE_FIELD, true, false});
        if (m_direction == TolkRequest::DIRECTION_TO_CONTROLLER)
            attachBuffer(request, m_buffer);
        return device.sendRequest(request);
    }

    void convert(bool toController) { T::convertPayload(m_buffer.data(), size(), toController); }

private:
    std::uint32_t m_addressWord = 0;
    std::uint8_t m_indexByte = 0;
    CommandBuffer m_buffer;
    std::uint32_t m_direction;
    std::uint32_t m_blockCount = 0;
};

// Reads a reply from the controller; the reply is put into host order after the last send.
template <class T>
class SenseControllerCommand : public ControllerCommand<T> {
public:
    explicit SenseControllerCommand(std::uint32_t bufferSize = T::DEFAULT_SIZE)
        : ControllerCommand<T>(TolkRequest::DIRECTION_FROM_CONTROLLER, bufferSize)
    {
    }

protected:
    void unmarshalPayload() override { this->convert(false); }
};

// Sends a payload to the controller; the payload is put into controller order before the
// first send.
template <class T>
class SetControllerCommand : public ControllerCommand<T> {
public:
    explicit SetControllerCommand(std::uint32_t bufferSize = T::DEFAULT_SIZE)
        : ControllerCommand<T>(TolkRequest::DIRECTION_TO_CONTROLLER, bufferSize)
    {
    }

protected:
    void marshalPayload() override { this->convert(true); }
};

// A command without data.
template <class T>
class NoTransferControllerCommand : public ControllerCommand<T> {
public:
    NoTransferControllerCommand()
        : ControllerCommand<T>(TolkRequest::DIRECTION_NONE, 0)
    {
    }

protected:
    void marshalPayload() override {}
};

// Addressing of a physical drive: the low byte of the 16-bit drive index goes into the most
// significant byte of the address word, its high byte into the index byte. With
// ReverseForAddressByte, a device whose address byte is non-zero gets the address word with
// its four bytes reversed, once per command object.
template <class Base, bool ReverseForAddressByte>
class PhysicalDriveAddressing : public Base {
public:
    using Base::Base;

    void setPhysicalDriveIndex(std::uint16_t index)
    {
        this->setAddressWord(static_cast<std::uint32_t>(index & 0xFF) << 24);
        this->setIndexByte(static_cast<std::uint8_t>(index >> 8));
    }

protected:
    void prepareAddress(TOLKDevice& device) override
    {
        if (m_addressPrepared)
            return;
        m_addressPrepared = true;
        if (ReverseForAddressByte && device.getControllerLocation() != 0)
            this->setAddressWord(byteSwap32(this->getAddressWord()));
    }

private:
    bool m_addressPrepared = false;
};

template <class T, bool ReverseForAddressByte>
class SensePhysicalDriveCommand : public PhysicalDriveAddressing<SenseControllerCommand<T>, ReverseForAddressByte> {
public:
    using PhysicalDriveAddressing<SenseControllerCommand<T>, ReverseForAddressByte>::PhysicalDriveAddressing;
};

template <class T, bool ReverseForAddressByte>
class SetPhysicalDriveCommand : public PhysicalDriveAddressing<SetControllerCommand<T>, ReverseForAddressByte> {
public:
    using PhysicalDriveAddressing<SetControllerCommand<T>, ReverseForAddressByte>::PhysicalDriveAddressing;
};
