#include "EraseTree.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "interface/MAVEModNames.h"
#include "operations/maintenance/EraseStateRecord.h"

namespace {

using namespace EraseTest;
using Operations::EraseStateRecord::DriveKind;
using Operations::EraseStateRecord::DriveLimits;
using Operations::EraseStateRecord::WriteOrder;
using Operations::EraseStateRecord::postEraseStateRequest;
using Operations::EraseStateRecord::requestRecord;

namespace Result = Interface::MAVEMod::OperationReturn;

CommandBuffer bufferOf(const ReadsTest::Bytes& bytes)
{
    return CommandBuffer(bytes.begin(), bytes.end());
}

std::vector<std::uint16_t> wordsOf(const CommandBuffer& record, std::uint32_t offset, std::uint32_t count)
{
    std::vector<std::uint16_t> words;
    for (std::uint32_t entry = 0; entry < count; ++entry) {
        words.push_back(static_cast<std::uint16_t>(record.at(offset + 2 * entry) | record.at(offset + 2 * entry + 1) << 8));
    }
    return words;
}

TEST(EraseStateRecord, OnALargeControllerTheArraysHoldOneWordPerDriveOfItsLimits)
{
    // The record's own counts are not those of the controller: the controller's limits rule.
    const RecordShape shape{100, 1, 700, 1, 1024};
    const CommandBuffer sensed = bufferOf(eraseRecord(shape));
    const std::optional<CommandBuffer> request = requestRecord(sensed, DriveLimits{64, 256}, DriveKind::Physical, 5, 0x0041, WriteOrder::PhysicalFirst);
    ASSERT_TRUE(request);
    EXPECT_EQ(wordsOf(*request, 100, 256), EraseTree::onlyWord(256, 5, 0x0041));
    EXPECT_EQ(wordsOf(*request, 700, 64), std::vector<std::uint16_t>(64, 0));
    for (std::size_t at = 0; at < request->size(); ++at) {
        const bool inArrays = (at >= 100 && at < 100 + 512) || (at >= 700 && at < 700 + 128);
        if (!inArrays) {
            EXPECT_EQ((*request)[at], sensed[at]) << at;
        }
    }
}

TEST(EraseStateRecord, OnASmallControllerTheRecordsOwnCountsRule)
{
    const CommandBuffer sensed = bufferOf(eraseRecord({}));
    const std::optional<CommandBuffer> request = requestRecord(sensed, DriveLimits{32, 128}, DriveKind::Logical, 3, 0x8021, WriteOrder::PhysicalFirst);
    ASSERT_TRUE(request);
    EXPECT_EQ(wordsOf(*request, 320, 32), EraseTree::onlyWord(32, 3, 0x8021));
    EXPECT_EQ(wordsOf(*request, 64, 128), std::vector<std::uint16_t>(128, 0));
}

TEST(EraseStateRecord, WhereTheArraysOverlapTheOrderOfWritingDecides)
{
    // The logical array starts at the physical drive 2's word.
    const RecordShape shape{64, 8, 68, 4, 512};
    const CommandBuffer sensed = bufferOf(eraseRecord(shape));
    const std::optional<CommandBuffer> physicalFirst =
        requestRecord(sensed, DriveLimits{32, 128}, DriveKind::Physical, 2, 0x0002, WriteOrder::PhysicalFirst);
    const std::optional<CommandBuffer> logicalFirst =
        requestRecord(sensed, DriveLimits{32, 128}, DriveKind::Physical, 2, 0x0002, WriteOrder::LogicalFirst);
    ASSERT_TRUE(physicalFirst && logicalFirst);
    EXPECT_EQ(wordsOf(*physicalFirst, 68, 1), std::vector<std::uint16_t>{0});
    EXPECT_EQ(wordsOf(*logicalFirst, 68, 1), std::vector<std::uint16_t>{0x0002});
}

TEST(EraseStateRecord, AWordWithoutAPlaceInTheRecordIsRefused)
{
    struct Case {
        const char* what;
        RecordShape shape;
        DriveKind kind;
        std::uint32_t index;
    };
    const Case cases[] = {
        {"a drive past its array", {}, DriveKind::Physical, 128},
        {"a logical drive past its array", {}, DriveKind::Logical, 32},
        {"a physical array running past the record", {300, 128, 40, 32, 512}, DriveKind::Logical, 0},
        {"a logical array beyond the record", {64, 128, 600, 32, 512}, DriveKind::Physical, 0},
        {"an array without a location", {0, 128, 320, 32, 512}, DriveKind::Physical, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(requestRecord(bufferOf(eraseRecord(c.shape)), DriveLimits{32, 128}, c.kind, c.index, 0x0002, WriteOrder::PhysicalFirst))
            << c.what;
    }
}

TEST(EraseStateRecord, TheRequestIsTheRecordAsReadWithTheDrivesWordSet)
{
    EraseTree tree;
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    postEraseStateRequest(*tree.tree.controller, DriveKind::Physical, 7, 0x0021, WriteOrder::PhysicalFirst, result);
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(tree.stub.opcodes(), (std::vector<std::uint8_t>{SENSE_ERASE_STATE, ERASE_DRIVE}));
    EXPECT_EQ(tree.requestWords(64, 128), EraseTree::onlyWord(128, 7, 0x0021));
    EXPECT_EQ(tree.requestWords(320, 32), std::vector<std::uint16_t>(32, 0));
    EXPECT_EQ(tree.stub.sentWith(ERASE_DRIVE).at(0).data.size(), 512U);
}

TEST(EraseStateRecord, NothingIsWrittenAfterAFailure)
{
    struct Case {
        const char* what;
        bool senseFails;
        bool failedBefore;
        std::uint32_t index;
        const char* status;
    };
    const Case cases[] = {
        {"a failed read of the record", true, false, 1, Result::ATTR_VALUE_STATUS_FAILURE},
        {"a result that had failed: the record is read all the same", false, true, 1, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"a drive the record has no word for", false, false, 200, Result::ATTR_VALUE_STATUS_FAILURE},
    };
    for (const Case& c : cases) {
        EraseTree tree;
        if (c.senseFails) {
            tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, SENSE_ERASE_STATE);
        }
        Core::OperationReturn result{Common::string(c.failedBefore ? Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID : Result::ATTR_VALUE_STATUS_SUCCESS)};
        postEraseStateRequest(*tree.tree.controller, DriveKind::Physical, c.index, 0x0002, WriteOrder::LogicalFirst, result);
        EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), c.status) << c.what;
        EXPECT_EQ(tree.stub.opcodes(), std::vector<std::uint8_t>{SENSE_ERASE_STATE}) << c.what;
    }
}

TEST(EraseStateRecord, ALongerRecordIsReadWholeAndSentWhole)
{
    EraseTree tree({}, RecordShape{600, 128, 1200, 32, 1536});
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    postEraseStateRequest(*tree.tree.controller, DriveKind::Logical, 4, 0x0002, WriteOrder::LogicalFirst, result);
    postEraseStateRequest(*tree.tree.controller, DriveKind::Logical, 4, 0x0002, WriteOrder::LogicalFirst, result);
    std::vector<std::uint32_t> lengths;
    for (const ReadsTest::TolkSent& sent : tree.stub.tolk) {
        lengths.push_back(sent.length);
    }
    EXPECT_EQ(lengths, (std::vector<std::uint32_t>{512, 1536, 1536, 1536, 1536}));
    const ReadsTest::Bytes sent = tree.stub.sentWith(ERASE_DRIVE).at(0).data;
    EXPECT_EQ(wordAt(sent, 1200 + 8), 0x0002);
    EXPECT_EQ(sent.at(1535), MARK);
}

} // namespace
