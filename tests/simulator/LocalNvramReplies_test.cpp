#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// The controller itself answers its device-identification page: the SAS family with its first
// port's address, the older family with a name made of its serial number.
TEST(ControllerIdentificationPage, EachFamilyNamesTheController)
{
    const std::vector<std::uint8_t> page83 = {0x12, 1, 0x83, 0, 64, 0};
    {
        TestSupport::SimulatedMachine machine{TestSupport::smallMachine()};
        const Passthrough sent = TestSupport::sendPassthrough(page83, std::vector<std::uint8_t>(64, 0), false);
        ASSERT_EQ(sent.result, 0);
        EXPECT_EQ(sent.commandStatus(), 0);
        EXPECT_EQ(sent.data[1], 0x83);
        EXPECT_EQ(sent.data[3], 20);
        EXPECT_EQ(std::string(sent.data.begin() + 8, sent.data.begin() + 24), "SERIAL01        ");
    }
    TestSupport::SimulatedMachine machine{withField(sasMachine(), "\"boardId\"", "\"sasAddress\": \"0x50014380AABBCC00\", \"boardId\"")};
    const Passthrough sent = TestSupport::sendPassthrough(page83, std::vector<std::uint8_t>(64, 0), false);
    ASSERT_EQ(sent.result, 0);
    EXPECT_EQ(sent.data[8], 0x50);
    EXPECT_EQ(sent.data[15], 0x00);
}

} // namespace
