#include "commands/SCSIStatus.h"

#include "interface/MAVEModNames.h"
#include "transport/CommandStatus.h"
#include "transport/LowLevelStatus.h"
#include "transport/SenseData.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace OperationReturn = Interface::MAVEMod::OperationReturn;

const char* const SCSIStatus::DEFAULT_SUCCESS = OperationReturn::ATTR_VALUE_STATUS_SUCCESS;
const char* const SCSIStatus::DEFAULT_FAILURE = OperationReturn::ATTR_VALUE_STATUS_FAILURE;
const char* const SCSIStatus::DEFAULT_COMMUNICATION_ERROR = OperationReturn::ATTR_VALUE_STATUS_COMMUNICATION_ERROR;

namespace {

struct CommandStatusRule {
    std::uint16_t commandStatus;
    std::uint8_t scsiStatus;
    std::uint8_t senseKey;
    std::uint8_t asc;
    std::uint8_t ascq;
    const char* status;

    bool hasKey(std::uint16_t command, std::uint8_t scsi, std::uint8_t key, std::uint8_t code,
                std::uint8_t qualifier) const
    {
        return commandStatus == command && scsiStatus == scsi && senseKey == key && asc == code && ascq == qualifier;
    }
};

struct LowLevelStatusRule {
    std::uint32_t lowLevelStatus;
    const char* status;
};

// A data underrun or overrun is a success, an invalid command a failure.
std::vector<CommandStatusRule>& commandStatusRules()
{
    constexpr std::uint8_t ANY = SCSIStatus::ANY_BYTE;
    static std::vector<CommandStatusRule> rules{
        {CommandStatus::GOOD, 0, 0, 0, 0, SCSIStatus::DEFAULT_SUCCESS},
        {CommandStatus::DATA_UNDERRUN, ANY, ANY, ANY, ANY, SCSIStatus::DEFAULT_SUCCESS},
        {CommandStatus::DATA_OVERRUN, ANY, ANY, ANY, ANY, SCSIStatus::DEFAULT_SUCCESS},
        {CommandStatus::INVALID, ANY, ANY, ANY, ANY, SCSIStatus::DEFAULT_FAILURE},
    };
    return rules;
}

std::vector<LowLevelStatusRule>& lowLevelStatusRules()
{
    static std::vector<LowLevelStatusRule> rules{{LowLevelStatus::NONE, SCSIStatus::DEFAULT_SUCCESS}};
    return rules;
}

bool byteMatches(std::uint8_t ruleValue, std::uint8_t value)
{
    return ruleValue == SCSIStatus::ANY_BYTE || ruleValue == value;
}

} // namespace

void SCSIStatus::addCommandStatusRule(const std::uint16_t& commandStatus, const std::uint8_t& scsiStatus,
                                      const std::uint8_t& senseKey, const std::uint8_t& asc,
                                      const std::uint8_t& ascq, const char* status)
{
    removeCommandStatusRule(commandStatus, scsiStatus, senseKey, asc, ascq);
    commandStatusRules().push_back({commandStatus, scsiStatus, senseKey, asc, ascq, status});
}

void SCSIStatus::removeCommandStatusRule(const std::uint16_t& commandStatus, const std::uint8_t& scsiStatus,
                                         const std::uint8_t& senseKey, const std::uint8_t& asc,
                                         const std::uint8_t& ascq)
{
    auto& rules = commandStatusRules();
    auto found = std::find_if(rules.begin(), rules.end(), [&](const CommandStatusRule& rule) {
        return rule.hasKey(commandStatus, scsiStatus, senseKey, asc, ascq);
    });
    if (found != rules.end())
        rules.erase(found);
}

void SCSIStatus::addLowLevelStatusRule(const std::uint32_t& lowLevelStatus, const char* status)
{
    removeLowLevelStatusRule(lowLevelStatus);
    lowLevelStatusRules().push_back({lowLevelStatus, status});
}

void SCSIStatus::removeLowLevelStatusRule(const std::uint32_t& lowLevelStatus)
{
    auto& rules = lowLevelStatusRules();
    auto found = std::find_if(rules.begin(), rules.end(),
                              [&](const LowLevelStatusRule& rule) { return rule.lowLevelStatus == lowLevelStatus; });
    if (found != rules.end())
        rules.erase(found);
}

const char* SCSIStatus::matchedCommandStatus() const
{
    for (const CommandStatusRule& rule : commandStatusRules()) {
        if (rule.commandStatus != ANY_COMMAND_STATUS && rule.commandStatus != m_commandStatus)
            continue;
        if (byteMatches(rule.scsiStatus, m_scsiStatus) && byteMatches(rule.senseKey, m_senseKey) &&
            byteMatches(rule.asc, m_asc) && byteMatches(rule.ascq, m_ascq))
            return rule.status;
    }
    return nullptr;
}

bool SCSIStatus::isFailureCalledSuccess(const char* status) const
{
    return m_executeFailed && status != nullptr && std::strcmp(status, DEFAULT_SUCCESS) == 0;
}

bool SCSIStatus::hasMappedStatus() const
{
    if (!m_reachedDevice)
        return true;
    const char* status = matchedCommandStatus();
    return status != nullptr && !isFailureCalledSuccess(status);
}

const char* SCSIStatus::getMappedStatus() const
{
    const char* status = DEFAULT_COMMUNICATION_ERROR;
    if (m_reachedDevice) {
        status = matchedCommandStatus();
    } else {
        for (const LowLevelStatusRule& rule : lowLevelStatusRules()) {
            if (rule.lowLevelStatus == m_lowLevelStatus) {
                status = rule.status;
                break;
            }
        }
    }
    if (status == nullptr || isFailureCalledSuccess(status))
        return DEFAULT_FAILURE;
    return status;
}

void SCSIStatus::resetStatus()
{
    m_reachedDevice = true;
    m_lowLevelStatus = 0;
    m_commandStatus = 0;
    m_scsiStatus = 0;
    m_senseKey = 0;
    m_asc = 0;
    m_ascq = 0;
    m_executeFailed = false;
}

bool SCSIStatus::finish(bool result)
{
    m_executeFailed = !result;
    return result;
}

bool SCSIStatus::recordOutcome(bool sendResult, bool sendsData, const Reply& reply)
{
    if (sendsData && reply.lowLevelStatus == LowLevelStatus::DATA_UNDERRUN)
        return finish(true);
    if (reply.lowLevelStatus != LowLevelStatus::NONE) {
        m_lowLevelStatus = reply.lowLevelStatus;
        m_reachedDevice = false;
        return finish(false);
    }
    if (reply.commandStatus == CommandStatus::GOOD && reply.scsiStatus == SenseData::SCSI_STATUS_GOOD)
        return finish(sendResult);
    m_commandStatus = reply.commandStatus;
    m_scsiStatus = reply.scsiStatus;
    if (reply.senseLength > 1 && reply.sense != nullptr) {
        m_senseKey = SenseData::senseKey(reply.sense);
        m_asc = SenseData::asc(reply.sense);
        m_ascq = SenseData::ascq(reply.sense);
    }
    return finish(reply.commandStatus == CommandStatus::DATA_UNDERRUN || reply.commandStatus == CommandStatus::DATA_OVERRUN);
}
