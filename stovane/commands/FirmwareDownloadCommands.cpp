#include "commands/FirmwareDownloadCommands.h"

#include "commands/BigEndianFields.h"
#include "payload_layouts/ScsiOperationCodes.h"
#include "common/DebugLog.h"
#include "common/NumberParsing.h"
#include "common/SynchronizationClock.h"
#include "transport/SenseData.h"

#include <cctype>

Common::Synchronization::ProcessMutex SEPFlashMutex;

namespace {

constexpr std::uint8_t DOWNLOAD_AND_SAVE = 0x05;
constexpr std::uint8_t DOWNLOAD_WITH_OFFSETS_AND_SAVE = 0x07;
constexpr std::uint8_t DOWNLOAD_WITH_OFFSETS_SAVE_AND_DEFER = 0x0E;
constexpr std::uint8_t ACTIVATE_DEFERRED = 0x0F;
// The buffer offset and parameter list length fields are 24 bits wide.
constexpr std::uint32_t MAX_TRANSFER_LENGTH = 0xFFFFFF;
constexpr std::size_t SENSE_INFORMATION_OFFSET = 3;

enum class Layout { WHOLE_IMAGE, CHUNKS, SRECORD_BATCHES };

struct TransferMode {
    std::uint8_t modeByte;
    Layout layout;
    bool sendsOffsets;
};

constexpr TransferMode SEP_MODES[] = {
    {DOWNLOAD_AND_SAVE, Layout::WHOLE_IMAGE, false},
    {DOWNLOAD_WITH_OFFSETS_AND_SAVE, Layout::CHUNKS, false},
    {DOWNLOAD_WITH_OFFSETS_AND_SAVE, Layout::SRECORD_BATCHES, false},
    {DOWNLOAD_WITH_OFFSETS_SAVE_AND_DEFER, Layout::SRECORD_BATCHES, false},
    {DOWNLOAD_WITH_OFFSETS_SAVE_AND_DEFER, Layout::CHUNKS, true},
    {ACTIVATE_DEFERRED, Layout::WHOLE_IMAGE, false},
};

constexpr TransferMode DRIVE_MODES[] = {
    {DOWNLOAD_AND_SAVE, Layout::WHOLE_IMAGE, true},
    {DOWNLOAD_WITH_OFFSETS_AND_SAVE, Layout::CHUNKS, true},
};

template <std::size_t N>
const TransferMode* findMode(const TransferMode (&modes)[N], std::uint32_t mode)
{
    return mode < N ? &modes[mode] : nullptr;
}

// Whether the image can be cut as the layout asks, each transfer fitting the CDB.
bool canCut(Layout layout, std::uint32_t imageSize, std::uint32_t chunkSize)
{
    if (layout == Layout::CHUNKS)
        return chunkSize != 0 && chunkSize <= MAX_TRANSFER_LENGTH;
    return layout != Layout::WHOLE_IMAGE || imageSize <= MAX_TRANSFER_LENGTH;
}

Cdb<10> writeBufferCdb(const TransferMode& mode, const FirmwareTransfer& transfer)
{
    Cdb<10> cdb{ScsiOperationCode::WRITE_BUFFER, mode.modeByte};
    if (mode.sendsOffsets)
        storeBigEndian24(&cdb[3], transfer.offset);
    storeBigEndian24(&cdb[6], transfer.length);
    return cdb;
}

// Sends the chunks of the image in order with send(transfer, isFullChunk) until one fails.
template <class Send>
void sendEachChunk(std::uint32_t imageSize, std::uint32_t chunkSize, Send send)
{
    std::uint32_t offset = 0;
    while (imageSize - offset >= chunkSize) {
        if (!send(FirmwareTransfer{offset, chunkSize}, true))
            return;
        offset += chunkSize;
    }
    if (offset != imageSize)
        send(FirmwareTransfer{offset, imageSize - offset}, false);
}

bool isLineEnd(std::uint8_t byte)
{
    return byte == '\r' || byte == '\n';
}

// Up to `count` line-end bytes from the position on.
std::uint32_t skipLineEnds(const std::uint8_t* image, std::uint32_t size, std::uint32_t position, int count)
{
    for (int i = 0; i < count && position < size && isLineEnd(image[position]); ++i)
        ++position;
    return position;
}

bool onlyLineEndsFrom(const std::uint8_t* image, std::uint32_t size, std::uint32_t position)
{
    for (; position < size; ++position) {
        if (!isLineEnd(image[position]))
            return false;
    }
    return true;
}

// The length of the S-record at the position: 'S', the type, two count characters and that
// many byte pairs; 0 when no whole record starts there.
std::uint32_t recordLength(const std::uint8_t* image, std::uint32_t size, std::uint32_t position)
{
    constexpr std::uint32_t RECORD_HEADER = 4;
    if (size - position < RECORD_HEADER || image[position] != 'S' || !std::isxdigit(image[position + 2]) ||
        !std::isxdigit(image[position + 3]))
        return 0;
    const Common::string count(reinterpret_cast<const char*>(image + position + 2), 2);
    const std::uint32_t length = RECORD_HEADER + 2u * Common::hexByteValue(count);
    return length <= size - position ? length : 0;
}

} // namespace

FlashSEPFirmware::FlashSEPFirmware(const std::uint32_t& mode, const void* image, const std::uint32_t& imageSize,
                                   const std::uint32_t& chunkSize)
    : m_mode(mode), m_image(static_cast<const std::uint8_t*>(image)), m_imageSize(imageSize), m_chunkSize(chunkSize)
{
}

bool FlashSEPFirmware::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const TransferMode* mode = findMode(SEP_MODES, m_mode);
    if (mode == nullptr)
        return true;
    if (!canCut(mode->layout, m_imageSize, m_chunkSize))
        return false;
    switch (mode->layout) {
    case Layout::CHUNKS:
        return sendChunks(device, request);
    case Layout::SRECORD_BATCHES:
        return sendSRecordBatches(device, request);
    case Layout::WHOLE_IMAGE:
        break;
    }
    sendTransfer(device, request, FirmwareTransfer{0, m_imageSize});
    return true;
}

// A failed full chunk is followed by the pause like a good one.
bool FlashSEPFirmware::sendChunks(SCSIDevice* device, ScsiRequest& request)
{
    sendEachChunk(m_imageSize, m_chunkSize, [&](const FirmwareTransfer& chunk, bool full) {
        const bool sent = sendLockedTransfer(device, request, chunk);
        if (full)
            Common::Synchronization::sleep(CHUNK_PAUSE_MILLISECONDS);
        return sent;
    });
    return true;
}

bool FlashSEPFirmware::sendLockedTransfer(SCSIDevice* device, ScsiRequest& request, const FirmwareTransfer& transfer)
{
    Common::Synchronization::ScopedMutexLock<Common::Synchronization::ProcessMutex> lock(SEPFlashMutex);
    return sendTransfer(device, request, transfer);
}

bool FlashSEPFirmware::sendSRecordBatches(SCSIDevice* device, ScsiRequest& request)
{
    std::vector<FirmwareTransfer> batches;
    if (!splitSRecords(batches))
        return false;
    for (const FirmwareTransfer& batch : batches) {
        if (!sendTransfer(device, request, batch))
            break;
    }
    return true;
}

// Batches of whole records with their line ends (up to two after each record). Line ends at
// the start (up to two) and at the end of the image are skipped; anything else that is not a
// whole record makes the image malformed.
bool FlashSEPFirmware::splitSRecords(std::vector<FirmwareTransfer>& batches) const
{
    std::uint32_t position = skipLineEnds(m_image, m_imageSize, 0, 2);
    while (position < m_imageSize) {
        const std::uint32_t start = position;
        do {
            if (onlyLineEndsFrom(m_image, m_imageSize, position))
                break;
            const std::uint32_t length = recordLength(m_image, m_imageSize, position);
            if (length == 0)
                return false;
            position = skipLineEnds(m_image, m_imageSize, position + length, 2);
        } while (position < m_imageSize && position - start <= SRECORD_BATCH_LIMIT);
        if (position == start || onlyLineEndsFrom(m_image, m_imageSize, start))
            return true;
        batches.push_back(FirmwareTransfer{start, position - start});
    }
    return true;
}

// Sends one transfer, again on UNIT ATTENTION and on TASK SET FULL within their limits. The
// sense buffer is not cleared between resends.
bool FlashSEPFirmware::sendTransfer(SCSIDevice* device, ScsiRequest& request, const FirmwareTransfer& transfer)
{
    const TransferMode& mode = SEP_MODES[m_mode];
    const auto cdb = writeBufferCdb(mode, transfer);
    const std::uint32_t direction = transfer.length == 0 ? ScsiRequest::DIRECTION_NONE : ScsiRequest::DIRECTION_TO_DEVICE;
    std::uint32_t unitAttentions = 0;
    std::uint32_t queueFulls = 0;
    while (unitAttentions <= MAX_UNIT_ATTENTION_RESENDS && queueFulls <= MAX_QUEUE_FULL_RESENDS) {
        if (sendCommand(device, request, cdb, direction, const_cast<std::uint8_t*>(m_image + transfer.offset),
                        transfer.length))
            return true;
        if (SenseData::senseKey(request.senseBuffer) == SenseData::SENSE_KEY_UNIT_ATTENTION) {
            ++unitAttentions;
            Common::DebugLog().printf("Unit Attention %u Retrying Command\n", unitAttentions);
        } else if (request.scsiStatus == ScsiStatusByte::TASK_SET_FULL) {
            ++queueFulls;
            Common::DebugLog().printf("Queue Full %u Retrying Command\n", queueFulls);
            Common::Synchronization::sleep(QUEUE_FULL_PAUSE_MILLISECONDS);
        } else {
            break;
        }
    }
    m_senseInformation = loadBigEndian32(request.senseBuffer + SENSE_INFORMATION_OFFSET);
    return false;
}

FlashPhysicalDriveFirmware::FlashPhysicalDriveFirmware(const std::uint32_t& mode, const void* image,
                                                       const std::uint32_t& imageSize, const std::uint32_t& chunkSize)
    : m_mode(mode), m_image(static_cast<const std::uint8_t*>(image)), m_imageSize(imageSize), m_chunkSize(chunkSize)
{
}

bool FlashPhysicalDriveFirmware::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const TransferMode* mode = findMode(DRIVE_MODES, m_mode);
    if (mode == nullptr)
        return true;
    if (!canCut(mode->layout, m_imageSize, m_chunkSize))
        return false;
    if (mode->layout == Layout::WHOLE_IMAGE) {
        sendTransfer(device, request, FirmwareTransfer{0, m_imageSize});
        return true;
    }
    sendEachChunk(m_imageSize, m_chunkSize,
                  [&](const FirmwareTransfer& chunk, bool) { return sendTransfer(device, request, chunk); });
    return true;
}

bool FlashPhysicalDriveFirmware::sendTransfer(SCSIDevice* device, ScsiRequest& request, const FirmwareTransfer& transfer)
{
    const auto cdb = writeBufferCdb(DRIVE_MODES[m_mode], transfer);
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_TO_DEVICE,
                       const_cast<std::uint8_t*>(m_image + transfer.offset), transfer.length);
}
