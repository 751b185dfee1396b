#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

// The vital-product-data pages of the emulated tape drives behind an array controller: the
// serial number, and a world-wide name made from it that stays the same from run to run; and
// the faults that name one tape drive of the controller.
namespace {

using Bytes = std::vector<std::uint8_t>;
using TestSupport::Passthrough;

const std::string MACHINE = R"({"controllers": [{
    "model": "Vantis Mundal", "family": "sas", "slot": 2, "serialNumber": "SER7", "firmware": "6.60",
    "drives": [{"port": "1E", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}],
    "tapes": [
      {"model": "TARSEL Ultrium 6-SCSI", "serialNumber": "T1"},
      {"model": "TARSEL Ultrium 5-SCSI", "serialNumber": "T2"}
    ]}]})";

std::array<std::uint8_t, 8> lunOf(unsigned number)
{
    return {0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(number & 0xFF), static_cast<std::uint8_t>((number >> 8) + 1)};
}

Passthrough vitalProductPage(unsigned tape, std::uint8_t page)
{
    const auto lun = lunOf(tape);
    return TestSupport::sendPassthrough({0x12, 0x01, page, 0, 64, 0}, Bytes(64, 0), false, lun.data());
}

class TapeInquiryPages : public ::testing::Test {
protected:
    TestSupport::SimulatedMachine machine{MACHINE};
};

TEST_F(TapeInquiryPages, TheSerialNumberPageCarriesTheDrivesSerialNumber)
{
    const Passthrough sent = vitalProductPage(1, 0x80);
    ASSERT_EQ(sent.scsiStatus(), 0);
    EXPECT_EQ(sent.data[1], 0x80);
    EXPECT_EQ(sent.data[3], 2);
    EXPECT_EQ(std::string(sent.data.begin() + 4, sent.data.begin() + 6), "T1");
}

// One NAA designator of sixteen bytes per drive, of the registered form, different for each
// drive and the same on every run.
TEST_F(TapeInquiryPages, TheIdentificationPageCarriesOneWorldWideNamePerDrive)
{
    std::vector<Bytes> names;
    for (const unsigned tape : {1u, 2u, 1u}) {
        SCOPED_TRACE(tape);
        const Passthrough sent = vitalProductPage(tape, 0x83);
        ASSERT_EQ(sent.scsiStatus(), 0);
        EXPECT_EQ(sent.data[1], 0x83);
        ASSERT_EQ(sent.data[3], 20);
        EXPECT_EQ(Bytes(sent.data.begin() + 4, sent.data.begin() + 8), (Bytes{0x01, 0x03, 0x00, 0x10}));
        EXPECT_EQ(sent.data[8] >> 4, 5) << "an IEEE registered name";
        names.emplace_back(sent.data.begin() + 8, sent.data.begin() + 24);
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_EQ(names[0], names[2]);
}

// The machine with two faults, each of one tape drive: the first drive's pass-through inquiry
// refused, the second's INQUIRY answered with a check condition.
const std::string FAULTED_TAPES = MACHINE.substr(0, MACHINE.size() - 1) + R"(, "faults": [
    {"kind": "status", "controller": 0, "tape": 0, "controllerCommand": "0x92", "commandStatus": 4},
    {"kind": "status", "controller": 0, "tape": 1, "scsiCommand": "0x12", "scsiStatus": 2}]})";

Passthrough passThroughInquiry(unsigned number)
{
    return TestSupport::legacyRead(0x92, 0, 802, number << 24);
}

// A fault that names a tape drive meets the commands that go to that drive alone, not those of
// the controller's other tape drive, its disk or the controller itself.
TEST(TapeDriveFaults, AFaultThatNamesATapeDriveMeetsThatDriveAlone)
{
    TestSupport::SimulatedMachine machine{FAULTED_TAPES};
    EXPECT_EQ(passThroughInquiry(1).commandStatus(), 4);
    const Passthrough second = passThroughInquiry(2);
    EXPECT_EQ(second.commandStatus(), 0);
    EXPECT_EQ(std::string(second.data.begin() + 284, second.data.begin() + 286), "T2");
    EXPECT_EQ(passThroughInquiry(0).commandStatus(), 0);
    EXPECT_EQ(vitalProductPage(1, 0x80).scsiStatus(), 0);
    EXPECT_EQ(vitalProductPage(2, 0x80).scsiStatus(), 2);
    EXPECT_EQ(TestSupport::sendPassthrough({0x12, 0, 0, 0, 36, 0}, Bytes(36), false).scsiStatus(), 0);
}

TEST(TapeDriveFaults, TheTapeDriveAFaultNamesSurvivesAWriteBack)
{
    const Simulator::MachineReadResult first = Simulator::readMachine(FAULTED_TAPES, "m.json");
    ASSERT_TRUE(first.ok) << first.message;
    ASSERT_EQ(first.machine.faults.size(), 2u);
    EXPECT_EQ(first.machine.faults[1].tape, 1u);
    const Simulator::MachineReadResult again = Simulator::readMachine(Simulator::writeMachine(first.machine), "m.json");
    ASSERT_TRUE(again.ok) << again.message;
    EXPECT_EQ(again.machine.faults, first.machine.faults);
}

} // namespace
