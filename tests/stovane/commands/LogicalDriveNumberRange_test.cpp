#include "commands/LogicalDriveCommand.h"
#include "commands/TolkTraits.h"

#include "ScriptedDevices.h"

#include <gtest/gtest.h>

namespace {

// The unit field of a logical-drive command holds 16 bits: a larger number is refused
// before anything is sent, never cut to the logical drive its low 16 bits name.
struct NumberCase {
    std::uint32_t number;
    bool sent;
};

const NumberCase NUMBER_CASES[] = {{0, true}, {0x0102, true}, {0xFFFF, true}, {0x10000, false}, {0x10005, false}};

template <class Command>
void expectRange()
{
    for (const NumberCase& c : NUMBER_CASES) {
        TestSupport::ScriptedTOLKDevice device;
        Command command;
        command.setLogicalDriveNumber(c.number);
        EXPECT_EQ(command.execute(&device), c.sent) << c.number;
        ASSERT_EQ(device.sent.size(), c.sent ? 1u : 0u) << c.number;
        if (c.sent) {
            EXPECT_EQ(device.sent[0].request.unitByte, c.number & 0xFF);
            EXPECT_EQ(device.sent[0].request.indexByte, (c.number >> 8) & 0xFF);
        }
    }
}

TEST(LogicalDriveNumberRange, ConfigurationReadsTakeOnly16BitNumbers)
{
    expectRange<SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait>>();
}

TEST(LogicalDriveNumberRange, ConfigurationWritesTakeOnly16BitNumbers)
{
    expectRange<SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait>>();
}

}  // namespace
