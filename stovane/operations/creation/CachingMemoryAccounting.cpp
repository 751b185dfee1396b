#include "operations/creation/CachingMemoryAccounting.h"

#include <cstddef>

#include "payload_layouts/ControllerLayouts.h"
#include "commands/TolkNamedCommands.h"
#include "operations/creation/WriteCreateLogicalDrive.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/ReplyFields.h"
#include "schema/ArrayController.h"

namespace Operations::CachingMemory {

namespace {

using Figures = WriteCreateLogicalDrive;

// The report: a header of 11 bytes, then up to four algorithm records of 7 bytes.
constexpr std::size_t HEADER_BYTES = offsetof(LU_CACHE_RAM_INFO, bAlgo0Type);
constexpr std::size_t RECORD_BYTES = offsetof(LU_CACHE_RAM_INFO, bAlgo1Type) - offsetof(LU_CACHE_RAM_INFO, bAlgo0Type);
// wValidDataLength counts the bytes after itself: the rest of the header, then the records.
constexpr std::size_t LENGTH_BEFORE_RECORDS = HEADER_BYTES - sizeof(LU_CACHE_RAM_INFO::wValidDataLength);

// Field offsets within one algorithm record.
constexpr std::size_t TYPE = 0;
constexpr std::size_t BYTES_PER_LINE = offsetof(LU_CACHE_RAM_INFO, bAlgo0BytesPerCacheLine) - HEADER_BYTES;
constexpr std::size_t HEADER_SIZE = offsetof(LU_CACHE_RAM_INFO, wAlgo0FixedHeaderSizeBytes) - HEADER_BYTES;
constexpr std::size_t VOLUMES_PER_CACHE = offsetof(LU_CACHE_RAM_INFO, bAlgo0DataVolumesPerCacheVolume) - HEADER_BYTES;
constexpr std::size_t CACHE_SIZE_BITS = offsetof(LU_CACHE_RAM_INFO, bAlgo0MaxCacheVolumeSizeBits) - HEADER_BYTES;
constexpr std::size_t DATA_SIZE_BITS = offsetof(LU_CACHE_RAM_INFO, bAlgo0MaxDataVolumeSizeBits) - HEADER_BYTES;

// A size-bits value of 64 stands for the largest size the controller names.
constexpr unsigned WIDEST_SIZE_BITS = 64;
constexpr std::uint64_t WIDEST_SIZE_UNIT = 0x00FFFFFFFFFFFFFFULL;

std::size_t recordCount(std::uint16_t validLength)
{
    if (validLength < LENGTH_BEFORE_RECORDS + RECORD_BYTES)
        return 0;
    return (validLength - LENGTH_BEFORE_RECORDS) / RECORD_BYTES;
}

const CachingAlgorithmInfo& recordOf(std::uint32_t algorithm)
{
    return Figures::m_cachingInfo[cachingAlgorithmSlot(algorithm)];
}

// Bits 1 to 63 give 2^bits; 0, and values past 64 that no controller reports, give no size.
std::uint64_t sizeUnit(std::uint8_t bits)
{
    if (bits == WIDEST_SIZE_BITS)
        return WIDEST_SIZE_UNIT;
    if (bits == 0 || bits > WIDEST_SIZE_BITS)
        return 0;
    return std::uint64_t{1} << bits;
}

}  // namespace

std::size_t cachingAlgorithmSlot(std::uint32_t algorithm)
{
    switch (algorithm) {
    case ALGORITHM_HASHING:
        return 0;
    case ALGORITHM_REGIONAL:
        return 2;
    case ALGORITHM_SIMPLE:
        return 3;
    default:
        return 1;
    }
}

void clearCachingMemoryInfo()
{
    Figures::m_cachingInfo = {};
    Figures::m_cachingMemoryAvailable = 0;
    Figures::m_cachingMemoryUsed = 0;
    Figures::m_cachingDataInit = false;
}

void takeCachingMemoryReport(const std::uint8_t* report, std::size_t size)
{
    const ReplyFields reply(report, size);
    Figures::m_cachingInfo = {};
    Figures::m_cachingDataInit = true;
    const std::size_t count = recordCount(reply.word(offsetof(LU_CACHE_RAM_INFO, wValidDataLength)));
    for (std::size_t k = 0; k < CACHING_ALGORITHM_SLOTS && k < count; ++k) {
        const std::size_t at = HEADER_BYTES + RECORD_BYTES * k;
        const std::uint8_t type = reply.byte(at + TYPE);
        if (type == 0)
            continue;
        CachingAlgorithmInfo& info = Figures::m_cachingInfo[cachingAlgorithmSlot(type)];
        info.wFixedHeaderSizeBytes = reply.word(at + HEADER_SIZE);
        info.bBytesPerCacheLine = reply.byte(at + BYTES_PER_LINE);
        info.bDataVolumesPerCacheVolume = reply.byte(at + VOLUMES_PER_CACHE);
        info.bMaxDataVolumeSizeBits = reply.byte(at + DATA_SIZE_BITS);
        info.bMaxCacheVolumeSizeBits = reply.byte(at + CACHE_SIZE_BITS);
    }
    Figures::m_cachingMemoryAvailable = reply.dword(offsetof(LU_CACHE_RAM_INFO, dwMemoryAvailableForLUCacheBytes));
    Figures::m_cachingMemoryUsed = reply.dword(offsetof(LU_CACHE_RAM_INFO, dwMemoryUsedForLUCacheBytes));
}

void readCachingMemoryInfo(Common::shared_ptr<Core::Device> device)
{
    clearCachingMemoryInfo();
    const Common::shared_ptr<Core::Device> found = findArrayController(device);
    auto* controller = dynamic_cast<Schema::ArrayController*>(found.get());
    if (controller == nullptr)
        return;
    SenseControllerCacheRamInfo command;
    Core::OperationReturn result;
    executeCommand(command, *controller, result);
    if (result.IsSuccess())
        takeCachingMemoryReport(command.data(), command.size());
}

std::uint16_t getCachingLineCount(std::uint32_t algorithm)
{
    const CachingAlgorithmInfo& info = recordOf(algorithm);
    const std::uint32_t available = Figures::m_cachingMemoryAvailable;
    if (info.bBytesPerCacheLine == 0 || available <= info.wFixedHeaderSizeBytes)
        return 0;
    const std::uint32_t lines = (available - info.wFixedHeaderSizeBytes) / info.bBytesPerCacheLine;
    return static_cast<std::uint16_t>(lines < MAX_CACHE_LINES ? lines : MAX_CACHE_LINES);
}

std::uint64_t getMaxCacheVolumeSizeUnit(std::uint32_t algorithm)
{
    return sizeUnit(recordOf(algorithm).bMaxCacheVolumeSizeBits);
}

std::uint64_t getMaxDataVolumeSizeUnit(std::uint32_t algorithm)
{
    return sizeUnit(recordOf(algorithm).bMaxDataVolumeSizeBits);
}

std::uint64_t getMaxCacheVolumeSize(std::uint32_t algorithm)
{
    return getMaxCacheVolumeSizeUnit(algorithm) * getCachingLineCount(algorithm);
}

std::uint64_t getMaxDataVolumeSize(std::uint32_t algorithm)
{
    return getMaxDataVolumeSizeUnit(algorithm) * getCachingLineCount(algorithm);
}

}  // namespace Operations::CachingMemory
