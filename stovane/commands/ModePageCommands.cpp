#include "commands/ModePageCommands.h"

#include "commands/BigEndianFields.h"
#include "payload_layouts/ScsiOperationCodes.h"

namespace {

constexpr std::uint8_t DISABLE_BLOCK_DESCRIPTORS = 0x08;
constexpr std::uint8_t PAGE_FORMAT_BIT = 0x10;
constexpr std::uint8_t SAVE_PAGES_BIT = 0x01;

} // namespace

bool SCSIModeSense::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    Cdb<10> cdb{ScsiOperationCode::MODE_SENSE_10, DISABLE_BLOCK_DESCRIPTORS, m_pageByte, m_subpage};
    storeBigEndian16(&cdb[7], static_cast<std::uint16_t>(m_length));
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_reply, m_length);
}

bool ModeSelect6::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    Cdb<6> cdb{ScsiOperationCode::MODE_SELECT_6, 0, 0, 0, m_length};
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_TO_DEVICE, m_parameters, m_length);
}

bool SCSIModeSelect::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto flags = static_cast<std::uint8_t>(((m_pageFormat & 1) ? PAGE_FORMAT_BIT : 0) |
                                                 ((m_savePages & 1) ? SAVE_PAGES_BIT : 0));
    Cdb<10> cdb{ScsiOperationCode::MODE_SELECT_10, flags};
    storeBigEndian16(&cdb[7], static_cast<std::uint16_t>(m_length));
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_TO_DEVICE, m_parameters, m_length);
}
