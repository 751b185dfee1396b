#pragma once

#include <cstdint>

// The outcome of the last send of a controller or SCSI command, and its translation into an
// operation status text through two process-wide rule tables. Built-in rules come first;
// operation modules append theirs during start-up, before any command is sent.
class SCSIStatus {
public:
    static const char* const DEFAULT_SUCCESS;
    static const char* const DEFAULT_FAILURE;
    static const char* const DEFAULT_COMMUNICATION_ERROR;

    // Rule key values that match any command status, or any value of a byte field.
    static constexpr std::uint16_t ANY_COMMAND_STATUS = 0xFFFF;
    static constexpr std::uint8_t ANY_BYTE = 0xFF;

    SCSIStatus() = default;
    virtual ~SCSIStatus() = default;

    std::uint32_t getLowLevelStatus() const { return m_lowLevelStatus; }
    std::uint16_t getCommandStatus() const { return m_commandStatus; }
    std::uint32_t getSCSIStatus() const { return m_scsiStatus; }
    std::uint32_t getSenseKey() const { return m_senseKey; }
    std::uint32_t getASC() const { return m_asc; }
    std::uint32_t getASCQ() const { return m_ascq; }
    // False when the transport itself failed; then only the low-level status is meaningful.
    bool reachedDevice() const { return m_reachedDevice; }

    // Replaces an entry with the same five key fields, appending the new one at the end.
    static void addCommandStatusRule(const std::uint16_t& commandStatus, const std::uint8_t& scsiStatus,
                                     const std::uint8_t& senseKey, const std::uint8_t& asc,
                                     const std::uint8_t& ascq, const char* status);
    // Removes the first entry whose key fields equal the arguments; wildcards compare as values.
    static void removeCommandStatusRule(const std::uint16_t& commandStatus, const std::uint8_t& scsiStatus,
                                        const std::uint8_t& senseKey, const std::uint8_t& asc,
                                        const std::uint8_t& ascq);
    static void addLowLevelStatusRule(const std::uint32_t& lowLevelStatus, const char* status);
    static void removeLowLevelStatusRule(const std::uint32_t& lowLevelStatus);

    // True after a transport failure, or when a command-status rule maps the record. A rule
    // that would call a failed execute a success does not count.
    bool hasMappedStatus() const;
    // The operation status of the last send. A failed execute never maps to success.
    const char* getMappedStatus() const;

protected:
    // Called by execute before it sends.
    void resetStatus();

    // Records the outcome of execute from the request as the last send left it and returns
    // the result of execute. `sendsData` is true for commands that carry data to the device:
    // a data underrun on them counts as success.
    template <class Request>
    bool recordOutcome(bool sendResult, bool sendsData, const Request& request)
    {
        return recordOutcome(sendResult, sendsData,
                             Reply{request.lowLevelStatus, request.commandStatus, request.scsiStatus,
                                   request.senseBuffer, request.senseLength});
    }

private:
    struct Reply {
        std::uint32_t lowLevelStatus;
        std::uint16_t commandStatus;
        std::uint8_t scsiStatus;
        const std::uint8_t* sense;
        std::uint32_t senseLength;
    };

    bool recordOutcome(bool sendResult, bool sendsData, const Reply& reply);
    bool finish(bool result);
    const char* matchedCommandStatus() const;
    bool isFailureCalledSuccess(const char* status) const;

    bool m_reachedDevice = true;
    std::uint32_t m_lowLevelStatus = 0;
    std::uint16_t m_commandStatus = 0;
    std::uint8_t m_scsiStatus = 0;
    std::uint8_t m_senseKey = 0;
    std::uint8_t m_asc = 0;
    std::uint8_t m_ascq = 0;
    bool m_executeFailed = false;
};
