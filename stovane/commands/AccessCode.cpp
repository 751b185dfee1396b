#include "commands/AccessCode.h"

#include "commands/BigEndianFields.h"
#include "platform/Host.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t CDB_CODE_OFFSET = 2;
constexpr std::size_t CDB_LENGTH_OFFSET = 10;
constexpr std::uint8_t SERVICE_ACTION_MASK = 0x1F;
constexpr std::size_t GENERATION_OFFSET = 4;
constexpr std::uint32_t GENERATION_BYTES = 4;
constexpr std::size_t HEADER_CODE_OFFSET = 4;
constexpr std::size_t HEADER_NEW_CODE_OFFSET = 12;
constexpr std::size_t HEADER_GENERATION_OFFSET = 24;

} // namespace

namespace AccessCode {

namespace {

Common::string setting(const char* variable, const char* fallback)
{
    const char* value = Platform::host().getenv(variable);
    return Common::string(value != nullptr && value[0] != '\0' ? value : fallback);
}

// The eight bytes a command carries for the code.
bool sentAlike(const Common::string& first, const Common::string& second)
{
    std::uint8_t firstBytes[LENGTH];
    std::uint8_t secondBytes[LENGTH];
    place(firstBytes, first);
    place(secondBytes, second);
    return std::memcmp(firstBytes, secondBytes, LENGTH) == 0;
}

} // namespace

Common::string managementCode()
{
    return setting(MANAGEMENT_CODE_VARIABLE, DEFAULT_MANAGEMENT_CODE);
}

Common::string probeCode()
{
    const Common::string management = managementCode();
    const Common::string probe = setting(PROBE_CODE_VARIABLE, DEFAULT_PROBE_CODE);
    if (!sentAlike(probe, management))
        return probe;
    const Common::string fallback(DEFAULT_PROBE_CODE);
    return sentAlike(fallback, management) ? Common::string(DEFAULT_MANAGEMENT_CODE) : fallback;
}

void place(std::uint8_t* destination, const Common::string& code)
{
    std::memset(destination, 0, LENGTH);
    std::memcpy(destination, code.c_str(), std::min<std::size_t>(code.size(), LENGTH));
}

} // namespace AccessCode

Cdb<AccessCodeCommand::CDB_LENGTH> AccessCodeCommand::managementCdb(std::uint8_t operationCode,
                                                                    std::uint8_t serviceAction, bool withCode,
                                                                    std::uint32_t length) const
{
    Cdb<CDB_LENGTH> cdb{operationCode, static_cast<std::uint8_t>(serviceAction & SERVICE_ACTION_MASK)};
    if (withCode)
        AccessCode::place(&cdb[CDB_CODE_OFFSET], m_accessCode);
    storeBigEndian32(&cdb[CDB_LENGTH_OFFSET], length);
    return cdb;
}

void AccessCodeCommand::placeParameterHeader(std::uint8_t* list, const Common::string& newAccessCode,
                                             std::uint32_t generation) const
{
    AccessCode::place(list + HEADER_CODE_OFFSET, m_accessCode);
    AccessCode::place(list + HEADER_NEW_CODE_OFFSET, newAccessCode);
    storeBigEndian32(list + HEADER_GENERATION_OFFSET, generation);
}

std::uint32_t AccessCodeCommand::reportedCount(const std::uint8_t* reply, std::uint32_t descriptorSize,
                                               std::uint32_t maxCount)
{
    const std::uint32_t dataLength = loadBigEndian32(reply);
    if (dataLength < GENERATION_BYTES)
        return 0;
    return std::min((dataLength - GENERATION_BYTES) / descriptorSize, maxCount);
}

std::uint32_t AccessCodeCommand::reportedGeneration(const std::uint8_t* reply)
{
    return loadBigEndian32(reply + GENERATION_OFFSET);
}
