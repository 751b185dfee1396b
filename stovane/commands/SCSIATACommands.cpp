#include "commands/SCSIATACommands.h"

#include "commands/ATACommand.h"
#include "commands/PayloadByteOrder.h"
#include "payload_layouts/ScsiOperationCodes.h"
#include "common/SizeUnits.h"

#include <cstring>

namespace {

// Fields of the ATA PASS-THROUGH(16) CDB.
constexpr std::size_t PROTOCOL_BYTE = 1;
constexpr std::size_t TRANSFER_BYTE = 2;
constexpr std::size_t FEATURES_BYTE = 4;
constexpr std::size_t COUNT_BYTE = 6;
constexpr std::size_t LBA_LOW_BYTE = 8;
constexpr std::size_t LBA_MID_BYTE = 10;
constexpr std::size_t LBA_HIGH_BYTE = 12;
constexpr std::size_t COMMAND_BYTE = 14;

constexpr std::uint8_t PIO_DATA_IN = 0x08;
constexpr std::uint8_t PIO_DATA_OUT = 0x0A;
// Length in 512-byte blocks in the count field, from or to the device.
constexpr std::uint8_t BLOCKS_FROM_DEVICE = 0x0E;
constexpr std::uint8_t BLOCKS_TO_DEVICE = 0x06;

constexpr std::uint8_t READ_LOG_EXT = 0x2F;
constexpr std::uint8_t IDENTIFY_DEVICE = 0xEC;
constexpr std::uint8_t DOWNLOAD_MICROCODE = 0x92;
constexpr std::uint8_t DOWNLOAD_WITH_OFFSETS_AND_SAVE = 0x03;
using Common::BLOCK_BYTES;

Cdb<SCSIATAPassThrough::CDB_LENGTH> passThroughCdb(std::uint8_t protocol, std::uint8_t transfer, std::uint8_t command)
{
    Cdb<SCSIATAPassThrough::CDB_LENGTH> cdb{ScsiOperationCode::ATA_PASS_THROUGH_16};
    cdb[PROTOCOL_BYTE] = protocol;
    cdb[TRANSFER_BYTE] = transfer;
    cdb[COMMAND_BYTE] = command;
    return cdb;
}

} // namespace

bool SCSIATAPassThrough::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    Cdb<CDB_LENGTH> cdb{ScsiOperationCode::ATA_PASS_THROUGH_16};
    fillCommandBlock(cdb, request);
    return sendCommand(device, request, cdb, request.direction, m_data, m_length);
}

void SCSIATAReadLogExt::fillCommandBlock(Cdb<CDB_LENGTH>& cdb, ScsiRequest& request)
{
    cdb = passThroughCdb(PIO_DATA_IN, BLOCKS_FROM_DEVICE, READ_LOG_EXT);
    cdb[COUNT_BYTE] = m_pageCount;
    cdb[LBA_LOW_BYTE] = m_logAddress;
    request.direction = ScsiRequest::DIRECTION_FROM_DEVICE;
}

SCSIATAIdentifyDevice::SCSIATAIdentifyDevice()
{
    setBypassCacheLookup(true);
    setTimeout(TIMEOUT_SECONDS);
}

bool SCSIATAIdentifyDevice::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    auto cdb = passThroughCdb(PIO_DATA_IN, BLOCKS_FROM_DEVICE, IDENTIFY_DEVICE);
    cdb[COUNT_BYTE] = 1;
    if (!sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_buffer.data(), DATA_SIZE))
        return false;
    convertIdentifyData();
    return true;
}

void SCSIATAIdentifyDevice::convertIdentifyData()
{
    convertATAIdentifyData(m_buffer.data());
}

bool SCSIATADownloadMicrocode::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    if (m_chunkSize == 0)
        return false;
    std::uint32_t offset = 0;
    while (m_imageSize - offset >= m_chunkSize) {
        if (!sendChunk(device, request, offset, m_chunkSize))
            return true;
        offset += m_chunkSize;
    }
    if (offset != m_imageSize)
        sendChunk(device, request, offset, m_imageSize - offset);
    return true;
}

// Block count and block offset are sent as their low 16 bits.
bool SCSIATADownloadMicrocode::sendChunk(SCSIDevice* device, ScsiRequest& request, std::uint32_t offset,
                                         std::uint32_t length)
{
    auto cdb = passThroughCdb(PIO_DATA_OUT, BLOCKS_TO_DEVICE, DOWNLOAD_MICROCODE);
    cdb[FEATURES_BYTE] = DOWNLOAD_WITH_OFFSETS_AND_SAVE;
    cdb[COUNT_BYTE] = static_cast<std::uint8_t>(length / BLOCK_BYTES);
    cdb[LBA_LOW_BYTE] = static_cast<std::uint8_t>((length / BLOCK_BYTES) >> 8);
    cdb[LBA_MID_BYTE] = static_cast<std::uint8_t>(offset / BLOCK_BYTES);
    cdb[LBA_HIGH_BYTE] = static_cast<std::uint8_t>((offset / BLOCK_BYTES) >> 8);
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_TO_DEVICE,
                       const_cast<std::uint8_t*>(m_image + offset), length);
}
