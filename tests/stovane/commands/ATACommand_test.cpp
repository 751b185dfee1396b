#include "commands/ATACommand.h"

#include "ScriptedDevices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TestSupport::ScriptedReply;

TEST(ATACommandTest, IdentifySendsIdentifyDeviceAndSwapsTheStrings)
{
    TestSupport::ScriptedIMDevice drive;
    std::vector<std::uint8_t> data(512, 0);
    const char received[] = "BADC";
    std::copy(received, received + 4, data.begin() + 20);
    data[200] = 0x10;
    drive.script.add(ScriptedReply::withData(data));

    ATAIdentify identify;
    identify.setTimeout(9);
    ASSERT_TRUE(identify.execute(&drive));
    const IMRequest& sent = drive.sent.at(0).request;
    EXPECT_EQ(sent.commandBlock[14], 0xEC);
    EXPECT_EQ(sent.dataLength, 512u);
    EXPECT_EQ(sent.direction, IMRequest::DIRECTION_FROM_DEVICE);
    EXPECT_TRUE(sent.bypassCacheLookup);
    EXPECT_EQ(sent.timeout, 9u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(identify.data()) + 20, 4), "ABCD");
    EXPECT_EQ(identify.data()[200], 0x10);
}

TEST(ATACommandTest, AFailedIdentifyLeavesAZeroFilledUnconvertedBuffer)
{
    TestSupport::ScriptedIMDevice drive;
    ScriptedReply failed = ScriptedReply::transportFailure(0x80000001);
    drive.script.add(failed);
    ATAIdentify identify;
    EXPECT_FALSE(identify.execute(&drive));
    EXPECT_EQ(std::vector<std::uint8_t>(identify.data(), identify.data() + 512), std::vector<std::uint8_t>(512, 0));
}

TEST(ATACommandTest, ANonZeroSCSIStatusFails)
{
    TestSupport::ScriptedIMDevice drive;
    ScriptedReply checkCondition;
    checkCondition.scsiStatus = 2;
    checkCondition.result = true;
    drive.script.add(checkCondition);
    ATAIdentify identify;
    EXPECT_FALSE(identify.execute(&drive));
}

TEST(ATACommandTest, ReadLogExtFillsTheLogRegisters)
{
    TestSupport::ScriptedIMDevice drive;
    std::vector<std::uint8_t> buffer(512, 0);
    ATAReadLogExt read(0xB6, 1, buffer.data(), 512);
    EXPECT_TRUE(read.execute(&drive));
    const IMRequest& sent = drive.sent.at(0).request;
    EXPECT_EQ(sent.commandBlock[14], 0x2F);
    EXPECT_EQ(sent.commandBlock[10], 0xB6);
    EXPECT_EQ(sent.commandBlock[9], 1);
    EXPECT_EQ(sent.dataLength, 512u);
    EXPECT_EQ(sent.dataBuffer, buffer.data());
    EXPECT_EQ(sent.timeout, 0u);
    for (std::size_t i = 0; i < sent.commandBlock.size(); ++i) {
        if (i != 9 && i != 10 && i != 14) {
            EXPECT_EQ(sent.commandBlock[i], 0) << i;
        }
    }
}

TEST(ATACommandTest, SwapStopsAtTheLastCompletePair)
{
    std::uint8_t bytes[] = {1, 2, 3};
    swapATAStringBytes(bytes, 3);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[2], 3);
    swapATAStringBytes(bytes, 1);
    EXPECT_EQ(bytes[0], 2);
}

TEST(ATACommandTest, NoDeviceFails)
{
    ATAIdentify identify;
    EXPECT_FALSE(identify.execute(nullptr));
}

} // namespace
