#include "commands/SEPSettingsCommands.h"

#include "commands/BigEndianFields.h"
#include "payload_layouts/ScsiOperationCodes.h"

namespace SEPCommand {

namespace {

constexpr std::uint8_t SETTINGS_READ_SELECTOR = 0x11;
constexpr std::uint8_t SETTINGS_WRITE_SELECTOR = 0x10;
constexpr std::uint8_t ZONING_ON = 0x02;
constexpr std::uint8_t ZONING_OFF = 0x00;

Cdb<10> settingsReadCdb(std::uint16_t length)
{
    Cdb<10> cdb{ScsiOperationCode::SEP_SETTINGS_READ};
    cdb[6] = SETTINGS_READ_SELECTOR;
    storeBigEndian16(&cdb[7], length);
    return cdb;
}

Cdb<10> settingsWriteCdb(std::uint8_t value)
{
    Cdb<10> cdb{ScsiOperationCode::SEP_SETTINGS_WRITE, 0, value};
    cdb[6] = SETTINGS_WRITE_SELECTOR;
    return cdb;
}

} // namespace

bool ReadSEPZoning::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto cdb = settingsReadCdb(DATA_LENGTH);
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_reply, DATA_LENGTH);
}

bool ReadSEPConfigurationMode::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto cdb = settingsReadCdb(DATA_LENGTH);
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_reply, DATA_LENGTH);
}

bool WriteSEPZoning::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto cdb = settingsWriteCdb(m_zoning != 0 ? ZONING_ON : ZONING_OFF);
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_TO_DEVICE);
}

bool WriteSEPConfigurationMode::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto cdb = settingsWriteCdb(m_mode);
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_TO_DEVICE);
}

} // namespace SEPCommand
