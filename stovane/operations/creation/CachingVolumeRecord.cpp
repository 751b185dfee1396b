#include "operations/creation/CachingVolumeRecord.h"

#include <cstring>

#include "common/NumberParsing.h"
#include "interface/CachingLogicalDriveNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/creation/CachingMemoryAccounting.h"
#include "operations/framework/OperationFramework.h"

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::MAVEMod::OperationReturn;

// The creation record's defaults.
constexpr std::uint8_t DEFAULT_WRITE_POLICY = 2;
constexpr std::uint32_t DEFAULT_LINE_SIZE = 128;
constexpr std::uint8_t WARM_DEPTH = 3;
constexpr std::uint64_t MAX_COMMANDS = 64;

struct NamedCode {
    const char* value;
    std::uint32_t code;
};

constexpr NamedCode ALGORITHMS[] = {
    {Drive::ATTR_VALUE_CACHE_ALGORITHM_HASHING, CachingMemory::ALGORITHM_HASHING},
    {Drive::ATTR_VALUE_CACHE_ALGORITHM_SIMPLE, CachingMemory::ALGORITHM_SIMPLE},
    {Drive::ATTR_VALUE_CACHE_ALGORITHM_ONELINE, CachingMemory::ALGORITHM_ONE_LINE},
    {Drive::ATTR_VALUE_CACHE_ALGORITHM_ONE_LINE, CachingMemory::ALGORITHM_ONE_LINE},
    {Drive::ATTR_VALUE_CACHE_ALGORITHM_REGIONAL, CachingMemory::ALGORITHM_REGIONAL},
};

constexpr NamedCode LINE_SIZES[] = {
    {Drive::ATTR_VALUE_CACHE_LINE_SIZE_32, 32},   {Drive::ATTR_VALUE_CACHE_LINE_SIZE_64, 64},
    {Drive::ATTR_VALUE_CACHE_LINE_SIZE_128, 128}, {Drive::ATTR_VALUE_CACHE_LINE_SIZE_256, 256},
    {Drive::ATTR_VALUE_CACHE_LINE_SIZE_512, 512},
};

constexpr NamedCode WRITE_POLICIES[] = {
    {Drive::ATTR_VALUE_CACHE_WRITE_POLICY_READONLY, 1},
    {Drive::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH, 2},
    {Drive::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGHNOLOAD, 5},
    {Drive::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKSAFE, 3},
    {Drive::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKUNSAFE, 4},
};

template <std::size_t N>
bool lookUp(const NamedCode (&table)[N], const Common::string& value, std::uint32_t& code)
{
    for (const NamedCode& entry : table) {
        if (value == entry.value) {
            code = entry.code;
            return true;
        }
    }
    return false;
}

void invalid(const char* argument, Core::OperationReturn& result)
{
    publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, argument, result);
}

// A command limit: a decimal number of at most 64 (a longer number is refused, not cut).
void takeCommandLimit(const WriteCreateLogicalDrive& operation, const char* argument, std::uint8_t& field,
                      Core::OperationReturn& result)
{
    if (!operation.HasArgument(Common::string(argument)))
        return;
    const auto limit = Common::toNumber<unsigned long long>(operation.GetArgumentValueFor(Common::string(argument)));
    if (limit > MAX_COMMANDS) {
        invalid(argument, result);
        return;
    }
    field = static_cast<std::uint8_t>(limit);
}

}  // namespace

LU_CACHE_CREATE buildCachingVolumeRecord(const WriteCreateLogicalDrive& operation, Schema::Array& array, std::uint16_t primary,
                               Core::OperationReturn& result)
{
    LU_CACHE_CREATE record;
    std::memset(&record, 0, sizeof record);
    record.bCachingAlgorithm = static_cast<std::uint8_t>(CachingMemory::ALGORITHM_HASHING);
    record.bWritePolicy = DEFAULT_WRITE_POLICY;
    record.wPrimaryLUN = primary;
    record.dwCacheLineSizeBlocks = DEFAULT_LINE_SIZE;
    record.bWarmDepth = WARM_DEPTH;
    std::uint32_t code = 0;
    const Common::string algorithm(Drive::ATTR_NAME_CACHE_ALGORITHM);
    if (operation.HasArgument(algorithm)) {
        if (lookUp(ALGORITHMS, operation.GetArgumentValueFor(algorithm), code))
            record.bCachingAlgorithm = static_cast<std::uint8_t>(code);
        else
            invalid(Drive::ATTR_NAME_CACHE_ALGORITHM, result);
    }
    const Common::string lineSize(Drive::ATTR_NAME_CACHE_LINE_SIZE);
    if (operation.HasArgument(lineSize)) {
        std::uint32_t blocks = DEFAULT_LINE_SIZE;
        if (!lookUp(LINE_SIZES, operation.GetArgumentValueFor(lineSize), blocks))
            invalid(Drive::ATTR_NAME_CACHE_LINE_SIZE, result);
        record.dwCacheLineSizeBlocks = blocks;
        CachingMemory::readCachingMemoryInfo(array.GetSharedPtr());
        if (CachingMemory::getCachingLineCount(record.bCachingAlgorithm) < blocks)
            invalid(Drive::ATTR_NAME_CACHE_LINE_SIZE, result);
    }
    const Common::string writePolicy(Drive::ATTR_NAME_CACHE_WRITE_POLICY);
    if (operation.HasArgument(writePolicy)) {
        if (lookUp(WRITE_POLICIES, operation.GetArgumentValueFor(writePolicy), code))
            record.bWritePolicy = static_cast<std::uint8_t>(code);
        else
            invalid(Drive::ATTR_NAME_CACHE_WRITE_POLICY, result);
    }
    takeCommandLimit(operation, Drive::ATTR_NAME_MAX_LU_WRITE_COMMANDS, record.bMaxWriteCommands, result);
    takeCommandLimit(operation, Drive::ATTR_NAME_MAX_LU_READ_COMMANDS, record.bMaxReadCommands, result);
    return record;
}

bool checkCachingVolumeArguments(const WriteCreateLogicalDrive& operation, Schema::Array& array, Core::OperationReturn& result)
{
    buildCachingVolumeRecord(operation, array, 0, result);
    return result.IsSuccess();
}

}  // namespace Operations
