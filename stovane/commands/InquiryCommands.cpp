#include "commands/InquiryCommands.h"

#include "commands/DeviceIdentificationPage.h"
#include "payload_layouts/ScsiOperationCodes.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::uint8_t DESIGNATOR_TYPE_VENDOR_SPECIFIC = 0;
constexpr std::uint8_t DESIGNATOR_TYPE_NAA = 3;
constexpr std::uint8_t NAA_IEEE_REGISTERED_EXTENDED = 6;

Cdb<6> inquiryCdb(std::uint8_t evpd, std::uint8_t page, std::uint8_t allocationLength)
{
    return {ScsiOperationCode::INQUIRY, evpd, page, 0, allocationLength, 0};
}

std::uint8_t lowByte(std::uint32_t value)
{
    return static_cast<std::uint8_t>(value);
}

} // namespace

bool ReportStandardInquiry::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto cdb = inquiryCdb(0, 0, DATA_LENGTH);
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_reply, DATA_LENGTH);
}

bool SCSIIdentify::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto cdb = inquiryCdb(0, 0, lowByte(m_length));
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_reply, m_length);
}

bool VPDPage80::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto cdb = inquiryCdb(InquiryPage::EVPD, InquiryPage::UNIT_SERIAL_NUMBER, DATA_LENGTH);
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_reply, DATA_LENGTH);
}

bool SCSIReadVPDPage::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto cdb = inquiryCdb(InquiryPage::EVPD, m_pageCode, lowByte(m_length));
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_reply, m_length);
}

bool VolumeIdentification::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    std::array<std::uint8_t, DATA_LENGTH> reply{};
    const auto cdb = inquiryCdb(InquiryPage::EVPD, InquiryPage::DEVICE_IDENTIFICATION, DATA_LENGTH);
    if (sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, reply.data(), DATA_LENGTH))
        takeDesignators(reply.data());
    return std::any_of(std::begin(m_result->identifier), std::end(m_result->identifier),
                       [](std::uint8_t byte) { return byte != 0; });
}

// The last qualifying descriptor of each kind wins.
void VolumeIdentification::takeDesignators(const std::uint8_t* reply)
{
    DeviceIdentificationPage::forEachDescriptor(reply, DATA_LENGTH, [this](const std::uint8_t* descriptor) {
        const std::uint8_t type = descriptor[1] & 0x0F;
        const std::uint8_t length = descriptor[3];
        const std::uint8_t* designator = descriptor + DeviceIdentificationPage::HEADER_LENGTH;
        if (type == DESIGNATOR_TYPE_NAA && length == sizeof m_result->identifier &&
            (designator[0] >> 4) == NAA_IEEE_REGISTERED_EXTENDED)
            std::memcpy(m_result->identifier, designator, sizeof m_result->identifier);
        else if (type == DESIGNATOR_TYPE_VENDOR_SPECIFIC && length == sizeof m_result->vendorDesignator)
            std::memcpy(m_result->vendorDesignator, designator, sizeof m_result->vendorDesignator);
    });
}
