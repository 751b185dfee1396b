#include "commands/ATACommand.h"

#include "commands/PayloadByteOrder.h"
#include "transport/SenseData.h"

#include <cstring>
#include <utility>

namespace {

// Places of the identify data (byte offset, length) that are strings: serial number, model
// number, firmware revision, world-wide name.
struct IdentifyString {
    std::uint32_t offset;
    std::uint32_t length;
};
constexpr IdentifyString IDENTIFY_STRINGS[] = {{20, 20}, {54, 40}, {46, 8}, {216, 8}};
constexpr std::uint32_t SECTOR_COUNT_48_OFFSET = 200;

} // namespace

void swapATAStringBytes(std::uint8_t* buffer, std::uint32_t length)
{
    for (std::uint32_t i = 0; i + 1 < length; i += 2)
        std::swap(buffer[i], buffer[i + 1]);
}

void convertATAIdentifyData(std::uint8_t* identify)
{
    for (const IdentifyString& text : IDENTIFY_STRINGS)
        swapATAStringBytes(identify + text.offset, text.length);
    std::uint64_t sectors;
    std::memcpy(&sectors, identify + SECTOR_COUNT_48_OFFSET, sizeof sectors);
    sectors = hostToLittleEndian64(sectors);
    std::memcpy(identify + SECTOR_COUNT_48_OFFSET, &sectors, sizeof sectors);
}

bool ATACommand::execute(IMDevice* device)
{
    if (device == nullptr)
        return false;
    IMRequest request;
    request.noCacheStore = m_noCacheStore;
    request.bypassCacheLookup = m_bypassCacheLookup;
    request.cacheFlag4 = m_cacheFlag4;
    request.timeout = m_timeout;
    const bool result = sendRequest(*device, request);
    m_lowLevelStatus = request.lowLevelStatus;
    m_transferred = request.transferred;
    if (result)
        unmarshalPayload();
    return result;
}

bool ATACommand::sendDataIn(IMDevice& device, IMRequest& request, std::uint8_t commandCode, std::uint8_t* buffer,
                            std::uint32_t length)
{
    request.direction = IMRequest::DIRECTION_FROM_DEVICE;
    request.commandBlock[COMMAND_CODE_BYTE] = commandCode;
    request.dataBuffer = buffer;
    request.dataLength = length;
    return device.sendRequest(request) && request.scsiStatus == SenseData::SCSI_STATUS_GOOD;
}

ATAIdentify::ATAIdentify()
{
    setBypassCacheLookup(1);
}

bool ATAIdentify::sendRequest(IMDevice& device, IMRequest& request)
{
    return sendDataIn(device, request, COMMAND_CODE, m_buffer.data(), DATA_SIZE);
}

void ATAIdentify::unmarshalPayload()
{
    convertATAIdentifyData(m_buffer.data());
}

ATAReadLogExt::ATAReadLogExt(std::uint8_t logAddress, std::uint8_t pageCount, std::uint8_t* buffer,
                             const std::uint16_t& length)
    : m_logAddress(logAddress)
    , m_pageCount(pageCount)
    , m_buffer(buffer)
    , m_length(length)
{
    setBypassCacheLookup(1);
}

bool ATAReadLogExt::sendRequest(IMDevice& device, IMRequest& request)
{
    request.commandBlock[LOG_ADDRESS_BYTE] = m_logAddress;
    request.commandBlock[COUNT_BYTE] = m_pageCount;
    return sendDataIn(device, request, COMMAND_CODE, m_buffer, m_length);
}
