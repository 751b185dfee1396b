#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "payload_layouts/ControllerLayouts.h"
#include "common/PrintfText.h"
#include "core/DeviceOperation.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

// A controller with a data array and a caching array, the recording router behind it, and
// the controller replies of solid-state caching: the caching-memory report and the cache
// configuration record.
namespace CachingTest {

namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace ResultNames = Interface::MAVEMod::OperationReturn;

using ReadsTest::Bytes;
using ReadsTest::CONTROLLER_HANDLE;
using ReadsTest::publish;

constexpr std::uint8_t CACHE_SET = 0xC0;
constexpr std::uint8_t CACHE_SENSE = 0xC1;
constexpr std::uint32_t RAM_INFO_ADDRESS = 3u << 16;
constexpr std::uint32_t CACHE_CONFIGURATION_ADDRESS = 0;

// One algorithm record of the caching-memory report.
struct Algorithm {
    std::uint8_t type;
    std::uint8_t bytesPerLine;
    std::uint16_t headerBytes;
    std::uint8_t cacheSizeBits;
    std::uint8_t dataSizeBits;
};

// The report with the records in order; the valid length counts them unless given.
inline Bytes ramInfo(std::uint32_t available, const std::vector<Algorithm>& records, int validLength = -1,
                     std::uint32_t used = 0)
{
    Bytes report(sizeof(LU_CACHE_RAM_INFO), 0);
    const auto length = static_cast<std::uint16_t>(validLength >= 0 ? validLength : 9 + 7 * records.size());
    std::memcpy(&report[0], &length, 2);
    std::memcpy(&report[3], &used, 4);
    std::memcpy(&report[7], &available, 4);
    for (std::size_t k = 0; k < records.size(); ++k) {
        const std::size_t at = 11 + 7 * k;
        report[at] = records[k].type;
        report[at + 1] = records[k].bytesPerLine;
        std::memcpy(&report[at + 2], &records[k].headerBytes, 2);
        report[at + 5] = records[k].cacheSizeBits;
        report[at + 6] = records[k].dataSizeBits;
    }
    return report;
}

// A cache configuration record: the disabled map in its small home (or, with an offset, at
// that offset), the disable flag and the memory size.
inline Bytes cacheConfiguration(std::uint32_t disabledMap, std::uint8_t disableFlag, std::uint16_t extendedOffset = 0,
                                const Bytes& extendedMap = {}, std::uint16_t totalMemory = 0)
{
    Bytes record(sizeof(CACHE_CONFIG_STATUS), 0);
    std::memcpy(&record[0], &disabledMap, 4);
    record[8] = disableFlag;
    std::memcpy(&record[9], &extendedOffset, 2);
    const std::uint32_t length = static_cast<std::uint32_t>(record.size());
    std::memcpy(&record[16], &length, 4);
    std::memcpy(&record[38], &totalMemory, 2);
    std::copy(extendedMap.begin(), extendedMap.end(), record.begin() + extendedOffset);
    return record;
}

inline std::uint32_t dwordAt(const Bytes& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, &bytes.at(offset), 4);
    return value;
}

inline std::uint16_t wordAt(const Bytes& bytes, std::size_t offset)
{
    std::uint16_t value = 0;
    std::memcpy(&value, &bytes.at(offset), 2);
    return value;
}

// The data array (number 0) holds the data logical drives; the caching array (number 1) the
// cache volumes.
struct CachingTree : ReadsTest::DriveTree {
    explicit CachingTree(std::uint16_t maxLogicalDrives = 32)
        : DriveTree(true, maxLogicalDrives, 128, {0, 1})
    {
        publish(*array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
        cachingArray = addArray(1, {{4, 5}});
        publish(*cachingArray, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE);
        publish(*cachingArray, ArrayNames::ATTR_NAME_NEXT_DATA_OFFSET, "0");
        publish(*cachingArray, ArrayNames::ATTR_NAME_FREE_BLOCKS, "100000000");
        publish(*controller, ControllerNames::ATTR_NAME_STATUS, ControllerNames::ATTR_VALUE_STATUS_OK);
        publish(*controller, ControllerNames::ATTR_NAME_CACHE_STATUS, ControllerNames::ATTR_VALUE_CACHE_STATUS_OK);
    }

    // An uncached data logical drive, OK, of the given size, on the data array.
    Common::shared_ptr<Schema::LogicalDrive> addDataDrive(std::uint16_t number, std::uint64_t useableBlocks)
    {
        auto drive = addLogicalDrive(number, 0x5000 + number, array.get());
        array->addLogicalDrive(number);
        publish(*drive, DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA);
        publish(*drive, DriveNames::ATTR_NAME_CACHING_ASSOCIATION, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_NONE);
        publish(*drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK);
        publish(*drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS,
                Common::printfText("%llu", static_cast<unsigned long long>(useableBlocks)));
        return drive;
    }

    void answerRamInfo(const Bytes& report)
    {
        stub.answer(CONTROLLER_HANDLE, CACHE_SENSE, report, ReadsTest::ControllerStub::ANY, RAM_INFO_ADDRESS);
    }
    void failRamInfo()
    {
        stub.answer(CONTROLLER_HANDLE, CACHE_SENSE, ReadsTest::StubReply::checkCondition(5, 0x24),
                    ReadsTest::ControllerStub::ANY, RAM_INFO_ADDRESS);
    }
    void answerCacheConfiguration(const Bytes& record)
    {
        stub.answer(CONTROLLER_HANDLE, CACHE_SENSE, record, ReadsTest::ControllerStub::ANY, CACHE_CONFIGURATION_ADDRESS);
    }

    // The cache commands sent, in order: (opcode, address).
    std::vector<std::pair<std::uint8_t, std::uint32_t>> cacheCommands() const
    {
        std::vector<std::pair<std::uint8_t, std::uint32_t>> sent;
        for (const ReadsTest::TolkSent& command : stub.tolk)
            if (command.opcode == CACHE_SET || command.opcode == CACHE_SENSE)
                sent.emplace_back(command.opcode, command.address);
        return sent;
    }
    // The records written with the cache configuration set command.
    std::vector<Bytes> writtenConfigurations() const
    {
        std::vector<Bytes> written;
        for (const ReadsTest::TolkSent& command : stub.sentWith(CACHE_SET))
            if (command.address == CACHE_CONFIGURATION_ADDRESS)
                written.push_back(command.data);
        return written;
    }

    ReadsTest::ControllerStub stub;
    Common::shared_ptr<Schema::Array> cachingArray;
};

} // namespace CachingTest
