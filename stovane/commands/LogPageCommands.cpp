#include "commands/LogPageCommands.h"

#include "commands/BigEndianFields.h"
#include "payload_layouts/ScsiOperationCodes.h"

#include <array>

namespace {

// Page control 1 (cumulative values) in bits 7-6 of CDB byte 2, the page code below.
constexpr std::uint8_t SUPPORTED_PAGES = 0x00;
constexpr std::uint8_t CUMULATIVE_WLL_PAGE = 0x76;
constexpr std::uint8_t CUMULATIVE_WLL_RERAV_PAGE = 0x6F;

constexpr std::uint16_t SUPPORTED_PAGES_ALLOCATION = 0x0100;
constexpr std::uint16_t WLL_PAGE_ALLOCATION = 0x1000;
constexpr std::uint16_t RERAV_PARAM0_ALLOCATION = 0x0010;
constexpr std::uint16_t RERAV_PARAM4_ALLOCATION = 0x0100;
constexpr std::uint16_t RERAV_PARAM4_POINTER = 0x0004;

constexpr std::size_t SUPPORTED_PAGES_COUNT_OFFSET = 3;
constexpr std::size_t SUPPORTED_PAGES_LIST_OFFSET = 4;

Cdb<10> logSenseCdb(std::uint8_t pageByte, std::uint16_t parameterPointer, std::uint16_t allocationLength)
{
    Cdb<10> cdb{ScsiOperationCode::LOG_SENSE, 0, pageByte};
    storeBigEndian16(&cdb[5], parameterPointer);
    storeBigEndian16(&cdb[7], allocationLength);
    return cdb;
}

} // namespace

bool ReadSupportedLogPages::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    std::array<std::uint8_t, DATA_LENGTH> reply{};
    const auto cdb = logSenseCdb(SUPPORTED_PAGES, 0, SUPPORTED_PAGES_ALLOCATION);
    const bool sent = sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, reply.data(), DATA_LENGTH);
    const std::uint8_t count = reply[SUPPORTED_PAGES_COUNT_OFFSET];
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t page = reply[SUPPORTED_PAGES_LIST_OFFSET + i];
        m_bitmap[page / 8] = static_cast<std::uint8_t>(m_bitmap[page / 8] | (1u << (page % 8)));
    }
    return sent;
}

bool ReadWLLPage::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto cdb = logSenseCdb(CUMULATIVE_WLL_PAGE, 0, WLL_PAGE_ALLOCATION);
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_reply, DATA_LENGTH);
}

bool ReadWLLReravPageParam0::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto cdb = logSenseCdb(CUMULATIVE_WLL_RERAV_PAGE, 0, RERAV_PARAM0_ALLOCATION);
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_reply, DATA_LENGTH);
}

bool ReadWLLReravPageParam4::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto cdb = logSenseCdb(CUMULATIVE_WLL_RERAV_PAGE, RERAV_PARAM4_POINTER, RERAV_PARAM4_ALLOCATION);
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_reply, DATA_LENGTH);
}

bool SCSILogSelect::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto flags = static_cast<std::uint8_t>(((m_parameterCodeReset & 1) << 1) | (m_saveParameters & 1));
    const auto pageByte = static_cast<std::uint8_t>(((m_pageControl & 0x03) << 6) | (m_pageCode & 0x3F));
    Cdb<10> cdb{ScsiOperationCode::LOG_SELECT, flags, pageByte, m_subpage};
    if (m_pageCode == 0 && m_subpage == 0)
        storeBigEndian16(&cdb[7], static_cast<std::uint16_t>(m_length));
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_TO_DEVICE, m_parameters, m_length);
}
