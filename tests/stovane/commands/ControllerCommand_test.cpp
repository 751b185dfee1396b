#include "commands/ControllerCommand.h"
#include "commands/GetLoggedInDevices.h"
#include "commands/LogicalDriveCommand.h"
#include "commands/TolkNamedCommands.h"
#include "commands/TolkTraits.h"

#include "ScriptedDevices.h"
#include "stovane/common/FakeSynchronizationClock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using TestSupport::ScriptedReply;

ScriptedReply replyWithWord(std::uint32_t size, std::uint32_t offset, std::uint32_t value)
{
    std::vector<std::uint8_t> bytes(size, 0);
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return ScriptedReply::withData(bytes);
}

TEST(ControllerCommandTest, FirstIdentifyProbesAndGrowsTheBuffer)
{
    TestSupport::ScriptedTOLKDevice device;
    device.script.add(replyWithWord(512, 196, 1024));
    device.script.add(ScriptedReply::withData(std::vector<std::uint8_t>(1024, 0xAB)));

    SenseControllerCommand<IdentifyControllerTrait> identify;
    ASSERT_TRUE(identify.execute(&device));
    ASSERT_EQ(device.sent.size(), 2u);
    EXPECT_EQ(device.sent[0].request.dataLength, 512u);
    EXPECT_EQ(device.sent[1].request.dataLength, 1024u);
    EXPECT_EQ(identify.size(), 1024u);
    EXPECT_EQ(device.getTransferSize(0x11), 1024u);

    SenseControllerCommand<IdentifyControllerTrait> again;
    ASSERT_TRUE(again.execute(&device));
    ASSERT_EQ(device.sent.size(), 3u);
    EXPECT_EQ(device.sent[2].request.dataLength, 1024u);
}

TEST(ControllerCommandTest, GrownBufferStartsZeroFilled)
{
    TestSupport::ScriptedTOLKDevice device;
    device.script.add(replyWithWord(512, 196, 600));
    device.script.add(ScriptedReply::withData({1, 2, 3}));
    SenseControllerCommand<IdentifyControllerTrait> identify;
    ASSERT_TRUE(identify.execute(&device));
    ASSERT_EQ(identify.size(), 600u);
    EXPECT_EQ(identify.data()[2], 3);
    EXPECT_EQ(identify.data()[196], 0);
    EXPECT_EQ(identify.data()[599], 0);
}

// A size from the default (512) up to the largest reply believed is taken; the command is
// sent again when the buffer grew.
TEST(ControllerCommandTest, ReportedSizesOutsideTheSaneRangeAreNotBelieved)
{
    struct Case {
        std::uint32_t reported;
        std::uint32_t size;
    };
    const Case cases[] = {
        {0, 512},
        {100, 512},
        {511, 512},
        {512, 512},
        {513, 513},
        {MAX_TOLK_TRANSFER_SIZE - 1, MAX_TOLK_TRANSFER_SIZE - 1},
        {MAX_TOLK_TRANSFER_SIZE, MAX_TOLK_TRANSFER_SIZE},
        {MAX_TOLK_TRANSFER_SIZE + 1, 512},
        {0xFFFFFFFFu, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        TestSupport::ScriptedTOLKDevice device;
        device.script.add(replyWithWord(512, 196, c.reported));
        SenseControllerCommand<IdentifyControllerTrait> identify;
        EXPECT_TRUE(identify.execute(&device));
        EXPECT_EQ(device.sent.size(), c.size == 512 ? 1u : 2u);
        EXPECT_EQ(device.sent.back().request.dataLength, c.size);
        EXPECT_EQ(identify.size(), c.size);
        EXPECT_EQ(device.getTransferSize(0x11), c.size);
    }
}

TEST(ControllerCommandTest, AFailedProbeKeepsTheDefaultAndIsTheAnswer)
{
    TestSupport::ScriptedTOLKDevice device;
    ScriptedReply fail = ScriptedReply::checkCondition(3, 0x11);
    device.script.add(fail);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    EXPECT_FALSE(identify.execute(&device));
    EXPECT_EQ(device.sent.size(), 1u);
    EXPECT_EQ(device.getTransferSize(0x11), 512u);
}

TEST(ControllerCommandTest, ASmallBufferGrowsToTheRememberedSize)
{
    TestSupport::ScriptedTOLKDevice device;
    device.setTransferSize(0x64, 512);
    SenseControllerCommand<SenseControllerParametersTrait> sense(16);
    EXPECT_TRUE(sense.execute(&device));
    EXPECT_EQ(device.sent.at(0).request.dataLength, 512u);
}

TEST(ControllerCommandTest, NoTransferSendsNoBufferAndLearnsNothing)
{
    TestSupport::ScriptedTOLKDevice device;
    NoTransferControllerCommand<PauseBackgroundActivityTrait> pause;
    EXPECT_TRUE(pause.execute(&device));
    const TolkRequest& sent = device.sent.at(0).request;
    EXPECT_EQ(sent.direction, TolkRequest::DIRECTION_NONE);
    EXPECT_EQ(sent.dataBuffer, nullptr);
    EXPECT_EQ(sent.dataLength, 0u);
    EXPECT_TRUE(device.transferSizes.empty());
}

TEST(ControllerCommandTest, SetCommandSendsItsPayload)
{
    TestSupport::ScriptedTOLKDevice device;
    SetControllerCommand<SetControllerParametersTrait> set;
    set.data()[3] = 0x5A;
    set.setAddressWord(7);
    EXPECT_TRUE(set.execute(&device));
    const auto& sent = device.sent.at(0);
    EXPECT_EQ(sent.request.opcode, 0x63);
    EXPECT_EQ(sent.request.direction, TolkRequest::DIRECTION_TO_CONTROLLER);
    EXPECT_EQ(sent.request.addressWord, 7u);
    ASSERT_EQ(sent.data.size(), 512u);
    EXPECT_EQ(sent.data[3], 0x5A);
    EXPECT_TRUE(device.transferSizes.empty());
}

TEST(ControllerCommandTest, LogicalDriveCommandsProbeOnlyOnBigControllers)
{
    struct Case {
        std::uint16_t logicalLimit;
        std::uint16_t physicalLimit;
        std::size_t sends;
    };
    for (const Case& c : {Case{32, 128, 1}, Case{64, 128, 2}, Case{32, 256, 2}}) {
        TestSupport::ScriptedTOLKDevice device;
        device.logicalDriveLimit = c.logicalLimit;
        device.physicalDriveLimit = c.physicalLimit;
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> config;
        config.setLogicalDriveNumber(0x0102);
        EXPECT_TRUE(config.execute(&device));
        ASSERT_EQ(device.sent.size(), c.sends);
        const TolkRequest& last = device.sent.back().request;
        EXPECT_EQ(last.dataLength, 512u);
        EXPECT_EQ(last.unitByte, 0x02);
        EXPECT_EQ(last.indexByte, 0x01);
    }
}

TEST(ControllerCommandTest, BlockReadsSendBlockNumberAndCount)
{
    TestSupport::ScriptedTOLKDevice device;
    SenseLogicalDriveCommand<ReadLogicalDriveTrait> read;
    read.setBlockNumber(0x1234);
    read.setBlockCount(1);
    EXPECT_TRUE(read.execute(&device));
    EXPECT_EQ(device.sent.at(0).request.addressWord, 0x1234u);
    EXPECT_EQ(device.sent.at(0).request.blockCount, 1u);
}

TEST(ControllerCommandTest, IdentifyPhysicalDriveReversesTheAddressOnceWhenTheDeviceAsks)
{
    struct Case {
        std::uint8_t addressByte;
        std::uint32_t word;
    };
    for (const Case& c : {Case{1, 0x00000002}, Case{0, 0x02000000}}) {
        FakeSynchronizationClock clock;
        TestSupport::ScriptedTOLKDevice device;
        device.addressByte = c.addressByte;
        device.script.add(ScriptedReply::checkCondition(6, 0));
        device.script.add(ScriptedReply{});
        SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> identify;
        identify.setPhysicalDriveIndex(0x0102);
        identify.setRetryCount(1);
        EXPECT_TRUE(identify.execute(&device));
        ASSERT_EQ(device.sent.size(), 2u);
        for (const auto& sent : device.sent) {
            EXPECT_EQ(sent.request.addressWord, c.word);
            EXPECT_EQ(sent.request.indexByte, 0x01);
        }
        EXPECT_EQ(clock.sleeps, std::vector<std::uint64_t>{2000000}) << "the pause before the retry";
    }
}

TEST(ControllerCommandTest, SSDCacheCommandsAddressTheLunThroughTheAddressWord)
{
    TestSupport::ScriptedTOLKDevice device;
    SenseControllerCacheRamInfo info;
    info.setLunIndex(5);
    EXPECT_TRUE(info.execute(&device));
    EXPECT_EQ(device.sent.at(0).request.addressWord, (3u << 16) | 5u);
    EXPECT_EQ(device.sent.at(0).request.unitByte, 1);
    EXPECT_EQ(device.sent.at(0).request.opcode, 0xC1);
}

TEST(ControllerCommandTest, SamplePMSDataCapturesTheLimitsAndFindsTheRecords)
{
    TestSupport::ScriptedTOLKDevice device;
    device.logicalDriveLimit = 4;
    device.physicalDriveLimit = 16;
    device.script.add(replyWithWord(5464, 4, 100));
    SamplePMSData sample;
    EXPECT_TRUE(sample.execute(&device));
    EXPECT_EQ(sample.getLogicalDriveLimit(), 4u);
    EXPECT_EQ(sample.getPhysicalDriveLimit(), 16u);
    EXPECT_EQ(sample.getLayout().firstPhysicalRecord, 88u + 64u * 4u);
}

template <class Command, class... Args>
TolkRequest sentBy(Args... args)
{
    TestSupport::ScriptedTOLKDevice device;
    Command command(args...);
    command.execute(&device);
    return device.sent.at(0).request;
}

TEST(ControllerCommandTest, EveryCommandFormSendsItsOpcodeAndDirection)
{
    struct Case {
        const char* name;
        TolkRequest request;
        std::uint8_t opcode;
        std::uint32_t direction;
    };
    const Case cases[] = {
        {"set physical drive", sentBy<SetPhysicalDriveCommand<FailPhysicalDriveTrait, false>>(), 0xF1, 1},
        {"sense statistics", sentBy<SenseMNPStatistics>(std::uint16_t{3}), 0xA0, 0},
        {"set statistics", sentBy<SetMNPStatistics>(std::uint16_t{3}, std::uint8_t{0}, std::uint8_t{8}), 0xF3, 1},
        {"reset statistics", sentBy<ResetMNPStatistics>(std::uint16_t{3}, std::uint8_t{0}, std::uint8_t{0x10}), 0xA0, 1},
        {"parameter control", sentBy<MNPParameterControl>(std::uint16_t{3}), 0xA4, 0},
        {"cache statistics", sentBy<SenseControllerCacheConfigStatistics>(), 0xC1, 0},
        {"cache create", sentBy<SetSSDCacheConfigCreate>(), 0xC0, 1},
        {"cache change", sentBy<SetSSDCacheChangeParameters>(), 0xC0, 1},
        {"cache destroy", sentBy<SetSSDCacheDestroy>(std::uint32_t{2}), 0xC0, 1},
        {"set logical drive", sentBy<SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait>>(), 0x51, 1},
        {"no transfer logical drive", sentBy<NoTransferLogicalDriveCommand<AcceptMediaExchangeTrait>>(), 0xE0, 2},
        {"write blocks", sentBy<SetLogicalDriveCommand<WriteLogicalDriveTrait>>(), 0x30, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.opcode, c.opcode) << c.name;
        EXPECT_EQ(c.request.direction, c.direction) << c.name;
    }
    EXPECT_EQ(sentBy<SetSSDCacheChangeParameters>().addressWord, 5u << 16);
    EXPECT_EQ(sentBy<SenseMNPStatistics>(std::uint16_t{0x0203}).addressWord, 0x03000000u);
}

std::vector<std::uint8_t> loggedInHeader(std::uint32_t count)
{
    return {static_cast<std::uint8_t>(count >> 24), static_cast<std::uint8_t>(count >> 16),
            static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count), 0, 0, 0, 0};
}

TEST(GetLoggedInDevicesTest, ReadsTheHeaderThenTheAnnouncedEntries)
{
    TestSupport::ScriptedTOLKDevice device;
    device.script.add(ScriptedReply::withData(loggedInHeader(3)));
    GetLoggedInDevices command;
    EXPECT_TRUE(command.execute(&device));
    ASSERT_EQ(device.sent.size(), 2u);
    EXPECT_EQ(device.sent[0].request.dataLength, 8u);
    EXPECT_EQ(device.sent[1].request.dataLength, 56u);
    EXPECT_EQ(device.sent[1].request.opcode, 0xD8);
}

TEST(GetLoggedInDevicesTest, AnAbsurdCountIsRefused)
{
    TestSupport::ScriptedTOLKDevice device;
    device.script.add(ScriptedReply::withData(loggedInHeader(0x10000000)));
    GetLoggedInDevices command;
    EXPECT_FALSE(command.execute(&device));
    EXPECT_EQ(device.sent.size(), 1u);
    EXPECT_STREQ(command.getMappedStatus(), "ATTR_VALUE_STATUS_FAILURE");
}

// The whole list must fit the largest reply: 4095 entries of 16 bytes after the header.
TEST(GetLoggedInDevicesTest, CountsUpToTheLargestReplyAreRead)
{
    struct Case {
        std::uint32_t count;
        bool read;
    };
    const Case cases[] = {
        {0, true},
        {GetLoggedInDevices::MAX_ENTRIES - 1, true},
        {4095, true},
        {4096, false},
        {0xFFFFFFFFu, false},
    };
    ASSERT_EQ(GetLoggedInDevices::MAX_ENTRIES, 4095u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TestSupport::ScriptedTOLKDevice device;
        device.script.add(ScriptedReply::withData(loggedInHeader(c.count)));
        GetLoggedInDevices command;
        EXPECT_EQ(command.execute(&device), c.read);
        ASSERT_EQ(device.sent.size(), c.read ? 2u : 1u);
        if (c.read) {
            EXPECT_EQ(device.sent[1].request.dataLength, 8 + 16 * c.count);
            EXPECT_LE(device.sent[1].request.dataLength, MAX_TOLK_TRANSFER_SIZE);
        }
    }
}

TEST(GetLoggedInDevicesTest, AFailedHeaderReadStops)
{
    TestSupport::ScriptedTOLKDevice device;
    device.script.add(ScriptedReply::checkCondition(5, 0x20));
    GetLoggedInDevices command;
    EXPECT_FALSE(command.execute(&device));
    EXPECT_EQ(device.sent.size(), 1u);
}

} // namespace
