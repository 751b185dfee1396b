#include <gtest/gtest.h>

#include <cstring>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "schema/LogicalDriveBlockAccess.h"
#include "tests/stovane/schema/LogicalDriveTestTree.h"

namespace {

using namespace LogicalDriveTest;
using Schema::LogicalDriveBlockAccess;
namespace Labels = Schema::LogicalDriveLabels;
namespace DriveNames = Interface::StorageMod::LogicalDrive;

constexpr std::uint16_t DRIVE = 3;

CommandBuffer block(std::size_t size = 512)
{
    CommandBuffer bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
}

CommandBuffer gptHeader(std::uint64_t backup)
{
    CommandBuffer bytes = block();
    std::memcpy(bytes.data(), "EFI PART", 8);
    for (int i = 0; i < 8; ++i)
        bytes[32 + i] = static_cast<std::uint8_t>(backup >> (8 * i));
    return bytes;
}

CommandBuffer deadHeader(CommandBuffer bytes)
{
    std::memcpy(bytes.data(), "DEADDEAD", 8);
    bytes[8] = 0;
    return bytes;
}

class LabelTest : public ::testing::Test {
protected:
    LabelTest()
    {
        auto array = tree.addArray("A1");
        drive = tree.addDrive(*array, DRIVE);
    }

    CommandBuffer& stored(std::uint32_t number) { return tree.channel().blocks[{DRIVE, number}]; }
    std::vector<std::uint32_t> writtenBlocks() const
    {
        std::vector<std::uint32_t> blocks;
        for (const auto& sent : tree.controller->sentWith(WRITE_BLOCK))
            blocks.push_back(sent.request.addressWord);
        return blocks;
    }
    LogicalDriveBlockAccess access(Schema::BlockJournal* journal = nullptr)
    {
        return LogicalDriveBlockAccess(*drive, *drive, journal);
    }

    Tree tree;
    Common::shared_ptr<Node> drive;
};

TEST_F(LabelTest, BootSignatureIsTurnedDeadAndTheRestOfBlockZeroKept)
{
    CommandBuffer boot = block();
    boot[510] = 0x55;
    boot[511] = 0xAA;
    stored(0) = boot;
    auto blocks = access();
    Labels::invalidateMasterBootRecord(blocks);
    CommandBuffer expected = boot;
    expected[510] = 0xDE;
    expected[511] = 0xAD;
    EXPECT_EQ(stored(0), expected);
    const auto reads = tree.channel().sentWith(READ_BLOCK);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].request.blockCount, 1u);
    EXPECT_EQ(unitOf(reads[0].request), DRIVE);
}

TEST_F(LabelTest, BlockZeroWithoutTheBootSignatureIsNotWritten)
{
    const std::vector<std::pair<std::uint8_t, std::uint8_t>> endings{{0xAA, 0x55}, {0x55, 0x00}, {0x00, 0x00}};
    for (const auto& [first, second] : endings) {
        CommandBuffer boot = block();
        boot[510] = first;
        boot[511] = second;
        stored(0) = boot;
        auto blocks = access();
        Labels::invalidateMasterBootRecord(blocks);
        EXPECT_TRUE(writtenBlocks().empty()) << int{first} << " " << int{second};
    }
}

TEST_F(LabelTest, AFailedReadOfBlockZeroWritesNothing)
{
    tree.channel().failing.insert({READ_BLOCK, DRIVE});
    auto blocks = access();
    Labels::invalidateMasterBootRecord(blocks);
    EXPECT_EQ(tree.channel().sentWith(READ_BLOCK).size(), 1u) << "a failed read is not resent";
    EXPECT_TRUE(writtenBlocks().empty());
}

TEST_F(LabelTest, ALargerTransferSizeIsReadAndWrittenWhole)
{
    tree.channel().transferSizes[READ_BLOCK] = 4096;
    CommandBuffer boot = block(4096);
    boot[510] = 0x55;
    boot[511] = 0xAA;
    stored(0) = boot;
    auto blocks = access();
    Labels::invalidateMasterBootRecord(blocks);
    const auto writes = tree.channel().sentWith(WRITE_BLOCK);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].data.size(), 4096u);
    EXPECT_EQ(writes[0].data[4000], boot[4000]);
}

TEST_F(LabelTest, BothGPTHeadersAreTurnedDeadWhereThePrimaryNamesTheBackup)
{
    publish(*drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, "1000");
    stored(1) = gptHeader(700);
    stored(700) = gptHeader(1);
    const CommandBuffer primary = stored(1);
    const CommandBuffer backup = stored(700);
    auto blocks = access();
    Labels::invalidateGPTHeaders(*drive, blocks);
    EXPECT_EQ(stored(1), deadHeader(primary));
    EXPECT_EQ(stored(700), deadHeader(backup));
    EXPECT_EQ(writtenBlocks(), (std::vector<std::uint32_t>{1, 700}));
}

TEST_F(LabelTest, WithoutAPrimaryHeaderTheBackupIsLookedForAtTheLastUseableBlock)
{
    publish(*drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, "1000");
    stored(999) = gptHeader(1);
    auto blocks = access();
    Labels::invalidateGPTHeaders(*drive, blocks);
    EXPECT_EQ(writtenBlocks(), (std::vector<std::uint32_t>{999}));
}

TEST_F(LabelTest, ADriveBeyondThirtyTwoBitsFindsItsBackupByTheFullBlockNumber)
{
    publish(*drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, "4294968296");  // 2^32 + 1000
    stored(999) = gptHeader(1);
    auto blocks = access();
    Labels::invalidateGPTHeaders(*drive, blocks);
    EXPECT_TRUE(writtenBlocks().empty()) << "the backup lies beyond the commands' reach; block 999 is not it";
    EXPECT_EQ(tree.channel().sentWith(READ_BLOCK).size(), 1u);
}

TEST_F(LabelTest, ABackupBlockNumberBeyondReachIsSkippedNotTruncated)
{
    stored(1) = gptHeader(0x100000005ULL);
    stored(5) = gptHeader(1);
    auto blocks = access();
    Labels::invalidateGPTHeaders(*drive, blocks);
    EXPECT_EQ(writtenBlocks(), (std::vector<std::uint32_t>{1}));
}

// The block commands reach blocks 0 to 2^32 - 1.
TEST_F(LabelTest, BackupBlocksUpToThirtyTwoBitsAreReached)
{
    struct Case {
        const char* what;
        const char* useable; // without a primary header
        std::uint64_t named;  // by the primary header; 0 for none
        bool reached;
    };
    const Case cases[] = {
        {"named, the last block reached", "", 0xFFFFFFFFULL, true},
        {"named, one past", "", 0x100000000ULL, false},
        {"last useable, the last block reached", "4294967296", 0, true},
        {"last useable, one past", "4294967297", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tree.channel().sent.clear();
        tree.channel().blocks.clear();
        publish(*drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, c.useable);
        if (c.named != 0)
            stored(1) = gptHeader(c.named);
        stored(0xFFFFFFFF) = gptHeader(1);
        stored(0) = gptHeader(1); // where a block number cut to 32 bits would land
        auto blocks = access();
        Labels::invalidateGPTHeaders(*drive, blocks);
        std::vector<std::uint32_t> expected;
        if (c.named != 0)
            expected.push_back(1);
        if (c.reached)
            expected.push_back(0xFFFFFFFF);
        EXPECT_EQ(writtenBlocks(), expected);
    }
}

TEST_F(LabelTest, AnUnknownSizeLooksForNoBackup)
{
    for (const char* useable : {"", "0"}) {
        publish(*drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, useable);
        tree.channel().sent.clear();
        auto blocks = access();
        Labels::invalidateGPTHeaders(*drive, blocks);
        EXPECT_EQ(tree.channel().sentWith(READ_BLOCK).size(), 1u) << useable;
    }
}

TEST_F(LabelTest, BehindAStorageSystemTheLengthFieldIsZero)
{
    publish(*tree.controller, Interface::MAVEMod::Device::ATTR_NAME_TYPE,
            Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
    CommandBuffer boot = block();
    boot[510] = 0x55;
    boot[511] = 0xAA;
    stored(0) = boot;
    auto blocks = access();
    Labels::invalidateMasterBootRecord(blocks);
    ASSERT_EQ(tree.channel().sent.size(), 2u);
    for (const auto& sent : tree.channel().sent)
        EXPECT_EQ(sent.request.blockCount, 0u);
}

TEST_F(LabelTest, TheJournalPutsRewrittenBlocksBack)
{
    CommandBuffer boot = block();
    boot[510] = 0x55;
    boot[511] = 0xAA;
    stored(0) = boot;
    stored(1) = gptHeader(1);
    const CommandBuffer primary = stored(1);
    Schema::BlockJournal journal;
    auto blocks = access(&journal);
    Labels::invalidateMasterBootRecord(blocks);
    Labels::invalidateGPTHeaders(*drive, blocks);
    ASSERT_EQ(journal.size(), 2u);
    blocks.restore(journal);
    EXPECT_EQ(stored(0), boot);
    EXPECT_EQ(stored(1), primary);
}

TEST(DiskSignature, IsWrittenMostSignificantByteFirstIntoAnEmptyField)
{
    BlockStoreChannel channel;
    const CommandBuffer boot = block();
    CommandBuffer withEmptyField = boot;
    std::memset(withEmptyField.data() + 440, 0, 4);
    channel.blocks[{DRIVE, 0}] = withEmptyField;
    LOGICAL_DRIVE_CONFIG record{};
    record.dwSignature = 0xA1B2C3D4;
    Labels::writeDiskSignature(channel, DRIVE, false, record);
    const CommandBuffer& written = channel.blocks[{DRIVE, 0}];
    EXPECT_EQ(written[440], 0xA1);
    EXPECT_EQ(written[441], 0xB2);
    EXPECT_EQ(written[442], 0xC3);
    EXPECT_EQ(written[443], 0xD4);
    EXPECT_EQ(written[444], boot[444]);
    EXPECT_EQ(channel.sentWith(WRITE_BLOCK).at(0).request.blockCount, 1u);
}

TEST(DiskSignature, AnExistingSignatureIsKept)
{
    BlockStoreChannel channel;
    CommandBuffer boot(512, 0);
    boot[443] = 1;
    channel.blocks[{DRIVE, 0}] = boot;
    LOGICAL_DRIVE_CONFIG record{};
    record.dwSignature = 0xA1B2C3D4;
    Labels::writeDiskSignature(channel, DRIVE, true, record);
    EXPECT_TRUE(channel.sentWith(WRITE_BLOCK).empty());
    EXPECT_EQ(channel.sentWith(READ_BLOCK).at(0).request.blockCount, 0u);
}

}  // namespace
