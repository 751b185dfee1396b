/*
 * Sends raw SCSI commands and the controller's own pass-through inquiry to three emulated tape
 * drives, and compares the replies with the machine file behind them. Small helpers build each
 * command for a tape number and pick out the byte of interest, so that the tests read as a mode
 * set, read back and looked up in the file. Every fixture test starts from a new machine made from
 * the same text, so a mode switched in one does not reach the next. The last test leaves commands
 * out and checks the reader and writer of the machine file directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "payload_layouts/BufferLayouts.h"
#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

// The disaster-recovery mode of the emulated tape drives: the vendor mode page that MODE
// SENSE (6) reads and MODE SELECT (6) sets, the inquiry data that show it, and the machine
// file that keeps it.
namespace {

using Bytes = std::vector<std::uint8_t>;
using TestSupport::Passthrough;

// One drive, then three tape drives at numbers 1, 2 and 3: the mode on, off, and none.
const std::string MACHINE = R"({"controllers": [{
    "model": "Vantis Mundal", "family": "sas", "slot": 2, "serialNumber": "SER7", "firmware": "6.60",
    "drives": [{"port": "1E", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}],
    "tapes": [
      {"model": "TARSEL Ultrium 6-SCSI", "serialNumber": "T1", "disasterRecoveryMode": "enabled"},
      {"model": "TARSEL Ultrium 5-SCSI", "serialNumber": "T2", "disasterRecoveryMode": "disabled"},
      {"model": "TARSEL Ultrium 4-SCSI", "serialNumber": "T3"}
    ]}]})";

// Tape numbers count from 1 while the array in the machine file counts from 0: number 1 is
// tapes[0].
constexpr unsigned MODE_ON_TAPE = 1;
constexpr unsigned MODE_OFF_TAPE = 2;
constexpr unsigned MODELESS_TAPE = 3;

// A MODE SELECT (6) parameter list: a four-byte header, zero throughout and so announcing no block
// descriptors, then page 0x3E with a length of 2. The mode flag is the lowest bit of byte 6.
const Bytes MODE_OFF = {0, 0, 0, 0, 0x3E, 0x02, 0x00, 0};
const Bytes MODE_ON = {0, 0, 0, 0, 0x3E, 0x02, 0x01, 0};

// Splits the number over the last two bytes, with 1 added to the high part: tape 3 gives 3 and 1,
// and number 258 would give 2 and 2.
std::array<std::uint8_t, 8> lunOf(unsigned number)
{
    return {0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(number & 0xFF), static_cast<std::uint8_t>((number >> 8) + 1)};
}

// The upper two bits of pageByte choose current, changeable or default values and the lower six
// the page, so the plain 0x3E asks for current values. The 0xEE filler keeps bytes the drive did
// not return from passing as zeros.
Passthrough modeSense(unsigned tape, std::uint8_t pageByte = 0x3E)
{
    const auto lun = lunOf(tape);
    return TestSupport::sendPassthrough({0x1A, 0, pageByte, 0, 64, 0}, Bytes(64, 0xEE), false, lun.data());
}

// The fifth command byte is the list length, taken from the vector and limited to 255 by its one
// byte. An empty vector sends 0, which SCSI defines as nothing to transfer and not as an error.
Passthrough modeSelect(unsigned tape, const Bytes& parameters)
{
    const auto lun = lunOf(tape);
    return TestSupport::sendPassthrough({0x15, 0, 0, 0, static_cast<std::uint8_t>(parameters.size()), 0}, parameters, true,
                                        lun.data());
}

// The mode flag of the page MODE SENSE returns; -1 when the drive refused.
int modeFlag(unsigned tape)
{
    const Passthrough sent = modeSense(tape);
    if (sent.scsiStatus() != 0)
        return -1;
    // The length byte does not count itself: three more header bytes and the four bytes of the
    // page make 7, for a reply of 8 bytes.
    EXPECT_EQ(sent.data[0], 7) << "a header without block descriptors and one page of two bytes";
    EXPECT_EQ(sent.data[3], 0);
    EXPECT_EQ(sent.data[4], 0x3E);
    EXPECT_EQ(sent.data[5], 2);
    return sent.data[6];
}

// Byte 12 of fixed-format sense data holds the additional sense code; it means something only
// after a check condition.
std::uint8_t additionalSenseCode(const Passthrough& sent)
{
    return sent.record.error.senseData[12];
}

// The tape number travels in the top byte of the last argument. The reply structure starts zeroed
// and takes no more than was received, so a short reply leaves zeros at its end and nothing is
// read past the data.
PASS_THROUGH_SPECIAL_INQUIRY specialInquiry(unsigned tape)
{
    const Passthrough sent = TestSupport::legacyRead(0x92, 0, sizeof(PASS_THROUGH_SPECIAL_INQUIRY), tape << 24);
    PASS_THROUGH_SPECIAL_INQUIRY reply{};
    std::memcpy(&reply, sent.data.data(), std::min(sizeof reply, sent.data.size()));
    return reply;
}

class TapeModeReplies : public ::testing::Test {
protected:
    TestSupport::SimulatedMachine machine{MACHINE};
};

TEST_F(TapeModeReplies, ModeSenseReadsTheModeEachDriveKeeps)
{
    EXPECT_EQ(modeFlag(MODE_ON_TAPE), 1);
    EXPECT_EQ(modeFlag(MODE_OFF_TAPE), 0);
    EXPECT_EQ(modeFlag(MODELESS_TAPE), -1);
    EXPECT_EQ(additionalSenseCode(modeSense(MODELESS_TAPE)), 0x24) << "a drive without the mode has no such page";
    EXPECT_EQ(modeSense(MODE_ON_TAPE, 0x3F).data[6], 1) << "all pages: the one page";
    // Asked of the drive whose mode is off, so the 1 can only be the changeable mask and not the
    // current value. The default values below are asked of the drive whose mode is on, for the
    // same reason.
    EXPECT_EQ(modeSense(MODE_OFF_TAPE, 0x40 | 0x3E).data[6], 1) << "changeable values: the mode flag";
    EXPECT_EQ(modeSense(MODE_ON_TAPE, 0x80 | 0x3E).data[6], 0) << "default values: off";
    EXPECT_NE(modeSense(MODE_ON_TAPE, 0x3D).scsiStatus(), 0);
}

// Two signs work together: the "DR-" mark tells that a drive has the mode at all, on or off, and
// device type 5 in place of 1 tells that it is on.
TEST_F(TapeModeReplies, TheInquiryShowsTheModeAsTheProgramReadsIt)
{
    const struct {
        unsigned tape;
        std::uint8_t deviceType;
        std::string mark;
    } cases[] = {
        {MODE_ON_TAPE, 5, "DR-"},
        {MODE_OFF_TAPE, 1, "DR-"},
        {MODELESS_TAPE, 1, std::string(3, '\0')},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.tape);
        const PASS_THROUGH_SPECIAL_INQUIRY reply = specialInquiry(item.tape);
        EXPECT_EQ(reply.standardInquiryResponse.deviceInfo[0], item.deviceType);
        // Exactly three bytes are compared, without relying on a terminator. For the drive without
        // the mode the expected string is built by count, as a literal of zero bytes would convert
        // to an empty string.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply.standardInquiryResponse.bVendorSpecific2), 3), item.mark);
        EXPECT_EQ(reply.deviceInformationResponse.bDeviceType, 1) << "the device information page still says tape";
    }
    const auto lun = lunOf(MODE_ON_TAPE);
    const Passthrough inquiry = TestSupport::sendPassthrough({0x12, 0, 0, 0, 36, 0}, Bytes(36), false, lun.data());
    EXPECT_EQ(inquiry.data[0], 5) << "while the mode is on the drive answers as a CD-ROM drive";
}

TEST_F(TapeModeReplies, ModeSelectSwitchesTheModeAndTheFileKeepsIt)
{
    const Passthrough off = modeSelect(MODE_ON_TAPE, MODE_OFF);
    EXPECT_EQ(off.scsiStatus(), 0);
    EXPECT_EQ(modeFlag(MODE_ON_TAPE), 0);
    EXPECT_EQ(specialInquiry(MODE_ON_TAPE).standardInquiryResponse.deviceInfo[0], 1);
    // Parsing the file's text again shows that the switch was stored, not just remembered by the
    // running emulator.
    const Simulator::MachineReadResult kept = Simulator::readMachine(machine.fileText(), "kept.json");
    ASSERT_TRUE(kept.ok) << kept.message;
    EXPECT_EQ(kept.machine.controllers[0].tapes[0].conditions.disasterRecoveryMode,
              Simulator::TapeConditions::DisasterRecoveryMode::disabled);

    EXPECT_EQ(modeSelect(MODE_OFF_TAPE, MODE_ON).scsiStatus(), 0);
    EXPECT_EQ(modeFlag(MODE_OFF_TAPE), 1);
    const auto other = machine.secondHost();
    // The second host takes the place of the current one for the next two reads. The old one must
    // be put back before this function ends, because the second host is destroyed there.
    Platform::HostIo* previous = Platform::setHost(other.get());
    EXPECT_EQ(modeFlag(MODE_OFF_TAPE), 1) << "another process sees the change";
    EXPECT_EQ(modeFlag(MODE_ON_TAPE), 0);
    Platform::setHost(previous);
}

// Status 2 is a check condition; code 0x26 reports a bad field in the list and 0x1A a wrong list
// length. The refused lists aimed at the drive with its mode on carry a clear mode bit where they
// reach that byte, so accepting one by mistake would switch the mode off and show in the file.
TEST_F(TapeModeReplies, ARefusedOrIdleSelectLeavesTheFileByteForByte)
{
    const struct {
        const char* what;
        unsigned tape;
        Bytes parameters;
        std::uint8_t status;
        std::uint8_t code;
    } cases[] = {
        {"a drive without the mode", MODELESS_TAPE, MODE_OFF, 2, 0x26},
        {"another page", MODE_ON_TAPE, {0, 0, 0, 0, 0x3D, 0x02, 0x00, 0}, 2, 0x26},
        {"a page of another length", MODE_ON_TAPE, {0, 0, 0, 0, 0x3E, 0x03, 0x00, 0, 0}, 2, 0x26},
        {"reserved bits set", MODE_ON_TAPE, {0, 0, 0, 0, 0x3E, 0x02, 0x02, 0}, 2, 0x26},
        {"an odd block descriptor length", MODE_ON_TAPE, {0, 0, 0, 4, 0x3E, 0x02, 0x00, 0}, 2, 0x26},
        {"a list shorter than its header", MODE_ON_TAPE, {0, 0, 0}, 2, 0x1A},
        {"a list that stops inside the page", MODE_ON_TAPE, {0, 0, 0, 0, 0x3E, 0x02}, 2, 0x1A},
        {"the mode the drive already has", MODE_ON_TAPE, MODE_ON, 0, 0},
        {"an empty list", MODE_ON_TAPE, {}, 0, 0},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        const std::string before = machine.fileText();
        const Passthrough sent = modeSelect(item.tape, item.parameters);
        EXPECT_EQ(sent.scsiStatus(), item.status);
        // The two accepted cases return no sense data to compare, so their code of 0 is a
        // placeholder.
        if (item.status != 0) {
            EXPECT_EQ(additionalSenseCode(sent), item.code);
        }
        EXPECT_EQ(machine.fileText(), before);
    }
    EXPECT_EQ(modeFlag(MODE_ON_TAPE), 1);
}

TEST(TapeModeFile, TheModeSurvivesAWriteBackAndABadOneIsRefused)
{
    const Simulator::MachineReadResult first = Simulator::readMachine(MACHINE, "first.json");
    ASSERT_TRUE(first.ok) << first.message;
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult second = Simulator::readMachine(written, "second.json");
    ASSERT_TRUE(second.ok) << second.message;
    // Compares two written texts, not the second with MACHINE, whose layout and order of fields
    // the writer need not repeat.
    EXPECT_EQ(Simulator::writeMachine(second.machine), written);
    using Mode = Simulator::TapeConditions::DisasterRecoveryMode;
    const auto& tapes = second.machine.controllers[0].tapes;
    EXPECT_EQ(tapes[0].conditions.disasterRecoveryMode, Mode::enabled);
    EXPECT_EQ(tapes[1].conditions.disasterRecoveryMode, Mode::disabled);
    EXPECT_EQ(tapes[2].conditions.disasterRecoveryMode, Mode::none);

    std::string broken = MACHINE;
    // The 10 characters replaced are the eight letters and both quotes. Only the second tape has
    // this value, hence tapes[1] in the expected path.
    broken.replace(broken.find("\"disabled\""), 10, "\"off\"");
    const Simulator::MachineReadResult refused = Simulator::readMachine(broken, "broken.json");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("broken.json"), std::string::npos) << refused.message;
    EXPECT_NE(refused.message.find("$.controllers[0].tapes[1].disasterRecoveryMode: expected \"enabled\" or \"disabled\""),
              std::string::npos)
        << refused.message;
}

} // namespace
