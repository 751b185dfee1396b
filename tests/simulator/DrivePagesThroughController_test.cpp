/*
 * Sends SCSI commands through the controller's passthrough to the first drive of a simulated
 * machine and checks the statuses, the transferred length and the returned bytes. The machine must
 * be constructed before toFirstDrive is called. Fault cases add an entry to the machine file text
 * and repeat the same mode sense, so the differences in the reply come from that entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "simulator/ControllerCommands.h"
#include "support/SimulatedMachine.h"

// What a physical drive behind the controller answers through the passthrough: its
// identification page and its mode pages, and the faults the machine file sets on them.
namespace {

using Bytes = std::vector<std::uint8_t>;

// The LUN address of the controller's first drive.
constexpr std::uint8_t FIRST_DRIVE[8] = {0, 0, 0, 0xC0, 0, 0, 0, 1};

TestSupport::Passthrough toFirstDrive(const Bytes& cdb, std::uint32_t length)
{
    // The buffer starts as zeros, which lets the fault test check that bytes past the transferred
    // length were left alone.
    return TestSupport::sendPassthrough(cdb, Bytes(length, 0), false, FIRST_DRIVE);
}

TEST(DrivePagesThroughController, ASasDriveNamesItsLogicalUnitItsTargetPortAndThePortsNumber)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine());
    // INQUIRY for vital product data page 0x83. The allocation length 0x009D equals the 157-byte
    // buffer.
    const TestSupport::Passthrough sent = toFirstDrive({0x12, 0x01, 0x83, 0x00, 0x9D, 0x00}, 157);
    ASSERT_EQ(sent.result, 0);
    EXPECT_EQ(sent.scsiStatus(), 0);
    const Bytes& page = sent.data;
    EXPECT_EQ(page[1], 0x83);
    // Three identification descriptors follow the 4-byte page header: 12 bytes at 4, 12 at 16 and
    // 8 at 28, which makes 32.
    ASSERT_EQ(page[3], 32);
    EXPECT_EQ(Bytes(page.begin() + 4, page.begin() + 8), (Bytes{0x01, 0x03, 0x00, 0x08}));
    EXPECT_EQ(Bytes(page.begin() + 16, page.begin() + 20), (Bytes{0x61, 0x93, 0x00, 0x08}));
    // The logical unit and the target port carry the same 8-byte name here.
    EXPECT_EQ(Bytes(page.begin() + 8, page.begin() + 16), Bytes(page.begin() + 20, page.begin() + 28));
    EXPECT_EQ(page[8] >> 4, 5) << "an IEEE registered name";
    // The relative target port identifier, with a 4-byte value of 1.
    EXPECT_EQ(Bytes(page.begin() + 28, page.begin() + 36), (Bytes{0x61, 0x94, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01}));
}

const Bytes MODE_SENSE_ALL = {0x5A, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00, 0xFC, 0x00, 0x00};

TEST(DrivePagesThroughController, ADriveAnswersModeSenseOfAllItsPages)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine());
    const TestSupport::Passthrough sent = toFirstDrive(MODE_SENSE_ALL, 4096);
    ASSERT_EQ(sent.result, 0);
    EXPECT_EQ(sent.scsiStatus(), 0);
    EXPECT_EQ(sent.commandStatus(), 0);
    // Reads just the low byte of the two-byte length, which is enough while the reply is shorter
    // than 258 bytes.
    EXPECT_EQ(sent.data[1] + 2u, sent.record.dataLength);
    EXPECT_EQ(sent.data[7], 8);
}

struct FaultCase {
    const char* title;
    const char* fault;
    std::uint16_t commandStatus;
    std::uint8_t scsiStatus;
    std::uint16_t dataLength;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.title; }

class ModeSenseFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ModeSenseFaults, TheMachineFileCutsOrRefusesTheReply)
{
    const FaultCase& c = GetParam();
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine(std::string(",\n  \"faults\": [") + c.fault + "]"));
    const TestSupport::Passthrough sent = toFirstDrive(MODE_SENSE_ALL, 4096);
    ASSERT_EQ(sent.result, 0) << c.title;
    EXPECT_EQ(sent.commandStatus(), c.commandStatus) << c.title;
    EXPECT_EQ(sent.scsiStatus(), c.scsiStatus) << c.title;
    EXPECT_EQ(sent.record.dataLength, c.dataLength) << c.title;
    // The begin() offset relies on dataLength being no larger than the 4096-byte buffer. With a
    // length of 0 the whole buffer must be zero.
    EXPECT_TRUE(std::all_of(sent.data.begin() + c.dataLength, sent.data.end(), [](std::uint8_t byte) { return byte == 0; }))
        << c.title;
}

// The short fault delivers 20 bytes with command status 2 and good SCSI status. The status fault
// delivers nothing and passes on its own command status 1 and SCSI status 2.
INSTANTIATE_TEST_SUITE_P(
    Faults, ModeSenseFaults,
    ::testing::Values(FaultCase{"short", R"({"kind": "short", "controller": 0, "scsiCommand": "0x5A", "length": 20})", 2, 0, 20},
                      FaultCase{"status",
                                R"({"kind": "status", "controller": 0, "scsiCommand": "0x5A", "commandStatus": 1,
                                    "scsiStatus": 2, "sense": "70000500000000000000000024"})",
                                1, 2, 0}));

} // namespace
