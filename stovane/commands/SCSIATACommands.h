#pragma once

#include "commands/ScsiCommand.h"

#include <array>
#include <cstdint>

// ATA commands to SATA drives behind a SCSI transport, wrapped in ATA PASS-THROUGH(16). The
// ATA status that a translating device may return in sense data is not examined.

// The pass-through base: the subclass fills the ATA fields of the 16-byte CDB and the
// request's direction; the data buffer belongs to the caller.
class SCSIATAPassThrough : public ScsiCommand {
public:
    static constexpr std::size_t CDB_LENGTH = 16;

    SCSIATAPassThrough(void* data, const std::uint16_t& length) : m_data(data), m_length(length) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;
    virtual void fillCommandBlock(Cdb<CDB_LENGTH>& cdb, ScsiRequest& request) = 0;

private:
    void* m_data;
    std::uint16_t m_length;
};

// READ LOG EXT from page 0 of a log; the data length bounds the transfer whatever the page
// count asks for.
class SCSIATAReadLogExt : public SCSIATAPassThrough {
public:
    SCSIATAReadLogExt(std::uint8_t logAddress, std::uint8_t pageCount, void* data, const std::uint16_t& length)
        : SCSIATAPassThrough(data, length), m_logAddress(logAddress), m_pageCount(pageCount)
    {
    }

protected:
    void fillCommandBlock(Cdb<CDB_LENGTH>& cdb, ScsiRequest& request) override;

private:
    std::uint8_t m_logAddress;
    std::uint8_t m_pageCount;
};

// IDENTIFY DEVICE into a zero-filled 512-byte buffer of the command's own; after a good send
// its strings are in reading order and the 48-bit sector count in host order.
class SCSIATAIdentifyDevice : public ScsiCommand {
public:
    static constexpr std::uint32_t DATA_SIZE = 512;
    static constexpr std::uint32_t TIMEOUT_SECONDS = 15;

    SCSIATAIdentifyDevice();

    const std::uint8_t* getData() const { return m_buffer.data(); }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    void convertIdentifyData();

    std::array<std::uint8_t, DATA_SIZE> m_buffer{};
};

// DOWNLOAD MICROCODE (with offsets and save) of a firmware image in chunks, stopping at the
// first chunk that fails; execute then reports the last chunk sent. A chunk size of 0 is
// refused: nothing is sent and the send fails.
class SCSIATADownloadMicrocode : public ScsiCommand {
public:
    SCSIATADownloadMicrocode(const void* image, const std::uint32_t& imageSize, const std::uint32_t& chunkSize)
        : m_image(static_cast<const std::uint8_t*>(image)), m_imageSize(imageSize), m_chunkSize(chunkSize)
    {
    }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    bool sendChunk(SCSIDevice* device, ScsiRequest& request, std::uint32_t offset, std::uint32_t length);

    const std::uint8_t* m_image;
    std::uint32_t m_imageSize;
    std::uint32_t m_chunkSize;
};
