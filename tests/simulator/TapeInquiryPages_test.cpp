#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "simulator/ControllerCommands.h"
#include "support/SimulatedMachine.h"

// The vital-product-data pages of the emulated tape drives behind an array controller: the
// serial number, and a world-wide name made from it that stays the same from run to run.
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

} // namespace
