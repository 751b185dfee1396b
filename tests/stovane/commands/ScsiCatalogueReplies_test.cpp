// What the general SCSI commands make of their replies.
#include "ScsiCommandTesting.h"
#include "commands/BlockReadCommands.h"
#include "commands/InquiryCommands.h"
#include "commands/LogPageCommands.h"
#include "commands/ReadAutoRevNumber.h"
#include "commands/ReadSOB.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using TestSupport::ScriptedReply;
using TestSupport::hexBytes;
using TestSupport::putBigEndian32;
using TestSupport::replyBytes;

// --- VolumeIdentification ---

// A device identification page of the given length holding the descriptors.
std::vector<std::uint8_t> identificationPage(std::uint8_t pageLength, const std::vector<std::uint8_t>& descriptors)
{
    std::vector<std::uint8_t> page{0x00, 0x83, 0x00, pageLength};
    page.insert(page.end(), descriptors.begin(), descriptors.end());
    return page;
}

const std::vector<std::uint8_t> NAA6_DESCRIPTOR =
    hexBytes("01 03 00 10 60 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F");
const std::vector<std::uint8_t> VENDOR_DESCRIPTOR = hexBytes("02 00 00 04 AA BB CC DD");

class VolumeIdentificationTest : public testing::Test {
protected:
    bool identify(const ScriptedReply& reply)
    {
        device.script.add(reply);
        VolumeIdentification command(&result);
        return command.execute(&device);
    }

    VolumeIdentification::Result result{};
    TestSupport::ScriptedSCSIDevice device;
};

TEST_F(VolumeIdentificationTest, TakesTheNaa6IdentifierAndTheVendorDesignator)
{
    std::vector<std::uint8_t> descriptors = VENDOR_DESCRIPTOR;
    descriptors.insert(descriptors.end(), NAA6_DESCRIPTOR.begin(), NAA6_DESCRIPTOR.end());
    EXPECT_TRUE(identify(ScriptedReply::withData(identificationPage(28, descriptors))));
    EXPECT_EQ(std::vector<std::uint8_t>(result.identifier, result.identifier + 16),
              std::vector<std::uint8_t>(NAA6_DESCRIPTOR.begin() + 4, NAA6_DESCRIPTOR.end()));
    EXPECT_EQ(std::vector<std::uint8_t>(result.vendorDesignator, result.vendorDesignator + 4), hexBytes("AA BB CC DD"));
}

TEST_F(VolumeIdentificationTest, PageOf27BytesCopiesNothing)
{
    EXPECT_FALSE(identify(ScriptedReply::withData(identificationPage(27, NAA6_DESCRIPTOR))));
    EXPECT_EQ(result.identifier[0], 0);
}

TEST_F(VolumeIdentificationTest, OtherNaaFormatsAreNotIdentifiers)
{
    std::vector<std::uint8_t> descriptor = NAA6_DESCRIPTOR;
    descriptor[4] = 0x50;
    descriptor.resize(28, 0);
    EXPECT_FALSE(identify(ScriptedReply::withData(identificationPage(28, descriptor))));
}

TEST(VolumeIdentificationBounds, DescriptorEndingBeyondTheReplyIsNotRead)
{
    // Empty 4-byte descriptors lead up to the identifier, which ends at byte 156 or 160.
    for (const auto& [start, found] : {std::pair{136u, true}, std::pair{140u, false}}) {
        std::vector<std::uint8_t> reply = identificationPage(0xFF, {});
        reply.resize(start, 0);
        reply.insert(reply.end(), NAA6_DESCRIPTOR.begin(), NAA6_DESCRIPTOR.end());
        TestSupport::ScriptedSCSIDevice device;
        device.script.add(ScriptedReply::withData(reply));
        VolumeIdentification::Result result{};
        VolumeIdentification command(&result);
        EXPECT_EQ(command.execute(&device), found) << start;
    }
}

TEST_F(VolumeIdentificationTest, FailedSendWithZeroedRecordFails)
{
    ScriptedReply reply = ScriptedReply::checkCondition(5, 0x24);
    reply.data = identificationPage(28, NAA6_DESCRIPTOR);
    EXPECT_FALSE(identify(reply));
    EXPECT_EQ(result.identifier[1], 0);
}

// --- ReadSupportedLogPages ---

TEST(ReadSupportedLogPagesTest, SetsTheBitOfEveryListedPage)
{
    TestSupport::ScriptedSCSIDevice device;
    device.script.add(ScriptedReply::withData(hexBytes("00 00 00 03 00 2F 36")));
    std::uint8_t bitmap[32] = {};
    ReadSupportedLogPages command(bitmap);
    EXPECT_TRUE(command.execute(&device));
    std::uint8_t expected[32] = {};
    expected[0] = 0x01;
    expected[47 / 8] = 1 << (47 % 8);
    expected[54 / 8] |= 1 << (54 % 8);
    EXPECT_EQ(0, std::memcmp(bitmap, expected, sizeof bitmap));
}

TEST(ReadSupportedLogPagesTest, SetsBitsAlsoAfterAFailedSend)
{
    TestSupport::ScriptedSCSIDevice device;
    ScriptedReply reply = ScriptedReply::checkCondition(5, 0x24);
    reply.data = hexBytes("00 00 00 01 0D");
    device.script.add(reply);
    std::uint8_t bitmap[32] = {};
    ReadSupportedLogPages command(bitmap);
    EXPECT_FALSE(command.execute(&device));
    EXPECT_EQ(bitmap[1], 1 << 5);
}

// --- capacity reads ---

TEST(CapacityReadTest, Capacity10ConvertsBothWords)
{
    TestSupport::ScriptedSCSIDevice device;
    device.script.add(ScriptedReply::withData(hexBytes("00 01 02 03 00 00 02 00")));
    std::uint32_t reply[2] = {};
    SCSIReadCapacity10 command(0, reply);
    ASSERT_TRUE(command.execute(&device));
    EXPECT_EQ(reply[0], 0x00010203u);
    EXPECT_EQ(reply[1], 512u);
}

TEST(CapacityReadTest, Capacity16ConvertsAddressAndBlockLengthOnly)
{
    TestSupport::ScriptedSCSIDevice device;
    std::vector<std::uint8_t> data = hexBytes("00 00 00 01 00 00 00 00 00 00 10 00 AB CD");
    device.script.add(ScriptedReply::withData(data));
    std::uint8_t reply[32] = {};
    SCSIReadCapacity16 command(0, reply);
    ASSERT_TRUE(command.execute(&device));
    std::uint64_t last;
    std::uint32_t blockLength;
    std::memcpy(&last, reply, 8);
    std::memcpy(&blockLength, reply + 8, 4);
    EXPECT_EQ(last, 0x0000000100000000ull);
    EXPECT_EQ(blockLength, 4096u);
    EXPECT_EQ(reply[12], 0xAB);
    EXPECT_EQ(reply[13], 0xCD);
}

TEST(CapacityReadTest, FailedReadIsLeftAsReceived)
{
    TestSupport::ScriptedSCSIDevice device;
    ScriptedReply reply = ScriptedReply::checkCondition(2, 0x04);
    reply.data = hexBytes("00 00 00 01 00 00 02 00");
    device.script.add(reply);
    std::uint8_t buffer[8] = {};
    SCSIReadCapacity10 command(0, buffer);
    EXPECT_FALSE(command.execute(&device));
    EXPECT_EQ(buffer[3], 0x01);
}

// --- ReadSOB ---

const std::vector<std::uint8_t> SOB_MARKER = hexBytes("A5 A5 5A 5A");

// A serial output buffer of the given size announcing the total length, with a recognisable
// word at every 4-byte position.
std::vector<std::uint8_t> serialOutputBuffer(std::size_t size, std::uint32_t version, std::uint32_t total,
                                             bool marked = true)
{
    std::vector<std::uint8_t> buffer(size);
    for (std::size_t offset = 12; offset + 4 <= size; offset += 4)
        putBigEndian32(buffer, offset, static_cast<std::uint32_t>(offset));
    putBigEndian32(buffer, 0, version);
    if (marked)
        std::copy(SOB_MARKER.begin(), SOB_MARKER.end(), buffer.begin() + 4);
    putBigEndian32(buffer, 8, total);
    return buffer;
}

std::uint32_t hostWord(const std::uint8_t* data, std::size_t offset)
{
    std::uint32_t word;
    std::memcpy(&word, data + offset, 4);
    return word;
}

class ReadSOBTest : public testing::Test {
protected:
    void reply(std::vector<std::uint8_t> data) { device.script.add(ScriptedReply::withData(std::move(data))); }

    TestSupport::ScriptedSCSIDevice device;
    ReadSOB command;
};

TEST_F(ReadSOBTest, ReadsAgainUntilTheTotalLengthSettles)
{
    reply(serialOutputBuffer(1024, 1, 2048));
    reply(serialOutputBuffer(2048, 1, 4096));
    reply(serialOutputBuffer(4096, 1, 4096));
    ASSERT_TRUE(command.execute(&device));
    ASSERT_EQ(device.sent.size(), 3u);
    EXPECT_EQ(device.sent[1].cdb, hexBytes("3C 05 00 00 00 00 00 08 00 00"));
    EXPECT_EQ(device.sent[2].request.dataLength, 4096u);
    ASSERT_NE(command.getData(), nullptr);
    EXPECT_EQ(hostWord(command.getData(), 8), 4096u);
}

TEST_F(ReadSOBTest, FormatVersion1HasEveryWordConverted)
{
    reply(serialOutputBuffer(1024, 1, 2048));
    reply(serialOutputBuffer(2048, 1, 2048));
    ASSERT_TRUE(command.execute(&device));
    EXPECT_EQ(hostWord(command.getData(), 2044), 2044u);
}

TEST_F(ReadSOBTest, FormatVersion2HasOnlyItsHeaderConverted)
{
    reply(serialOutputBuffer(1024, 2, 2048));
    reply(serialOutputBuffer(2048, 2, 2048));
    ASSERT_TRUE(command.execute(&device));
    EXPECT_EQ(hostWord(command.getData(), 1020), 1020u);
    EXPECT_EQ(command.getData()[1024 + 2], 0x04); // the word 1024 still big-endian: 00 00 04 00
    EXPECT_EQ(command.getData()[1024 + 3], 0x00);
}

TEST_F(ReadSOBTest, ShortFormatVersion2BufferIsConvertedWithinItsLength)
{
    reply(serialOutputBuffer(1024, 2, 512));
    reply(serialOutputBuffer(512, 2, 512));
    ASSERT_TRUE(command.execute(&device));
    EXPECT_EQ(hostWord(command.getData(), 508), 508u);
}

TEST_F(ReadSOBTest, BufferWithoutMarkerIsKeptAsReceived)
{
    // Unconverted, bytes 8-11 read in host order: 00 04 00 00 is 1024.
    std::vector<std::uint8_t> data = serialOutputBuffer(1024, 1, 0x00000400, false);
    data[8] = 0x00, data[9] = 0x04, data[10] = 0x00, data[11] = 0x00;
    reply(data);
    ASSERT_TRUE(command.execute(&device));
    EXPECT_EQ(command.getData()[9], 0x04);
    EXPECT_EQ(command.getData()[15], 12); // word 12 still big-endian
}

TEST_F(ReadSOBTest, LengthsThatCannotBeReadAreRefused)
{
    for (std::uint32_t total : {0u, 11u, 0x1000000u}) {
        TestSupport::ScriptedSCSIDevice fresh;
        fresh.script.add(ScriptedReply::withData(serialOutputBuffer(1024, 1, total)));
        ReadSOB sob;
        EXPECT_FALSE(sob.execute(&fresh)) << total;
        EXPECT_EQ(fresh.sent.size(), 1u) << total;
        EXPECT_EQ(sob.getData(), nullptr) << total;
        EXPECT_STREQ(sob.getMappedStatus(), "ATTR_VALUE_STATUS_FAILURE");
    }
}

// The shortest total length holds the length field itself; the longest fills the 24-bit
// allocation length.
TEST_F(ReadSOBTest, LengthsAtTheLimitsAreRead)
{
    for (std::uint32_t total : {ReadSOB::MIN_TOTAL_LENGTH, 13u, 0xFFFFFEu, ReadSOB::MAX_TOTAL_LENGTH}) {
        SCOPED_TRACE(total);
        TestSupport::ScriptedSCSIDevice fresh;
        fresh.script.add(ScriptedReply::withData(serialOutputBuffer(1024, 1, total)));
        fresh.script.add(ScriptedReply::withData(serialOutputBuffer(total, 1, total)));
        ReadSOB sob;
        ASSERT_TRUE(sob.execute(&fresh));
        ASSERT_EQ(fresh.sent.size(), 2u);
        EXPECT_EQ(fresh.sent[1].request.dataLength, total);
        const std::vector<std::uint8_t>& cdb = fresh.sent[1].cdb;
        EXPECT_EQ(static_cast<std::uint32_t>((cdb[6] << 16) | (cdb[7] << 8) | cdb[8]), total);
        ASSERT_NE(sob.getData(), nullptr);
        EXPECT_EQ(hostWord(sob.getData(), 8), total);
    }
    EXPECT_EQ(ReadSOB::MIN_TOTAL_LENGTH, 12u);
    EXPECT_EQ(ReadSOB::MAX_TOTAL_LENGTH, 0xFFFFFFu);
}

TEST_F(ReadSOBTest, LengthThatNeverSettlesIsAFailure)
{
    reply(serialOutputBuffer(1024, 1, 2048));
    for (int i = 0; i < ReadSOB::MAX_WHOLE_READS; ++i)
        reply(serialOutputBuffer(2048 + 4 * (i + 1), 1, 2048 + 4 * (i + 2)));
    EXPECT_FALSE(command.execute(&device));
    EXPECT_EQ(device.sent.size(), 1u + ReadSOB::MAX_WHOLE_READS);
    EXPECT_EQ(command.getData(), nullptr);
}

TEST_F(ReadSOBTest, FailedReadDropsTheEarlierReply)
{
    reply(serialOutputBuffer(1024, 1, 1024));
    ASSERT_TRUE(command.execute(&device));
    ASSERT_NE(command.getData(), nullptr);
    device.script.add(ScriptedReply::checkCondition(5, 0x24));
    EXPECT_FALSE(command.execute(&device));
    EXPECT_EQ(command.getData(), nullptr);
    EXPECT_EQ(command.getSenseKey(), 5u);
}

TEST_F(ReadSOBTest, TakenReplyOutlivesTheCommand)
{
    reply(serialOutputBuffer(1024, 1, 1024));
    std::unique_ptr<std::uint8_t[]> taken;
    {
        ReadSOB sob;
        ASSERT_TRUE(sob.execute(&device));
        taken = sob.takeData();
        EXPECT_EQ(sob.getData(), nullptr);
    }
    EXPECT_EQ(hostWord(taken.get(), 8), 1024u);
}

// --- ReadAutoRevNumber ---

class ReadAutoRevNumberTest : public testing::Test {
protected:
    // Scripts the 64 write and read steps over the given memory.
    void scriptMemory(const std::vector<std::uint8_t>& memory)
    {
        for (std::size_t offset = 0; offset < 256; offset += 4) {
            device.script.add(ScriptedReply{});
            std::vector<std::uint8_t> answer{0x90, 0x02, 0xAC};
            answer.insert(answer.end(), memory.begin() + static_cast<std::ptrdiff_t>(offset),
                          memory.begin() + static_cast<std::ptrdiff_t>(offset + 4));
            answer.push_back(0);
            device.script.add(ScriptedReply::withData(answer));
        }
    }

    TestSupport::ScriptedSCSIDevice device;
    std::uint8_t result = 0xEE;
};

TEST_F(ReadAutoRevNumberTest, TakesTheByteThreePlacesAfterTheFirstS)
{
    std::vector<std::uint8_t> memory(256);
    memory[10] = 's';
    memory[13] = 0x42;
    memory[20] = 's';
    scriptMemory(memory);
    ReadAutoRevNumber command(&result);
    EXPECT_TRUE(command.execute(&device));
    EXPECT_EQ(result, 0x42);
    ASSERT_EQ(device.sent.size(), 128u);
    EXPECT_EQ(device.sent[2].data[3], 4);                       // second step writes offset 4
    EXPECT_EQ(device.sent[3].cdb, hexBytes("08 00 00 90 08 00")); // its read
}

TEST_F(ReadAutoRevNumberTest, MemoryWithoutARevisionFailsAndLeavesTheResult)
{
    for (std::size_t markAt : {std::size_t{256}, std::size_t{253}}) {
        std::vector<std::uint8_t> memory(256);
        if (markAt < memory.size())
            memory[markAt] = 's';
        device.script = {};
        scriptMemory(memory);
        ReadAutoRevNumber command(&result);
        EXPECT_FALSE(command.execute(&device)) << markAt;
        EXPECT_EQ(result, 0xEE) << markAt;
    }
}

TEST_F(ReadAutoRevNumberTest, AMarkFourBytesBeforeTheEndStillHoldsARevision)
{
    std::vector<std::uint8_t> memory(256);
    memory[252] = 's';
    memory[255] = 0x17;
    scriptMemory(memory);
    ReadAutoRevNumber command(&result);
    EXPECT_TRUE(command.execute(&device));
    EXPECT_EQ(result, 0x17);
}

TEST_F(ReadAutoRevNumberTest, StopsAtTheFirstFailedStep)
{
    device.script.add(ScriptedReply{});
    device.script.add(ScriptedReply::checkCondition(4, 0x44));
    ReadAutoRevNumber command(&result);
    EXPECT_FALSE(command.execute(&device));
    EXPECT_EQ(device.sent.size(), 2u);
    EXPECT_EQ(command.getSenseKey(), 4u);
    EXPECT_EQ(result, 0xEE);
}

} // namespace
