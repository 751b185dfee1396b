#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "SpareTree.h"
#include "interface/DriveEraseNames.h"

// The spare writes' array behind a controller that supports drive erase and answers its
// erase-state record, for the tests of the erase writes: the record's two word arrays lie
// where the test puts them, every word holds a sensed state and every other byte a mark, so
// that what a request changes shows.
namespace EraseTest {

using namespace SpareTest;

inline constexpr std::uint8_t SENSE_ERASE_STATE = 0xE5;
inline constexpr std::uint8_t ERASE_DRIVE = 0xE4;
inline constexpr std::size_t BIOS_DISABLE_FLAG = 73;
inline constexpr std::uint16_t SENSED_WORD = 0x1112;
inline constexpr std::uint8_t MARK = 0x5A;

// Where the record's arrays lie and how long it is.
struct RecordShape {
    std::uint32_t physicalOffset = 64;
    std::uint16_t physicalCount = 128;
    std::uint32_t logicalOffset = 320;
    std::uint16_t logicalCount = 32;
    std::uint32_t length = 512;
};

inline void putLittle(ReadsTest::Bytes& bytes, std::size_t at, std::uint32_t value, unsigned width)
{
    for (unsigned i = 0; i < width; ++i) {
        bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

inline std::uint16_t wordAt(const ReadsTest::Bytes& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

// The record as the controller answers it: the header, the words, marks everywhere else.
inline ReadsTest::Bytes eraseRecord(const RecordShape& shape)
{
    ReadsTest::Bytes record(shape.length, MARK);
    putLittle(record, 0, shape.physicalOffset, 4);
    putLittle(record, 4, shape.logicalOffset, 4);
    putLittle(record, 8, shape.physicalCount, 2);
    putLittle(record, 10, shape.logicalCount, 2);
    putLittle(record, 12, shape.length, 4);
    putLittle(record, 16, 22, 4);
    for (const auto& [offset, count] : {std::pair{shape.physicalOffset, shape.physicalCount}, std::pair{shape.logicalOffset, shape.logicalCount}}) {
        for (std::uint32_t entry = 0; entry < count && offset + 2 * entry + 1 < record.size(); ++entry) {
            putLittle(record, offset + 2 * entry, SENSED_WORD, 2);
        }
    }
    return record;
}

struct EraseTree : SpareTree {
    explicit EraseTree(const std::vector<std::uint32_t>& logicalDrives = {}, const RecordShape& shape = {}) : SpareTree(logicalDrives)
    {
        privateFlag(*tree.controller, ControllerNames::ATTR_NAME_DRIVE_ERASE_SUPPORTED, ControllerNames::ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE);
        answerRecord(shape);
    }

    void answerRecord(const RecordShape& shape)
    {
        sensed = eraseRecord(shape);
        stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_ERASE_STATE, sensed);
    }

    // The words of one array of the request sent, none when no request went.
    std::vector<std::uint16_t> requestWords(std::uint32_t offset, std::uint16_t count) const
    {
        const std::vector<ReadsTest::TolkSent> requests = stub.sentWith(ERASE_DRIVE);
        if (requests.size() != 1) {
            return {};
        }
        std::vector<std::uint16_t> words;
        for (std::uint16_t entry = 0; entry < count; ++entry) {
            words.push_back(wordAt(requests[0].data, offset + 2U * entry));
        }
        return words;
    }

    // Every word zero but the one at the index.
    static std::vector<std::uint16_t> onlyWord(std::uint16_t count, std::uint16_t index, std::uint16_t word)
    {
        std::vector<std::uint16_t> words(count, 0);
        words.at(index) = word;
        return words;
    }

    ReadsTest::Bytes sensed;
};

} // namespace EraseTest
