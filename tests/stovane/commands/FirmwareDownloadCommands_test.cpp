// Firmware downloads with WRITE BUFFER: cutting the image, resending and refusing bad images.
#include "ScsiCommandTesting.h"
#include "commands/FirmwareDownloadCommands.h"
#include "stovane/common/FakeSynchronizationClock.h"
#include "support/RecordingOutputStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::ScriptedReply;
using TestSupport::hexBytes;

constexpr std::uint64_t PAUSE_50_MS = 50000;

// Notes, for every send, whether the enclosure-processor download lock was held.
class LockWatchingDevice : public TestSupport::ScriptedSCSIDevice {
public:
    bool sendRequest(ScsiRequest& request) override
    {
        const bool free = SEPFlashMutex.tryLock();
        if (free)
            SEPFlashMutex.unlock();
        lockedDuringSend.push_back(!free);
        return ScriptedSCSIDevice::sendRequest(request);
    }

    std::vector<bool> lockedDuringSend;
};

class FirmwareDownloadTest : public testing::Test {
protected:
    std::uint32_t offsetOf(std::size_t send) const
    {
        const auto& cdb = device.sent.at(send).cdb;
        return (cdb[3] << 16) | (cdb[4] << 8) | cdb[5];
    }
    std::uint32_t lengthOf(std::size_t send) const
    {
        const auto& cdb = device.sent.at(send).cdb;
        return (cdb[6] << 16) | (cdb[7] << 8) | cdb[8];
    }

    FakeSynchronizationClock clock;
    TestSupport::RecordedDebugLog log;
    LockWatchingDevice device;
    std::vector<std::uint8_t> image = std::vector<std::uint8_t>(1000, 0xAB);
};

TEST_F(FirmwareDownloadTest, SepChunksWithoutOffsetsUnderTheLock)
{
    FlashSEPFirmware command(1, image.data(), 1000, 512);
    EXPECT_TRUE(command.execute(&device));
    ASSERT_EQ(device.sent.size(), 2u);
    EXPECT_EQ(lengthOf(0), 512u);
    EXPECT_EQ(lengthOf(1), 488u);
    EXPECT_EQ(offsetOf(1), 0u);
    EXPECT_EQ(device.sent[1].cdb[1], 0x07);
    EXPECT_EQ(device.sent[1].request.dataBuffer, image.data() + 512);
    EXPECT_EQ(clock.sleeps, std::vector<std::uint64_t>{PAUSE_50_MS});
    EXPECT_EQ(device.lockedDuringSend, (std::vector<bool>{true, true}));
    EXPECT_TRUE(SEPFlashMutex.tryLock());
    SEPFlashMutex.unlock();
}

TEST_F(FirmwareDownloadTest, SepMode4SendsOffsets)
{
    FlashSEPFirmware command(4, image.data(), 1000, 512);
    EXPECT_TRUE(command.execute(&device));
    ASSERT_EQ(device.sent.size(), 2u);
    EXPECT_EQ(device.sent[1].cdb, hexBytes("3B 0E 00 00 02 00 00 01 E8 00"));
    EXPECT_EQ(clock.sleeps.size(), 1u);
}

TEST_F(FirmwareDownloadTest, DriveChunksWithOffsetsWithoutPauseOrLock)
{
    FlashPhysicalDriveFirmware command(1, image.data(), 1000, 512);
    EXPECT_TRUE(command.execute(&device));
    ASSERT_EQ(device.sent.size(), 2u);
    EXPECT_EQ(offsetOf(0), 0u);
    EXPECT_EQ(offsetOf(1), 512u);
    EXPECT_EQ(device.sent[1].cdb[1], 0x07);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(device.lockedDuringSend, (std::vector<bool>{false, false}));
}

TEST_F(FirmwareDownloadTest, UnknownModesSendNothing)
{
    FlashSEPFirmware sep(7, image.data(), 1000, 512);
    EXPECT_TRUE(sep.execute(&device));
    FlashPhysicalDriveFirmware drive(2, image.data(), 1000, 512);
    EXPECT_TRUE(drive.execute(&device));
    EXPECT_TRUE(device.sent.empty());
}

TEST_F(FirmwareDownloadTest, ImagesThatCannotBeCutAreRefused)
{
    FlashSEPFirmware sepChunks(1, image.data(), 1000, 0);
    FlashSEPFirmware sepOffsets(4, image.data(), 1000, 0x1000000);
    FlashPhysicalDriveFirmware driveChunks(1, image.data(), 1000, 0);
    FlashPhysicalDriveFirmware driveWhole(0, image.data(), 0x1000000, 0);
    for (ScsiCommand* command : std::initializer_list<ScsiCommand*>{&sepChunks, &sepOffsets, &driveChunks, &driveWhole}) {
        EXPECT_FALSE(command->execute(&device));
        EXPECT_STREQ(command->getMappedStatus(), "ATTR_VALUE_STATUS_FAILURE");
    }
    EXPECT_TRUE(device.sent.empty());
}

// A transfer may fill the 24-bit length field, not more; a chunk is at least one byte.
TEST_F(FirmwareDownloadTest, TransfersUpToTheLengthFieldAreSent)
{
    constexpr std::uint32_t FIELD = 0xFFFFFF;
    const std::vector<std::uint8_t> large(FIELD + 1, 0x5A);
    struct Case {
        const char* what;
        bool sep;
        std::uint32_t mode;
        std::uint32_t imageSize;
        std::uint32_t chunkSize;
        std::size_t sends; // 0: refused
    };
    const Case cases[] = {
        {"enclosure, whole image filling the field", true, 0, FIELD, 0, 1},
        {"enclosure, whole image one byte longer", true, 0, FIELD + 1, 0, 0},
        {"enclosure, chunk filling the field", true, 1, 1000, FIELD, 1},
        {"enclosure, chunk one byte longer", true, 1, 1000, FIELD + 1, 0},
        {"enclosure, chunks of one byte", true, 4, 3, 1, 3},
        {"drive, whole image filling the field", false, 0, FIELD, 0, 1},
        {"drive, whole image one byte longer", false, 0, FIELD + 1, 0, 0},
        {"drive, chunk filling the field", false, 1, 1000, FIELD, 1},
        {"drive, chunk one byte longer", false, 1, 1000, FIELD + 1, 0},
        {"drive, chunks of one byte", false, 1, 3, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device.sent.clear();
        FlashSEPFirmware sep(c.mode, large.data(), c.imageSize, c.chunkSize);
        FlashPhysicalDriveFirmware drive(c.mode, large.data(), c.imageSize, c.chunkSize);
        ScsiCommand& command = c.sep ? static_cast<ScsiCommand&>(sep) : drive;
        EXPECT_EQ(command.execute(&device), c.sends != 0);
        ASSERT_EQ(device.sent.size(), c.sends);
        if (c.sends == 1) {
            EXPECT_EQ(lengthOf(0), std::min(c.imageSize, c.chunkSize == 0 ? c.imageSize : c.chunkSize));
        }
    }
}

// The modes are numbered from 0: 0-5 for enclosure processors, 0-1 for drives.
TEST_F(FirmwareDownloadTest, ModesPastTheLastSendNothing)
{
    FlashSEPFirmware lastSep(5, image.data(), 0, 0);
    EXPECT_TRUE(lastSep.execute(&device));
    EXPECT_EQ(device.sent.size(), 1u);
    FlashSEPFirmware pastSep(6, image.data(), 1000, 512);
    EXPECT_TRUE(pastSep.execute(&device));
    FlashPhysicalDriveFirmware lastDrive(1, image.data(), 1000, 1000);
    EXPECT_TRUE(lastDrive.execute(&device));
    EXPECT_EQ(device.sent.size(), 2u);
    FlashPhysicalDriveFirmware pastDrive(2, image.data(), 1000, 512);
    EXPECT_TRUE(pastDrive.execute(&device));
    EXPECT_EQ(device.sent.size(), 2u);
}

TEST_F(FirmwareDownloadTest, UnitAttentionIsResentTenTimesWithoutPause)
{
    ScriptedReply attention = ScriptedReply::checkCondition(6, 0x29);
    attention.sense[3] = 0x01, attention.sense[4] = 0x02, attention.sense[5] = 0x03, attention.sense[6] = 0x04;
    device.script.add(attention);
    FlashSEPFirmware command(0, image.data(), 1000, 0);
    EXPECT_FALSE(command.execute(&device));
    EXPECT_EQ(device.sent.size(), 11u);
    EXPECT_TRUE(clock.sleeps.empty());
    const auto messages = log.sink().logMessages();
    ASSERT_EQ(messages.size(), 11u);
    EXPECT_EQ(messages.front(), "Unit Attention 1 Retrying Command\n");
    EXPECT_EQ(messages.back(), "Unit Attention 11 Retrying Command\n");
    EXPECT_EQ(command.getSenseInformation(), 0x01020304u);
    EXPECT_EQ(command.getSenseKey(), 6u);
}

TEST_F(FirmwareDownloadTest, TaskSetFullIsResent12000TimesWithPauses)
{
    ScriptedReply full;
    full.scsiStatus = 0x28;
    device.script.add(full);
    FlashSEPFirmware command(0, image.data(), 1000, 0);
    EXPECT_FALSE(command.execute(&device));
    EXPECT_EQ(device.sent.size(), 12001u);
    EXPECT_EQ(clock.sleeps.size(), 12001u);
    const auto messages = log.sink().logMessages();
    ASSERT_EQ(messages.size(), 12001u);
    EXPECT_EQ(messages.back(), "Queue Full 12001 Retrying Command\n");
    EXPECT_EQ(command.getSCSIStatus(), 0x28u);
}

TEST_F(FirmwareDownloadTest, TaskSetFullOnceThenGood)
{
    ScriptedReply full;
    full.scsiStatus = 0x28;
    device.script.add(full);
    device.script.add(ScriptedReply{});
    FlashSEPFirmware command(0, image.data(), 1000, 0);
    EXPECT_TRUE(command.execute(&device));
    EXPECT_EQ(device.sent.size(), 2u);
    EXPECT_EQ(clock.sleeps, std::vector<std::uint64_t>{PAUSE_50_MS});
    EXPECT_EQ(log.sink().logMessages(), std::vector<std::string>{"Queue Full 1 Retrying Command\n"});
}

TEST_F(FirmwareDownloadTest, ResendsOfferTheWholeSenseBufferAgain)
{
    ScriptedReply full;
    full.scsiStatus = 0x28; // answers without sense data
    device.script.add(full);
    device.script.add(ScriptedReply::checkCondition(6, 0x29));
    device.script.add(ScriptedReply{});
    FlashSEPFirmware command(0, image.data(), 1000, 0);
    EXPECT_TRUE(command.execute(&device));
    EXPECT_EQ(device.sent.size(), 3u);
    EXPECT_EQ(device.sent[1].request.senseLength, 32u);
}

TEST_F(FirmwareDownloadTest, OtherFailureEndsTheDownloadAtOnce)
{
    device.script.add(ScriptedReply{});
    device.script.add(ScriptedReply::checkCondition(5, 0x26));
    FlashSEPFirmware command(1, image.data(), 1000, 256);
    EXPECT_FALSE(command.execute(&device));
    EXPECT_EQ(device.sent.size(), 2u);
    EXPECT_EQ(clock.sleeps.size(), 2u); // a failed full chunk is paused after like a good one
    EXPECT_EQ(command.getASC(), 0x26u);
}

TEST_F(FirmwareDownloadTest, ActivateWithoutImageSendsNoData)
{
    FlashSEPFirmware command(5, image.data(), 0, 0);
    EXPECT_TRUE(command.execute(&device));
    ASSERT_EQ(device.sent.size(), 1u);
    EXPECT_EQ(device.sent[0].request.direction, 4u);
    EXPECT_EQ(lengthOf(0), 0u);
}

// --- S-record images ---

// A record of 44 characters: "S1", count 0x14 (20 byte pairs), 40 hexadecimal digits.
std::string record(int index)
{
    char digits[41];
    std::snprintf(digits, sizeof digits, "%040d", index);
    return std::string("S114") + digits;
}

std::string recordImage(int records, const std::string& lineEnd = "\r\n")
{
    std::string text;
    for (int i = 0; i < records; ++i)
        text += record(i) + lineEnd;
    return text;
}

class SRecordTest : public FirmwareDownloadTest {
protected:
    bool download(const std::string& text, std::uint32_t mode = 2)
    {
        m_text = text;
        FlashSEPFirmware command(mode, m_text.data(), static_cast<std::uint32_t>(m_text.size()), 0);
        return command.execute(&device);
    }

    std::vector<std::uint32_t> batchLengths() const
    {
        std::vector<std::uint32_t> lengths;
        for (const auto& sent : device.sent)
            lengths.push_back(sent.request.dataLength);
        return lengths;
    }

    std::string m_text;
};

TEST_F(SRecordTest, BatchesOf245Records)
{
    EXPECT_TRUE(download(recordImage(500)));
    EXPECT_EQ(batchLengths(), (std::vector<std::uint32_t>{11270, 11270, 460}));
    EXPECT_EQ(device.sent[0].cdb[1], 0x07);
    EXPECT_EQ(device.sent[1].data.front(), 'S');
    EXPECT_FALSE(device.lockedDuringSend.front());
}

// A batch grows record by record while it is at most 11263 bytes long.
TEST_F(SRecordTest, BatchLimitIsExact)
{
    // 244 records of 46 bytes make 11224; a record of 17 byte pairs is 39 bytes with "\n" and
    // 40 with "\r\n".
    const std::string filler = "S111" + std::string(34, '0');
    struct Case {
        const char* lineEnd;
        std::uint32_t firstBatch;
    };
    for (const Case& c : {Case{"\n", 11263 + 46}, Case{"\r\n", 11264}}) {
        SCOPED_TRACE(c.firstBatch);
        device.sent.clear();
        EXPECT_TRUE(download(recordImage(244) + filler + c.lineEnd + recordImage(2)));
        ASSERT_FALSE(device.sent.empty());
        EXPECT_EQ(device.sent[0].request.dataLength, c.firstBatch);
    }
}

// A record is whole when its count of byte pairs ends inside the image: the shortest is its
// four header characters.
TEST_F(SRecordTest, RecordsEndingAtTheImageEndAreWhole)
{
    struct Case {
        std::string tail;
        bool sent;
    };
    const Case cases[] = {
        {record(9), true},
        {record(9).substr(0, 43), false},
        {"S100", true},
        {"S10", false},
        {"S", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        device.sent.clear();
        EXPECT_EQ(download(recordImage(2) + c.tail), c.sent);
        EXPECT_EQ(device.sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(device.sent[0].request.dataLength, 92 + c.tail.size());
        }
    }
}

TEST_F(SRecordTest, Mode3DefersActivation)
{
    EXPECT_TRUE(download(recordImage(3), 3));
    ASSERT_EQ(device.sent.size(), 1u);
    EXPECT_EQ(device.sent[0].cdb[1], 0x0E);
}

TEST_F(SRecordTest, LeadingLineEndIsSkipped)
{
    EXPECT_TRUE(download("\r\n" + recordImage(2)));
    ASSERT_EQ(device.sent.size(), 1u);
    EXPECT_EQ(device.sent[0].data.front(), 'S');
    EXPECT_EQ(batchLengths(), std::vector<std::uint32_t>{92});
}

TEST_F(SRecordTest, TrailingBlankLinesStillSendTheLastBatch)
{
    EXPECT_TRUE(download(recordImage(3) + "\r\n\r\n\n"));
    EXPECT_EQ(batchLengths(), std::vector<std::uint32_t>{138});
}

TEST_F(SRecordTest, MalformedImageIsRefusedBeforeAnythingIsSent)
{
    for (const std::string& text : {recordImage(300) + "garbage\r\n", recordImage(2) + "S1FF00", recordImage(2) + "S1G0"}) {
        device.sent.clear();
        EXPECT_FALSE(download(text));
        EXPECT_TRUE(device.sent.empty());
    }
}

} // namespace
