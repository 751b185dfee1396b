// ATA commands carried in ATA PASS-THROUGH(16).
#include "ScsiCommandTesting.h"
#include "commands/SCSIATACommands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using TestSupport::ScriptedReply;

struct ChunkCase {
    const char* name;
    std::uint32_t imageSize;
    std::uint32_t chunkSize;
    // Per chunk sent: data length, CDB bytes 6, 8, 10, 12 (block count and block offset).
    std::vector<std::vector<std::uint32_t>> chunks;
};

void PrintTo(const ChunkCase& c, std::ostream* out) { *out << c.name; }

const ChunkCase CHUNK_CASES[] = {
    {"EmptyImageSendsNothing", 0, 512, {}},
    {"RemainderChunk", 1000, 512, {{512, 1, 0, 0, 0}, {488, 0, 0, 1, 0}}},
    {"NoEmptyLastChunk", 1024, 512, {{512, 1, 0, 0, 0}, {512, 1, 0, 1, 0}}},
    {"ImageSmallerThanAChunk", 300, 512, {{300, 0, 0, 0, 0}}},
    {"BlockCountOfWholeImage", 0x20000, 0x20000, {{0x20000, 0x00, 0x01, 0, 0}}},
};

class DownloadMicrocodeChunks : public testing::TestWithParam<ChunkCase> {};

TEST_P(DownloadMicrocodeChunks, CutsTheImage)
{
    const ChunkCase& c = GetParam();
    std::vector<std::uint8_t> image(c.imageSize);
    TestSupport::ScriptedSCSIDevice device;
    SCSIATADownloadMicrocode command(image.data(), c.imageSize, c.chunkSize);
    EXPECT_TRUE(command.execute(&device));
    EXPECT_STREQ(command.getMappedStatus(), "ATTR_VALUE_STATUS_SUCCESS");
    ASSERT_EQ(device.sent.size(), c.chunks.size());
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < c.chunks.size(); ++i) {
        const auto& sent = device.sent[i];
        const auto& chunk = c.chunks[i];
        EXPECT_EQ(sent.request.dataLength, chunk[0]);
        EXPECT_EQ(sent.request.dataBuffer, image.data() + offset);
        EXPECT_EQ(sent.cdb[6], chunk[1]);
        EXPECT_EQ(sent.cdb[8], chunk[2]);
        EXPECT_EQ(sent.cdb[10], chunk[3]);
        EXPECT_EQ(sent.cdb[12], chunk[4]);
        offset += chunk[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Images, DownloadMicrocodeChunks, testing::ValuesIn(CHUNK_CASES),
                         [](const testing::TestParamInfo<ChunkCase>& info) { return std::string(info.param.name); });

TEST(SCSIATADownloadMicrocodeTest, StopsAtTheFirstFailedChunkAndReportsIt)
{
    std::vector<std::uint8_t> image(2048);
    TestSupport::ScriptedSCSIDevice device;
    device.script.add(ScriptedReply{});
    device.script.add(ScriptedReply::checkCondition(5, 0x26));
    SCSIATADownloadMicrocode command(image.data(), 2048, 512);
    EXPECT_FALSE(command.execute(&device));
    EXPECT_EQ(device.sent.size(), 2u);
    EXPECT_EQ(command.getASC(), 0x26u);
}

TEST(SCSIATADownloadMicrocodeTest, ChunkSizeZeroIsRefused)
{
    std::vector<std::uint8_t> image(100);
    TestSupport::ScriptedSCSIDevice device;
    SCSIATADownloadMicrocode command(image.data(), 100, 0);
    EXPECT_FALSE(command.execute(&device));
    EXPECT_TRUE(device.sent.empty());
    EXPECT_STREQ(command.getMappedStatus(), "ATTR_VALUE_STATUS_FAILURE");
}

// Identify data whose every byte holds its own offset.
std::vector<std::uint8_t> identifyData()
{
    std::vector<std::uint8_t> data(512);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i);
    return data;
}

TEST(SCSIATAIdentifyDeviceTest, TurnsTheStringsIntoReadingOrder)
{
    TestSupport::ScriptedSCSIDevice device;
    std::vector<std::uint8_t> data = identifyData();
    std::memcpy(data.data() + 20, "A1B2", 4);
    device.script.add(ScriptedReply::withData(data));
    SCSIATAIdentifyDevice command;
    ASSERT_TRUE(command.execute(&device));
    const std::uint8_t* reply = command.getData();
    EXPECT_EQ(0, std::memcmp(reply + 20, "1A2B", 4));
    for (std::size_t swapped : {38u, 46u, 52u, 54u, 92u, 216u, 222u}) {
        EXPECT_EQ(reply[swapped], swapped + 1) << swapped;
        EXPECT_EQ(reply[swapped + 1], swapped) << swapped;
    }
    for (std::size_t kept : {0u, 19u, 40u, 45u, 94u, 200u, 207u, 215u, 224u, 511u})
        EXPECT_EQ(reply[kept], static_cast<std::uint8_t>(kept)) << kept;
}

TEST(SCSIATAIdentifyDeviceTest, FailedIdentifyConvertsNothing)
{
    TestSupport::ScriptedSCSIDevice device;
    ScriptedReply reply = ScriptedReply::checkCondition(4, 0);
    reply.data = identifyData();
    device.script.add(reply);
    SCSIATAIdentifyDevice command;
    EXPECT_FALSE(command.execute(&device));
    EXPECT_EQ(command.getData()[20], 20);
}

TEST(SCSIATAIdentifyDeviceTest, BufferStartsZeroFilled)
{
    SCSIATAIdentifyDevice command;
    const std::uint8_t* data = command.getData();
    EXPECT_TRUE(std::all_of(data, data + SCSIATAIdentifyDevice::DATA_SIZE, [](std::uint8_t b) { return b == 0; }));
}

TEST(SCSIATAReadLogExtTest, DataLengthBoundsTheTransfer)
{
    TestSupport::ScriptedSCSIDevice device;
    device.script.add(ScriptedReply::withData(std::vector<std::uint8_t>(1024, 0x5A)));
    std::vector<std::uint8_t> buffer(600);
    SCSIATAReadLogExt command(0x00, 2, buffer.data(), 512);
    EXPECT_TRUE(command.execute(&device));
    EXPECT_EQ(device.sent.at(0).request.dataLength, 512u);
    EXPECT_EQ(device.sent.at(0).cdb[6], 2);
    EXPECT_EQ(buffer[511], 0x5A);
    EXPECT_EQ(buffer[512], 0);
}

} // namespace
