/*
 * Follows a drive's physical block size from the machine file to the two places it comes out: the
 * reply to an identify command and the file written back. Both tests build their machine from one
 * JSON template in which the first drive may carry an extra property and the second stays plain,
 * so the default is checked beside the set value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "payload_layouts/PhysicalDriveLayouts.h"
#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

// A drive's physical block as the machine file gives it and Identify Physical Drive reports it.
namespace {

// `block` is pasted straight after the first drive's model, so it must be empty or begin with a
// comma.
std::string machineWith(const std::string& block)
{
    return R"({"controllers": [{
    "model": "Vantis Mundal", "family": "sas", "slot": 2, "serialNumber": "SER7", "firmware": "6.60",
    "drives": [
      {"port": "1I", "box": 1, "bay": 1, "size": "600 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL EG0600")" +
           block + R"(},
      {"port": "1I", "box": 1, "bay": 2, "size": "600 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL EG0600"}
    ]}]})";
}

// The drive number is split over two arguments: its low byte moves to bits 24 to 31 of the last
// one and its high byte stays in place in the second. The copy is bounded by the shorter of reply
// and structure, and what is not filled stays zero.
std::uint8_t logicalBlocksPerPhysicalBlock(unsigned number)
{
    const TestSupport::Passthrough sent =
        TestSupport::legacyRead(0x15, static_cast<std::uint16_t>(number & 0xFF00), sizeof(PHYSICAL_DRIVE_STATUS), (number & 0xFF) << 24);
    PHYSICAL_DRIVE_STATUS reply{};
    std::memcpy(&reply, sent.data.data(), std::min(sizeof reply, sent.data.size()));
    return reply.bLogicalBlocksPerPhysicalBlock;
}

TEST(PhysicalBlockSize, IdentifyPhysicalDriveReportsItAsAPowerOfTwo)
{
    TestSupport::SimulatedMachine machine{machineWith(R"(, "physicalBlockSize": "4096 B")")};
    // The field holds an exponent: 4096 / 512 = 8 = 2^3, hence 3, while 512 / 512 = 1 = 2^0 gives
    // 0.
    EXPECT_EQ(logicalBlocksPerPhysicalBlock(0), 3);
    EXPECT_EQ(logicalBlocksPerPhysicalBlock(1), 0) << "512-byte blocks by default";
}

TEST(PhysicalBlockSize, TheBlockSurvivesAWriteBackAndABadOneIsRefused)
{
    const Simulator::MachineReadResult first = Simulator::readMachine(machineWith(R"(, "physicalBlockSize": "4 KiB")"), "first.json");
    ASSERT_TRUE(first.ok) << first.message;
    const std::string written = Simulator::writeMachine(first.machine);
    // The size is read as "4 KiB" but written in bytes, so the text is normalised once; writing
    // the reread machine must then give identical text.
    EXPECT_NE(written.find("\"physicalBlockSize\": \"4096 B\""), std::string::npos);
    const Simulator::MachineReadResult second = Simulator::readMachine(written, "second.json");
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_EQ(second.machine.controllers[0].drives[0].conditions.physicalBlockExponent, 3U);
    EXPECT_EQ(Simulator::writeMachine(second.machine), written);
    // A drive with the default block gets no property at all when written.
    EXPECT_EQ(Simulator::writeMachine(Simulator::readMachine(machineWith(""), "plain.json").machine).find("physicalBlockSize"),
              std::string::npos);

    // One value for each way to fail: not a power of two, above 32 KiB, and below 512 B.
    for (const char* bad : {"1000 B", "64 KiB", "256 B"}) {
        SCOPED_TRACE(bad);
        const Simulator::MachineReadResult refused =
            Simulator::readMachine(machineWith(std::string(", \"physicalBlockSize\": \"") + bad + "\""), "broken.json");
        EXPECT_FALSE(refused.ok);
        EXPECT_NE(refused.message.find("$.controllers[0].drives[0].physicalBlockSize: expected a power of two from 512 B to 32 KiB"),
                  std::string::npos)
            << refused.message;
    }
}

} // namespace
