/*
 * Sends SCSI and controller commands whose allocation length is well below the buffer's 255 bytes
 * and checks that nothing arrives past that length. Each case gives the length twice, encoded in
 * the command block and as a plain number for the checks. Passthrough cases go through expectCut,
 * which looks for overwritten filler bytes; SG_IO cases rely on the residual count, and behind the
 * plain adapter on the trailing bytes too. A SimulatedMachine must exist before anything is sent,
 * since it provides the devices addressed.
 */
#include <gtest/gtest.h>

#include "simulator/ControllerCommands.h"
#include "support/AdapterMachine.h"
#include "support/SimulatedMachine.h"

// Every reply stops at the allocation length its command gives, however large the buffer:
// through the controller's passthrough to the controller, a logical drive and a physical drive
// (its log pages too), through
// SG_IO to the logical drive's disk, and through SG_IO to the devices behind a plain host adapter.
namespace {

// Exceeds the largest allocation below, 100, so that every case leaves a tail to examine.
constexpr std::size_t bufferLength = 255;
// Nonzero, so that zero padding written past the allocation length also shows up.
constexpr std::uint8_t untouched = 0xEE;

struct Command {
    const char* what;
    std::vector<std::uint8_t> cdb;
    // The same number that cdb encodes, big-endian: for INQUIRY in bytes 3 and 4, for READ
    // CAPACITY (16) in bytes 10 to 13. Changing one without the other makes the checks measure
    // against the wrong length.
    std::size_t allocation;
};

const Command COMMANDS[] = {
    {"standard inquiry", {0x12, 0, 0, 0, 5, 0}, 5},
    {"supported pages", {0x12, 1, 0x00, 0, 3, 0}, 3},
    {"serial number page", {0x12, 1, 0x80, 0, 6, 0}, 6},
    {"identification page", {0x12, 1, 0x83, 0, 10, 0}, 10},
    {"read capacity (16)", {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0}, 8},
};

// The log pages of a solid-state drive.
const Command DRIVE_COMMANDS[] = {
    {"supported log pages", {0x4D, 0, 0x40, 0, 0, 0, 0, 0, 5, 0}, 5},
    {"wear page", {0x4D, 0, 0x76, 0, 0, 0, 0, 0, 20, 0}, 20},
    {"informational exceptions page", {0x4D, 0, 0x6F, 0, 0, 0, 0, 0, 6, 0}, 6},
};

// In the LUN reports the length is in bytes 6 to 9; 12 leaves room for the 8-byte header and part
// of the first entry.
const Command CONTROLLER_COMMANDS[] = {
    {"report luns", {0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0}, 12},
    {"report logical luns", {0xC2, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0}, 12},
    {"report physical luns", {0xC3, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0}, 12},
    {"identify controller, 100 bytes asked", TestSupport::legacyCdb(0x11, false, 0, 0, 100), 100},
    {"identify physical drive, 64 bytes asked", TestSupport::legacyCdb(0x15, false, 0, 0, 64), 64},
};

// A null lun addresses the controller itself. The ASSERT macros return from this helper only, so
// the caller's loop goes on to its next command after a failure.
void expectCut(const Command& command, const std::uint8_t* lun, const char* where)
{
    const TestSupport::Passthrough sent =
        TestSupport::sendPassthrough(command.cdb, std::vector<std::uint8_t>(bufferLength, untouched), false, lun);
    ASSERT_EQ(sent.result, 0) << command.what << where;
    EXPECT_LE(sent.record.dataLength, command.allocation) << command.what << where;
    // For a 5-byte inquiry this covers bytes 5 to 254, and the first overwritten one ends the
    // loop.
    for (std::size_t i = command.allocation; i < bufferLength; ++i)
        ASSERT_EQ(sent.data[i], untouched) << command.what << where << " byte " << i;
}

TEST(AllocationLengthTest, RepliesStopAtTheAllocationLength)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine());
    const std::uint8_t logicalDrive[8] = {0, 0, 0, 0x40, 0, 0, 0, 0};
    const std::uint8_t physicalDrive[8] = {0, 0, 0, 0xC0, 0, 0, 1, 1};
    for (const Command& command : COMMANDS) {
        expectCut(command, nullptr, " to the controller");
        expectCut(command, logicalDrive, " to a logical drive");
        expectCut(command, physicalDrive, " to a physical drive");
        const TestSupport::GenericCommand generic = TestSupport::sendGeneric("/dev/sda", command.cdb, bufferLength);
        ASSERT_EQ(generic.result, 0) << command.what;
        // resid is the part of the buffer left unfilled: with 5 bytes allowed it must be at least
        // 250.
        EXPECT_GE(static_cast<std::size_t>(generic.header.resid), bufferLength - command.allocation) << command.what;
    }
    for (const Command& command : CONTROLLER_COMMANDS)
        expectCut(command, nullptr, " to the controller");
}

TEST(AllocationLengthTest, LogPagesStopAtTheAllocationLength)
{
    std::string text = TestSupport::smallMachine();
    // Has to match the text of smallMachine exactly; otherwise find gives npos and replace throws.
    const std::string drive = R"("type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"})";
    text.replace(text.find(drive), drive.size(),
                 R"("type": "ssd", "serialNumber": "D1", "model": "TARSEL MK0400", "wear": {"powerOnHours": 100, "used": 50}})");
    TestSupport::SimulatedMachine machine(text);
    const std::uint8_t firstDrive[8] = {0, 0, 0, 0xC0, 0, 0, 0, 1};
    for (const Command& command : DRIVE_COMMANDS) {
        expectCut(command, firstDrive, " to a solid-state drive");
        // Sent again with a buffer of just the allocation length. Demanding equality shows that
        // the page has at least that many bytes to give, so the upper bound in expectCut was not
        // met merely by a short page.
        const TestSupport::Passthrough full =
            TestSupport::sendPassthrough(command.cdb, std::vector<std::uint8_t>(command.allocation), false, firstDrive);
        EXPECT_EQ(full.record.dataLength, command.allocation) << command.what;
    }
}

// Behind a plain host adapter the devices answer through SCSI generic alone: a SAS disk's vital
// product pages and sense data, an enclosure's diagnostic pages and a tape drive's mode page.
TEST(AllocationLengthTest, DevicesBehindAPlainAdapterStopAtTheAllocationLength)
{
    std::string adapter = TestSupport::plainAdapter;
    const std::string last = R"("serialNumber": "CD01"})";
    // The old last device stays in front of the two new ones, which the table below reaches as sg3
    // and sg4.
    adapter.replace(adapter.find(last), last.size(),
                    last + R"(,
     {"target": 6, "name": "enclosure", "kind": "enclosure", "model": "D2600 SAS AJ940A", "serialNumber": "E01", "bays": 12},
     {"target": 7, "name": "tape", "kind": "tape", "model": "Ultrium 5-SCSI", "serialNumber": "T01"})");
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine(", " + adapter));
    struct Sent {
        const char* node;
        Command command;
    };
    const Sent cases[] = {
        {"/dev/sg0", {"supported pages", {0x12, 1, 0x00, 0, 3, 0}, 3}},
        {"/dev/sg0", {"extended inquiry page", {0x12, 1, 0x86, 0, 10, 0}, 10}},
        {"/dev/sg0", {"request sense", {0x03, 0, 0, 0, 8, 0}, 8}},
        {"/dev/sg3", {"supported diagnostic pages", {0x1C, 1, 0x00, 0, 5, 0}, 5}},
        {"/dev/sg3", {"configuration page", {0x1C, 1, 0x01, 0, 10, 0}, 10}},
        {"/dev/sg3", {"status page", {0x1C, 1, 0x02, 0, 9, 0}, 9}},
        {"/dev/sg4", {"mode sense (6)", {0x1A, 0, 0, 0, 4, 0}, 4}},
    };
    for (const Sent& c : cases) {
        const TestSupport::GenericCommand generic = TestSupport::sendGeneric(c.node, c.command.cdb, bufferLength);
        ASSERT_EQ(generic.result, 0) << c.command.what;
        EXPECT_EQ(generic.header.status, 0) << c.command.what;
        EXPECT_GE(static_cast<std::size_t>(generic.header.resid), bufferLength - c.command.allocation) << c.command.what;
        // The expected filler is 0 here, because sendGeneric takes just a length and no fill
        // bytes.
        for (std::size_t i = c.command.allocation; i < bufferLength; ++i)
            ASSERT_EQ(generic.data[i], 0) << c.command.what << " byte " << i;
    }
}

} // namespace
