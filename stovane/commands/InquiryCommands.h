#pragma once

#include "commands/ScsiCommand.h"

#include <cstdint>

// INQUIRY in its standard and vital-product-data forms. The reply buffers belong to the
// caller and must hold at least the data length.

// The standard inquiry data, 95 bytes.
class ReportStandardInquiry : public ScsiCommand {
public:
    static constexpr std::uint32_t DATA_LENGTH = 95;

    explicit ReportStandardInquiry(void* reply) : m_reply(reply) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    void* m_reply;
};

// The standard inquiry data of the given length; the CDB carries its low byte.
class SCSIIdentify : public ScsiCommand {
public:
    SCSIIdentify(void* reply, std::uint32_t length) : m_reply(reply), m_length(length) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    void* m_reply;
    std::uint32_t m_length;
};

// The unit serial number page (0x80), 255 bytes.
class VPDPage80 : public ScsiCommand {
public:
    static constexpr std::uint32_t DATA_LENGTH = 255;

    explicit VPDPage80(void* reply) : m_reply(reply) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    void* m_reply;
};

// Any vital-product-data page of the given length; the CDB carries its low byte.
class SCSIReadVPDPage : public ScsiCommand {
public:
    SCSIReadVPDPage(void* reply, std::uint32_t length, std::uint8_t pageCode)
        : m_reply(reply), m_length(length), m_pageCode(pageCode)
    {
    }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    void* m_reply;
    std::uint32_t m_length;
    std::uint8_t m_pageCode;
};

// The volume identifier of a logical drive, taken from the device identification page
// (0x83): the NAA designator of type 6 and the 4-byte vendor-specific designator. The send
// counts as good only when the record then holds a non-zero identifier.
class VolumeIdentification : public ScsiCommand {
public:
    static constexpr std::uint32_t DATA_LENGTH = 157;

    struct Result {
        std::uint8_t identifier[16];
        std::uint8_t vendorDesignator[4];
    };
    static_assert(sizeof(Result) == 20);

    explicit VolumeIdentification(Result* result) : m_result(result) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    void takeDesignators(const std::uint8_t* reply);

    Result* m_result;
};
