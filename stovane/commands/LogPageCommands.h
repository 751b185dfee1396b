#pragma once

#include "commands/ScsiCommand.h"

#include <cstdint>

// LOG SENSE reads of the supported-pages list and the wear pages, and LOG SELECT. Where the
// allocation length in the CDB differs from the data length, the data length bounds the
// transfer.

// The list of supported log pages, as bits set in the caller's 32-byte bitmap (bit p of byte
// p / 8, least significant first). Bits are only set; the caller clears the bitmap. The bits
// of whatever arrived are set also after a failed send.
class ReadSupportedLogPages : public ScsiCommand {
public:
    static constexpr std::uint32_t DATA_LENGTH = 260;
    static constexpr std::uint32_t BITMAP_SIZE = 32;

    explicit ReadSupportedLogPages(std::uint8_t* bitmap) : m_bitmap(bitmap) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    std::uint8_t* m_bitmap;
};

// Cumulative values of log page 0x36, at most 260 bytes.
class ReadWLLPage : public ScsiCommand {
public:
    static constexpr std::uint32_t DATA_LENGTH = 260;

    explicit ReadWLLPage(void* reply) : m_reply(reply) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    void* m_reply;
};

// Cumulative values of log page 0x2F from parameter 0, 16 bytes.
class ReadWLLReravPageParam0 : public ScsiCommand {
public:
    static constexpr std::uint32_t DATA_LENGTH = 16;

    explicit ReadWLLReravPageParam0(void* reply) : m_reply(reply) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    void* m_reply;
};

// Cumulative values of log page 0x2F from parameter 4, at most 12 bytes.
class ReadWLLReravPageParam4 : public ScsiCommand {
public:
    static constexpr std::uint32_t DATA_LENGTH = 12;

    explicit ReadWLLReravPageParam4(void* reply) : m_reply(reply) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    void* m_reply;
};

// LOG SELECT. The parameter list length goes into the CDB only when page code and subpage
// are both 0; the buffer is offered in every case.
class SCSILogSelect : public ScsiCommand {
public:
    SCSILogSelect(void* parameters, std::uint32_t length, std::uint8_t pageCode, std::uint8_t subpage,
                  std::uint8_t parameterCodeReset, std::uint8_t saveParameters, std::uint8_t pageControl)
        : m_parameters(parameters), m_length(length), m_pageCode(pageCode), m_subpage(subpage),
          m_parameterCodeReset(parameterCodeReset), m_saveParameters(saveParameters), m_pageControl(pageControl)
    {
    }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    void* m_parameters;
    std::uint32_t m_length;
    std::uint8_t m_pageCode;
    std::uint8_t m_subpage;
    std::uint8_t m_parameterCodeReset;
    std::uint8_t m_saveParameters;
    std::uint8_t m_pageControl;
};
