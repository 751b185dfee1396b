#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "simulator/ControllerCommands.h"
#include "support/SimulatedMachine.h"

namespace {

using TestSupport::legacyRead;
using TestSupport::Passthrough;

constexpr std::uint8_t LOCAL_NVRAM_OPCODE = 0x43;

std::string withField(std::string machine, const std::string& from, const std::string& to)
{
    machine.replace(machine.find(from), from.size(), to);
    return machine;
}

std::string sasMachine()
{
    return withField(TestSupport::smallMachine(), "\"family\": \"legacy\"",
                     "\"family\": \"sas\", \"boardId\": \"0x103C3241\", \"settings\": {\"utilityPassword\": \"ab1\"}");
}

TEST(LocalNvramReplies, TheSasFamilyImageHoldsTheBoardIdAndThePassword)
{
    TestSupport::SimulatedMachine machine{sasMachine()};
    const Passthrough sent = legacyRead(LOCAL_NVRAM_OPCODE, 0, 8192);
    ASSERT_EQ(sent.result, 0);
    EXPECT_EQ(sent.commandStatus(), 0);
    ASSERT_EQ(sent.data.size(), 8192u);
    // As identify holds it: the subsystem id in the low half.
    EXPECT_EQ(sent.data[2], 0x3C);
    EXPECT_EQ(sent.data[3], 0x10);
    EXPECT_EQ(sent.data[4], 0x41);
    EXPECT_EQ(sent.data[5], 0x32);
    EXPECT_EQ(std::string(sent.data.begin() + 588, sent.data.begin() + 592), std::string("ab1\0", 4));
}

TEST(LocalNvramReplies, TheOlderFamilyImageIsZerosOfTheLengthAsked)
{
    TestSupport::SimulatedMachine machine{TestSupport::smallMachine()};
    const Passthrough sent = legacyRead(LOCAL_NVRAM_OPCODE, 0, 1024);
    ASSERT_EQ(sent.result, 0);
    ASSERT_EQ(sent.data.size(), 1024u);
    EXPECT_EQ(std::count(sent.data.begin(), sent.data.end(), 0), 1024);
}

} // namespace
