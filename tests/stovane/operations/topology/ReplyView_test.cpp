#include "operations/topology/ReplyView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Operations::ReplyView;

// Eight bytes, followed in memory by bytes the view does not hold: nothing past its end is
// ever read.
struct Guarded {
    std::uint8_t bytes[8] = {0x11, 0x22, 0x33, 0x44, 'A', 'B', 'C', 'D'};
    std::uint8_t after[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
};

// A field cut by the end of the reply: a number reads as zero, a text as the part that fits,
// bytes as zero where the reply ends.
TEST(ReplyView, AFieldCutByTheEndOfTheReply)
{
    const Guarded memory;
    const ReplyView reply(memory.bytes, sizeof memory.bytes);
    EXPECT_EQ(reply.byte(7), 'D');
    EXPECT_EQ(reply.byte(8), 0);
    EXPECT_EQ(reply.word(6), 0x4443);
    EXPECT_EQ(reply.word(7), 0);
    EXPECT_EQ(reply.dword(4), 0x44434241U);
    EXPECT_EQ(reply.dword(5), 0U);
    EXPECT_EQ(reply.qword(0), 0x4443424144332211ULL);
    EXPECT_EQ(reply.qword(1), 0U);
    EXPECT_EQ(reply.bigEndianWord(6), 0x4344);
    EXPECT_EQ(reply.bigEndianWord(7), 0x4400) << "the byte past the end reads as zero";
    EXPECT_EQ(reply.bigEndianDword(4), 0x41424344U);
    EXPECT_EQ(reply.bigEndianDword(6), 0x43440000U);
    EXPECT_EQ(std::string(reply.text(4, 4).c_str()), "ABCD");
    EXPECT_EQ(std::string(reply.text(6, 8).c_str()), "CD");
    EXPECT_EQ(std::string(reply.text(8, 4).c_str()), "");
    EXPECT_EQ(std::string(reply.rawText(5, 100).c_str()), "BCD");
    EXPECT_EQ(reply.bytes(6, 4), (std::vector<std::uint8_t>{'C', 'D', 0, 0}));
    EXPECT_EQ(reply.bytes(9, 2), (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(reply.available(6, 4), 2U);
    EXPECT_EQ(reply.available(8, 1), 0U);
    EXPECT_EQ(reply.available(100, 1), 0U);
    EXPECT_FALSE(reply.bit(8, 0));
}

TEST(ReplyView, TextsEndAtTheirFirstNulOrTheirWidth)
{
    const std::uint8_t bytes[] = {'A', 'B', 0, 'C', 'D', 'E'};
    const ReplyView reply(bytes, sizeof bytes);
    EXPECT_EQ(std::string(reply.text(0, 6).c_str()), "AB");
    EXPECT_EQ(std::string(reply.text(3, 2).c_str()), "CD");
    EXPECT_EQ(reply.rawText(0, 4).size(), 4U);
    const ReplyView none(nullptr, 16);
    EXPECT_EQ(none.size(), 0U);
    EXPECT_EQ(none.dword(0), 0U);
}

} // namespace
