#include <gtest/gtest.h>

#include "simulator/ControllerCommands.h"
#include "support/AdapterMachine.h"
#include "support/SimulatedMachine.h"

// Every reply stops at the allocation length its command gives, however large the buffer:
// through the controller's passthrough to the controller and to a logical drive, and through
// SG_IO to the logical drive's disk.
namespace {

constexpr std::size_t bufferLength = 255;
constexpr std::uint8_t untouched = 0xEE;

struct Command {
    const char* what;
    std::vector<std::uint8_t> cdb;
    std::size_t allocation;
};

const Command COMMANDS[] = {
    {"standard inquiry", {0x12, 0, 0, 0, 5, 0}, 5},
    {"supported pages", {0x12, 1, 0x00, 0, 3, 0}, 3},
    {"serial number page", {0x12, 1, 0x80, 0, 6, 0}, 6},
    {"identification page", {0x12, 1, 0x83, 0, 10, 0}, 10},
    {"read capacity (16)", {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0}, 8},
    {"request sense", {0x03, 0, 0, 0, 4, 0}, 4},
    {"mode sense", {0x1A, 0, 0x3F, 0, 4, 0}, 4},
};

const Command CONTROLLER_COMMANDS[] = {
    {"report luns", {0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0}, 12},
    {"report logical luns", {0xC2, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0}, 12},
    {"report physical luns", {0xC3, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0}, 12},
    {"identify controller, 100 bytes asked", TestSupport::legacyCdb(0x11, false, 0, 0, 100), 100},
    {"identify physical drive, 64 bytes asked", TestSupport::legacyCdb(0x15, false, 0, 0, 64), 64},
};

void expectCut(const Command& command, const std::uint8_t* lun, const char* where)
{
    const TestSupport::Passthrough sent =
        TestSupport::sendPassthrough(command.cdb, std::vector<std::uint8_t>(bufferLength, untouched), false, lun);
    ASSERT_EQ(sent.result, 0) << command.what << where;
    EXPECT_LE(sent.record.dataLength, command.allocation) << command.what << where;
    for (std::size_t i = command.allocation; i < bufferLength; ++i)
        ASSERT_EQ(sent.data[i], untouched) << command.what << where << " byte " << i;
}

TEST(AllocationLengthTest, RepliesStopAtTheAllocationLength)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine());
    const std::uint8_t logicalDrive[8] = {0, 0, 0, 0x40, 0, 0, 0, 0};
    for (const Command& command : COMMANDS) {
        expectCut(command, nullptr, " to the controller");
        expectCut(command, logicalDrive, " to a logical drive");
        const TestSupport::GenericCommand generic = TestSupport::sendGeneric("/dev/sda", command.cdb, bufferLength);
        ASSERT_EQ(generic.result, 0) << command.what;
        EXPECT_GE(static_cast<std::size_t>(generic.header.resid), bufferLength - command.allocation) << command.what;
    }
    for (const Command& command : CONTROLLER_COMMANDS)
        expectCut(command, nullptr, " to the controller");
}

} // namespace
