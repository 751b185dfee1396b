/*
 * Sends mode writes to a device behind an emulated controller and checks their effect twice: in
 * what the processor then reads back, and in the machine file as a new read finds it. The fixture
 * builds a new machine for each test, while writes within one test build on those before them. A
 * write that changes nothing, refused or not, must leave the file text as it was.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "support/SimulatedMachine.h"

// The settings write of the emulated enclosure processor: the configuration mode it saves,
// zoning on for mode 2, the machine file that keeps them, and the writes it refuses.
namespace {

using Bytes = std::vector<std::uint8_t>;
using TestSupport::Passthrough;

// A SAS controller with one drive and one enclosure, whose processor is device 0x401.
const std::string MACHINE = R"({"controllers": [{
    "model": "Vantis Mundal", "family": "sas", "slot": 2, "serialNumber": "SER7", "firmware": "6.60",
    "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}],
    "enclosures": [
      {"port": "1I", "box": 1, "bays": 4, "model": "INTERNAL CAGE"},
      {"port": "2E", "box": 1, "bays": 12, "model": "VANTIS JBOD 12G", "processor": {"firmware": "2.00", "configurationMode": {"saved": 1, "current": 1}}}
    ]}]})";
constexpr unsigned PROCESSOR = 0x401;
constexpr unsigned DRIVE = 0;

// The device number goes low byte first, with one added to the high byte: 0x401 becomes 0x01,
// 0x05.
std::array<std::uint8_t, 8> lunOf(unsigned number)
{
    return {0, 0, 0, 0xC0, 0, 0, static_cast<std::uint8_t>(number & 0xFF), static_cast<std::uint8_t>((number >> 8) + 1)};
}

Passthrough settingsWrite(unsigned device, std::uint8_t mode, Bytes data = {})
{
    const auto lun = lunOf(device);
    return TestSupport::sendPassthrough({0x27, 0, mode, 0, 0, 0, 0x10, 0, 0, 0}, std::move(data), true, lun.data());
}

// The length asked for also chooses the answer: 4 gives the saved and current modes, 2 gives the
// zoning. The area starts as 0xEE, so an expected zero must have come from the reply.
Bytes settingsRead(std::uint8_t length)
{
    const auto lun = lunOf(PROCESSOR);
    return TestSupport::sendPassthrough({0x26, 0, 0, 0, 0, 0, 0x11, 0, length, 0}, Bytes(length, 0xEE), false, lun.data()).data;
}

class ProcessorSettingWrites : public ::testing::Test {
protected:
    TestSupport::SimulatedMachine machine{MACHINE};

    Simulator::EnclosureProcessorDescription kept() const
    {
        const Simulator::MachineReadResult read = Simulator::readMachine(machine.fileText(), "kept.json");
        EXPECT_TRUE(read.ok) << read.message;
        return read.machine.controllers[0].enclosures[1].processor;
    }
};

TEST_F(ProcessorSettingWrites, TheSavedModeAndZoningFollowTheWrite)
{
    // The order matters, as one machine takes all three writes: mode 2 turns zoning on, and mode 0
    // after it shows that zoning goes off again.
    const struct {
        std::uint8_t mode;
        Bytes modes;
        Bytes zoning;
    } cases[] = {
        {5, {5, 1, 0, 0}, {0, 0}},
        {2, {2, 1, 0, 0}, {2, 0}},
        {0, {0, 1, 0, 0}, {0, 0}},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(settingsWrite(PROCESSOR, item.mode).scsiStatus(), 0) << int{item.mode};
        EXPECT_EQ(settingsRead(4), item.modes) << "the mode in force changes only at the next start";
        EXPECT_EQ(settingsRead(2), item.zoning) << int{item.mode};
        EXPECT_EQ(kept().savedMode, item.mode);
        EXPECT_EQ(kept().currentMode, 1U);
        EXPECT_EQ(kept().zoning, item.mode == 2);
    }
}

TEST_F(ProcessorSettingWrites, ARefusedOrIdleWriteLeavesTheFileByteForByte)
{
    const std::string before = machine.fileText();
    EXPECT_NE(settingsWrite(PROCESSOR, 8).scsiStatus(), 0) << "there are eight modes";
    EXPECT_NE(settingsWrite(PROCESSOR, 3, Bytes(4, 0)).scsiStatus(), 0) << "the write carries no data";
    EXPECT_EQ(settingsWrite(PROCESSOR, 1).scsiStatus(), 0) << "the mode it has already";
    EXPECT_EQ(machine.fileText(), before);
    // Only the file is checked for this write, not its status.
    settingsWrite(DRIVE, 3);
    EXPECT_EQ(machine.fileText(), before) << "a drive is no enclosure processor";
}

} // namespace
