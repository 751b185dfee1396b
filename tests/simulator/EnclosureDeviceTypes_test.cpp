/*
 * Builds a one-enclosure SAS machine, sends an identify command to the enclosure's processor and
 * to its expander, and checks the type byte and serial number of both replies.
 */
#include <gtest/gtest.h>

#include <string>

#include "payload_layouts/PhysicalDriveLayouts.h"
#include "simulator/ControllerCommands.h"
#include "support/SimulatedMachine.h"

// Identify Physical Drive of an enclosure's processor and expander names their kind in its
// device type byte, as the physical LUN report does.
namespace {

// The expanderPhys field gives the enclosure its expander, the device that the second case asks
// for.
const std::string MACHINE = R"({"controllers": [{
    "model": "Vantis Mundal", "family": "sas", "slot": 2, "serialNumber": "SER7", "firmware": "6.60",
    "drives": [{"port": "1E", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}],
    "enclosures": [{"port": "1E", "box": 1, "bays": 12, "model": "D2600 ENCLOSURE", "serialNumber": "E1", "expanderPhys": 16}]
    }]})";

TEST(EnclosureDeviceTypes, ProcessorAndExpanderNameTheirKind)
{
    TestSupport::SimulatedMachine machine(MACHINE);
    const std::pair<unsigned, std::uint8_t> cases[] = {{0x400, 6}, {0x500, 5}};
    for (const auto& [number, type] : cases) {
        // The number is split: 0x500 puts 0x0500 in the third argument and its low byte, 0, in the
        // top byte of the address word.
        const TestSupport::Passthrough sent =
            TestSupport::legacyRead(0x15, static_cast<std::uint16_t>(number & 0xFF00), 2048, (number & 0xFF) << 24);
        ASSERT_EQ(sent.commandStatus(), 0) << number;
        EXPECT_EQ(sent.data[offsetof(PHYSICAL_DRIVE_STATUS, bDeviceType)], type) << number;
        // Both devices report the serial number of the enclosure they belong to.
        EXPECT_EQ(TestSupport::textAt(sent.data, offsetof(PHYSICAL_DRIVE_STATUS, sDriveSerialNumber), 2), "E1");
    }
}

} // namespace
