#pragma once

#include "transport/IMDevice.h"
#include "transport/IMRequest.h"

#include <array>
#include <cstdint>

// An ATA command to a SATA drive on a plain host adapter, carried by the information manager.
// It keeps no status record and is sent once: execute answers whether the drive carried it
// out.
class ATACommand {
public:
    // Command-block bytes the ATA commands fill.
    static constexpr std::size_t COUNT_BYTE = 9;
    static constexpr std::size_t LOG_ADDRESS_BYTE = 10;
    static constexpr std::size_t COMMAND_CODE_BYTE = 14;

    ATACommand() = default;
    virtual ~ATACommand() = default;

    void setNoCacheStore(const std::uint8_t& value) { m_noCacheStore = value != 0; }
    void setBypassCacheLookup(const std::uint8_t& value) { m_bypassCacheLookup = value != 0; }
    void setCacheFlag4(const std::uint8_t& value) { m_cacheFlag4 = value != 0; }
    void setTimeout(const std::uint32_t& seconds) { m_timeout = seconds; }

    // Sends the command once; a null device fails.
    bool execute(IMDevice* device);
    // The transport's failure code of the last send, 0 when it reached the drive.
    std::uint32_t lowLevelStatus() const { return m_lowLevelStatus; }
    // The bytes the reply of the last send brought, as the library counts them.
    std::uint32_t transferred() const { return m_transferred; }

protected:
    // Converts the reply after a successful send.
    virtual void unmarshalPayload() {}
    virtual bool sendRequest(IMDevice& device, IMRequest& request) = 0;

    // Sends a data-in request with the command code; true when carried with SCSI status 0.
    static bool sendDataIn(IMDevice& device, IMRequest& request, std::uint8_t commandCode, std::uint8_t* buffer,
                           std::uint32_t length);

private:
    bool m_noCacheStore = false;
    bool m_bypassCacheLookup = false;
    bool m_cacheFlag4 = false;
    std::uint32_t m_timeout = 0;
    std::uint32_t m_lowLevelStatus = 0;
    std::uint32_t m_transferred = 0;
};

// IDENTIFY DEVICE: 512 bytes of identify data, with its strings in reading order and the
// 48-bit sector count in host order after a successful execute.
class ATAIdentify : public ATACommand {
public:
    static constexpr std::uint8_t COMMAND_CODE = 0xEC;
    static constexpr std::uint32_t DATA_SIZE = 512;

    ATAIdentify();

    const std::uint8_t* data() const { return m_buffer.data(); }
    std::uint32_t size() const { return DATA_SIZE; }

protected:
    void unmarshalPayload() override;
    bool sendRequest(IMDevice& device, IMRequest& request) override;

private:
    std::array<std::uint8_t, DATA_SIZE> m_buffer{};
};

// READ LOG EXT of `pageCount` pages of a log into the caller's buffer, which must outlive the
// command's last execute.
class ATAReadLogExt : public ATACommand {
public:
    static constexpr std::uint8_t COMMAND_CODE = 0x2F;

    ATAReadLogExt(std::uint8_t logAddress, std::uint8_t pageCount, std::uint8_t* buffer, const std::uint16_t& length);

protected:
    bool sendRequest(IMDevice& device, IMRequest& request) override;

private:
    std::uint8_t m_logAddress;
    std::uint8_t m_pageCount;
    std::uint8_t* m_buffer;
    std::uint16_t m_length;
};

// Exchanges the two bytes of every complete 16-bit word: ATA strings hold the second
// character of each pair first.
void swapATAStringBytes(std::uint8_t* buffer, std::uint32_t length);
// Turns the strings of a 512-byte ATA identify block into reading order and its 48-bit sector
// count into host order.
void convertATAIdentifyData(std::uint8_t* identify);
