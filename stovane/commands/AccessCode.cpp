#include "commands/AccessCode.h"

#include "commands/BigEndianFields.h"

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
