#include <cstring>

#include <gtest/gtest.h>

#include "FakeChannelBoard.h"
#include "mpconfig/BoardPackets.h"
#include "mpconfig/PacketExchange.h"

using namespace Kelvat;
using KelvatTest::Bytes;
using KelvatTest::FakeChannelBoard;

namespace {

class PacketExchangeTest : public ::testing::Test {
protected:
    KelvatTest::StillClockHost host;
    FakeChannelBoard board;

    static Bytes reply(std::uint16_t command, std::uint32_t status, std::size_t size = 12)
    {
        Bytes bytes = FakeChannelBoard::packet(command, {}, size);
        FakeChannelBoard::putU32(bytes, 8, status);
        return bytes;
    }
};

} // namespace

TEST_F(PacketExchangeTest, SimpleCommandSendsAHeaderAndMatchesTheReplyCommand)
{
    board.replies = {reply(0x8067, 0, 104)};
    std::uint8_t area[104] = {};
    EXPECT_EQ(send_simple_command(103, area, sizeof area), 0);
    ASSERT_EQ(board.sent.size(), 1U);
    EXPECT_EQ(board.sent[0], (Bytes{8, 0, 0, 0, 103, 0, 0, 0}));
    EXPECT_TRUE(board.receiveHadTimeout[0]);
}

TEST_F(PacketExchangeTest, SimpleCommandFailures)
{
    struct Case {
        const char* name;
        std::deque<Bytes> replies;
        std::deque<std::uint32_t> sendStatuses;
        const char* error;
        int receives;
    };
    const Case cases[] = {
        {"reply for another command", {reply(0x8002, 0)}, {}, "", 1},
        {"no reply", {KelvatTest::timeout}, {}, "ERROR: Error communicating with VYK\n", 1},
        {"send refused", {reply(0x8067, 0)}, {TrsCiSendFifoFull}, "", 0},
        {"reply shorter than its header", {Bytes{8, 0, 0, 0, 0x67}}, {}, "", 1},
    };
    for (const Case& c : cases) {
        board.replies = c.replies;
        board.sendStatuses = c.sendStatuses;
        board.receives = 0;
        std::uint8_t area[104] = {};
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(send_simple_command(103, area, sizeof area), 1) << c.name;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.error) << c.name;
        EXPECT_EQ(board.receives, c.receives) << c.name;
    }
}

TEST_F(PacketExchangeTest, BytesBeyondAShortReplyReadAsZero)
{
    board.replies = {reply(0x8032, 7, 12)};
    std::uint8_t area[276];
    std::memset(area, 0xAA, sizeof area);
    std::uint32_t received = 0;
    ASSERT_EQ(send_simple_command(50, area, sizeof area, received), 0);
    EXPECT_EQ(received, 12U);
    for (std::size_t offset = 12; offset < sizeof area; ++offset)
        ASSERT_EQ(area[offset], 0) << offset;
}

TEST_F(PacketExchangeTest, ExchangeReturnsTheStatusWordOfTheMatchingReply)
{
    const UserRecordRequest request;
    struct Case {
        const char* name;
        std::deque<Bytes> replies;
        std::int32_t result;
        std::string error;
    };
    const std::string retry = "Error communicating with Vyk : retrying to communicate with Vyk\n";
    const Case cases[] = {
        {"first reply matches", {reply(0x8059, 5)}, 5, ""},
        {"second attempt after another command", {reply(0x8002, 0), reply(0x8059, 0)}, 0, ""},
        {"two other commands", {reply(0x8002, 0), reply(0x8003, 0)}, -1, ""},
        {"two failed receives", {KelvatTest::timeout, KelvatTest::timeout}, -1, retry + retry},
        {"a status word of all ones", {reply(0x8059, 0xFFFFFFFF)}, -1, ""},
    };
    for (const Case& c : cases) {
        board.replies = c.replies;
        std::uint8_t area[423] = {};
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(exchange_packet(&request, sizeof request, area, sizeof area), c.result) << c.name;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.error) << c.name;
    }
}

TEST_F(PacketExchangeTest, ExchangeWithAFailedSendReceivesNothing)
{
    board.sendStatuses = {TrsCiChannelReset};
    const UserRecordRequest request;
    std::uint8_t area[423] = {};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(exchange_packet(&request, sizeof request, area, sizeof area), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error communicating with Vyk\n");
    EXPECT_EQ(board.receives, 0);
}

TEST_F(PacketExchangeTest, ScriptAndFileReplyPacketsCarryTheirLengthSequenceAndFields)
{
    const std::string text(2100, 'x');
    send_packet(0, 0, nullptr);
    send_packet(7, 2048, text.data());
    send_packet(8, 2100, text.data()); // never more than one packet's data
    send_file_reply(9, 2, 0x11223344, 0, nullptr);
    send_file_reply(10, 1, 3, 2048, text.data());
    ASSERT_EQ(board.sent.size(), 5U);
    const std::size_t lengths[] = {8, 2056, 2056, 16, 2064};
    const std::uint16_t commands[] = {0x43, 0x43, 0x43, 0x44, 0x44};
    const std::uint16_t sequences[] = {0, 7, 8, 9, 10};
    for (std::size_t index = 0; index < 5; ++index) {
        const Bytes& packet = board.sent[index];
        ASSERT_EQ(packet.size(), lengths[index]) << index;
        EXPECT_EQ(FakeChannelBoard::u16(packet, 0), lengths[index]) << index;
        EXPECT_EQ(FakeChannelBoard::u16(packet, 2), sequences[index]) << index;
        EXPECT_EQ(FakeChannelBoard::u16(packet, 4), commands[index]) << index;
        EXPECT_EQ(FakeChannelBoard::u16(packet, 6), 0) << index;
    }
    EXPECT_EQ(FakeChannelBoard::u32(board.sent[3], 8), 2U);
    EXPECT_EQ(FakeChannelBoard::u32(board.sent[3], 12), 0x11223344U);
    EXPECT_EQ(board.sent[4][16], 'x');
}

TEST_F(PacketExchangeTest, AFailedReceiveReturnsNoCommandAndLeavesTheBufferCleared)
{
    board.replies = {KelvatTest::timeout};
    std::uint8_t buffer[2176];
    std::memset(buffer, 0x55, sizeof buffer);
    EXPECT_EQ(recv_004X(buffer, sizeof buffer), 0);
    for (std::uint8_t byte : buffer)
        ASSERT_EQ(byte, 0);
}

TEST_F(PacketExchangeTest, FlashCheckSubFunctionsFollowTheGeneration)
{
    struct Case {
        std::int32_t boardType;
        std::uint32_t flashStatus;
        std::uint32_t subFunctions[3];
        int result;
    };
    const Case cases[] = {
        {channelBoardUnidentified, 0, {4, 1, 2}, 0},
        {vyk2, 0, {4, 5, 6}, 0},
        {vyk4, 0, {4, 5, 6}, 0},
        {vyk3, 1, {4, 5, 6}, 3},
    };
    for (const Case& c : cases) {
        programState().board_type = c.boardType;
        board.sent.clear();
        board.replies = {reply(0x8050, 0), reply(0x8050, c.flashStatus), reply(0x8050, 0)};
        EXPECT_EQ(check_flash_in_progress(), c.result) << c.boardType;
        ASSERT_EQ(board.sent.size(), 3U);
        for (std::size_t step = 0; step < 3; ++step) {
            EXPECT_EQ(board.sent[step].size(), 12U);
            EXPECT_EQ(FakeChannelBoard::u16(board.sent[step], 4), 0x50);
            EXPECT_EQ(FakeChannelBoard::u32(board.sent[step], 8), c.subFunctions[step]) << c.boardType << " " << step;
        }
        for (bool hadTimeout : board.receiveHadTimeout)
            EXPECT_FALSE(hadTimeout);
    }
}

TEST_F(PacketExchangeTest, FlashCheckSharesOneBudgetOfFailedReceives)
{
    programState().timeout_ms = 5;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(check_flash_in_progress(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "\nTrsCiRecv() failed (21,15h) ");
    EXPECT_EQ(board.receives, 6);
    EXPECT_EQ(host.sleptNanoseconds, 6 * 1000000LL);

    // A late first answer leaves the later steps only the rest of the budget.
    board.receives = 0;
    board.sent.clear();
    board.replies = {KelvatTest::timeout, KelvatTest::timeout, KelvatTest::timeout, KelvatTest::timeout,
                     reply(0x8050, 0), KelvatTest::timeout, reply(0x8050, 0)};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(check_flash_in_progress(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(board.sent.size(), 3U);
    EXPECT_EQ(board.receives, 8);
}

TEST_F(PacketExchangeTest, FlashCheckWithAFailedSend)
{
    board.sendStatuses = {TrsCiSendFifoFull};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(check_flash_in_progress(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "\nTrsCiSend() failed (20,14h) ");
    EXPECT_EQ(board.receives, 0);
}

TEST_F(PacketExchangeTest, ResetNotConfirmedKeepsTheChannelAndDoesNotWait)
{
    board.replies = {reply(0x8002, 0), reply(0x8003, 0)};
    EXPECT_EQ(reset_channel(), 1);
    EXPECT_EQ(board.closes, 0);
    EXPECT_EQ(host.sleptNanoseconds, 0);
    ASSERT_EQ(board.sent.size(), 1U);
    const Bytes& request = board.sent[0];
    ASSERT_EQ(request.size(), 16U);
    EXPECT_EQ(FakeChannelBoard::u16(request, 0), 16);
    EXPECT_EQ(FakeChannelBoard::u16(request, 4), 23);
    EXPECT_EQ(std::memcmp(request.data() + 8, resetConfirmationTexts[1].data(), 8), 0);
    EXPECT_EQ(request[15], 0);
}

TEST_F(PacketExchangeTest, ConfirmedResetClosesWaitsAMinuteAndOpensAgain)
{
    board.replies = {KelvatTest::timeout, reply(0x8017, 0)};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(reset_channel(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error communicating with Vyk\n");
    EXPECT_EQ(board.closes, 1);
    EXPECT_EQ(board.creates, 1);
    EXPECT_EQ(host.sleptNanoseconds, 60LL * 1000000000LL);
    EXPECT_EQ(programState().channel, FakeChannelBoard::channelHandle());
}

TEST_F(PacketExchangeTest, ResetWhoseNewChannelFailsLeavesNoChannelToClose)
{
    board.replies = {reply(0x8017, 0)};
    board.createStatus = TrsCiDriverNotLoaded;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(reset_channel(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error reinitializing the channel interface\n");
    EXPECT_EQ(programState().channel, nullptr);
}

TEST_F(PacketExchangeTest, ShutdownReportsAFailedClose)
{
    board.closeResult = 1;
    ::testing::internal::CaptureStderr();
    shutdown_channel();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERROR : Unable to shutdown the Vyk Channel Interface\n");
    EXPECT_EQ(programState().channel, nullptr);
}

TEST_F(PacketExchangeTest, OpenChannelKeepsErrnoOfAFailedCreate)
{
    board.createStatus = TrsCiDriverNotLoaded;
    errno = ENOENT;
    EXPECT_EQ(open_channel(), 1);
    EXPECT_EQ(programState().channel_errno, ENOENT);
    board.createStatus = 0;
    EXPECT_EQ(open_channel(), 0);
}
