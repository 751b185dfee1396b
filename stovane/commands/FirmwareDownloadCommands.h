#pragma once

#include "commands/ScsiCommand.h"
#include "common/ProcessMutex.h"

#include <cstdint>
#include <vector>

// Firmware downloads with WRITE BUFFER. The caller hands over the whole image, a transfer mode
// and a chunk size; sendRequest cuts the image into transfers and sends them in order,
// stopping at the first that fails, so execute reports the last transfer sent. Images that
// cannot be sent whole are refused before anything is sent: a chunk size of 0 in a chunked
// mode, a transfer longer than the 24-bit length field, a malformed S-record image. A refused
// download fails with a clean status record. An unknown mode sends nothing and succeeds.

// One WRITE BUFFER transfer: the bytes at an offset of the image.
struct FirmwareTransfer {
    std::uint32_t offset;
    std::uint32_t length;
};

// Serialises the chunk transfers of enclosure-processor downloads across the process.
extern Common::Synchronization::ProcessMutex SEPFlashMutex;

// Download to an enclosure processor. Modes: 0 the whole image (mode byte 0x05); 1 chunks
// (0x07); 2 S-record batches (0x07); 3 S-record batches (0x0E); 4 chunks with their offsets
// (0x0E); 5 activate deferred microcode (0x0F), the whole image, normally empty. Each transfer
// is resent on UNIT ATTENTION (up to 10 times) and on TASK SET FULL (up to 12000 times, 50 ms
// apart); chunks are sent under SEPFlashMutex, with a 50 ms pause after each full one.
class FlashSEPFirmware : public ScsiCommand {
public:
    static constexpr std::uint32_t MAX_UNIT_ATTENTION_RESENDS = 10;
    static constexpr std::uint32_t MAX_QUEUE_FULL_RESENDS = 12000;
    static constexpr std::uint32_t QUEUE_FULL_PAUSE_MILLISECONDS = 50;
    static constexpr std::uint32_t CHUNK_PAUSE_MILLISECONDS = 50;
    // A batch of S-records grows record by record until it is longer than this.
    static constexpr std::uint32_t SRECORD_BATCH_LIMIT = 11263;

    FlashSEPFirmware(const std::uint32_t& mode, const void* image, const std::uint32_t& imageSize,
                     const std::uint32_t& chunkSize);

    // The information field (sense bytes 3-6) of the last transfer that failed; 0 until one
    // fails, and kept by later good downloads.
    std::uint32_t getSenseInformation() const { return m_senseInformation; }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    bool sendChunks(SCSIDevice* device, ScsiRequest& request);
    bool sendSRecordBatches(SCSIDevice* device, ScsiRequest& request);
    bool splitSRecords(std::vector<FirmwareTransfer>& batches) const;
    bool sendTransfer(SCSIDevice* device, ScsiRequest& request, const FirmwareTransfer& transfer);
    bool sendLockedTransfer(SCSIDevice* device, ScsiRequest& request, const FirmwareTransfer& transfer);

    std::uint32_t m_mode;
    const std::uint8_t* m_image;
    std::uint32_t m_imageSize;
    std::uint32_t m_chunkSize;
    std::uint32_t m_senseInformation = 0;
};

// Download to a SCSI or SAS drive. Modes: 0 the whole image (mode byte 0x05); 1 chunks with
// their offsets (0x07). Each transfer is sent once, without pauses.
class FlashPhysicalDriveFirmware : public ScsiCommand {
public:
    FlashPhysicalDriveFirmware(const std::uint32_t& mode, const void* image, const std::uint32_t& imageSize,
                               const std::uint32_t& chunkSize);

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    bool sendTransfer(SCSIDevice* device, ScsiRequest& request, const FirmwareTransfer& transfer);

    std::uint32_t m_mode;
    const std::uint8_t* m_image;
    std::uint32_t m_imageSize;
    std::uint32_t m_chunkSize;
};
